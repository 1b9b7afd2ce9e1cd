/*
 * Checks that TranslateForm, TranslateComponent, TranslateMenu and the language menu rename
 * captions through the global Dictionary. That dictionary is built from tab-separated files that
 * the fixture writes into the program's Languages folder. SetUp sets LC_ALL to Czech so the Czech
 * file counts as the system language, and TearDown restores the variable, frees the dictionary and
 * deletes the folder. TSampleForm holds one control of each kind, plus a popup and a child dialog.
 * Later tests switch languages through the menu, translate twice, and load the shipped Czech
 * dictionary into three real dialogs.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "files/uFiles.h"
#include "shell/uDictionary.h"
#include "shell/uSounds.h"
#include "shellui/uCommon.h"
#include "shellui/uOptionRow.h"
#include "shellui/ufOptions.h"
#include "shellui/ufSounds.h"
#include "ui/fFind.h"
#include "ui/uDButton.h"
#include "ui/uDForm.h"
#include "ui/uDLabel.h"
#include "ui/uDView.h"
#include "ui/uDictionaryUi.h"

namespace {
// Language writes Mark ahead of every dictionary's entries. The shipped file must already start
// with it, so the tests strip it before passing the entries on, and it is not written twice.
const std::string Mark = "\xEF\xBB\xBF";

// Dictionary files lie in the program's Languages folder; the system language is Czech.
class TranslateWindows : public ::testing::Test {
 protected:
  // The old LC_ALL is kept in an optional so TearDown can tell an unset variable from one that was
  // set, and unset it again.
  void SetUp() override {
    if (const char* lcAll = std::getenv("LC_ALL")) FSavedLcAll = lcAll;
    setenv("LC_ALL", "cs_CZ.UTF-8", 1);
  }
  void TearDown() override {
    // StartDictionary allocates a new dictionary, and tests that never call it leave Dictionary
    // null, which delete accepts.
    delete Dictionary;
    Dictionary = nullptr;
    std::filesystem::remove_all(ProgramDir + "Languages");
    if (FSavedLcAll)
      setenv("LC_ALL", FSavedLcAll->c_str(), 1);
    else
      unsetenv("LC_ALL");
  }

  // Each line of Entries is an English caption, a tab and its translation. The file's name without
  // .csv is the language name.
  static void Language(const std::string& Name, const std::string& Entries) {
    std::filesystem::create_directories(ProgramDir + "Languages");
    std::ofstream(ProgramDir + "Languages/" + Name + ".csv", std::ios::binary) << Mark << Entries;
  }
  // The dictionary is expected to read the Languages folder when it is constructed, so every
  // Language call comes before this.
  static void StartDictionary() { Dictionary = new TDictionary(); }

 private:
  std::optional<std::string> FSavedLcAll;
};

// One control of every kind, and a few places the walk must not enter.
struct TSampleForm {
  // Controls are parented to Client so the walk reaches them. PageLabel and AreaLabel gain their
  // parents through addTab and setWidget. Popup and Dialog are children of the form but are
  // windows of their own.
  explicit TSampleForm(const char* Name) : Form(Name) {
    Form.setWindowTitle("About");
    QWidget* client = Form.Client();
    Label = new QLabel("Open file", client);
    Check = new QCheckBox("Save", client);
    Push = new QPushButton("&Cancel", client);
    Push->setToolTip("Close window");
    Button = new TDButton("ButtonOpen", client);
    Button->SetCaption("&Open");
    Painted = new TDLabel("LabelFile", client);
    Painted->SetCaption("&File");
    Tabs = new QTabWidget(client);
    PageLabel = new QLabel("File");
    Tabs->addTab(PageLabel, "General");
    Tabs->addTab(new QWidget, "Files");
    Box = new QComboBox(client);
    Box->addItems({"Open", "Save", "Cancel"});
    // Index 2 is selected so the test can check that translating the items keeps the selection.
    Box->setCurrentIndex(2);
    Edit = new QLineEdit("Open", client);
    Spin = new QSpinBox(client);
    // The line edit's text and the spin box's suffix are contents, not captions, and must stay
    // English even though "Open" and "File" have entries.
    Spin->setSuffix(" File");
    auto* area = new QScrollArea(client);
    AreaLabel = new QLabel("Save");
    area->setWidget(AreaLabel);
    QMenu* file = Form.MainMenu()->addMenu("&File");
    MenuOpen = file->addAction("&Open");
    MenuCancel = file->addMenu("Save")->addAction("Cancel");
    Popup = new QMenu(&Form);
    PopupOpen = Popup->addAction("Open");
    Dialog = new QDialog(&Form);
    DialogLabel = new QLabel("Open", Dialog);
  }

  TDForm Form;
  QLabel *Label, *PageLabel, *AreaLabel, *DialogLabel;
  QCheckBox* Check;
  QPushButton* Push;
  TDButton* Button;
  TDLabel* Painted;
  QTabWidget* Tabs;
  QComboBox* Box;
  QLineEdit* Edit;
  QSpinBox* Spin;
  QMenu* Popup;
  QAction *MenuOpen, *MenuCancel, *PopupOpen;
  QDialog* Dialog;
};

// Each entry maps one English caption, as the sample form uses it, to its Czech text.
const char* const SampleEntries =
    "Open\tOtevřít\nSave\tUložit\nCancel\tZrušit\nFile\tSoubor\nFiles\tSoubory\nAbout\tO programu\n"
    "Close window\tZavřít okno\nGeneral\tObecné\nOpen file\tOtevřít soubor\n";

TEST_F(TranslateWindows, EveryKindOfControlOnce) {
  Language("Czech", SampleEntries);
  StartDictionary();
  TSampleForm sample("fAbout");
  TranslateForm(sample.Form);

  EXPECT_EQ(sample.Form.windowTitle(), "O programu");
  EXPECT_EQ(sample.Label->text(), "Otevřít soubor");
  EXPECT_EQ(sample.Check->text(), "Uložit");
  // A caption that marks an accelerator keeps one, on the translation's first letter.
  EXPECT_EQ(sample.Push->text(), "&Zrušit");
  EXPECT_EQ(sample.Push->toolTip(), "Zavřít okno");
  EXPECT_EQ(sample.Button->Caption(), "&Otevřít");
  EXPECT_EQ(sample.Painted->Caption(), "&Soubor");
  EXPECT_EQ(sample.Tabs->tabText(0), "Obecné");
  EXPECT_EQ(sample.Tabs->tabText(1), "Soubory");
  EXPECT_EQ(sample.PageLabel->text(), "Soubor");
  EXPECT_EQ(sample.Box->itemText(0), "Otevřít");
  EXPECT_EQ(sample.Box->itemText(2), "Zrušit");
  EXPECT_EQ(sample.Box->currentIndex(), 2);
  EXPECT_EQ(sample.AreaLabel->text(), "Uložit");
  EXPECT_EQ(sample.Form.MainMenu()->actions().at(0)->text(), "&Soubor");
  EXPECT_EQ(sample.MenuOpen->text(), "&Otevřít");
  EXPECT_EQ(sample.MenuCancel->text(), "Zrušit");
  EXPECT_EQ(sample.PopupOpen->text(), "Otevřít");
  // Kinds without a caption of ours, and other windows, stay as they are.
  EXPECT_EQ(sample.Edit->text(), "Open");
  EXPECT_EQ(sample.Spin->suffix(), " File");
  EXPECT_EQ(sample.DialogLabel->text(), "Open");

  // A form given as one component is translated whole.
  TSampleForm other("fOther");
  TranslateComponent(other.Form);
  EXPECT_EQ(other.Form.windowTitle(), "O programu");
  EXPECT_EQ(other.Label->text(), "Otevřít soubor");
}

TEST_F(TranslateWindows, TheMainWindowKeepsItsCaption) {
  // Only the form named "fMain" keeps its English title; any other name is translated.
  Language("Czech", "Tree Levels\tÚrovně stromů\n");
  StartDictionary();
  for (const char* name : {"fMain", "fOther"}) {
    TDForm form(name);
    form.setWindowTitle("Tree Levels");
    TranslateForm(form);
    EXPECT_EQ(form.windowTitle(), name == std::string("fMain") ? "Tree Levels" : "Úrovně stromů") << name;
  }
}

// "Save" becomes "Save now": a second translation of its own result would give "Save now now".
TEST_F(TranslateWindows, TranslatingAgainKeepsWhatTheLastOneMade) {
  // Each translation contains its own source, so translating a second time is detectable: it would
  // apply the entry again to text already translated.
  Language("Czech", "Save\tSave now\nAbout\tAbout us\n");
  StartDictionary();
  TSampleForm sample("fAbout");
  sample.Push->setToolTip("Save");
  sample.Tabs->setTabText(0, "Save");
  sample.Painted->SetCaption("Save");
  TranslateForm(sample.Form);
  TranslateForm(sample.Form);
  EXPECT_EQ(sample.Form.windowTitle(), "About us");
  EXPECT_EQ(sample.Check->text(), "Save now");
  EXPECT_EQ(sample.Push->toolTip(), "Save now");
  EXPECT_EQ(sample.Tabs->tabText(0), "Save now");
  EXPECT_EQ(sample.Painted->Caption(), "Save now");
  EXPECT_EQ(sample.Box->itemText(1), "Save now");
  EXPECT_EQ(sample.Form.MainMenu()->actions().at(0)->menu()->actions().at(1)->text(), "Save now");
  // A text set anew is translated anew.
  sample.Check->setText("Save");
  TranslateForm(sample.Form);
  EXPECT_EQ(sample.Check->text(), "Save now");
}

TEST_F(TranslateWindows, NothingWithoutADictionaryOrWithEnglish) {
  Language("Czech", SampleEntries);
  // On the first pass no dictionary has been started, so nothing changes. On the second pass
  // LC_ALL is "C" when the dictionary starts, so the system language is English and again nothing
  // changes.
  for (const char* lcAll : {"", "C"}) {
    if (*lcAll) {
      setenv("LC_ALL", lcAll, 1);
      StartDictionary();
    }
    TSampleForm sample("fAbout");
    TranslateForm(sample.Form);
    TranslateMenu(*sample.Popup);
    EXPECT_EQ(sample.Form.windowTitle(), "About") << lcAll;
    EXPECT_EQ(sample.Push->text(), "&Cancel") << lcAll;
    EXPECT_EQ(sample.Push->toolTip(), "Close window") << lcAll;
    EXPECT_EQ(sample.Painted->Caption(), "&File") << lcAll;
    EXPECT_EQ(sample.MenuOpen->text(), "&Open") << lcAll;
    EXPECT_EQ(sample.PopupOpen->text(), "Open") << lcAll;
  }
}

// Returns the texts of a menu's actions, in order.
QStringList Captions(const QMenu& Menu) {
  QStringList captions;
  for (const QAction* item : Menu.actions()) captions << item->text();
  return captions;
}

// Returns the index of the first checked action, or -1 when none is checked.
int CheckedPosition(const QMenu& Menu) {
  const QList<QAction*> items = Menu.actions();
  for (int i = 0; i < items.size(); ++i)
    if (items[i]->isChecked()) return i;
  return -1;
}

TEST_F(TranslateWindows, LanguageMenuListsTheFilesAndMarksTheSystemLanguage) {
  Language("Czech", "Language\tJazyk\nGerman\tNěmčina\nEnglish\tAngličtina\n");
  Language("German", "Language\tSprache\n");
  StartDictionary();
  QMenuBar bar;
  QMenu* options = bar.addMenu("Options");
  CreateLanguageMenu(*options);
  // The submenu is found by its object name, "Language1".
  auto* menu = options->findChild<QMenu*>("Language1");
  ASSERT_NE(menu, nullptr);
  // English comes first, then one item per dictionary file. "(Default)" marks the system language.
  EXPECT_EQ(Captions(*menu), (QStringList{"English", "Czech (Default)", "German"}));
  EXPECT_EQ(CheckedPosition(*menu), 1);
  for (const QAction* item : menu->actions()) EXPECT_TRUE(item->isCheckable());

  // The submenu's title is translated with the rest; the languages keep their names.
  TranslateMenu(bar);
  EXPECT_EQ(menu->menuAction()->text(), "Jazyk");
  EXPECT_EQ(Captions(*menu), (QStringList{"English", "Czech (Default)", "German"}));

  menu->actions().at(2)->trigger();
  // LanguageIndex is the item position minus one: German at item 2 gives 1, and English at item 0
  // gives -1.
  EXPECT_EQ(Dictionary->LanguageIndex, 1);
  EXPECT_EQ(CheckedPosition(*menu), 2);
  menu->actions().at(0)->trigger();
  EXPECT_EQ(Dictionary->LanguageIndex, -1);
  EXPECT_EQ(CheckedPosition(*menu), 0);
  // Reading the setting again checks the language read.
  Dictionary->RWOptions(false);
  EXPECT_EQ(CheckedPosition(*menu), 1);

  // Deleting the options menu also deletes the submenu, and the dictionary's LanguageMenu pointer
  // must then be null.
  delete options;
  EXPECT_EQ(Dictionary->LanguageMenu, nullptr);
}

// Not at the next start: the windows already open change with the menu's choice, back to
// English and on into another language.
TEST_F(TranslateWindows, ALanguageSwitchTranslatesTheOpenWindowsAtOnce) {
  Language("Czech", SampleEntries);
  Language("German", "Open\tÖffnen\nAbout\tÜber\n");
  StartDictionary();
  TSampleForm sample("fAbout");
  TranslateForm(sample.Form);
  ASSERT_EQ(sample.Button->Caption(), "&Otevřít");
  QMenuBar bar;
  CreateLanguageMenu(*bar.addMenu("Options"));
  const QList<QAction*> languages = bar.findChild<QMenu*>("Language1")->actions();
  struct Case {
    int Item;
    const char *Title, *Button, *Push, *Menu, *Check;
  } cases[] = {{0, "About", "&Open", "&Cancel", "&File", "Save"},
               {2, "Über", "&Öffnen", "&Cancel", "&File", "Save"},
               {1, "O programu", "&Otevřít", "&Zrušit", "&Soubor", "Uložit"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Title);
    languages.at(c.Item)->trigger();
    EXPECT_EQ(sample.Form.windowTitle(), c.Title);
    EXPECT_EQ(sample.Button->Caption(), c.Button);
    EXPECT_EQ(sample.Push->text(), c.Push);
    EXPECT_EQ(sample.Form.MainMenu()->actions().at(0)->text(), c.Menu);
    EXPECT_EQ(sample.Check->text(), c.Check);
  }
}

TEST_F(TranslateWindows, NoLanguageMenuWithoutDictionaryFiles) {
  QMenu options;
  // The first call has no dictionary and the second has a dictionary but no Languages folder.
  // Neither may add a menu.
  CreateLanguageMenu(options);
  StartDictionary();
  CreateLanguageMenu(options);
  EXPECT_TRUE(options.actions().isEmpty());
  EXPECT_EQ(Dictionary->LanguageMenu, nullptr);
}
}  // namespace

TEST_F(TranslateWindows, GridColumnCaptionsOnceEach) {
  Language("Czech", SampleEntries);
  StartDictionary();
  TDForm form("fList");
  auto* grid = new TDView("ViewFiles", form.Client());
  grid->AddColumn("File", 80, false, true, taLeftJustify);
  grid->AddColumn("Save", 80, false, true, taLeftJustify);
  // The third column, added only by the count, shows "<Empty>", which has no entry. Two passes
  // must still leave "Soubor" and "Uložit", not translate them again.
  grid->SetColumnCount(3);
  TranslateForm(form);
  TranslateForm(form);
  EXPECT_EQ(grid->Columns[0].Caption, "Soubor");
  EXPECT_EQ(grid->Columns[1].Caption, "Uložit");
  EXPECT_EQ(grid->Columns[2].Caption, "<Empty>");
}

TEST_F(TranslateWindows, FindDialogFromTheShippedCzechDictionary) {
  // TL_SOURCE_DIR is the source tree's root, where the shipped dictionaries lie.
  std::ifstream shipped(std::string(TL_SOURCE_DIR) + "/resources/Languages/Czech.csv", std::ios::binary);
  std::string entries((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(entries.starts_with(Mark));
  Language("Czech", entries.substr(Mark.size()));
  StartDictionary();
  // No TranslateForm call follows: the dialog is expected to come up already translated.
  TfFindDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Najít text");
  EXPECT_EQ(dialog.LabelText->text(), "&Hledaný text:");
  EXPECT_EQ(dialog.cbWholeWordsOnly->text(), "&Pouze celá slova");
  EXPECT_EQ(dialog.cbInteligentMode->toolTip(), "\"this is my pen\" lze najít vzorem \"t i m p\"");
  EXPECT_EQ(dialog.ButtonCancel->Caption(), "Zr&ušit");
}

TEST_F(TranslateWindows, GlobalOptionsFromTheShippedCzechDictionary) {
  std::ifstream shipped(std::string(TL_SOURCE_DIR) + "/resources/Languages/Czech.csv", std::ios::binary);
  std::string entries((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  Language("Czech", entries.substr(Mark.size()));
  StartDictionary();
  TDForm owner("fOwner");
  // The options dialog is built for the global options, with an owner form and no extra arguments.
  TfOptions dialog(&owner, "Global Options", GlobalOptions, GlobalParams, GlobalOptionChanged, {});
  EXPECT_EQ(dialog.windowTitle(), "Globální možnosti");
  EXPECT_EQ(dialog.LabelTemplate->text(), "&Šablona");
  EXPECT_EQ(dialog.ComboBoxTemplate->itemText(0), "Předchozí");
  EXPECT_EQ(dialog.ComboBoxTemplate->itemText(1), "Výchozí");
  EXPECT_EQ(dialog.ButtonApply->Caption(), "Pou&žít");
  EXPECT_EQ(dialog.Row(goDesktopIcon).Label->text(), "Ikona na ploše");
  EXPECT_EQ(dialog.Row(goCheckForUpdateDaysPeriod).Editor->toolTip(), "Výchozí: 14 [0..365]");
  // The translated caption, not the English one, places the editor.
  const QLabel& label = *dialog.Row(goShowSplashScreenWhenApplicationStarts).Label;
  // The editor sits 8 px after the translated label's right edge, so a longer Czech caption pushes
  // it further right.
  EXPECT_EQ(dialog.Row(goShowSplashScreenWhenApplicationStarts).Editor->x(), label.x() + label.width() + 8);
}

TEST_F(TranslateWindows, SoundsDialogFromTheShippedCzechDictionary) {
  std::ifstream shipped(std::string(TL_SOURCE_DIR) + "/resources/Languages/Czech.csv", std::ios::binary);
  std::string entries((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  Language("Czech", entries.substr(Mark.size()));
  StartDictionary();
  // The buttons' own sounds are in the table before it is set aside.
  TDButton("ButtonFirst", nullptr);
  std::vector<TSound> saved = std::move(Sounds);
  AddSounds({"Warning"}, false);
  {
    // The dialog lives in its own scope so it is destroyed before FreeSounds frees the table it
    // shows.
    TfSounds dialog;
    EXPECT_EQ(dialog.windowTitle(), "Zvuky");
    std::vector<std::string> captions;
    for (const auto& column : dialog.DViewSounds->Columns) captions.push_back(column.Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Událost", "Povoleno", "Název souboru", "Délka"}));
    std::vector<QString> items;
    for (const QAction* item : dialog.PopupItems) items.push_back(item->text());
    EXPECT_EQ(items, (std::vector<QString>{"Přehrát", "Povolit", "Zakázat", "Vybrat...", "Nastavit výchozí",
                                           "Nastavit pípnutí"}));
    EXPECT_EQ(dialog.ButtonMusic->Caption(), "&Hudba");
    EXPECT_EQ(dialog.ButtonApply->Caption(), "Pou&žít");
    std::string enabled;
    dialog.DViewSounds->OnGetData(*dialog.DViewSounds, enabled, 1, 0, {});
    EXPECT_EQ(enabled, "Ano");
  }
  FreeSounds();
  // The saved table is restored and DSounds resized to match, as the sound fixture's TearDown
  // does.
  Sounds = std::move(saved);
  DSounds.assign(Sounds.size(), {});
}

/*
 * Checks the Czech translation by building each window twice, once with no language and once with
 * the Czech dictionary, and gathering every shown text in the same order. The two lists are then
 * compared pair by pair. Texts kept on purpose are left out: word-less ones, language names and a
 * few listed per test. Further tests cover Qt's own translated texts, the dictionary's creation
 * and release at start-up and shut-down, and the parameter help. Each test holds the Czech system
 * language for its whole run and leaves the global Dictionary deleted and null.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "MsgDlgDriver.h"
#include "SystemLanguage.h"
#include "app/uMain.h"
#include "core/uMsg.h"
#include "files/uFiles.h"
#include "shell/uDictionary.h"
#include "shell/uLog.h"
#include "shell/uParams.h"
#include "shellui/uAbout.h"
#include "shellui/uCommon.h"
#include "shellui/uMsgDlg.h"
#include "ui/uDictionaryUi.h"
#include "ui/uDLabel.h"
#include "ui/uDView.h"
#include "ui/uSysInfo.h"

namespace {
// Our own Czech.csv, read where the program would find it beside itself.
class CzechMainWindow : public ::testing::Test {
 protected:
  // Deletes whatever Dictionary the test created and sets the global back to null, so no later
  // code sees a freed dictionary.
  void TearDown() override {
    delete Dictionary;
    Dictionary = nullptr;
  }

 private:
  // A member, so it lives from before SetUp until after TearDown.
  TSystemLanguage Language{"cs_CZ.UTF-8"};
};

// Depth first: a submenu's items follow the entry that opens it.
void AddMenuTexts(const QWidget& Menu, std::vector<QString>& Texts) {
  for (const QAction* item : Menu.actions()) {
    Texts.push_back(item->text());
    if (const QMenu* submenu = item->menu()) AddMenuTexts(*submenu, Texts);
  }
}

// Every text a window shows, in the same order for two windows built alike.
void AddWindowTexts(const QWidget& Window, std::vector<QString>& Texts) {
  // The title comes first.
  Texts.push_back(Window.windowTitle());
  // The checks are not chained with else, so a widget that matches several kinds adds each of its
  // texts, and then its tool tip.
  for (const QWidget* widget : Window.findChildren<QWidget*>()) {
    if (const auto* painted = dynamic_cast<const TDLabel*>(widget))
      Texts.push_back(QString::fromStdString(painted->Caption()));
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) Texts.push_back(button->text());
    if (const auto* label = qobject_cast<const QLabel*>(widget)) Texts.push_back(label->text());
    if (const auto* box = qobject_cast<const QComboBox*>(widget))
      for (int i = 0; i < box->count(); ++i) Texts.push_back(box->itemText(i));
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget)) Texts.push_back(memo->toPlainText());
    if (!widget->toolTip().isEmpty()) Texts.push_back(widget->toolTip());
  }
}

// The window's texts come first, then every menu entry with its submenus.
std::vector<QString> ShownTexts(TfMain& Form) {
  std::vector<QString> texts;
  AddWindowTexts(Form, texts);
  AddMenuTexts(*Form.MainMenu(), texts);
  return texts;
}

// Languages are named in their own language, so their captions stay as they are.
std::vector<QString> TextsOfNewWindow(QStringList* LanguageNames = nullptr) {
  // The form is destroyed on return, so each call builds a fresh window under the current
  // Dictionary->LanguageIndex.
  TfMain form;
  CommonForm(form);
  // The language names are gathered into the kept list, so ExpectTranslated does not require them
  // to change.
  if (LanguageNames)
    if (const QMenu* languages = form.findChild<QMenu*>("Language1"))
      for (const QAction* item : languages->actions()) LanguageNames->append(item->text());
  return ShownTexts(form);
}

// Texts of numbers, times, sizes and signs need no words.
bool WithoutWords(const QString& Text) {
  // Matches, for example, "12:30", "1,5 %", "4 KiB" and the empty text; "4 B" does not match,
  // since a unit needs "iB".
  static const QRegularExpression numbers(R"(^[\d\s.,:/%-]*( [KMGTPE]iB)?$)");
  return numbers.match(Text).hasMatch();
}

// Texts as read, without their accelerator marks.
bool Shows(const std::vector<QString>& Texts, const char* Text) {
  // The copy is needed because remove changes its QString in place.
  return std::any_of(Texts.begin(), Texts.end(), [Text](const QString& Shown) { return QString(Shown).remove('&') == Text; });
}

// Losing the accelerator mark alone does not make a text Czech.
void ExpectTranslated(const std::vector<QString>& English, const std::vector<QString>& Czech, const QStringList& Kept) {
  // Without equal sizes the pairs would be misaligned, so this ASSERT ends the helper before any
  // comparison.
  ASSERT_EQ(Czech.size(), English.size());
  for (std::size_t i = 0; i < Czech.size(); ++i) {
    const QString english = QString(English[i]).remove('&');
    // The English text loses its "&" but the Czech one does not, so a Czech text that only dropped
    // the mark counts as untranslated.
    if (!Kept.contains(english) && !WithoutWords(english)) {
      EXPECT_NE(Czech[i], english) << English[i].toStdString();
    }
  }
}

TEST_F(CzechMainWindow, LeavesNoTextInEnglish) {
  Dictionary = new TDictionary();
  ASSERT_EQ(Dictionary->LanguageName(Dictionary->LanguageIndex), "Czech");
  const std::int32_t czechIndex = Dictionary->LanguageIndex;
  // An index of -1 gives the untranslated English texts; the Czech index is put back for the
  // second window.
  Dictionary->LanguageIndex = -1;
  // The program's name and the empty text stay the same in both languages.
  QStringList kept = {"Tree Levels", ""};
  const std::vector<QString> english = TextsOfNewWindow(&kept);
  Dictionary->LanguageIndex = czechIndex;
  const std::vector<QString> czech = TextsOfNewWindow();

  // At least 10 texts are required, so a window that shows almost nothing cannot pass.
  ASSERT_GE(czech.size(), 10u);
  // The program's name is not translated; Qt's own buttons have no text.
  ExpectTranslated(english, czech, kept);
  EXPECT_EQ(czech.front(), "Tree Levels");
  EXPECT_NE(std::find(czech.begin(), czech.end(), QString("Načíst st&rom...")), czech.end());
  EXPECT_NE(std::find(czech.begin(), czech.end(), QString("Konec")), czech.end());
}

// The open dialog's own words come from Qt's translations, in the language chosen now.
TEST_F(CzechMainWindow, QtsOwnTextsFollowTheLanguage) {
  Dictionary = new TDictionary();
  const std::int32_t czech = Dictionary->LanguageIndex;
  // Loads Czech, then English, then Czech again. The third result matching the first shows that
  // each load follows the current index and replaces the last one.
  LoadToolkitTranslation();
  const QString inCzech = QCoreApplication::translate("QFileDialog", "Look in:");
  Dictionary->LanguageIndex = -1;
  LoadToolkitTranslation();
  const QString inEnglish = QCoreApplication::translate("QFileDialog", "Look in:");
  Dictionary->LanguageIndex = czech;
  LoadToolkitTranslation();
  const QString again = QCoreApplication::translate("QFileDialog", "Look in:");
  // After the release, translate gives the source text back.
  FreeToolkitTranslation();
  EXPECT_EQ(inEnglish, "Look in:");
  EXPECT_NE(inCzech, "Look in:");
  EXPECT_EQ(again, inCzech);
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
}

TEST_F(CzechMainWindow, StartUpCreatesTheDictionaryAndShutDownKeepsItsLanguage) {
  ASSERT_EQ(MainForm, nullptr);
  // The settings file is removed first, so what is read afterwards is only what shut-down wrote.
  std::filesystem::remove(MainIniFile);
  // Start-up installs the program's own ways of showing; the tests' answering one comes back.
  TMessagePresenter* answering = MessagePresenter;
  CreateMainForm();
  MessagePresenter = answering;
  ASSERT_NE(Dictionary, nullptr);
  // A translation keeps an accelerator, on its first letter when it marks none.
  EXPECT_EQ(fMain->ButtonTime->Caption(), "&Čas");
  EXPECT_EQ(fMain->windowTitle(), "Tree Levels");
  // CommonFree deletes the dictionary and the main form and writes the settings, including the
  // language's name.
  CommonFree();
  EXPECT_EQ(Dictionary, nullptr);
  EXPECT_EQ(fMain, nullptr);
  std::ifstream settings(MainIniFile);
  const std::string text{std::istreambuf_iterator<char>(settings), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("[Options]"), std::string::npos) << text;
  EXPECT_NE(text.find("Language=Czech"), std::string::npos) << text;
}

// The real message dialog instead of the answering one.
class CzechDialogs : public CzechMainWindow {
 protected:
  void SetUp() override {
    // The base SetUp runs first. In TearDown the presenter is restored before the base deletes the
    // Dictionary.
    CzechMainWindow::SetUp();
    FSavedPresenter = MessagePresenter;
    InstallMessageDialog();
    // Cleared on both ends, so entries from another test cannot change which dialogs appear or how
    // they are answered.
    Ignores.clear();
  }
  void TearDown() override {
    MessagePresenter = FSavedPresenter;
    Ignores.clear();
    CzechMainWindow::TearDown();
  }

 private:
  TMessagePresenter* FSavedPresenter = nullptr;
};

// Each dialog's texts, then again while Shift renames two buttons; the first answer closes it.
TMsgDlgDriver::TAction GatherTexts(std::vector<QString>& Texts) {
  // Texts is captured by reference and must outlive the driver. The first answer button closes the
  // modal dialog, so the call that showed it returns.
  return [&Texts](TfMsgDlg& Dialog) {
    AddWindowTexts(Dialog, Texts);
    QTest::keyPress(&Dialog, Qt::Key_Shift);
    Texts.push_back(Dialog.ButtonAll->text());
    Texts.push_back(Dialog.ButtonExit->text());
    QTest::keyRelease(&Dialog, Qt::Key_Shift);
    QTest::mouseClick(Dialog.AnswerButtons.at(0), Qt::LeftButton);
  };
}

// The empty history, then a message of every level with every answer.
std::vector<QString> MessageDialogTexts() {
  Ignores.clear();
  std::vector<QString> texts;
  const TArrayOfString answers(DlgButtonCaptions.begin(), DlgButtonCaptions.end());
  // One action serves the history shown by ShowMessages, and one serves each level from 0 to
  // mlNone, hence mlNone + 2.
  TMsgDlgDriver driver(std::vector<TMsgDlgDriver::TAction>(mlNone + 2, GatherTexts(texts)));
  ShowMessages();
  for (int level = 0; level <= mlNone; ++level)
    DoMessage("Unknown error.", {}, 15, answers, TMessageLevel(level), false);
  EXPECT_TRUE(driver.Finished());
  return texts;
}

TEST_F(CzechDialogs, TheMessageDialogLeavesNoTextInEnglish) {
  const std::vector<QString> english = MessageDialogTexts();
  Dictionary = new TDictionary();
  const std::vector<QString> czech = MessageDialogTexts();
  // The arrow buttons draw their captions as arrows.
  ExpectTranslated(english, czech, {"OK", "Left", "Right"});
  for (const char* shown : {"Žádná zpráva nebyla nalezena.", "Kritická chyba", "Ano všem", "Už nezobrazovat"})
    EXPECT_TRUE(Shows(czech, shown)) << shown;
}

TEST_F(CzechDialogs, TheParametersAreShownAsTheyAreTypedWithCzechDescriptions) {
  Dictionary = new TDictionary();
  // Registers the parameters before HelpParams shows them; FreeParams removes them afterwards.
  RegisterLogParam();
  RegisterShellParams();
  std::vector<QString> texts;
  TMsgDlgDriver driver({GatherTexts(texts)});
  HelpParams();
  FreeParams();
  EXPECT_TRUE(driver.Finished());
  // Joined with newlines, so a line of the help can be searched for whatever text it sits in.
  const QString shown = texts.size() > 0 ? QStringList(texts.begin(), texts.end()).join('\n') : QString();
  // Names and value lists stay as typed and only the descriptions are Czech; the loop after this
  // one checks that no translated name appears.
  for (const char* line : {"'-Log'\t\tÚroveň protokolování: 'Confirmation|Debug|Information|Warning|Error|FatalError|None'",
                           "'-Help'\t\tZobrazí tuto nápovědu", "'-Exit'\t\tUkončí program", "Parametr\tPopis"})
    EXPECT_TRUE(shown.contains(QString::fromUtf8(line))) << line << "\n" << shown.toStdString();
  for (const char* translatedName : {"Konec", "Protokol\t", "Nápověda\t"})
    EXPECT_FALSE(shown.contains(QString::fromUtf8(translatedName))) << translatedName;
}

std::vector<QString> SystemInfoTexts() {
  TSystemInfo info;
  // Fixed values, so both passes show the same numbers and only the words differ.
  info.Vendor = "GenuineIntel";
  info.Signature = 0x673;
  info.Cores = 2;
  info.OsVersion = {"Debian GNU/Linux 12 (bookworm)", "6.1.0-13-amd64"};
  std::vector<QString> texts;
  TfSysInfo window(nullptr);
  window.Fill(info);
  AddWindowTexts(window, texts);
  // The two edits' texts are added explicitly, after the window's own texts.
  texts.push_back(QString::fromStdString(window.EditOS->Text()));
  texts.push_back(QString::fromStdString(window.EditCPU->Text()));
  return texts;
}

TEST_F(CzechDialogs, TheSystemInformationWindowLeavesNoTextInEnglish) {
  const std::vector<QString> english = SystemInfoTexts();
  Dictionary = new TDictionary();
  const std::vector<QString> czech = SystemInfoTexts();
  ExpectTranslated(english, czech, {"OK"});
  for (const char* shown : {"Informace o systému", "Potvrzená paměť", "4 B"})
    EXPECT_NE(std::find(czech.begin(), czech.end(), QString(shown)), czech.end()) << shown;
}
// The window, the grid's captions and the item names of both pages.
std::vector<QString> AboutTexts() {
  std::vector<QString> texts;
  TfAbout window(nullptr);
  AddWindowTexts(window, texts);
  // The column captions, then the first column of each row on both pages.
  for (const TColumn& column : window.DViewAbout->Columns) texts.push_back(QString::fromStdString(column.Caption));
  for (std::int32_t page : {0, 1}) {
    window.SetPage(page);
    for (std::int32_t row = 0; row < window.DViewAbout->RowCount; ++row)
      texts.push_back(QString::fromStdString(window.CellText(0, row)));
  }
  return texts;
}

TEST_F(CzechDialogs, TheAboutWindowLeavesNoTextInEnglish) {
  const std::vector<QString> english = AboutTexts();
  Dictionary = new TDictionary();
  const std::vector<QString> czech = AboutTexts();
  ExpectTranslated(english, czech, {"OK", "Web"});
  for (const char* shown : {"O programu", "Verze souboru", "Počet spuštění", "Informace o systému..."})
    EXPECT_TRUE(Shows(czech, shown)) << shown;
}
}  // namespace

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uMain.h"
#include "files/uFiles.h"
#include "shell/uCommon.h"
#include "shell/uDictionary.h"
#include "shell/uMsg.h"

namespace {
// Our own Czech.csv, read where the program would find it beside itself.
class CzechMainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    FSavedProgramDir = ProgramDir;
    ProgramDir = TL_SOURCE_DIR "/resources/";
    if (const char* lcAll = std::getenv("LC_ALL")) FSavedLcAll = lcAll;
    setenv("LC_ALL", "cs_CZ.UTF-8", 1);
  }
  void TearDown() override {
    delete Dictionary;
    Dictionary = nullptr;
    ProgramDir = FSavedProgramDir;
    if (FSavedLcAll)
      setenv("LC_ALL", FSavedLcAll->c_str(), 1);
    else
      unsetenv("LC_ALL");
  }

 private:
  std::string FSavedProgramDir;
  std::optional<std::string> FSavedLcAll;
};

void AddMenuTexts(const QWidget& Menu, std::vector<QString>& Texts) {
  for (const QAction* item : Menu.actions()) {
    Texts.push_back(item->text());
    if (const QMenu* submenu = item->menu()) AddMenuTexts(*submenu, Texts);
  }
}

// Every text the window shows, in the same order for two windows built alike.
std::vector<QString> ShownTexts(TfMain& Form) {
  std::vector<QString> texts{Form.windowTitle()};
  for (const QAbstractButton* button : Form.findChildren<QAbstractButton*>()) texts.push_back(button->text());
  for (const QLabel* label : Form.findChildren<QLabel*>()) texts.push_back(label->text());
  for (const QWidget* widget : Form.findChildren<QWidget*>())
    if (!widget->toolTip().isEmpty()) texts.push_back(widget->toolTip());
  AddMenuTexts(*Form.MainMenu(), texts);
  return texts;
}

// Languages are named in their own language, so their captions stay as they are.
std::vector<QString> TextsOfNewWindow(QStringList* LanguageNames = nullptr) {
  TfMain form;
  CommonForm(form);
  if (LanguageNames)
    if (const QMenu* languages = form.findChild<QMenu*>("Language1"))
      for (const QAction* item : languages->actions()) LanguageNames->append(item->text());
  return ShownTexts(form);
}

TEST_F(CzechMainWindow, LeavesNoTextInEnglish) {
  Dictionary = new TDictionary();
  ASSERT_EQ(Dictionary->LanguageName(Dictionary->LanguageIndex), "Czech");
  const std::int32_t czechIndex = Dictionary->LanguageIndex;
  Dictionary->LanguageIndex = -1;
  QStringList kept = {"Tree Levels", ""};
  const std::vector<QString> english = TextsOfNewWindow(&kept);
  Dictionary->LanguageIndex = czechIndex;
  const std::vector<QString> czech = TextsOfNewWindow();

  ASSERT_EQ(czech.size(), english.size());
  ASSERT_GE(czech.size(), 10u);
  // The program's name is not translated; Qt's own buttons have no text.
  for (std::size_t i = 0; i < czech.size(); ++i)
    // Losing the accelerator mark alone does not make a text Czech.
    if (!kept.contains(english[i])) EXPECT_NE(czech[i], QString(english[i]).remove('&')) << english[i].toStdString();
  EXPECT_EQ(czech.front(), "Tree Levels");
  EXPECT_NE(std::find(czech.begin(), czech.end(), QString("Načíst strom...")), czech.end());
  EXPECT_NE(std::find(czech.begin(), czech.end(), QString("Konec")), czech.end());
}

TEST_F(CzechMainWindow, StartUpCreatesTheDictionaryAndShutDownKeepsItsLanguage) {
  ASSERT_EQ(MainForm, nullptr);
  std::filesystem::remove(MainIniFile);
  // Start-up installs the program's own ways of showing; the tests' answering one comes back.
  TMessagePresenter* answering = MessagePresenter;
  CreateMainForm();
  MessagePresenter = answering;
  ASSERT_NE(Dictionary, nullptr);
  EXPECT_EQ(fMain->ButtonTime->Caption(), "Čas");
  EXPECT_EQ(fMain->windowTitle(), "Tree Levels");
  CommonFree();
  EXPECT_EQ(Dictionary, nullptr);
  EXPECT_EQ(fMain, nullptr);
  std::ifstream settings(MainIniFile);
  const std::string text{std::istreambuf_iterator<char>(settings), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("[Options]"), std::string::npos) << text;
  EXPECT_NE(text.find("Language=Czech"), std::string::npos) << text;
}
}  // namespace

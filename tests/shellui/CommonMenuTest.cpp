/*
 * Checks that AddCommonMenu fills a form's File1, Options1 and Help1 menus with shared items, and
 * that those items act as expected. The fixture builds a fresh TDForm with those three named menus
 * and makes it MainForm, with a silent logger as MainLog. Afterwards it clears both and deletes
 * any ReadMe folder a test made. DumpMenu renders a menu tree as text so a whole menu can be
 * compared as one string. Items that open files are checked by swapping in a shell opener that
 * records its target and wakes the waiting test through a mutex and a condition variable, so the
 * call may come from any thread.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>

#include "core/uKeyNames.h"
#include "core/uLogger.h"
#include "core/uMsg.h"
#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "platform/ShellOpen.h"
#include "shell/uParams.h"
#include "shell/uProjectInfo.h"
#include "shellui/uAbout.h"
#include "shellui/uCommonMenu.h"
#include "ui/uDForm.h"
#include "ui/uShortCut.h"

namespace {
// Logger that drops every message: both Add overloads do nothing, so the tests write no log
// output.
class TQuietLog : public TLogger {
 public:
  void Add(const std::string&, TMessageLevel) override {}
  void Add(const std::string&, TMessageLevel, double) override {}
};

// One line per item, indented by depth: name, caption, shortcut, and "*" when ticked.
void DumpMenu(const QMenu& Menu, const std::string& Indent, std::string& Out) {
  for (QAction* item : Menu.actions()) {
    if (item->isSeparator()) {
      Out += Indent + "-\n";
      continue;
    }
    Out += Indent + item->objectName().toStdString() + " \"" + item->text().toStdString() + "\"";
    // ShortCutFromQt gives a false value for an action with no key, so only bound items get key
    // text; Exit1, for example, ends with " Alt+F4".
    if (TShortCut shortCut = ShortCutFromQt(item->shortcut())) Out += " " + KeyText(shortCut);
    if (item->isChecked()) Out += " *";
    Out += "\n";
    // A submenu recurses with two more spaces, so the Logging Level items sit six spaces deep in
    // the expected tree.
    if (item->menu()) DumpMenu(*item->menu(), Indent + "  ", Out);
  }
}

class CommonMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    // MainLog and MainForm are set before any test calls AddCommonMenu; TearDown resets them so no
    // test sees another's form or log.
    MainLog = &Log;
    Form = std::make_unique<TDForm>("fTest");
    MainForm = Form.get();
    // The object names are what Menu() and Tree() look up with findChild.
    for (const char* name : {"File1", "Options1", "Help1"}) {
      QMenu* menu = Form->MainMenu()->addMenu(name);
      menu->setObjectName(name);
    }
  }
  void TearDown() override {
    // The form is destroyed first, while MainLog still points at the quiet log.
    Form.reset();
    MainLog = nullptr;
    // remove_all on a path that does not exist removes nothing and raises no error, so tests that
    // made no ReadMe folder tear down the same way.
    std::filesystem::remove_all(ProgramDir + "ReadMe");
  }
  // Returns nullptr for a deleted menu; Tree dereferences the result, so it needs all three menus
  // in place.
  QMenu* Menu(const char* Name) { return Form->MainMenu()->findChild<QMenu*>(Name); }
  std::string Tree() {
    std::string out;
    for (const char* name : {"File1", "Options1", "Help1"}) {
      out += std::string(name) + "\n";
      DumpMenu(*Menu(name), "  ", out);
    }
    return out;
  }
  TQuietLog Log;
  std::unique_ptr<TDForm> Form;
};

// The program's own Help item stays first and a separator divides it from the common items.
// Information is ticked because that is the quiet log's level at the start.
TEST_F(CommonMenuTest, AddsTheCommonItemsBelowTheProgramsOwn) {
  Menu("Help1")->addAction("Own item")->setObjectName("Own1");
  AddCommonMenu(*Form);
  EXPECT_EQ(Tree(),
            "File1\n"
            "  Exit1 \"Exit\" Alt+F4\n"
            "Options1\n"
            "  GlobalOptions1 \"Global Options...\"\n"
            "  Sounds1 \"Sounds...\"\n"
            "  ViewIniFile1 \"View Options File\"\n"
            "  Log1 \"Log\"\n"
            "    ViewLogFile1 \"View Log File\"\n"
            "    ViewAllLogFiles1 \"View All Log Files\"\n"
            "    LoggingLevel1 \"Logging Level\"\n"
            "      Confirmation21 \"Confirmation\"\n"
            "      Debug21 \"Debug\"\n"
            "      Information21 \"Information\" *\n"
            "      Warning21 \"Warning\"\n"
            "      Error21 \"Error\"\n"
            "      FatalError21 \"Fatal Error\"\n"
            "      None21 \"None\"\n"
            "Help1\n"
            "  Own1 \"Own item\"\n"
            "  -\n"
            "  WebHomepage1 \"Web Homepage\"\n"
            "  Messages1 \"View Messages...\"\n"
            "  Parameters1 \"View Parameters...\"\n"
            "  -\n"
            "  CheckForUpdate1 \"Check For Update...\"\n"
            "  About \"About...\"\n");
}

// With nothing of its own in Help1, no separator comes first. LocalHomepage1 appears only because
// ReadMe/index.html now exists under ProgramDir; the first test has no such file and no such item.
TEST_F(CommonMenuTest, LocalHomepageOnlyWhenItsFileExistsAndNoLeadingSeparator) {
  std::filesystem::create_directories(ProgramDir + "ReadMe");
  std::ofstream(ProgramDir + "ReadMe/index.html") << "<html></html>";
  AddCommonMenu(*Form);
  std::string help;
  DumpMenu(*Menu("Help1"), "", help);
  EXPECT_EQ(help,
            "WebHomepage1 \"Web Homepage\"\n"
            "LocalHomepage1 \"Local Homepage\"\n"
            "Messages1 \"View Messages...\"\n"
            "Parameters1 \"View Parameters...\"\n"
            "-\n"
            "CheckForUpdate1 \"Check For Update...\"\n"
            "About \"About...\"\n");
}

// The first trigger creates the window as a child of the form. After close, a second trigger
// reuses the same object. Destroying the form sets fAbout back to nullptr.
TEST_F(CommonMenuTest, AboutShowsTheAboutWindowOverTheFormAndKeepsIt) {
  AddCommonMenu(*Form);
  Form->findChild<QAction*>("About")->trigger();
  ASSERT_NE(fAbout, nullptr);
  TfAbout* shown = fAbout;
  EXPECT_TRUE(shown->isVisible());
  EXPECT_EQ(shown->parentWidget(), Form.get());
  shown->close();
  Form->findChild<QAction*>("About")->trigger();
  EXPECT_EQ(fAbout, shown);
  EXPECT_TRUE(shown->isVisible());
  // The window goes with its owner.
  Form.reset();
  EXPECT_EQ(fAbout, nullptr);
}

TEST_F(CommonMenuTest, MissingMenusAreSkipped) {
  // Deleting a QMenu takes it off the menu bar, so only File1 is left to fill: Exit1 is added
  // there and the Help items are not added anywhere.
  delete Menu("Options1");
  delete Menu("Help1");
  AddCommonMenu(*Form);
  EXPECT_NE(Form->MainMenu()->findChild<QAction*>("Exit1"), nullptr);
  EXPECT_EQ(Form->MainMenu()->findChild<QAction*>("About"), nullptr);
}

// Triggering one level item sets MainLog's level and unticks all the others, so the concatenated
// names of ticked items hold exactly one name.
TEST_F(CommonMenuTest, ALoggingLevelItemSetsTheLevelAndTicksOnlyItself) {
  AddCommonMenu(*Form);
  Form->findChild<QAction*>("FatalError21")->trigger();
  EXPECT_EQ(MainLog->LoggingLevel, mlFatalError);
  std::string ticked;
  for (QAction* item : CommonMenu.LoggingLevelItem->actions())
    if (item->isChecked()) ticked += item->objectName().toStdString();
  EXPECT_EQ(ticked, "FatalError21");
  // A level changed elsewhere shows when the submenu opens.
  MainLog->LoggingLevel = mlDebug;
  // Emitting aboutToShow by hand runs the same refresh as opening the submenu, without showing a
  // popup.
  emit CommonMenu.LoggingLevelItem->aboutToShow();
  EXPECT_TRUE(Form->findChild<QAction*>("Debug21")->isChecked());
  // Puts back the starting level so later tests in the process see Information ticked again.
  MainLog->LoggingLevel = mlInformation;
}

TEST_F(CommonMenuTest, OpenItemsOpenTheirFiles) {
  std::filesystem::create_directories(ProgramDir + "ReadMe");
  std::ofstream(ProgramDir + "ReadMe/index.html") << "<html></html>";
  // Builds leave the web address empty until we publish.
  const std::string builtWeb = GetProjectInfo(piWeb);
  // A non-empty web address gives WebHomepage1 a target that the wait below can see; the saved
  // value is put back at the end.
  SetProjectInfo(piWeb, "https://example.org/treelevels/");
  AddCommonMenu(*Form);
  struct Case {
    const char* Item;
    std::string Target;
  } cases[] = {
      {"ViewIniFile1", MainIniFile},
      {"ViewLogFile1", MainLogFile},  // no log file in use
      {"ViewAllLogFiles1", DirectoryPart(MainLogFile)},
      {"WebHomepage1", GetProjectInfo(piWeb)},
      {"LocalHomepage1", ProgramDir + "ReadMe/index.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    std::mutex lock;
    std::condition_variable opened;
    std::string target;
    // For one item at a time, the opener stands in for the real shell call. It stores the target
    // under the lock, wakes the test and returns 0. The target starts empty, which is how the wait
    // knows the call came.
    SetShellOpener([&](const std::string& Target) {
      std::lock_guard guard(lock);
      target = Target;
      opened.notify_one();
      return 0;
    });
    Form->findChild<QAction*>(c.Item)->trigger();
    std::unique_lock wait(lock);
    // The wait is bounded at ten seconds, so an item that never calls the opener fails its case
    // instead of hanging the run.
    EXPECT_TRUE(opened.wait_for(wait, std::chrono::seconds(10), [&] { return !target.empty(); }));
    EXPECT_EQ(target, c.Target);
  }
  SetShellOpener(nullptr);
  SetProjectInfo(piWeb, builtWeb);
}
}  // namespace

namespace {
// Before the first save at exit there is no file to show, and the shown one holds today's values.
TEST_F(CommonMenuTest, ViewOptionsFileSavesTheSettingsFirst) {
  const std::string name = MainIniFile;
  std::filesystem::remove(name);
  // The file was just removed and the value exists only in the in-memory IniFile. The opener can
  // find Language=English only if the item writes the file before it opens it.
  IniFile = new TDIniFile(name);
  IniFile->WriteString("Options", "Language", "English");
  AddCommonMenu(*Form);
  std::mutex lock;
  std::condition_variable opened;
  bool existed = false, called = false;
  SetShellOpener([&](const std::string& Target) {
    std::lock_guard guard(lock);
    std::string text;
    // The file is read inside the opener, so it shows the file exactly as it stood when it was
    // opened.
    existed = ReadStringFromFile(Target, text) && text.find("Language=English") != std::string::npos;
    called = true;
    opened.notify_one();
    return 0;
  });
  Form->findChild<QAction*>("ViewIniFile1")->trigger();
  std::unique_lock wait(lock);
  EXPECT_TRUE(opened.wait_for(wait, std::chrono::seconds(10), [&] { return called; }));
  EXPECT_TRUE(existed);
  wait.unlock();
  SetShellOpener(nullptr);
  // std::exchange nulls the global and hands the old pointer to delete in one step, so IniFile
  // never holds a freed object.
  delete std::exchange(IniFile, nullptr);
  std::filesystem::remove(name);
}

// Said in words and with the file, not as the error number xdg-open's exit code stood for.
TEST_F(CommonMenuTest, AKindWithoutAProgramIsSaidSo) {
  AddCommonMenu(*Form);
  // Returning NoProgramError makes the item report the failure as a message instead of treating
  // the open as done.
  SetShellOpener([](const std::string&) { return NoProgramError; });
  const std::size_t before = Ignores.size();
  Form->findChild<QAction*>("ViewAllLogFiles1")->trigger();
  // qWaitFor keeps processing Qt events while it polls, so a message posted to the main thread
  // gets recorded; it gives up after 10000 ms.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Ignores.size() > before; }, 10000));
  SetShellOpener(nullptr);
  ASSERT_EQ(Ignores.size(), before + 1);
  // ReplaceParam puts the parameters into the stored text, and the expected string shows the
  // directory quoted on its own line.
  EXPECT_EQ(ReplaceParam(Ignores.back().Msg, Ignores.back().Params),
            "No program is set to open this kind of file.\n'" + DirectoryPart(MainLogFile) + "'");
}

TEST_F(CommonMenuTest, ViewParametersShowsTheCommandLineHelp) {
  // Registering one parameter gives the help text a row to list; FreeParams at the end removes it
  // again.
  RegisterParam("Exit", "Exits program", [](std::string_view) {});
  AddCommonMenu(*Form);
  const std::size_t before = Ignores.size();
  Form->findChild<QAction*>("Parameters1")->trigger();
  ASSERT_EQ(Ignores.size(), before + 1);
  EXPECT_EQ(Ignores.back().MsgType, mlInformation);
  EXPECT_EQ(Ignores.back().Msg, HelpMessage().Text);
  // The rendered row starts where "%1" stands in the raw text, which shows the parameter list is
  // what fills that placeholder.
  EXPECT_EQ(ReplaceParam(Ignores.back().Msg, Ignores.back().Params).find("'-Exit'\t\tExits program\n"),
            Ignores.back().Msg.find("%1"));
  FreeParams();
}
}  // namespace

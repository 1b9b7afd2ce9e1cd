// The menu's update check against a server that holds its answer: the window goes on working,
// the question comes on the main thread, and quitting meanwhile still ends the program cleanly.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "LoopbackServer.h"
#include "app/uMain.h"
#include "core/uLogger.h"
#include "core/uMsg.h"
#include "files/uFiles.h"
#include "platform/ShellOpen.h"
#include "shell/uProjectInfo.h"
#include "shell/uWebUpdate.h"
#include "shellui/uCommon.h"
#include "ui/uDApplication.h"

namespace {
// Answers Yes and notes on which thread each message came.
class TQuestionPresenter : public TMessagePresenter {
 public:
  bool Showing() const override { return false; }
  void Show(std::size_t Index) override {
    Texts.push_back(ReplaceParam(Ignores[Index].Msg, Ignores[Index].Params));
    ShownOn.push_back(std::this_thread::get_id());
    Ignores[Index].Result = 0;
  }
  std::vector<std::string> Texts;
  std::vector<std::thread::id> ShownOn;
};

std::string ReadAll(const std::string& Name) {
  std::ifstream in(Name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class UpdateMenu : public testing::Test {
 protected:
  void SetUp() override {
    Server.Route("/version.txt", Server.Held());
    SetProjectInfo(piWeb, Server.Address());
    // Only an abort may end a held request within the test's time.
    UpdateLimits = {300, 600000, 64 * 1024, 5};
    // The start-up check would wait for the held answer.
    StartUpdateCheck = [](bool) {};
    Answering = MessagePresenter;
    CreateMainForm();
    MessagePresenter = &Presenter;
    Item = fMain->findChild<QAction*>("CheckForUpdate1");
    ASSERT_NE(Item, nullptr);
  }
  void TearDown() override {
    if (MainLog) CommonFree();
    MessagePresenter = Answering;
    StartUpdateCheck = CheckForUpdateInBackground;
    SetProjectInfo(piWeb, "");
    UpdateLimits = {};
  }

  // As the user does it: the Help menu opened, the item clicked.
  void ClickItem() {
    QMenu* help = fMain->findChild<QMenu*>("Help1");
    help->popup(fMain->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(Item).center());
  }

  TLoopbackServer Server;
  TQuestionPresenter Presenter;
  TMessagePresenter* Answering = nullptr;
  QAction* Item = nullptr;
};

TEST_F(UpdateMenu, TheWindowWorksWhileTheServerHoldsAndTheQuestionComesOnTheMainThread) {
  std::vector<std::string> opened;
  SetShellOpener([&](const std::string& Target) {
    QMetaObject::invokeMethod(qApp, [&opened, Target] { opened.push_back(Target); });
    return 0;
  });
  ClickItem();
  EXPECT_FALSE(Item->isEnabled());
  ASSERT_TRUE(Server.WaitHolding(5000));
  bool ticked = false;
  QTimer::singleShot(0, [&] { ticked = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticked; }, 5000));
  EXPECT_FALSE(Item->isEnabled());
  EXPECT_TRUE(Presenter.Texts.empty());

  Server.Release("2.0.0.0");
  ASSERT_TRUE(QTest::qWaitFor([this] { return Item->isEnabled(); }, 10000));
  EXPECT_EQ(Presenter.Texts,
            std::vector<std::string>{"New version 2.0.0.0 is available. Your version is 1.0.0.0. Do you want to download it?"});
  EXPECT_EQ(Presenter.ShownOn, std::vector<std::thread::id>{std::this_thread::get_id()});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 5000));
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], Server.Address() + "treelevels.zip");
  SetShellOpener({});
}

// Quitting ends the message loop for good, so it runs in a child process; a watchdog ends the
// child with its own code instead of letting it hang.
TEST_F(UpdateMenu, QuittingDuringAHeldRequestExitsAndTheLogEndsFinished) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::thread([] {
          std::this_thread::sleep_for(std::chrono::seconds(20));
          std::_Exit(9);
        }).detach();
        const std::string log = MainLogFile;
        fMain->show();
        QTimer::singleShot(0, [this] {
          ClickItem();
          if (Server.WaitHolding(5000)) TDApplication::Terminate();
        });
        static_cast<TDApplication*>(qApp)->Run();
        CommonFree();
        const std::string text = ReadAll(log);
        if (text.find("aborted by an application callback', can not receive project version from") == std::string::npos)
          std::_Exit(3);
        if (!Presenter.Texts.empty()) std::_Exit(4);
        std::_Exit(text.ends_with("\tI\tFinished\r\n") ? 0 : 5);
      },
      testing::ExitedWithCode(0), "");
}
}  // namespace

// Ending the program from anywhere: before the loop, over a modal window, by closing the main
// form while other windows are open, and by a signal.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <QTimer>

#include "platform/MainThread.h"
#include "ui/uDApplication.h"
#include "ui/uDForm.h"

namespace {
// The program's main window.
class TCountingForm : public TDForm {
 public:
  explicit TCountingForm(const std::string& Name) : TDForm(Name) { MainForm = this; }
  int CloseQueries = 0;

 protected:
  bool CloseQuery() override {
    ++CloseQueries;
    return true;
  }
};

// Runs the loop; a loop that Terminate failed to end is ended after a while, and said so.
bool LoopEnded(TDApplication& Application) {
  bool stuck = false;
  QTimer rescue;
  rescue.setSingleShot(true);
  QObject::connect(&rescue, &QTimer::timeout, [&] {
    stuck = true;
    QCoreApplication::exit(0);
  });
  rescue.start(10000);
  EXPECT_EQ(Application.Run(), 0);
  // The program would end here; the tests after this one go on with workers' hand-overs.
  EndMainThreadShutdown();
  return !stuck;
}

TDApplication& App() { return *static_cast<TDApplication*>(qApp); }

TEST(Terminate, BeforeTheLoopTheLoopDoesNotRun) {
  TCountingForm main("fMain");
  main.show();
  TDApplication::Terminate();
  EXPECT_EQ(main.CloseQueries, 1);
  EXPECT_FALSE(main.isVisible());
  EXPECT_TRUE(LoopEnded(App()));
}

TEST(Terminate, AModalWindowEndsAsCancelAndTheMainFormIsClosedByItsHandler) {
  TCountingForm main("fMain");
  main.show();
  TDForm dialog("fAsk");
  QTimer::singleShot(0, &dialog, [] { TDApplication::Terminate(); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_EQ(main.CloseQueries, 1);
  EXPECT_TRUE(LoopEnded(App()));
}

TEST(Terminate, ClosingTheMainFormEndsTheLoopWithOtherWindowsOpen) {
  TCountingForm main("fMain");
  main.show();
  TDForm other("fOther");
  other.show();
  QTimer::singleShot(0, &main, [&] { main.close(); });
  EXPECT_TRUE(LoopEnded(App()));
  EXPECT_EQ(main.CloseQueries, 1);
}

TEST(Terminate, WindowsBeforeTheMainFormEndNothingWhenTheyClose) {
  {
    // A message or dialog before the main window: closed by its close box, and modal.
    TDForm early("fEarly");
    early.show();
    early.close();
    TDForm question("fQuestion");
    QTimer::singleShot(0, &question, [&] { question.close(); });
    EXPECT_EQ(question.ShowModal(), mrCancel);
  }
  EXPECT_FALSE(TDApplication::Terminated());
  TCountingForm main("fMain");
  main.show();
  QTimer::singleShot(0, &main, [&] { main.close(); });
  EXPECT_TRUE(LoopEnded(App()));
  EXPECT_EQ(main.CloseQueries, 1);
}

TEST(Terminate, EndingSignalsEndTheLoopThroughTheMainForm) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    TCountingForm main("fMain");
    main.show();
    QTimer::singleShot(0, [signal] { std::raise(signal); });
    EXPECT_TRUE(LoopEnded(App())) << signal;
    EXPECT_EQ(main.CloseQueries, 1) << signal;
  }
}
}  // namespace

// The update check from the Help menu against a loopback server: milliseconds from the click to
// the question reaching the presenter, the main thread's event latency while the server holds
// its answer, and (with the argument "quit") from quitting during a held request to the end of
// shutdown.
#include <QAction>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "app/uMain.h"
#include "core/uMsg.h"
#include "files/uFiles.h"
#include "shell/uProjectInfo.h"
#include "shell/uWebUpdate.h"
#include "shellui/uCommon.h"
#include "ui/uDApplication.h"

namespace {
using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point Start) { return std::chrono::duration<double, std::milli>(TClock::now() - Start).count(); }

// Answers No and notes when the question came.
class TTimedPresenter : public TMessagePresenter {
 public:
  bool Showing() const override { return false; }
  void Show(std::size_t Index) override {
    Asked = TClock::now();
    Seen = true;
    Ignores[Index].Result = 1;
  }
  TClock::time_point Asked;
  bool Seen = false;
};

void Report(const char* Name, std::vector<double> Times) {
  std::sort(Times.begin(), Times.end());
  std::printf("%-36s best %6.2f  median %6.2f  worst %6.2f ms\n", Name, Times.front(), Times[Times.size() / 2],
              Times.back());
}

void WaitFor(const std::function<bool()>& Done) {
  const TClock::time_point start = TClock::now();
  while (!Done() && MsSince(start) < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

void ClickToQuestion(TLoopbackServer& Server, QAction& Item, TTimedPresenter& Presenter) {
  Server.Route("/version.txt", TLoopbackServer::Reply(200, "2.0.0.0"));
  std::vector<double> times;
  for (int i = 0; i < 15; ++i) {
    Presenter.Seen = false;
    const TClock::time_point start = TClock::now();
    Item.trigger();
    WaitFor([&] { return Presenter.Seen; });
    times.push_back(std::chrono::duration<double, std::milli>(Presenter.Asked - start).count());
    WaitFor([&] { return Item.isEnabled(); });
  }
  Report("menu click to the question", times);
}

void LatencyWhileHeld(TLoopbackServer& Server, QAction& Item) {
  Server.Route("/version.txt", Server.Held());
  Item.trigger();
  Server.WaitHolding(5000);
  std::vector<double> times;
  for (int i = 0; i < 200; ++i) {
    const TClock::time_point posted = TClock::now();
    bool ran = false;
    QTimer::singleShot(0, [&] {
      times.push_back(MsSince(posted));
      ran = true;
    });
    WaitFor([&] { return ran; });
  }
  Server.Release("1.0.0.0");
  WaitFor([&] { return Item.isEnabled(); });
  Report("event latency during a held request", times);
}

void QuitDuringHeldRequest(TLoopbackServer& Server, QAction& Item) {
  Server.Route("/version.txt", Server.Held());
  TClock::time_point quit;
  QTimer::singleShot(0, [&] {
    Item.trigger();
    Server.WaitHolding(5000);
    quit = TClock::now();
    TDApplication::Terminate();
  });
  static_cast<TDApplication*>(qApp)->Run();
  CommonFree();
  std::printf("%.2f\n", MsSince(quit));
}
}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const auto root = std::filesystem::temp_directory_path() / "tl-bench-update";
  std::filesystem::remove_all(root);
  for (const char* dir : {"home", "tmp", "run"}) std::filesystem::create_directories(root / dir);
  // An existing per-user directory: not a first run, whose Global Options dialog would wait for a user.
  std::filesystem::create_directories(root / "Morvek" / "treelevels");
  std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
  qputenv("XDG_DATA_HOME", root.c_str());
  qputenv("HOME", (root / "home").c_str());
  qputenv("XDG_CONFIG_HOME", (root / "config").c_str());
  qputenv("TMPDIR", (root / "tmp").c_str());
  qputenv("XDG_RUNTIME_DIR", (root / "run").c_str());
  const bool quit = argc > 1 && std::strcmp(argv[1], "quit") == 0;
  // "quit" is ours: the program's command line would reject it as a parameter.
  int programArgc = 1;
  TDApplication application(programArgc, argv);
  TLoopbackServer server;
  SetProjectInfo(piWeb, server.Address());
  StartUpdateCheck = [](bool) {};
  CreateMainForm();
  TTimedPresenter presenter;
  MessagePresenter = &presenter;
  QAction* item = fMain->findChild<QAction*>("CheckForUpdate1");
  if (quit) {
    QuitDuringHeldRequest(server, *item);
    return 0;
  }
  ClickToQuestion(server, *item, presenter);
  LatencyWhileHeld(server, *item);
  CommonFree();
  return 0;
}

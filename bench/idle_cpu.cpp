// Processor time of the window program at rest: the whole shell started as the program starts
// it, in a scratch user directory, the splash screen left to fade on the real clock, then user +
// system time from /proc/self/stat over five seconds of the idle message loop.
#include <unistd.h>

#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/uMain.h"
#include "files/uFiles.h"
#include "platform/FileSystem.h"
#include "shellui/uCommon.h"
#include "shellui/uSplash.h"
#include "ui/uDApplication.h"

namespace {
constexpr int IdleMs = 5000;

// utime + stime, fields 14 and 15, in clock ticks; the name before them may hold blanks.
long long ProcessorTicks() {
  std::ifstream in("/proc/self/stat");
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string skipped;
  for (int field = 3; field < 14; ++field) fields >> skipped;
  long long user = 0, system = 0;
  fields >> user >> system;
  return user + system;
}

// A user directory that exists, so no first-run window, and no update check.
void ScratchUser(const std::filesystem::path& Root) {
  std::filesystem::create_directories(Root / "data" / "Morvek" / "treelevels");
  std::ofstream(Root / "data" / "Morvek" / "treelevels" / "treelevels.ini")
      << "[Global Options]\nAutomaticallyCheckForUpdate=0\n";
  std::filesystem::create_directories(Root / "run");
  std::filesystem::permissions(Root / "run", std::filesystem::perms::owner_all);
  setenv("XDG_DATA_HOME", (Root / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (Root / "config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (Root / "run").c_str(), 1);
}
}  // namespace

int main(int argc, char** argv) {
  const auto root = std::filesystem::temp_directory_path() / ("tl-bench-idle-" + std::to_string(getpid()));
  ScratchUser(root);
  TDApplication application(argc, argv);
  // The program's folder with its resources is the build directory above.
  InitPaths((std::filesystem::path(ExecutablePath()).parent_path().parent_path() / "treelevels").string());
  QElapsedTimer clock;
  clock.start();
  CreateMainForm();
  fMain->show();
  long long before = 0;
  double splashGoneMs = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (fSplash) return;
    watch.stop();
    splashGoneMs = double(clock.elapsed());
    before = ProcessorTicks();
    QTimer::singleShot(IdleMs, [] { QCoreApplication::quit(); });
  });
  watch.start(20);
  application.Run();
  const long long ticks = ProcessorTicks() - before;
  const double processorMs = double(ticks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
  std::printf("splash gone %.0f ms after start-up began; then %d ms idle: %.0f ms processor time (%.2f %%)\n",
              splashGoneMs, IdleMs, processorMs, 100.0 * processorMs / IdleMs);
  CommonFree();
  std::filesystem::remove_all(root);
  return 0;
}

// Starts the window program's start-up as the program does, and reports the milliseconds from
// the process start to the end of the main window's first paint; with a file name it also saves
// a picture of the shown window there.
#include <QPainter>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "Photograph.h"
#include "app/uMain.h"
#include "shellui/uCommon.h"
#include "ui/uDApplication.h"

namespace {
// Milliseconds since the process started, from the kernel's own start time of the process.
double SinceProcessStart() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::FILE* stat = std::fopen("/proc/self/stat", "r");
  unsigned long long startTicks = 0;
  if (stat) {
    // Field 22 is the start time in clock ticks since boot; the command name may hold blanks.
    char buffer[1024] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, stat);
    std::fclose(stat);
    const char* p = std::strrchr(buffer, ')');
    for (int field = 2; p && field < 22 && p < buffer + n; ++p)
      if (*p == ' ') ++field;
    if (p) startTicks = std::strtoull(p, nullptr, 10);
  }
  const double startMs = double(startTicks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
  return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - startMs;
}

class TFirstPaint : public QObject {
 public:
  bool Painted = false;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Paint && !Painted) {
      Painted = true;
      // Not quit, which would close the window before its picture is taken.
      QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
    return QObject::eventFilter(Watched, Event);
  }
};
}  // namespace

int main(int argc, char** argv) {
  MakeUserFolder();
  // The picture's file is ours: the program's command line would reject it as a parameter.
  const char* shotFile = argc > 1 ? argv[1] : nullptr;
  int programArgc = 1;
  TDApplication application(programArgc, argv);
  application.setApplicationName(TL_PRODUCT_NAME);
  CreateMainForm();
  TFirstPaint watch;
  fMain->Client()->installEventFilter(&watch);
  fMain->show();
  application.exec();
  std::printf("%.1f\n", SinceProcessStart());
  int result = 0;
  if (shotFile) {
    // The window alone, as it stands once the splash has gone and all its controls are painted.
    CloseSplash();
    LetPaint(300);
    const QPixmap shot = FramedPicture(*fMain);
    if (!shot.save(shotFile)) result = 1;
  }
  CommonFree();
  return result;
}

// What the idle-loop timers cost on the real clock and event loop (offscreen): processor time
// from getrusage over a stretch of waiting, and the rate a 25-per-second timer measures.
#include <sys/resource.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <vector>

#include "ui/uDTimer.h"

namespace {
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for Seconds; returns the processor seconds it took.
double RunFor(int Seconds) {
  QEventLoop loop;
  QTimer::singleShot(Seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  const double start = ProcessorSeconds();
  loop.exec();
  return ProcessorSeconds() - start;
}

std::unique_ptr<TDTimer> StartedTimer(std::uint32_t Interval, TEventStep Step) {
  auto timer = std::make_unique<TDTimer>("Timer1", nullptr);
  timer->SetInterval(Interval);
  timer->SetEventStep(Step);
  timer->Loaded();
  return timer;
}
}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TDIdleTimer::ApplicationActivation(true);
  {
    std::vector<std::unique_ptr<TDTimer>> timers;
    for (int i = 0; i < 10; ++i) {
      timers.push_back(StartedTimer(100, esInterval));
      timers.back()->SetEnabled(false);
    }
    std::printf("ten disabled timers, 5 s:        %.3f ms processor time\n", RunFor(5) * 1000);
  }
  {
    const auto timer = StartedTimer(1000, esInterval);
    const double busy = RunFor(5);
    std::printf("one 1000 ms timer, 5 s:          %.3f %% of a core (%u events)\n", busy / 5 * 100,
                timer->TickCount);
  }
  {
    const auto timer = StartedTimer(25, esFrequency);
    const double busy = RunFor(5);
    std::printf("one 25/s timer, 5 s:             FrameRate %.3f events/s, %u events, Lags %u, %.3f %% of a core\n",
                timer->FrameRate / 1000.0, timer->TickCount, timer->Lags, busy / 5 * 100);
  }
  return 0;
}

/*
 * Gives the platform layer's repeating-timer factory timers built on a QTimer, so OnTick runs from
 * Qt's event loop at each interval.
 */
#include "ui/uQtRepeatingTimer.h"

#include <QTimer>

#include "platform/RepeatingTimer.h"

namespace {
class TQtRepeatingTimer : public TRepeatingTimer {
 public:
  explicit TQtRepeatingTimer(std::function<void()> OnTick) {
    // The connection ends with the timer member.
    QObject::connect(&FTimer, &QTimer::timeout, std::move(OnTick));
  }
  void Start(int IntervalMs) override { FTimer.start(IntervalMs); }
  void Stop() override { FTimer.stop(); }

 private:
  QTimer FTimer;
};
}  // namespace

void InstallQtRepeatingTimers() {
  SetRepeatingTimerFactory(
      [](std::function<void()> OnTick) { return std::make_unique<TQtRepeatingTimer>(std::move(OnTick)); });
}

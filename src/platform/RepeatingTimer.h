// A timer that calls its handler again and again from the event loop. The toolkit installs the
// real kind; without one (the command-line tool) a timer never ticks.
#pragma once

#include <functional>
#include <memory>

class TRepeatingTimer {
 public:
  virtual ~TRepeatingTimer() = default;
  // Ticks every IntervalMs milliseconds from now on, until Stop.
  virtual void Start(int IntervalMs) = 0;
  virtual void Stop() = 0;
};

using TRepeatingTimerFactory = std::function<std::unique_ptr<TRepeatingTimer>(std::function<void()> OnTick)>;

// An empty factory brings back the timers that never tick.
void SetRepeatingTimerFactory(TRepeatingTimerFactory Factory);
std::unique_ptr<TRepeatingTimer> NewRepeatingTimer(std::function<void()> OnTick);

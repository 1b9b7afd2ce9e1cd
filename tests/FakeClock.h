// A clock that moves only when the test moves it. While one exists it is the clock that timers,
// countdowns and fades read; it starts well past zero, as a machine that has been up a while.
#pragma once

#include <cstdint>

#include "platform/Clock.h"

class TFakeClock {
 public:
  static constexpr std::int64_t TicksPerMs = ClockFrequency / 1000;

  explicit TFakeClock(std::int64_t StartMs = 3600000) {
    Ticks = StartMs * TicksPerMs;
    SetClockSource(&Read);
  }
  ~TFakeClock() { SetClockSource(nullptr); }
  TFakeClock(const TFakeClock&) = delete;
  TFakeClock& operator=(const TFakeClock&) = delete;

  static void Advance(std::int64_t Milliseconds) { Ticks += Milliseconds * TicksPerMs; }
  static void AdvanceTicks(std::int64_t Count) { Ticks += Count; }
  static std::int64_t Now() { return Ticks; }

 private:
  static inline std::int64_t Ticks = 0;
  static std::int64_t Read() { return Ticks; }
};

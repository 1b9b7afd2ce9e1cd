/*
 * Checks that the tick clock never runs backwards and that its millisecond reading falls between
 * two tick readings taken around it. A TFakeClock replaces the clock source while it lives, and
 * once it is destroyed the ticks follow the performance counter again.
 */
#include <gtest/gtest.h>

#include "FakeClock.h"
#include "platform/Clock.h"

TEST(Clock, SystemClockIsMonotonicAndAgreesWithItsMilliseconds) {
  const std::int64_t first = ClockTicks();
  const std::int64_t millis = ClockMilliseconds();
  const std::int64_t second = ClockTicks();
  EXPECT_LE(first, second);
  EXPECT_GE(millis, first / (ClockFrequency / 1000));
  EXPECT_LE(millis, second / (ClockFrequency / 1000));
}

TEST(Clock, FakeSourceStandsInUntilItIsRemoved) {
  {
    TFakeClock fake(5000);
    EXPECT_EQ(ClockMilliseconds(), 5000);
    TFakeClock::Advance(250);
    EXPECT_EQ(ClockTicks(), 5250 * TFakeClock::TicksPerMs);
    // One tick short of a further millisecond must not carry into 5251, so milliseconds are taken
    // by rounding the ticks down.
    TFakeClock::AdvanceTicks(TFakeClock::TicksPerMs - 1);
    EXPECT_EQ(ClockMilliseconds(), 5250);
  }
  // Back on the system clock, which is the performance counter's.
  const auto system = std::int64_t(PerformanceCounter());
  EXPECT_NEAR(double(ClockTicks()), double(system), double(ClockFrequency));
}

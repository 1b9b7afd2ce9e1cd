/*
 * Gives several readings of the monotonic system clock in nanoseconds. PerformanceCounter and
 * TickCount read it directly. ClockTicks reads through a function pointer held in an atomic, so
 * SetClockSource can swap in another clock while the other readings keep the real one.
 */
#include "platform/Clock.h"

#include <atomic>
#include <ctime>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace {
constexpr std::uint64_t NanosecondsPerSecond = 1000000000;

std::uint64_t MonotonicNanoseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::uint64_t(ts.tv_sec) * NanosecondsPerSecond + std::uint64_t(ts.tv_nsec);
}

std::int64_t SystemClockTicks() { return std::int64_t(MonotonicNanoseconds()); }

// Relaxed order is enough here because only the pointer itself is shared; no other data is
// published with it.
std::atomic<TClockSource> ClockSource{&SystemClockTicks};
}  // namespace

std::uint64_t PerformanceFrequency() {
  timespec resolution{};
  // clock_getres only confirms that the clock exists; the counter always counts nanoseconds, so
  // the frequency is fixed at 10^9.
  return clock_getres(CLOCK_MONOTONIC, &resolution) == 0 ? NanosecondsPerSecond : 0;
}

std::uint64_t PerformanceCounter() { return MonotonicNanoseconds(); }

// 5,000,000,000 ns gives 5000; the cast wraps after 2^32 ms, about 49.7 days.
std::uint32_t TickCount() { return std::uint32_t(MonotonicNanoseconds() / 1000000); }

std::uint64_t CpuCounter() {
#if defined(__x86_64__) || defined(__i386__)
  return __rdtsc();
#else
  return 0;
#endif
}

std::int64_t ClockTicks() { return ClockSource.load(std::memory_order_relaxed)(); }

// ClockFrequency / 1000 is 1,000,000 ticks per millisecond, so 2,500,000,000 ticks give 2500.
std::int64_t ClockMilliseconds() { return ClockTicks() / (ClockFrequency / 1000); }

void SetClockSource(TClockSource Source) {
  ClockSource.store(Source ? Source : &SystemClockTicks, std::memory_order_relaxed);
}

#include "platform/Clock.h"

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
}  // namespace

std::uint64_t PerformanceFrequency() {
  timespec resolution{};
  return clock_getres(CLOCK_MONOTONIC, &resolution) == 0 ? NanosecondsPerSecond : 0;
}

std::uint64_t PerformanceCounter() { return MonotonicNanoseconds(); }

std::uint32_t TickCount() { return std::uint32_t(MonotonicNanoseconds() / 1000000); }

std::uint64_t CpuCounter() {
#if defined(__x86_64__) || defined(__i386__)
  return __rdtsc();
#else
  return 0;
#endif
}

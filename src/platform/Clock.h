// The system's time sources.
#pragma once

#include <cstdint>

// Ticks per second of PerformanceCounter, or 0 when the system has no such counter.
std::uint64_t PerformanceFrequency();
std::uint64_t PerformanceCounter();
// Milliseconds since an arbitrary start, wrapping at 32 bits.
std::uint32_t TickCount();
// The processor's time-stamp counter, or 0 where there is none.
std::uint64_t CpuCounter();

// The one monotonic clock that everything driven by the event loop reads (timers, countdowns,
// fades, animations), so that a test can stand in a fake one and move time itself. The solver
// keeps reading PerformanceCounter directly.
inline constexpr std::int64_t ClockFrequency = 1000000000;
using TClockSource = std::int64_t (*)();
// Ticks of ClockFrequency since an arbitrary start.
std::int64_t ClockTicks();
std::int64_t ClockMilliseconds();
// A null Source puts the system's monotonic clock back.
void SetClockSource(TClockSource Source);

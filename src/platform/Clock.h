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

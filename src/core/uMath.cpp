/*
 * Holds the process-wide timer settings and random seed, and implements the rounding, division,
 * clamping, sizing and memory helpers. The timer source is chosen during this unit's static
 * initialization. Random and DivRandom advance one shared seed, so every call moves the same
 * sequence on.
 */
#include "core/uMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "platform/Clock.h"

std::uint64_t TimerFrequency = 1000;
std::uint8_t TimerSource = 0;
std::uint32_t RandSeed = 0;

void InitTimer(std::uint64_t CounterFrequency) {
  // Counters slower than 1000 Hz fall back to the millisecond tick count.
  if (CounterFrequency >= 1000) {
    TimerSource = 1;
    TimerFrequency = CounterFrequency;
  } else {
    TimerSource = 0;
    TimerFrequency = 1000;
  }
}

namespace {
// Runs during static initialization; before it runs, a timer read sees source 0 at 1000 Hz.
const bool TimerReady = (InitTimer(PerformanceFrequency()), true);
}

std::uint64_t ReadTimer() { return TimerSource == 1 ? PerformanceCounter() : TickCount(); }

std::uint64_t ReadCpuCounter() { return CpuCounter(); }

std::uint32_t Random(std::uint32_t n) {
  RandSeed = RandSeed * 134775813u + 1u;
  // The top half of seed * n scales the 32-bit seed into 0..n-1: a seed of 0x80000000 with n = 10
  // gives 5, and n = 0 gives 0.
  return std::uint32_t((std::uint64_t(RandSeed) * n) >> 32);
}

std::int32_t RandomSymmetric(std::int32_t n) {
  return std::int32_t(Random(std::uint32_t(2 * n + 1))) - n;
}

int SignOf(long double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

std::int64_t RoundHalfAway(long double x) {
  constexpr long double Limit = 9223372036854775807.0L;
  if (std::isnan(x)) return 0;
  if (x >= Limit) return std::numeric_limits<std::int64_t>::max();
  if (x <= -Limit) return std::numeric_limits<std::int64_t>::min();
  // Conversions truncate toward zero, and the whole part of x is exact in both types.
  const auto whole = static_cast<std::int64_t>(x);
  // Twice the fraction truncates to 1 only from one half up: 2.5 gives 2 + 1 = 3, 2.4 gives 2 + 0
  // = 2, and -2.5 gives -2 - 1 = -3.
  return whole + static_cast<std::int64_t>(2 * (x - static_cast<long double>(whole)));
}

std::int32_t RoundToInt32(long double x) {
  if (x > 2147483647.0L) return 2147483647;
  if (x < -2147483648.0L) return -2147483647 - 1;
  return std::int32_t(RoundHalfAway(x));
}

std::int32_t DivRound(std::int32_t a, std::int32_t b) {
  const std::int32_t h = b / 2;
  // Moves a by half of b in the direction of its sign before truncating: 7/2 gives 8/2 = 4 and
  // -7/2 gives -8/2 = -4.
  return a < 0 ? (a - h) / b : (a + h) / b;
}

std::uint64_t DivRoundU64(std::uint64_t a, std::uint64_t b) { return (a + b / 2) / b; }

std::int64_t DivRoundS64(std::int64_t a, std::int64_t b) {
  const std::int64_t h = b / 2;
  return a < 0 ? (a - h) / b : (a + h) / b;
}

std::int32_t DivAwayFromZero(std::int32_t a, std::int32_t b) {
  return a < 0 ? (a - b + 1) / b : (a + b - 1) / b;
}

std::int64_t DivAwayFromZero(std::int64_t a, std::int64_t b) {
  return a < 0 ? (a - b + 1) / b : (a + b - 1) / b;
}

std::int32_t DivRandom(std::int32_t a, std::int32_t b) {
  const auto r = std::int32_t(Random(std::uint32_t(b)));
  // Adding r from 0..b-1 reaches the next quotient with a probability of remainder/b: 7/4 gives 2
  // when r >= 1, three times in four.
  return a < 0 ? (a - r) / b : (a + r) / b;
}

// -1 mod 3 gives -1 - 3 * (-1) = 2.
long double FloorMod(long double x, long double m) { return x - m * std::floor(x / m); }

void DivModByte(std::uint16_t a, std::uint8_t b, std::uint8_t& Quotient, std::uint8_t& Remainder) {
  Quotient = std::uint8_t(a / b);
  Remainder = std::uint8_t(a % b);
}

void DivModWord(std::uint32_t a, std::uint16_t b, std::uint16_t& Quotient, std::uint16_t& Remainder) {
  Quotient = std::uint16_t(a / b);
  Remainder = std::uint16_t(a % b);
}

void DivModDword(std::uint64_t a, std::uint32_t b, std::uint32_t& Quotient, std::uint32_t& Remainder) {
  Quotient = std::uint32_t(a / b);
  Remainder = std::uint32_t(a % b);
}

std::uint64_t BitsToByteCount(std::uint64_t n) { return (n + 7) / 8; }

std::int32_t Clamp(std::int32_t Min, std::int32_t Value, std::int32_t Max) {
  if (Value < Min) return Min;
  if (Value > Max) return Max;
  return Value;
}

std::uint32_t Clamp(std::uint32_t Min, std::uint32_t Value, std::uint32_t Max) {
  if (Value < Min) return Min;
  if (Value > Max) return Max;
  return Value;
}

bool HalveToFit(std::int32_t& W, std::int32_t& H, std::int32_t MaxW, std::int32_t MaxH) {
  if (W <= 0 || H <= 0) return false;
  bool changed = false;
  while (W > MaxW || H > MaxH) {
    W /= 2;
    H /= 2;
    changed = true;
  }
  return changed;
}

bool ScaleToFit(std::int32_t& W, std::int32_t& H, std::int32_t MaxW, std::int32_t MaxH) {
  if (W < 1 || H < 1) return false;
  if (HalveToFit(W, H, MaxW, MaxH)) return true;
  bool doubled = false;
  // Small sizes are doubled until they are at least 200 wide and 192 high, then halved back under
  // the maximum: 50 x 40 with room to spare becomes 400 x 320.
  while (W < 200 || H < 192) {
    W *= 2;
    H *= 2;
    doubled = true;
  }
  HalveToFit(W, H, MaxW, MaxH);
  return doubled;
}

int Log2Ceil(std::uint64_t n) {
  if (n == 0) return -1;
  // Counts up until 2^k reaches n: n = 5 gives 3 and n = 1 gives 0.
  int k = 0;
  while ((std::uint64_t(1) << k) < n) ++k;
  return k;
}

bool GrowCapacity(std::int32_t Allocated, std::int32_t& NewCount) {
  if (NewCount > Allocated) {
    // Rounds up to a power of two, no fewer than 8: 3 gives 8 and 9 gives 16.
    NewCount = std::max<std::int32_t>(std::int32_t(1) << Log2Ceil(std::uint64_t(NewCount)), 8);
    return true;
  }
  // Emptying a non-empty array also asks for a resize, with NewCount left at 0; any other shrink
  // keeps the slots.
  return NewCount == 0 && Allocated > 0;
}

bool MemoryEqual(const void* p1, const void* p2, std::size_t Size) {
  // A zero size answers true without calling memcmp, so the pointers may then be null.
  return Size == 0 || std::memcmp(p1, p2, Size) == 0;
}

bool MemoryEqual16(const void* p1, const void* p2) { return std::memcmp(p1, p2, 16) == 0; }

void FillWords(std::uint32_t* Dest, std::size_t Count, std::uint32_t Value) {
  std::fill_n(Dest, Count, Value);
}

void FillIndices(TIndex* Dest, std::size_t Count) {
  for (std::size_t i = 0; i < Count; ++i) Dest[i] = TIndex(i);
}

void ReverseWords(std::uint32_t* Dest, std::size_t Count) { std::reverse(Dest, Dest + Count); }

void FillSineTable(std::int16_t* Table, std::uint32_t Count, std::int32_t Amplitude) {
  if (Count == 0 || Count > 32768) return;
  for (std::uint32_t i = 0; i < Count; ++i) {
    const long double angle = 2 * std::numbers::pi_v<long double> * i / Count;
    // Scaling by Amplitude - 1 keeps the peak below Amplitude: Count 4 with Amplitude 100 gives 0,
    // 99, 0, -99.
    Table[i] = std::int16_t(RoundHalfAway(std::sin(angle) * (Amplitude - 1)));
  }
}

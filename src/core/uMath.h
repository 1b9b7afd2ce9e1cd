// Small numeric helpers shared by the whole framework, and the time source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/uTypes.h"

// Time source: 1 reads the high-resolution counter, 0 the millisecond tick count.
extern std::uint64_t TimerFrequency;
extern std::uint8_t TimerSource;

// Chooses the source from the counter frequency the system reports; runs once at start.
void InitTimer(std::uint64_t CounterFrequency);
std::uint64_t ReadTimer();
std::uint64_t ReadCpuCounter();

// The process-wide generator: starts at 0 and is never reseeded.
extern std::uint32_t RandSeed;
// 0 <= result < n.
std::uint32_t Random(std::uint32_t n);
// Uniform in -n..n.
std::int32_t RandomSymmetric(std::int32_t n);

int SignOf(long double x);
// Halves away from zero; NaN gives 0 and values beyond the 64-bit range saturate.
std::int64_t RoundHalfAway(long double x);
std::int32_t RoundToInt32(long double x);

std::int32_t DivRound(std::int32_t a, std::int32_t b);
std::uint64_t DivRoundU64(std::uint64_t a, std::uint64_t b);
std::int64_t DivRoundS64(std::int64_t a, std::int64_t b);
std::int32_t DivAwayFromZero(std::int32_t a, std::int32_t b);
std::int64_t DivAwayFromZero(std::int64_t a, std::int64_t b);
// Rounds up or down at random in proportion to the remainder.
std::int32_t DivRandom(std::int32_t a, std::int32_t b);
// The remainder with the sign of m.
long double FloorMod(long double x, long double m);
void DivModByte(std::uint16_t a, std::uint8_t b, std::uint8_t& Quotient, std::uint8_t& Remainder);
void DivModWord(std::uint32_t a, std::uint16_t b, std::uint16_t& Quotient, std::uint16_t& Remainder);
void DivModDword(std::uint64_t a, std::uint32_t b, std::uint32_t& Quotient, std::uint32_t& Remainder);
std::uint64_t BitsToByteCount(std::uint64_t n);

// Min is tested first, so Min wins when Min > Max.
std::int32_t Clamp(std::int32_t Min, std::int32_t Value, std::int32_t Max);
std::uint32_t Clamp(std::uint32_t Min, std::uint32_t Value, std::uint32_t Max);

template <class T>
T SmallerMagnitude(T a, T b) {
  return (a < 0 ? -a : a) < (b < 0 ? -b : b) ? a : b;
}

template <class T>
void Swap(T& a, T& b) {
  std::swap(a, b);
}

// Afterwards a <= b.
template <class T>
void SortPair(T& a, T& b) {
  if (b < a) std::swap(a, b);
}

bool HalveToFit(std::int32_t& W, std::int32_t& H, std::int32_t MaxW, std::int32_t MaxH);
bool ScaleToFit(std::int32_t& W, std::int32_t& H, std::int32_t MaxW, std::int32_t MaxH);

// -1 for 0, else the smallest k with 2^k >= n.
int Log2Ceil(std::uint64_t n);
// True when a growable array of Allocated slots must be resized for NewCount items;
// NewCount then becomes the new slot count (a power of two, at least 8, or 0).
bool GrowCapacity(std::int32_t Allocated, std::int32_t& NewCount);

bool MemoryEqual(const void* p1, const void* p2, std::size_t Size);
bool MemoryEqual16(const void* p1, const void* p2);
void FillWords(std::uint32_t* Dest, std::size_t Count, std::uint32_t Value);
void FillIndices(TIndex* Dest, std::size_t Count);
void ReverseWords(std::uint32_t* Dest, std::size_t Count);
void FillSineTable(std::int16_t* Table, std::uint32_t Count, std::int32_t Amplitude);

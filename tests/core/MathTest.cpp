/*
 * Tests the numeric helpers: rounding that halves away from zero and saturates, divisions with
 * several roundings, the process-wide Random and its seed, clamping, size fitting, capacity
 * growth, word-array helpers, a sine table and the timer. Tests that change RandSeed,
 * TimerFrequency or TimerSource save the old value first and restore it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/uMath.h"

TEST(Math, RoundingHalvesAwayFromZero) {
  struct Case { long double x; std::int64_t expected; };
  for (const Case c : {Case{0.5L, 1}, {-0.5L, -1}, {0.49L, 0}, {2.5L, 3}, {-2.5L, -3}, {1.4999L, 1}, {-7.0L, -7}})
    EXPECT_EQ(RoundHalfAway(c.x), c.expected) << double(c.x);
  // Results beyond 32 bits saturate at the int32 limits.
  EXPECT_EQ(RoundToInt32(3e9L), 2147483647);
  EXPECT_EQ(RoundToInt32(-3e9L), -2147483647 - 1);
  EXPECT_EQ(RoundToInt32(1.5L), 2);
}

TEST(Math, RoundingSaturatesOutsideTheRangeInsteadOfOverflowing) {
  EXPECT_EQ(RoundHalfAway(1e30L), INT64_MAX);
  EXPECT_EQ(RoundHalfAway(-1e30L), INT64_MIN);
  // NaN gives 0 instead of a limit.
  EXPECT_EQ(RoundHalfAway(__builtin_nanl("")), 0);
  EXPECT_EQ(RoundToInt32(__builtin_infl()), 2147483647);
}

TEST(Math, Divisions) {
  EXPECT_EQ(DivRound(7, 2), 4);
  EXPECT_EQ(DivRound(-7, 2), -4);
  EXPECT_EQ(DivRound(6, 4), 2);
  EXPECT_EQ(DivRoundU64(15, 10), 2u);
  EXPECT_EQ(DivRoundU64(14, 10), 1u);
  EXPECT_EQ(DivRoundS64(-15, 10), -2);
  EXPECT_EQ(DivAwayFromZero(7, 2), 4);
  EXPECT_EQ(DivAwayFromZero(-7, 2), -4);
  EXPECT_EQ(DivAwayFromZero(std::int64_t(6), std::int64_t(3)), 2);
  // The result takes the divisor's sign: −1 mod 3 is 2, and 1 mod −3 is −2.
  EXPECT_EQ(FloorMod(-1.0L, 3.0L), 2.0L);
  EXPECT_EQ(FloorMod(1.0L, -3.0L), -2.0L);
  std::uint32_t q, r;
  // The dividend needs more than 32 bits; 10,000,000,000 = 3 · 3,000,000,000 + 1,000,000,000.
  DivModDword(10000000000ull, 3000000000u, q, r);
  EXPECT_EQ(q, 3u);
  EXPECT_EQ(r, 1000000000u);
  EXPECT_EQ(BitsToByteCount(9), 2u);
}

TEST(Math, DivRandomStaysBetweenTheTwoNeighbours) {
  // The rounding direction is random, so many draws are checked to see that only the two
  // neighbours ever appear.
  for (int i = 0; i < 100; ++i) {
    const std::int32_t v = DivRandom(7, 2);
    EXPECT_TRUE(v == 3 || v == 4) << v;
    const std::int32_t n = DivRandom(-7, 2);
    EXPECT_TRUE(n == -3 || n == -4) << n;
  }
}

TEST(Math, RandomFollowsTheProcessGenerator) {
  const std::uint32_t saved = RandSeed;
  RandSeed = 0;
  // state := state * 134775813 + 1; result = (state * n) >> 32
  EXPECT_EQ(Random(256), 0u);                 // state 1
  // The seed goes 0 → 1 → 134775814; 134775814 · 256 = 34,502,608,384, and shifted right by 32
  // that is 8.
  EXPECT_EQ(Random(256), 8u);                 // state 134775814
  EXPECT_EQ(RandSeed, 134775814u);
  // The product wraps modulo 2³², as the generator's state does.
  std::uint32_t expectedState = 134775814u * 134775813u + 1u;
  EXPECT_EQ(Random(1000), std::uint32_t((std::uint64_t(expectedState) * 1000) >> 32));
  for (int i = 0; i < 1000; ++i) {
    const std::int32_t v = RandomSymmetric(3);
    EXPECT_GE(v, -3);
    EXPECT_LE(v, 3);
  }
  RandSeed = saved;
}

TEST(Math, ClampTestsMinFirst) {
  EXPECT_EQ(Clamp(1, 5, 3), 3);
  EXPECT_EQ(Clamp(1, -5, 3), 1);
  // The arguments are min, value and max. With min 5 above max 3, the min test wins: 4 < 5 gives
  // 5.
  EXPECT_EQ(Clamp(5, 4, 3), 5);
  EXPECT_EQ(Clamp(2u, 7u, 9u), 7u);
  EXPECT_EQ(SmallerMagnitude(-2, 3), -2);
  // With equal magnitudes the result is −3.
  EXPECT_EQ(SmallerMagnitude(3, -3), -3);
  int a = 5, b = 2;
  SortPair(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 5);
}

TEST(Math, FittingSizes) {
  std::int32_t w = 1000, h = 500;
  // The size is halved until it fits: 1000×500 → 500×250 → 250×125. The call returns true because
  // the size changed.
  EXPECT_TRUE(HalveToFit(w, h, 300, 300));
  EXPECT_EQ(w, 250);
  EXPECT_EQ(h, 125);
  w = 0;
  // A zero width cannot be fitted, so nothing happens.
  EXPECT_FALSE(HalveToFit(w, h, 1, 1));
  w = 50, h = 40;
  EXPECT_TRUE(ScaleToFit(w, h, 1000, 1000));
  // 50×40 is scaled by 8 here.
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 320);
  w = 300, h = 300;
  EXPECT_FALSE(ScaleToFit(w, h, 1000, 1000));
}

TEST(Math, CapacityGrowth) {
  struct Case { std::int32_t allocated, count; bool resize; std::int32_t newCount; };
  // The count is rounded up to a power of two of at least 8 when it exceeds the allocation; 1000
  // gives 1024. A smaller nonzero count does not shrink the allocation, but a count of 0 with
  // something allocated is a resize to 0.
  for (const Case c : {Case{0, 3, true, 8}, {8, 9, true, 16}, {16, 5, false, 5}, {16, 0, true, 0},
                       {0, 0, false, 0}, {8, 8, false, 8}, {8, 1000, true, 1024}}) {
    std::int32_t n = c.count;
    EXPECT_EQ(GrowCapacity(c.allocated, n), c.resize) << c.allocated << " " << c.count;
    EXPECT_EQ(n, c.newCount) << c.allocated << " " << c.count;
  }
  // 0 has no logarithm and gives −1; 9 and 12 both need 4 bits.
  EXPECT_EQ(Log2Ceil(0), -1);
  EXPECT_EQ(Log2Ceil(1), 0);
  EXPECT_EQ(Log2Ceil(9), 4);
  EXPECT_EQ(Log2Ceil(12), 4);
  EXPECT_EQ(Log2Ceil(1ull << 40), 40);
}

TEST(Math, ArrayHelpers) {
  std::vector<std::uint32_t> words(5);
  FillWords(words.data(), words.size(), 7);
  EXPECT_EQ(words, std::vector<std::uint32_t>(5, 7));
  std::vector<TIndex> indices(4);
  FillIndices(indices.data(), indices.size());
  EXPECT_EQ(indices, (std::vector<TIndex>{0, 1, 2, 3}));
  std::vector<std::uint32_t> order{1, 2, 3};
  ReverseWords(order.data(), order.size());
  EXPECT_EQ(order, (std::vector<std::uint32_t>{3, 2, 1}));
  const char a[] = "abcdefghijklmnop", b[] = "abcdefghijklmnoq";
  // The strings differ only in their 16th byte, so the first 15 compare equal.
  EXPECT_TRUE(MemoryEqual(a, b, 15));
  EXPECT_FALSE(MemoryEqual16(a, b));
  // Zero length with null pointers compares equal.
  EXPECT_TRUE(MemoryEqual(nullptr, nullptr, 0));
}

TEST(Math, SineTable) {
  std::vector<std::int16_t> table(4, 99);
  // Four entries span one period, and the peak written for 101 is 100.
  FillSineTable(table.data(), 4, 101);
  EXPECT_EQ(table, (std::vector<std::int16_t>{0, 100, 0, -100}));
  std::vector<std::int16_t> untouched(1, 99);
  // Neither call writes to the one-element buffer.
  FillSineTable(untouched.data(), 40000, 10);
  FillSineTable(untouched.data(), 0, 10);
  EXPECT_EQ(untouched[0], 99);
}

TEST(Math, TimerRunsForwardAtItsFrequency) {
  EXPECT_EQ(TimerSource, 1);
  EXPECT_EQ(TimerFrequency, 1000000000u);
  const std::uint64_t first = ReadTimer();
  EXPECT_GE(ReadTimer(), first);
}

TEST(Math, SlowOrMissingCounterFallsBackToMilliseconds) {
  const auto savedFrequency = TimerFrequency;
  const auto savedSource = TimerSource;
  // A frequency of 0 or one below 1000 makes the timer fall back to source 0 at 1000 ticks per
  // second.
  for (std::uint64_t frequency : {0ull, 999ull}) {
    InitTimer(frequency);
    EXPECT_EQ(TimerSource, 0);
    EXPECT_EQ(TimerFrequency, 1000u);
  }
  InitTimer(savedFrequency);
  EXPECT_EQ(TimerSource, savedSource);
}

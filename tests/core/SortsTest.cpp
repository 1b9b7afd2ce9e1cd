/*
 * Tests index sorting. SortIndex reorders a 32-bit key array in place together with its index
 * array, either stably or through a quicksort whose order for equal keys is checked against
 * ReferenceQuickSort. SortIndexBy sorts indices stably with a caller's three-way comparison, and
 * SortStrings orders indices of strings by the current collation. The expected stable order comes
 * from std::stable_sort over key and position pairs, which is independent of the code under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "core/uSorts.h"
#include "platform/Collation.h"

namespace {
struct TKeyed {
  std::vector<TIndex> Indexes;
  std::vector<std::uint32_t> Keys;

  // Indexes start as 0 … n−1, so after sorting Indexes[i] tells where Keys[i] started.
  explicit TKeyed(std::vector<std::uint32_t> StartKeys) : Indexes(StartKeys.size()), Keys(std::move(StartKeys)) {
    std::iota(Indexes.begin(), Indexes.end(), 0);
  }
  void Sort(bool Stable, bool Reverse) { SortIndex(Stable, Reverse, Indexes.data(), Keys.data(), TIndex(Keys.size())); }
};

std::vector<std::uint32_t> RandomKeys(std::size_t Count, std::uint32_t Range, unsigned Seed) {
  std::mt19937 random(Seed);
  std::vector<std::uint32_t> keys(Count);
  // A Range of 0 gives full 32-bit keys; a small range forces many duplicates.
  for (auto& key : keys) key = Range ? random() % Range : random();
  return keys;
}

// The stable order: keys ascending, equal keys by starting position.
TKeyed StableReference(const std::vector<std::uint32_t>& Keys) {
  TKeyed expected(Keys);
  std::vector<std::pair<std::uint32_t, TIndex>> pairs;
  for (std::size_t i = 0; i < Keys.size(); ++i) pairs.emplace_back(Keys[i], TIndex(i));
  // Sorting on the key alone keeps equal keys in ascending position order.
  std::stable_sort(pairs.begin(), pairs.end(), [](auto a, auto b) { return a.first < b.first; });
  for (std::size_t i = 0; i < pairs.size(); ++i) std::tie(expected.Keys[i], expected.Indexes[i]) = pairs[i];
  return expected;
}

// The quicksort exactly as written, recursion and all: the order of equal keys depends on it.
void ReferenceQuickSort(TKeyed& d, int L, int R) {
  auto& k = d.Keys;
  auto exchange = [&](int a, int b) {
    std::swap(k[a], k[b]);
    std::swap(d.Indexes[a], d.Indexes[b]);
  };
  if (R - L + 1 <= 1) return;
  if (R - L + 1 == 2) {
    if (k[L] > k[R]) exchange(L, R);
    return;
  }
  // A fixed sequence of at most two exchanges sorts three keys. Which equal keys get moved decides
  // their final order.
  if (R - L + 1 == 3) {
    if (k[L] > k[L + 2]) exchange(L, L + 2);
    if (k[L + 1] < k[L])
      exchange(L, L + 1);
    else if (k[L + 1] > k[L + 2])
      exchange(L + 1, L + 2);
    return;
  }
  // The pivot value is copied, so later exchanges cannot change it during the partition.
  const std::uint32_t p = k[(L + R) / 2];
  int i = L, j = R;
  do {
    while (k[i] < p) ++i;
    while (k[j] > p) --j;
    if (i <= j) {
      // Keys are exchanged only when strictly out of order, but both scans step past the pair
      // either way. This is how equal keys on opposite sides end up in their final order.
      if (k[j] < k[i]) exchange(i, j);
      ++i;
      --j;
    }
  } while (i <= j);
  // The left part is sorted before the right.
  if (j > L) ReferenceQuickSort(d, L, j);
  if (i < R) ReferenceQuickSort(d, i, R);
}
}  // namespace

TEST(SortIndex, SmallExamples) {
  TKeyed a({3, 1, 2});
  a.Sort(true, false);
  // Keys 3, 1 and 2 started at positions 0, 1 and 2, hence indexes 1, 2, 0.
  EXPECT_EQ(a.Indexes, (std::vector<TIndex>{1, 2, 0}));
  EXPECT_EQ(a.Keys, (std::vector<std::uint32_t>{1, 2, 3}));

  TKeyed b({5, 5, 1});
  b.Sort(true, true);
  EXPECT_EQ(b.Keys, (std::vector<std::uint32_t>{5, 5, 1}));
  // The reverse stable order is the exact reverse of the ascending one (2, 0, 1), so equal keys
  // come out in reversed starting order.
  EXPECT_EQ(b.Indexes, (std::vector<TIndex>{1, 0, 2}));

  // Worked by hand through the partition: equal keys come out as 3, 1 and 2, 0.
  TKeyed c({2, 1, 2, 1});
  c.Sort(false, false);
  EXPECT_EQ(c.Indexes, (std::vector<TIndex>{3, 1, 2, 0}));
}

TEST(SortIndex, KeysCompareUnsigned) {
  for (bool stable : {false, true}) {
    // 0x80000000 must sort above 0x7FFFFFFF, which holds only if keys compare unsigned.
    TKeyed d({0x80000000u, 1, 0xFFFFFFFFu, 0, 0x7FFFFFFFu});
    d.Sort(stable, false);
    EXPECT_EQ(d.Keys, (std::vector<std::uint32_t>{0, 1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu})) << stable;
    EXPECT_EQ(d.Indexes, (std::vector<TIndex>{3, 1, 4, 0, 2})) << stable;
  }
}

TEST(SortIndex, NothingToSortForFewerThanTwo) {
  SortIndex(true, true, nullptr, nullptr, 0);
  // Null pointers with a count of 0 or below must not be touched.
  SortIndex(false, true, nullptr, nullptr, -3);
  TKeyed one({7});
  // 42 is not a position; it shows that a single element is not rewritten.
  one.Indexes[0] = 42;
  one.Sort(false, true);
  EXPECT_EQ(one.Indexes[0], 42);
  EXPECT_EQ(one.Keys[0], 7u);
}

// Sizes around the switch from insertion sort to merge sort, with many equal keys.
TEST(SortIndex, StableKeepsEqualKeysInStartingOrder) {
  for (std::size_t count : {2u, 3u, 5u, 70u, 71u, 72u, 73u, 1000u, 4097u}) {
    const auto keys = RandomKeys(count, 7, unsigned(count));
    const TKeyed expected = StableReference(keys);
    TKeyed d(keys);
    d.Sort(true, false);
    EXPECT_EQ(d.Keys, expected.Keys) << count;
    EXPECT_EQ(d.Indexes, expected.Indexes) << count;

    TKeyed reversed(keys);
    reversed.Sort(true, true);
    // Reverse output is checked against the ascending reference read backwards.
    EXPECT_TRUE(std::equal(reversed.Indexes.begin(), reversed.Indexes.end(), expected.Indexes.rbegin())) << count;
    EXPECT_TRUE(std::equal(reversed.Keys.begin(), reversed.Keys.end(), expected.Keys.rbegin())) << count;
  }
}

TEST(SortIndex, UnstableFollowsTheQuicksortExactly) {
  for (std::size_t count : {4u, 5u, 17u, 100u, 5000u})
    for (std::uint32_t range : {3u, 1000u, 0u}) {
      const auto keys = RandomKeys(count, range, unsigned(count + range));
      TKeyed expected(keys);
      // The reference takes inclusive bounds, hence count − 1.
      ReferenceQuickSort(expected, 0, int(count) - 1);
      TKeyed d(keys);
      d.Sort(false, false);
      EXPECT_TRUE(std::is_sorted(d.Keys.begin(), d.Keys.end())) << count << " " << range;
      EXPECT_EQ(d.Indexes, expected.Indexes) << count << " " << range;
      EXPECT_EQ(d.Keys, expected.Keys) << count << " " << range;
    }
}

TEST(SortIndex, SortedAndAllEqualInputs) {
  std::vector<std::uint32_t> ascending(3000), equal(3000, 9);
  std::iota(ascending.begin(), ascending.end(), 0u);
  std::vector<std::uint32_t> descending(ascending.rbegin(), ascending.rend());
  for (const auto* keys : {&ascending, &descending, &equal})
    for (bool stable : {false, true}) {
      TKeyed d(*keys);
      d.Sort(stable, false);
      EXPECT_TRUE(std::is_sorted(d.Keys.begin(), d.Keys.end()));
      // Every key must still be the key that started at its index; ASSERT stops at the first of up
      // to 3000 mismatches.
      for (std::size_t i = 0; i < d.Keys.size(); ++i) ASSERT_EQ(d.Keys[i], (*keys)[d.Indexes[i]]);
    }
}

TEST(SortIndexBy, AllEqualLeavesTheOrder) {
  std::vector<TIndex> indexes{3, 0, 2, 1};
  // The comparator returns a sign as an int. With all elements equal, reverse turns 3, 0, 2, 1
  // into 1, 2, 0, 3, so reverse flips the stable result rather than the comparison.
  SortIndexBy(indexes.data(), 4, [](TIndex, TIndex) { return 0; }, false);
  EXPECT_EQ(indexes, (std::vector<TIndex>{3, 0, 2, 1}));
  SortIndexBy(indexes.data(), 4, [](TIndex, TIndex) { return 0; }, true);
  EXPECT_EQ(indexes, (std::vector<TIndex>{1, 2, 0, 3}));
}

TEST(SortIndexBy, FewerThanTwoIsLeftAlone) {
  std::vector<TIndex> one{5};
  SortIndexBy(one.data(), 1, [](TIndex, TIndex) { return 0; }, true);
  EXPECT_EQ(one[0], 5);
  SortIndexBy(nullptr, 0, [](TIndex, TIndex) { return 0; }, true);
}

// Beyond 262,144 elements the kept merge buffer is released; both sides must sort alike.
TEST(SortIndexBy, StableAtEverySize) {
  // 1000 runs again after 300000 so that the smaller path is checked once the larger run has
  // finished.
  for (std::size_t count : {2u, 9u, 1000u, 300000u, 1000u}) {
    const auto keys = RandomKeys(count, 50, unsigned(count));
    std::vector<TIndex> indexes(count);
    std::iota(indexes.begin(), indexes.end(), 0);
    auto compare = [&keys](TIndex a, TIndex b) { return keys[a] < keys[b] ? -1 : keys[a] > keys[b] ? 1 : 0; };
    SortIndexBy(indexes.data(), TIndex(count), compare, false);
    EXPECT_EQ(indexes, StableReference(keys).Indexes) << count;
  }
}

TEST(SortIndexBy, ComparisonThatSortsDoesNotDisturbTheOuterSort) {
  const auto keys = RandomKeys(500, 40, 1);
  std::vector<TIndex> indexes(keys.size());
  std::iota(indexes.begin(), indexes.end(), 0);
  // The comparison runs a sort of its own and returns 0 whenever that inner sort comes out wrong.
  // Any state the two sorts shared would then spoil the outer order.
  auto compare = [&keys](TIndex a, TIndex b) {
    std::vector<TIndex> inner{2, 1, 0};
    SortIndexBy(inner.data(), 3, [](TIndex x, TIndex y) { return x - y; }, false);
    return inner == std::vector<TIndex>{0, 1, 2} ? int(keys[a] > keys[b]) - int(keys[a] < keys[b]) : 0;
  };
  SortIndexBy(indexes.data(), TIndex(indexes.size()), compare, false);
  EXPECT_EQ(indexes, StableReference(keys).Indexes);
}

TEST(SortStrings, COrderIgnoresAsciiCaseThenComparesBytes) {
  SetCollation("C");
  const TArrayOfString strings{"b", "A", "a", "B", "_", "ab", "é", "f"};
  std::vector<TIndex> indexes(strings.size());
  std::iota(indexes.begin(), indexes.end(), 0);
  SortStrings(indexes.data(), strings, TIndex(strings.size()), false);
  // ASCII case folds to lower case, so '_' (0x5F) sorts before letters. Ties such as A and a fall
  // back to bytes, which puts upper case first, and the non-ASCII é comes after f.
  EXPECT_EQ(indexes, (std::vector<TIndex>{4, 1, 2, 5, 3, 0, 7, 6}));
  SortStrings(indexes.data(), strings, TIndex(strings.size()), true);
  // The reverse order is the exact reverse of the ascending one.
  EXPECT_EQ(indexes, (std::vector<TIndex>{6, 7, 0, 3, 5, 2, 1, 4}));
  SetCollation("");
}

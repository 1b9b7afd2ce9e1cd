/*
 * Tests the string hash and the hash table keyed by it. HashStr values are checked against fixed
 * results; a fixture then builds a 13-bucket table of fixed-size records and drives it through
 * Add, Find, FindNext and Clear. The tests show that each hash maps to bucket hash modulo
 * capacity, that a later Add to a taken bucket replaces that bucket's entry, and that Find
 * compares the whole stored hash, so another hash in the same bucket misses. Count counts Add
 * calls, not live entries.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/uHashTable.h"

TEST(HashStr, MultipliesBy31WithWrapAround) {
  EXPECT_EQ(HashStr(""), 0u);
  // Each byte is added to 31 times the running value: 97·31² + 98·31 + 99 = 93217 + 3038 + 99 =
  // 96354.
  EXPECT_EQ(HashStr("abc"), 96354u);
  EXPECT_EQ(HashStr("hello world"), 1794106052u);
  EXPECT_EQ(HashStr("The quick brown fox jumps over the lazy dog"), 3685539155u);
  EXPECT_EQ(HashStr("\xFF"), 255u);  // bytes are unsigned
  // The view's length is used rather than stopping at the NUL: 0·31 + 97 = 97.
  EXPECT_EQ(HashStr(std::string_view("\0a", 2)), 97u);
}

namespace {
struct TRecord {
  std::int32_t Index;
  double Weight;
};

class HashTableTest : public testing::Test {
 protected:
  // One slot per bucket; Keys and Values are sized to this from construction.
  static constexpr std::int32_t Capacity = 13;
  THashTable Table{Capacity, sizeof(TRecord)};

  void Add(std::uint32_t Hash, std::int32_t Index) {
    // Weight is always half the index, so Found can tell whether the stored bytes are a whole
    // record.
    const TRecord record{Index, Index * 0.5};
    Table.Add(Hash, &record);
  }
  // The index found under Hash, or -1.
  std::int32_t Found(std::uint32_t Hash) {
    const void* value = Table.Find(Hash);
    if (!value) return -1;
    TRecord record;
    std::memcpy(&record, value, sizeof record);
    // A mismatch here means the value was stored at the wrong size or overwritten.
    EXPECT_EQ(record.Weight, record.Index * 0.5);
    return record.Index;
  }
};
}  // namespace

TEST_F(HashTableTest, ListsHoldEveryBucketFromTheStart) {
  EXPECT_EQ(Table.Capacity(), Capacity);
  EXPECT_EQ(Table.Count(), 0);
  EXPECT_EQ(Table.Keys().Count(), Capacity);
  EXPECT_EQ(Table.Values().Count(), Capacity);
}

TEST_F(HashTableTest, FindsWhatWasAddedAndMissesTheRest) {
  Add(HashStr("SIN"), 1);
  Add(HashStr("COS"), 2);
  EXPECT_EQ(Found(HashStr("SIN")), 1);
  EXPECT_EQ(Found(HashStr("COS")), 2);
  // After a hit, LastIndex is the bucket where the hash was found.
  EXPECT_EQ(Table.LastIndex(), std::int32_t(HashStr("COS") % Capacity));
  EXPECT_EQ(Found(HashStr("TAN")), -1);
  EXPECT_EQ(Table.Count(), 2);
  EXPECT_EQ(Table.FindNext(), nullptr);
  // The miss and the failed FindNext leave LastIndex one past the bucket that was searched.
  EXPECT_EQ(Table.LastIndex(), std::int32_t(HashStr("TAN") % Capacity) + 1);
}

TEST_F(HashTableTest, AddingToATakenBucketReplacesItsEntry) {
  Add(5, 1);
  // 5 and 18 both give bucket 5 with 13 buckets.
  Add(5 + Capacity, 2);  // same bucket, other hash
  EXPECT_EQ(Found(5), -1);
  EXPECT_EQ(Found(5 + Capacity), 2);
  Add(0xFFFFFFF0u, 3);  // the bucket is taken unsigned
  EXPECT_EQ(Found(0xFFFFFFF0u), 3);
  Add(0xFFFFFFF0u, 4);  // a second name with the same hash wins
  EXPECT_EQ(Found(0xFFFFFFF0u), 4);
  // Four Add calls give a Count of 4, although two of them replaced earlier entries.
  EXPECT_EQ(Table.Count(), 4);
}

TEST_F(HashTableTest, StoresACopyOfTheValue) {
  TRecord record{7, 3.5};
  Table.Add(7, &record);
  record.Index = 8;
  EXPECT_EQ(Found(7), 7);
}

TEST_F(HashTableTest, HashZeroIsFoundOnlyWhereItWasAdded) {
  // Empty buckets do not match hash 0.
  EXPECT_EQ(Table.Find(0), nullptr);
  EXPECT_EQ(Table.Find(Capacity), nullptr);
  Add(HashStr(""), 9);
  EXPECT_EQ(Found(0), 9);
  EXPECT_EQ(Found(Capacity), -1);
}

TEST_F(HashTableTest, ClearForgetsEveryEntryAndTheTableStaysUsable) {
  Add(0, 1);
  Add(3, 2);
  Table.Clear();
  EXPECT_EQ(Table.Count(), 0);
  EXPECT_EQ(Found(0), -1);
  EXPECT_EQ(Found(3), -1);
  EXPECT_EQ(Table.Keys().Count(), Capacity);
  Add(3, 5);
  EXPECT_EQ(Found(3), 5);
}

TEST(HashTable, CapacityBelowOneStillWorks) {
  // With a capacity of 0, Add and Find still store and return the value.
  THashTable table(0, sizeof(std::int32_t));
  const std::int32_t value = 4;
  table.Add(77, &value);
  ASSERT_NE(table.Find(77), nullptr);
  EXPECT_EQ(*static_cast<const std::int32_t*>(table.Find(77)), 4);
}

/*
 * Tests TData, a list of fixed-size items kept in power-of-two slots whose capacity grows in
 * steps. When it owns objects, each stored pointer goes to a free function on Clear. The tests
 * cover ownership, slot layout, ordered insert, delete and replace, out-of-range access,
 * iteration, and when capacity is released.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/uData.h"

namespace {
// Counts objects freed through CountFree; each owning test resets it first.
int FreedObjects = 0;
void CountFree(void* Object) {
  ++FreedObjects;
  delete static_cast<int*>(Object);
}

// Items are pointer-sized; the pointer's own bytes are copied into the new slot.
void AddReference(TData& List, int* Object) { std::memcpy(List.Add(), &Object, sizeof Object); }
}  // namespace

TEST(Data, OwnedReferencesAreFreedOnClear) {
  FreedObjects = 0;
  TData list(true, CountFree);
  for (int i = 0; i < 3; ++i) AddReference(list, new int(i));
  EXPECT_EQ(list.Count(), 3);
  // Three items take a capacity of 8, and Clear returns it to 0.
  EXPECT_EQ(list.Capacity(), 8);
  list.Clear();
  EXPECT_EQ(FreedObjects, 3);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(Data, SetItemSizeStopsOwning) {
  FreedObjects = 0;
  TData list(true, CountFree);
  // Setting an item size turns ownership off, so Clear frees nothing, which matters here because
  // the objects live on the stack.
  list.SetItemSize(sizeof(int*));
  EXPECT_FALSE(list.OwnsObjects());
  int objects[2];
  AddReference(list, &objects[0]);
  AddReference(list, &objects[1]);
  list.Clear();
  EXPECT_EQ(FreedObjects, 0);
}

TEST(Data, ItemsLieAtPowerOfTwoSlots) {
  TData list;
  list.SetItemSize(12);
  // Slots round 12 bytes up to 16, so the third item lies 2 × 16 = 32 bytes after the first.
  EXPECT_EQ(list.SlotSize(), 16u);
  auto* first = static_cast<std::uint8_t*>(list.Add());
  list.Add();
  auto* third = static_cast<std::uint8_t*>(list.Add());
  EXPECT_EQ(third - first, 32);
  EXPECT_EQ(list.Get(2), third);
}

TEST(Data, InsertBeyondTheEndZeroesTheGap) {
  TData list;
  list.SetItemSize(4);
  // Inserting at index 5 of an empty list zero-fills items 0 to 4 and adds item 5, giving 6 items.
  list.Insert(5);
  ASSERT_EQ(list.Count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(*static_cast<std::uint32_t*>(list.Get(i)), 0u) << i;
}

TEST(Data, InsertDeleteAndReplaceKeepOrder) {
  TData list;
  list.SetItemSize(4);
  for (std::uint32_t v : {10u, 20u, 30u}) std::memcpy(list.Add(), &v, 4);
  list.Insert(1);
  const std::uint32_t fifteen = 15;
  list.Replace(1, &fifteen);
  auto at = [&](int i) { return *static_cast<std::uint32_t*>(list.Get(i)); };
  EXPECT_EQ(at(0), 10u);
  EXPECT_EQ(at(1), 15u);
  EXPECT_EQ(at(2), 20u);
  EXPECT_EQ(at(3), 30u);
  list.Delete(0);
  // Deleting at Count is out of range and leaves the three items as they were.
  list.Delete(list.Count());
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(at(0), 15u);
  EXPECT_EQ(list.Get(list.Count()), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
  EXPECT_EQ(*static_cast<std::uint32_t*>(list.GetLast()), 30u);
}

TEST(Data, IterationVisitsEveryItemOnce) {
  TData list;
  list.SetItemSize(8);
  for (std::uint64_t v = 1; v <= 20; ++v) std::memcpy(list.Add(), &v, 8);
  std::uint64_t sum = 0;
  int visited = 0;
  for (void* item = list.GetFirst(); item; list.Next(item)) {
    sum += *static_cast<std::uint64_t*>(item);
    ++visited;
  }
  EXPECT_EQ(visited, 20);
  // The values 1 to 20 add up to 20 × 21 / 2 = 210.
  EXPECT_EQ(sum, 210u);
  TData empty;
  EXPECT_EQ(empty.GetFirst(), nullptr);
  EXPECT_EQ(empty.GetLast(), nullptr);
}

TEST(Data, CountChangesReleaseOnlyAtZero) {
  TData list;
  list.SetItemSize(4);
  list.SetCount(5);
  EXPECT_EQ(list.Capacity(), 8);
  // Shrinking from 5 to 3 keeps capacity 8; only a count of 0 releases it.
  list.SetCount(3);
  EXPECT_EQ(list.Capacity(), 8);
  list.SetCount(0);
  EXPECT_EQ(list.Capacity(), 0);
  TData none;
  // With zero item size, Add returns null and the count stays 0.
  none.SetItemSize(0);
  EXPECT_EQ(none.Add(), nullptr);
  EXPECT_EQ(none.Count(), 0);
}

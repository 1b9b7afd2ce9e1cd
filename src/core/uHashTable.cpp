/*
 * Keeps at most one entry per bucket. Add writes the key and ValueSize value bytes into two
 * parallel TData arrays at Hash modulo the capacity and marks the bucket used, and Find reads that
 * same bucket back.
 */
#include "core/uHashTable.h"

#include <algorithm>
#include <cstring>

std::uint32_t HashStr(std::string_view Text) {
  std::uint32_t h = 0;
  // For "ab": 97 * 31 + 98 = 3105.
  for (char c : Text) h = h * 31 + static_cast<unsigned char>(c);
  return h;
}

// A capacity of at least 1 keeps Bucket from dividing by zero.
THashTable::THashTable(std::int32_t Capacity, std::uint32_t ValueSize)
    : FCapacity(std::max<std::int32_t>(Capacity, 1)), FUsed(std::size_t(FCapacity)) {
  FKeys.SetItemSize(sizeof(std::uint32_t));
  FValues.SetItemSize(ValueSize);
  FKeys.SetCount(FCapacity);
  FValues.SetCount(FCapacity);
}

void THashTable::Add(std::uint32_t Hash, const void* Value) {
  // Counted on every Add, including one that overwrites a used bucket.
  ++FCount;
  const std::int32_t bucket = Bucket(Hash);
  FKeys.Replace(bucket, &Hash);
  FValues.Replace(bucket, Value);
  FUsed[bucket] = true;
}

void* THashTable::Find(std::uint32_t Hash) {
  FLastIndex = Bucket(Hash);
  std::uint32_t key;
  std::memcpy(&key, FKeys.Get(FLastIndex), sizeof key);
  return FUsed[FLastIndex] && key == Hash ? FValues.Get(FLastIndex) : nullptr;
}

void* THashTable::FindNext() {
  ++FLastIndex;
  return nullptr;
}

void THashTable::Clear() {
  FCount = 0;
  FLastIndex = -1;
  FKeys.SetCount(0);
  FValues.SetCount(0);
  FKeys.SetCount(FCapacity);
  FValues.SetCount(FCapacity);
  std::fill(FUsed.begin(), FUsed.end(), false);
}

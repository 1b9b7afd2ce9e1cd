// A fixed-size direct-mapped table from 32-bit hashes to fixed-size records, and the string hash.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/uData.h"

// h := h * 31 + byte over the text, wrapping at 32 bits.
std::uint32_t HashStr(std::string_view Text);

// One entry per bucket: adding a hash whose bucket is taken replaces the entry there.
class THashTable {
 public:
  THashTable(std::int32_t Capacity, std::uint32_t ValueSize);

  // Copies ValueSize bytes from Value into the bucket of Hash.
  void Add(std::uint32_t Hash, const void* Value);
  // The value stored under Hash, or null.
  void* Find(std::uint32_t Hash);
  // A bucket holds one entry, so there is never a next one.
  void* FindNext();
  // Forgets every entry; the capacity stays.
  void Clear();

  std::int32_t Count() const { return FCount; }
  std::int32_t Capacity() const { return FCapacity; }
  std::int32_t LastIndex() const { return FLastIndex; }
  const TData& Keys() const { return FKeys; }
  const TData& Values() const { return FValues; }

 private:
  std::int32_t Bucket(std::uint32_t Hash) const { return std::int32_t(Hash % std::uint32_t(FCapacity)); }

  std::int32_t FCount = 0;
  std::int32_t FCapacity;
  std::int32_t FLastIndex = -1;
  TData FKeys;
  TData FValues;
  // Without it a lookup of hash 0 would find any bucket never written.
  std::vector<bool> FUsed;
};

// A growable array of fixed-size items in one block; optionally owns the objects it references.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Items are moved as bytes, so only trivially copyable items belong here.
class TData {
 public:
  // Owned objects are freed through this function (a list of references created with the
  // default item size); lists that call SetItemSize never free items.
  using TFreeObject = void (*)(void* Object);

  explicit TData(bool ZeroNewItems = true, TFreeObject FreeObject = nullptr);
  ~TData();
  TData(const TData&) = delete;
  TData& operator=(const TData&) = delete;

  void SetItemSize(std::uint32_t Size);
  void Clear();
  void SetCount(std::int32_t NewCount);
  void Insert(std::int32_t Index);
  // Inline while a free slot is left: lists of references are filled in hot loops.
  void* Add() {
    if (FCount >= FCapacity || FItemSize == 0) return AddGrowing();
    std::uint8_t* item = Slot(FCount++);
    if (FZeroNewItems) std::memset(item, 0, FItemSize);
    return item;
  }
  void Delete(std::int32_t Index);
  void* Get(std::int32_t Index) const;
  void Replace(std::int32_t Index, const void* Source);
  void* GetFirst();
  void Next(void*& Item) {
    ++FIterIndex;
    Item = static_cast<std::uint8_t*>(Item) + FSlotSize;
    if (Item == Slot(FCount)) Item = nullptr;
  }
  void* GetLast() const;

  std::int32_t Count() const { return FCount; }
  std::int32_t Capacity() const { return FCapacity; }
  std::uint32_t ItemSize() const { return FItemSize; }
  std::uint32_t SlotSize() const { return FSlotSize; }
  bool OwnsObjects() const { return FOwnsObjects; }
  std::int32_t IterIndex() const { return FIterIndex; }

 private:
  void* AddGrowing();
  std::uint8_t* Slot(std::int32_t Index) const { return FData + std::size_t(Index) * FSlotSize; }

  std::uint8_t* FData = nullptr;
  bool FZeroNewItems;
  bool FOwnsObjects = true;
  // A new list holds object references.
  std::uint32_t FItemSize = sizeof(void*);
  int FSlotShift = sizeof(void*) == 8 ? 3 : 2;
  std::uint32_t FSlotSize = sizeof(void*);
  std::int32_t FCount = 0;
  std::int32_t FCapacity = 0;
  std::int32_t FIterIndex = 0;
  TFreeObject FFreeObject;
};

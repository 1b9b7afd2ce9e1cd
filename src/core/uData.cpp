/*
 * Implements TData's storage: items sit in one malloc'd block of equal power-of-two slots, located
 * by index times FSlotSize. SetCount resizes the block, Insert and AddGrowing build on it, and
 * Delete only closes the gap.
 */
#include "core/uData.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/uMath.h"

TData::TData(bool ZeroNewItems, TFreeObject FreeObject)
    : FZeroNewItems(ZeroNewItems), FFreeObject(FreeObject) {}

TData::~TData() { Clear(); }

void TData::SetItemSize(std::uint32_t Size) {
  FOwnsObjects = false;
  if (Size == FItemSize) return;
  FItemSize = Size;
  Clear();
  FSlotShift = Size == 0 ? 0 : Log2Ceil(Size);
  FSlotSize = std::uint32_t(1) << FSlotShift;
}

void TData::Clear() {
  if (FOwnsObjects && FFreeObject) {
    for (std::int32_t i = 0; i < FCount; ++i) {
      void* object;
      std::memcpy(&object, Slot(i), sizeof object);
      FFreeObject(object);
    }
  }
  std::free(FData);
  FData = nullptr;
  FCount = 0;
  FCapacity = 0;
}

void TData::SetCount(std::int32_t NewCount) {
  FCount = NewCount;
  std::int32_t slots = NewCount;
  // When GrowCapacity returns false the block and capacity stay as they are and only the count
  // moves.
  if (!GrowCapacity(FCapacity, slots)) return;
  if (slots == 0) {
    std::free(FData);
    FData = nullptr;
  } else {
    void* grown = std::realloc(FData, std::size_t(slots) * FSlotSize);
    if (!grown) throw std::bad_alloc();
    FData = static_cast<std::uint8_t*>(grown);
    // Only the slots beyond the old capacity are zeroed; a shrink leaves the kept bytes as they
    // were.
    if (slots > FCapacity && FZeroNewItems)
      std::memset(Slot(FCapacity), 0, std::size_t(slots - FCapacity) * FSlotSize);
  }
  FCapacity = slots;
}

void TData::Insert(std::int32_t Index) {
  if (Index < 0) return;
  const std::int32_t oldCount = FCount;
  // Inserting past the end raises the count to Index + 1, so the slots between the old end and
  // Index appear as well.
  SetCount((Index > FCount ? Index : FCount) + 1);
  if (Index < oldCount)
    std::memmove(Slot(Index + 1), Slot(Index), std::size_t(oldCount - Index) * FSlotSize);
  if (FZeroNewItems) std::memset(Slot(Index), 0, FItemSize);
}

void* TData::AddGrowing() {
  if (FItemSize == 0) return nullptr;
  Insert(FCount);
  return Slot(FCount - 1);
}

void TData::Delete(std::int32_t Index) {
  if (Index < 0 || Index >= FCount) return;
  // The block and its capacity stay, so the next Add reuses the freed slot without reallocating.
  std::memmove(Slot(Index), Slot(Index + 1), std::size_t(FCount - Index - 1) * FSlotSize);
  --FCount;
}

void* TData::Get(std::int32_t Index) const {
  return Index >= 0 && Index < FCount ? Slot(Index) : nullptr;
}

void TData::Replace(std::int32_t Index, const void* Source) {
  if (void* item = Get(Index)) std::memcpy(item, Source, FItemSize);
}

void* TData::GetFirst() {
  FIterIndex = 0;
  return Get(0);
}

void* TData::GetLast() const { return Get(FCount - 1); }

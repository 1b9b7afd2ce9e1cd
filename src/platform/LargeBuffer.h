// Large blocks of memory taken straight from the system.
#pragma once

#include <cstddef>
#include <new>
#include <string_view>

// An allocation the system refused, with the number of bytes that was asked for.
class TOutOfMemory : public std::bad_alloc {
 public:
  explicit TOutOfMemory(std::size_t Size) : Size(Size) {}
  const char* what() const noexcept override { return "not enough memory"; }
  std::size_t Size;
};

// A block of memory straight from the system: not zero-filled first, in huge pages where the
// system offers them, growing in place where it can.
class TLargeBuffer {
 public:
  TLargeBuffer() = default;
  ~TLargeBuffer();
  TLargeBuffer(TLargeBuffer&& Other) noexcept;
  TLargeBuffer& operator=(TLargeBuffer&& Other) noexcept;

  // Keeps the first Size() bytes; throws TOutOfMemory when the system refuses.
  void Reserve(std::size_t Capacity);
  void SetSize(std::size_t Size) { FSize = Size; }
  char* Data() const { return FData; }
  std::size_t Size() const { return FSize; }
  std::size_t Capacity() const { return FCapacity; }
  std::string_view View() const { return {FData, FSize}; }

 private:
  char* FData = nullptr;
  std::size_t FSize = 0;
  std::size_t FCapacity = 0;
};

/*
 * Keeps one growable block mapped straight from the system with mmap, grown by mremap and unmapped
 * on destruction.
 */
#include "platform/LargeBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <utility>

namespace {
constexpr std::size_t HugePage = std::size_t(2) << 20;

std::size_t RoundUp(std::size_t Size, std::size_t Unit) { return (Size + Unit - 1) / Unit * Unit; }
}  // namespace

TLargeBuffer::~TLargeBuffer() {
  if (FData) munmap(FData, FCapacity);
}

TLargeBuffer::TLargeBuffer(TLargeBuffer&& Other) noexcept
    : FData(std::exchange(Other.FData, nullptr)),
      FSize(std::exchange(Other.FSize, 0)),
      FCapacity(std::exchange(Other.FCapacity, 0)) {}

// Swapping hands the old block to Other, which unmaps it when destroyed.
TLargeBuffer& TLargeBuffer::operator=(TLargeBuffer&& Other) noexcept {
  std::swap(FData, Other.FData);
  std::swap(FSize, Other.FSize);
  std::swap(FCapacity, Other.FCapacity);
  return *this;
}

void TLargeBuffer::Reserve(std::size_t Capacity) {
  // Rounded up to whole pages: with 4096-byte pages, 5000 becomes 8192. Reserve never shrinks.
  Capacity = RoundUp(Capacity, std::size_t(sysconf(_SC_PAGESIZE)));
  if (Capacity <= FCapacity) return;
  // MREMAP_MAYMOVE keeps the contents but may move them, so earlier Data() pointers go stale.
  void* block = FData ? mremap(FData, FCapacity, Capacity, MREMAP_MAYMOVE)
                      : mmap(nullptr, Capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw TOutOfMemory(Capacity);
  if (Capacity >= HugePage) madvise(block, Capacity, MADV_HUGEPAGE);
  FData = static_cast<char*>(block);
  FCapacity = Capacity;
}

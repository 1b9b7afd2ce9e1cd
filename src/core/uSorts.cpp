/*
 * Orders an array of indexes, either by a parallel array of unsigned keys or by a caller's
 * comparison; only the index and key arrays move. SortIndex uses a quicksort when the order of
 * equal keys does not matter. Stable sorts use an insertion sort up to MaxInsertionSort entries
 * and a merge sort with per-call scratch arrays above that. SortIndexBy and SortStrings always
 * merge-sort through a thread-local buffer that is kept between calls. Reverse flips the whole
 * range after the ascending sort.
 */
#include "core/uSorts.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Collation.h"

namespace {
// Stable sorts of up to this many entries need no scratch arrays; larger ones allocate two for the
// merge sort.
constexpr std::int32_t MaxInsertionSort = 71;
// A merge buffer longer than this is not kept for the next sort.
constexpr std::int32_t MaxKeptMergeBuffer = 0x40000;

// Entry i is the pair Indexes[i], Keys[i]; the key-based sorts move both together so the pairing
// holds.
struct TKeyedIndexes {
  TIndex* Indexes;
  std::uint32_t* Keys;

  void Exchange(std::int32_t a, std::int32_t b) const {
    std::swap(Indexes[a], Indexes[b]);
    std::swap(Keys[a], Keys[b]);
  }
};

void QuickSort(const TKeyedIndexes& Data, std::int32_t L, std::int32_t R) {
  std::uint32_t* const key = Data.Keys;
  // The two parts are disjoint, so sorting the smaller one first and looping on the larger gives
  // the same order with a stack depth of log n.
  while (L < R) {
    if (R - L == 1) {
      if (key[L] > key[R]) Data.Exchange(L, R);
      return;
    }
    // Three entries: after the first swap key[L] <= key[L+2], so at most one more swap finishes
    // them; keys 3,1,2 become 2,1,3 and then 1,2,3.
    if (R - L == 2) {
      if (key[L] > key[L + 2]) Data.Exchange(L, L + 2);
      if (key[L + 1] < key[L])
        Data.Exchange(L, L + 1);
      else if (key[L + 1] > key[L + 2])
        Data.Exchange(L + 1, L + 2);
      return;
    }
    // The middle key is the pivot. The scans stop at it or at an element already swapped past it,
    // so they never leave L..R. After the loop, L..j holds keys no greater than the pivot and i..R
    // keys no smaller.
    const std::uint32_t pivot = key[L + (R - L) / 2];
    std::int32_t i = L, j = R;
    do {
      while (key[i] < pivot) ++i;
      while (key[j] > pivot) --j;
      if (i <= j) {
        if (key[j] < key[i]) Data.Exchange(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - L < R - i) {
      QuickSort(Data, L, j);
      L = i;
    } else {
      QuickSort(Data, i, R);
      R = j;
    }
  }
}

// Each entry shifts left past every strictly greater key; an equal key stops it, which keeps the
// sort stable.
void InsertionSort(const TKeyedIndexes& Data, std::int32_t Count) {
  for (std::int32_t i = 1; i < Count; ++i) {
    const std::uint32_t key = Data.Keys[i];
    const TIndex index = Data.Indexes[i];
    std::int32_t j = i;
    for (; j > 0 && Data.Keys[j - 1] > key; --j) {
      Data.Keys[j] = Data.Keys[j - 1];
      Data.Indexes[j] = Data.Indexes[j - 1];
    }
    Data.Keys[j] = key;
    Data.Indexes[j] = index;
  }
}

// Top-down merge of L..R inclusive; Temp must cover the same positions. The right run is taken
// only when its key is strictly smaller, so equal keys keep their order.
void MergeSort(const TKeyedIndexes& Data, const TKeyedIndexes& Temp, std::int32_t L, std::int32_t R) {
  if (R <= L) return;
  const std::int32_t middle = L + (R - L) / 2;
  MergeSort(Data, Temp, L, middle);
  MergeSort(Data, Temp, middle + 1, R);
  std::int32_t left = L, right = middle + 1, out = L;
  while (left <= middle && right <= R) {
    const std::int32_t from = Data.Keys[right] < Data.Keys[left] ? right++ : left++;
    Temp.Keys[out] = Data.Keys[from];
    Temp.Indexes[out++] = Data.Indexes[from];
  }
  for (; left <= middle; ++left, ++out) {
    Temp.Keys[out] = Data.Keys[left];
    Temp.Indexes[out] = Data.Indexes[left];
  }
  // The rest of the right run is already in place.
  std::copy(Temp.Keys + L, Temp.Keys + out, Data.Keys + L);
  std::copy(Temp.Indexes + L, Temp.Indexes + out, Data.Indexes + L);
}

// Same scheme as MergeSort, ordered by Compare; a result <= 0 takes the left entry, which keeps
// ties stable.
void MergeSortBy(TIndex* Indexes, TIndex* Buffer, const TCompareIndex& Compare, std::int32_t L, std::int32_t R) {
  if (R <= L) return;
  const std::int32_t middle = L + (R - L) / 2;
  MergeSortBy(Indexes, Buffer, Compare, L, middle);
  MergeSortBy(Indexes, Buffer, Compare, middle + 1, R);
  std::int32_t left = L, right = middle + 1, out = L;
  while (left <= middle && right <= R)
    Buffer[out++] = Compare(Indexes[left], Indexes[right]) <= 0 ? Indexes[left++] : Indexes[right++];
  while (left <= middle) Buffer[out++] = Indexes[left++];
  std::copy(Buffer + L, Buffer + out, Indexes + L);
}

// Kept between sorts; a sort takes it for its duration, so a nested sort makes its own.
thread_local std::vector<TIndex> MergeBuffer;
}  // namespace

void SortIndex(bool Stable, bool Reverse, TIndex* Indexes, std::uint32_t* Keys, std::int32_t Count) {
  if (Count < 2) return;
  const TKeyedIndexes data{Indexes, Keys};
  if (!Stable) {
    QuickSort(data, 0, Count - 1);
  } else if (Count <= MaxInsertionSort) {
    InsertionSort(data, Count);
  } else {
    const auto tempIndexes = std::make_unique_for_overwrite<TIndex[]>(Count);
    const auto tempKeys = std::make_unique_for_overwrite<std::uint32_t[]>(Count);
    MergeSort(data, {tempIndexes.get(), tempKeys.get()}, 0, Count - 1);
  }
  if (Reverse) {
    std::reverse(Indexes, Indexes + Count);
    std::reverse(Keys, Keys + Count);
  }
}

void SortIndexBy(TIndex* Indexes, std::int32_t Count, const TCompareIndex& Compare, bool Reverse) {
  if (Count < 2) return;
  // Taking the buffer out leaves MergeBuffer empty while this sort runs. If Compare throws, the
  // local buffer is freed and the next sort starts empty.
  std::vector<TIndex> buffer = std::exchange(MergeBuffer, {});
  if (buffer.size() < std::size_t(Count)) buffer.resize(Count);
  MergeSortBy(Indexes, buffer.data(), Compare, 0, Count - 1);
  // A kept buffer is never longer than MaxKeptMergeBuffer; a larger one is freed when it goes out
  // of scope.
  if (Count <= MaxKeptMergeBuffer) MergeBuffer = std::move(buffer);
  if (Reverse) std::reverse(Indexes, Indexes + Count);
}

void SortStrings(TIndex* Indexes, const TArrayOfString& Strings, std::int32_t Count, bool Reverse) {
  SortIndexBy(
      Indexes, Count, [&Strings](TIndex a, TIndex b) { return CompareStringsLocale(Strings[a], Strings[b]); },
      Reverse);
}

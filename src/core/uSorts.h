// Sorting by index: the caller's data stays where it is, an array of its positions is ordered.
#pragma once

#include <cstdint>
#include <functional>

#include "core/uTypes.h"

// Negative, 0 or positive: the first index goes before, with or after the second.
using TCompareIndex = std::function<int(TIndex, TIndex)>;

// Orders the first Count entries of Indexes and Keys together by ascending unsigned key. Unstable
// is a quicksort; Stable keeps equal keys in their order. Reverse turns the result around.
void SortIndex(bool Stable, bool Reverse, TIndex* Indexes, std::uint32_t* Keys, std::int32_t Count);

// Stable. Compare must not sort.
void SortIndexBy(TIndex* Indexes, std::int32_t Count, const TCompareIndex& Compare, bool Reverse);

// Strings[index] in the user's collation.
void SortStrings(TIndex* Indexes, const TArrayOfString& Strings, std::int32_t Count, bool Reverse);

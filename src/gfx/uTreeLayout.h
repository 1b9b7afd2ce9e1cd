// A tidy drawing of a binary tree: each level on one row, no two nodes of a row closer than one
// column, a parent centred over its two children or half a column beside its only child (left
// of it for a right child), a mirrored tree drawn as the mirror image. Linear time (Reingold and
// Tilford's contours with threads); no recursion, so a path a million levels deep lays out too.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/uTreeShape.h"

// Places are in half columns: neighbours on a row lie at least 2 apart.
inline constexpr std::int32_t LayoutSpacing = 2;

struct TTreeLayout {
  // The nodes in level order (left to right within a level): Order[p] is the shape's node at
  // place p; the other arrays are indexed by place.
  std::vector<std::int32_t> Order;
  std::vector<std::int32_t> X;       // 0 for the leftmost node of the tree
  std::vector<std::int32_t> Parent;  // the parent's place, -1 for the root
  // The places of level L are LevelStart[L] .. LevelStart[L + 1] - 1; increasing X within.
  std::vector<std::int32_t> LevelStart;
  // The places of the nodes that lack a value or were given twice, in order.
  std::vector<std::int32_t> Marked;
  std::int32_t Width = 0;  // the largest X

  std::int32_t Levels() const { return std::int32_t(LevelStart.size()) - 1; }
  std::int32_t Count() const { return std::int32_t(Order.size()); }
  void Clear() { *this = {}; }
  std::size_t Bytes() const {
    return (Order.capacity() + X.capacity() + Parent.capacity() + LevelStart.capacity() + Marked.capacity()) *
           sizeof(std::int32_t);
  }
};

void LayOutTree(const TTreeShape& Shape, TTreeLayout& Layout);

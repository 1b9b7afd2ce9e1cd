#include "gfx/uTreeLayout.h"

#include <algorithm>
#include <cstddef>

namespace {
// The working state, by place: children, the place relative to the subtree's frame (Prelim),
// what the subtree below adds (Mod), and the thread that continues a contour past a leaf.
struct TWork {
  std::vector<std::int32_t> Left, Right, Thread;
  std::vector<std::int64_t> Prelim, Mod;

  explicit TWork(std::size_t Count)
      : Left(Count, -1), Right(Count, -1), Thread(Count, -1), Prelim(Count, 0), Mod(Count, 0) {}

  // The next node down the left contour of a subtree, or -1.
  std::int32_t NextLeft(std::int32_t V) const {
    if (Left[std::size_t(V)] >= 0) return Left[std::size_t(V)];
    if (Right[std::size_t(V)] >= 0) return Right[std::size_t(V)];
    return Thread[std::size_t(V)];
  }
  std::int32_t NextRight(std::int32_t V) const {
    if (Right[std::size_t(V)] >= 0) return Right[std::size_t(V)];
    if (Left[std::size_t(V)] >= 0) return Left[std::size_t(V)];
    return Thread[std::size_t(V)];
  }

  void MoveSubtree(std::int32_t V, std::int64_t Shift) {
    Prelim[std::size_t(V)] += Shift;
    Mod[std::size_t(V)] += Shift;
  }

  // Puts the subtree R right of the subtree L, as close as the contours allow, an even distance
  // from it so that their parent lands on a whole place; then threads the shorter contour on.
  void Separate(std::int32_t L, std::int32_t R) {
    MoveSubtree(R, Prelim[std::size_t(L)] + LayoutSpacing - Prelim[std::size_t(R)]);
    std::int32_t insideLeft = L, insideRight = R, outsideLeft = L, outsideRight = R;
    std::int64_t sumInsideLeft = Mod[std::size_t(L)], sumInsideRight = Mod[std::size_t(R)];
    std::int64_t sumOutsideLeft = sumInsideLeft, sumOutsideRight = sumInsideRight;
    std::int32_t nextInsideLeft, nextInsideRight;
    while ((nextInsideLeft = NextRight(insideLeft)) >= 0 && (nextInsideRight = NextLeft(insideRight)) >= 0) {
      insideLeft = nextInsideLeft;
      insideRight = nextInsideRight;
      outsideLeft = NextLeft(outsideLeft);
      outsideRight = NextRight(outsideRight);
      const std::int64_t shift = Prelim[std::size_t(insideLeft)] + sumInsideLeft -
                                 (Prelim[std::size_t(insideRight)] + sumInsideRight) + LayoutSpacing;
      if (shift > 0) {
        MoveSubtree(R, shift);
        sumInsideRight += shift;
        sumOutsideRight += shift;
      }
      sumInsideLeft += Mod[std::size_t(insideLeft)];
      sumInsideRight += Mod[std::size_t(insideRight)];
      sumOutsideLeft += Mod[std::size_t(outsideLeft)];
      sumOutsideRight += Mod[std::size_t(outsideRight)];
    }
    if ((Prelim[std::size_t(R)] - Prelim[std::size_t(L)]) % 2 != 0) {
      MoveSubtree(R, 1);
      sumInsideRight += 1;
      sumOutsideRight += 1;
    }
    if (NextRight(insideLeft) >= 0 && NextRight(outsideRight) < 0) {
      Thread[std::size_t(outsideRight)] = NextRight(insideLeft);
      Mod[std::size_t(outsideRight)] += sumInsideLeft - sumOutsideRight;
    }
    if (NextLeft(insideRight) >= 0 && NextLeft(outsideLeft) < 0) {
      Thread[std::size_t(outsideLeft)] = NextLeft(insideRight);
      Mod[std::size_t(outsideLeft)] += sumInsideRight - sumOutsideLeft;
    }
  }

  // Places V's subtree in its own frame, its children's subtrees being placed already.
  void PlaceSubtree(std::int32_t V) {
    const std::int32_t l = Left[std::size_t(V)], r = Right[std::size_t(V)];
    std::int64_t& prelim = Prelim[std::size_t(V)];
    if (l >= 0 && r >= 0) {
      Separate(l, r);
      prelim = (Prelim[std::size_t(l)] + Prelim[std::size_t(r)]) / 2;
    } else if (l >= 0) {
      prelim = Prelim[std::size_t(l)] + LayoutSpacing / 2;
    } else if (r >= 0) {
      prelim = Prelim[std::size_t(r)] - LayoutSpacing / 2;
    }
  }
};

// Level order: each node's children follow in the order of their parents.
void OrderByLevels(const TTreeShape& Shape, TTreeLayout& Layout, TWork& Work) {
  const std::size_t count = Shape.Nodes.size();
  Layout.Order.assign(1, 0);
  Layout.Order.reserve(count);
  Layout.Parent.assign(count, -1);
  Layout.LevelStart.assign(1, 0);
  std::size_t levelEnd = 1;
  for (std::size_t p = 0; p < Layout.Order.size(); ++p) {
    if (p == levelEnd) {
      Layout.LevelStart.push_back(std::int32_t(p));
      levelEnd = Layout.Order.size();
    }
    const TShapeNode& node = Shape.Nodes[std::size_t(Layout.Order[p])];
    for (const std::int32_t child : {node.Left, node.Right}) {
      if (child < 0) continue;
      const auto place = std::int32_t(Layout.Order.size());
      (child == node.Left ? Work.Left : Work.Right)[p] = place;
      Layout.Parent[std::size_t(place)] = std::int32_t(p);
      Layout.Order.push_back(child);
    }
  }
  Layout.LevelStart.push_back(std::int32_t(Layout.Order.size()));
}
}  // namespace

void LayOutTree(const TTreeShape& Shape, TTreeLayout& Layout) {
  Layout.Clear();
  const std::size_t count = Shape.Nodes.size();
  if (count == 0) return;
  TWork work(count);
  OrderByLevels(Shape, Layout, work);
  // Deeper levels first: every subtree is placed before its parent's.
  for (std::size_t p = count; p-- > 0;) work.PlaceSubtree(std::int32_t(p));
  // Shallower levels first: a node's Mod is what its parent's frame adds to its children.
  std::vector<std::int64_t> added(count, 0);
  std::int64_t left = work.Prelim[0];
  for (std::size_t p = 1; p < count; ++p) {
    const auto parent = std::size_t(Layout.Parent[p]);
    added[p] = added[parent] + work.Mod[parent];
    work.Prelim[p] += added[p];
    left = std::min(left, work.Prelim[p]);
  }
  Layout.X.resize(count);
  std::int64_t right = 0;
  for (std::size_t p = 0; p < count; ++p) {
    Layout.X[p] = std::int32_t(work.Prelim[p] - left);
    right = std::max<std::int64_t>(right, Layout.X[p]);
  }
  Layout.Width = std::int32_t(right);
  for (std::size_t p = 0; p < count; ++p)
    if (Shape.Nodes[std::size_t(Layout.Order[p])].Flags != 0) Layout.Marked.push_back(std::int32_t(p));
}

/*
 * Checks that LayOutTree places the nodes of binary tree shapes tidily. Each shape is parsed from
 * text by ShapeOf, laid out, then checked for spacing within a level, parents centred over their
 * children, mirror symmetry, a compact full tree and a million levels. The layout is read through
 * Order (the shape node standing at each place), X (the horizontal position of each place) and
 * LevelStart (the first place of each level, plus one closing entry). Width bounds every X, and
 * the smallest X is 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TreeShapes.h"
#include "gfx/uTreeLayout.h"

namespace {
struct TCase {
  const char* name;
  std::string text;
};

// Builds a root and then Depth nodes, each one step further along Letter, with values cycling
// through 0..255. For example, PathText(2, 'L') gives "(1,) (0,L) (1,LL) ()", which has three
// levels.
std::string PathText(int Depth, char Letter) {
  std::string text = "(1,) ", path;
  for (int d = 0; d < Depth; ++d) text += "(" + std::to_string(d % 256) + "," + (path += Letter) + ") ";
  return text + "()";
}

// Built once on first use and shared by every test. "not complete" names nodes whose parents are
// absent, and "duplicates" repeats paths.
const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases = {
      {"single node", "(5,) ()"},
      {"left path", PathText(40, 'L')},
      {"right path", PathText(40, 'R')},
      {"full depth 6", FullTreeText(6)},
      {"random 1", RandomTreeText(1, 60, 12)},
      {"random 2", RandomTreeText(2, 200, 9)},
      {"random 3", RandomTreeText(3, 30, 30)},
      {"zigzag", "(1,) (2,L) (3,LR) (4,LRL) (5,LRLR) (6,R) (7,RL) (8,RLR) ()"},
      {"not complete", "(1,LLL) (2,RRR) (3,LRL) ()"},
      {"duplicates", "(1,) (2,L) (2,L) (3,R) (4,RL) (4,RL) ()"},
      {"wide under narrow", "(1,) (2,L) (3,LL) (4,LLL) (5,LLR) (6,R) (7,RR) (8,RRR) (9,RRL) (10,LR) (11,RL) ()"},
  };
  return cases;
}

// The place of each shape node.
std::vector<std::int32_t> PlaceOfNode(const TTreeLayout& Layout) {
  // Inverts Order: Order[p] is the shape node at place p, so place[node] = p. Order is taken to
  // hold each node once, and its size stands for the node count.
  std::vector<std::int32_t> place(Layout.Order.size());
  for (std::size_t p = 0; p < Layout.Order.size(); ++p) place[std::size_t(Layout.Order[p])] = std::int32_t(p);
  return place;
}

// A level's places must rise in X by at least LayoutSpacing, and all X must lie in 0..Width, with
// 0 reached. A parent with two children must stand exactly midway between them. A parent with only
// a left child at 10 must stand at 10 + LayoutSpacing / 2, and with only a right child at 10 it
// must stand at 10 - LayoutSpacing / 2.
void ExpectTidy(const TTreeShape& Shape, const TTreeLayout& Layout) {
  ASSERT_EQ(Layout.Count(), std::int32_t(Shape.Nodes.size()));
  std::int32_t smallest = Layout.Width;
  for (std::int32_t level = 0; level < Layout.Levels(); ++level) {
    for (std::int32_t p = Layout.LevelStart[std::size_t(level)]; p < Layout.LevelStart[std::size_t(level) + 1]; ++p) {
      smallest = std::min(smallest, Layout.X[std::size_t(p)]);
      ASSERT_LE(Layout.X[std::size_t(p)], Layout.Width);
      // The first place of a level has no left neighbour to keep a distance from.
      if (p > Layout.LevelStart[std::size_t(level)]) {
        ASSERT_GE(Layout.X[std::size_t(p)] - Layout.X[std::size_t(p) - 1], LayoutSpacing)
            << "level " << level << " place " << p;
      }
    }
  }
  EXPECT_EQ(smallest, 0);
  const std::vector<std::int32_t> place = PlaceOfNode(Layout);
  for (std::size_t n = 0; n < Shape.Nodes.size(); ++n) {
    const TShapeNode& node = Shape.Nodes[n];
    const std::int32_t x = Layout.X[std::size_t(place[n])];
    const auto xOf = [&](std::int32_t Node) { return Layout.X[std::size_t(place[std::size_t(Node)])]; };
    if (node.Left >= 0 && node.Right >= 0) {
      ASSERT_LT(xOf(node.Left), xOf(node.Right));
      // Doubling x keeps the test in integers, so a pair of children an odd distance apart can
      // never pass.
      ASSERT_EQ(2 * x, xOf(node.Left) + xOf(node.Right)) << "node " << n;
    } else if (node.Left >= 0) {
      ASSERT_EQ(x, xOf(node.Left) + LayoutSpacing / 2) << "node " << n;
    } else if (node.Right >= 0) {
      ASSERT_EQ(x, xOf(node.Right) - LayoutSpacing / 2) << "node " << n;
    }
  }
}
}  // namespace

TEST(TreeLayout, IsTidyOnEveryShape) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const TTreeShape shape = ShapeOf(c.text);
    TTreeLayout layout;
    LayOutTree(shape, layout);
    ExpectTidy(shape, layout);
  }
}

// The mirrored tree lies where the tree's mirror image does.
TEST(TreeLayout, MirroredTreeGivesMirrorImage) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Both the layout and its reflection about Width are compared node for node, so Width must
    // match first.
    const TTreeShape shape = ShapeOf(c.text), mirror = ShapeOf(Mirrored(c.text));
    TTreeLayout layout, mirrorLayout;
    LayOutTree(shape, layout);
    LayOutTree(mirror, mirrorLayout);
    ASSERT_EQ(layout.Width, mirrorLayout.Width);
    const std::vector<std::int32_t> place = PlaceOfNode(layout), mirrorPlace = PlaceOfNode(mirrorLayout);
    // Walk both trees together, left in one being right in the other.
    std::vector<std::pair<std::int32_t, std::int32_t>> pending{{0, 0}};
    while (!pending.empty()) {
      // Depth-first walk from node 0, the root of both shapes. Each pair pairs a node with its
      // counterpart in the mirror.
      const auto [n, m] = pending.back();
      pending.pop_back();
      // A position reflected about the picture's width: X in one layout is Width minus X in the
      // other.
      EXPECT_EQ(layout.X[std::size_t(place[std::size_t(n)])],
                layout.Width - mirrorLayout.X[std::size_t(mirrorPlace[std::size_t(m)])]);
      const TShapeNode& a = shape.Nodes[std::size_t(n)];
      const TShapeNode& b = mirror.Nodes[std::size_t(m)];
      ASSERT_EQ(a.Left >= 0, b.Right >= 0);
      ASSERT_EQ(a.Right >= 0, b.Left >= 0);
      if (a.Left >= 0) pending.push_back({a.Left, b.Right});
      if (a.Right >= 0) pending.push_back({a.Right, b.Left});
    }
  }
}

// Tidy but not wasteful: a full tree's leaves stand side by side.
TEST(TreeLayout, FullTreeLeavesAreNeighbours) {
  const TTreeShape shape = ShapeOf(FullTreeText(5));
  TTreeLayout layout;
  LayOutTree(shape, layout);
  ASSERT_EQ(layout.Levels(), 6);
  // Five levels below the root give 32 leaves. Standing LayoutSpacing apart from 0, the last leaf
  // is at 31 spacings, which is also the width.
  EXPECT_EQ(layout.Width, (32 - 1) * LayoutSpacing);
  for (std::int32_t p = layout.LevelStart[5]; p < layout.LevelStart[6]; ++p)
    EXPECT_EQ(layout.X[std::size_t(p)], (p - layout.LevelStart[5]) * LayoutSpacing);
}

// A million levels: no recursion, so no stack to run out of.
TEST(TreeLayout, MillionLevelPath) {
  constexpr std::int32_t levels = 1000000;
  TTreeShape shape;
  shape.Nodes.resize(levels);
  // Even nodes link to the next node on the left, odd ones on the right: 0 -L-> 1 -R-> 2 -L-> 3
  // and so on.
  for (std::int32_t n = 0; n + 1 < levels; ++n)
    (n % 2 ? shape.Nodes[std::size_t(n)].Right : shape.Nodes[std::size_t(n)].Left) = n + 1;
  for (std::int32_t n = 0; n < levels; ++n) shape.Nodes[std::size_t(n)].Flags = 0;
  TTreeLayout layout;
  LayOutTree(shape, layout);
  ASSERT_EQ(layout.Levels(), levels);
  // Left, right, left...: the path zigzags between two places.
  EXPECT_EQ(layout.Width, 1);
  // With one node per level, place p is node p. Even levels sit at 1, and odd levels at 0.
  for (std::int32_t p = 0; p < levels; ++p) ASSERT_EQ(layout.X[std::size_t(p)], p % 2 ? 0 : 1) << p;

  // The same layout object is laid out again, so LayOutTree must refill it. Every link now points
  // left, giving a straight left path. Each parent stands one unit right of its child, so the root
  // is at levels - 1 and the last node is at 0.
  for (TShapeNode& node : shape.Nodes) node.Right = -1;
  for (std::int32_t n = 0; n + 1 < levels; ++n) shape.Nodes[std::size_t(n)].Left = n + 1;
  LayOutTree(shape, layout);
  EXPECT_EQ(layout.Width, levels - 1);
  EXPECT_EQ(layout.X[0], levels - 1);
  EXPECT_EQ(layout.X[std::size_t(levels) - 1], 0);
}

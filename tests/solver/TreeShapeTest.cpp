#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TreeShapes.h"
#include "solver/uTreeShape.h"
#include "solver/uTreeSolver.h"

namespace {
struct TSolved {
  std::vector<std::string> Answers;
  std::vector<TTreeRange> Ranges;
};

TSolved Solve(const std::string& Text) {
  TSolved solved;
  SolveTrees(
      Text, [&](const std::string& Answer, std::uint64_t) { solved.Answers.push_back(Answer); }, {},
      [&](const TTreeRange& Range) { solved.Ranges.push_back(Range); });
  FreeTree(Root);
  return solved;
}

// The node Path leads to, -1 when there is none.
std::int32_t NodeAt(const TTreeShape& Shape, const std::string& Path) {
  std::int32_t node = 0;
  for (const char c : Path) {
    if (node < 0) break;
    const TShapeNode& n = Shape.Nodes[std::size_t(node)];
    node = c == 'R' ? n.Right : n.Left;
  }
  return node;
}

}  // namespace

// Each tree read again from its range is the tree the solver answered.
TEST(TreeShape, RangesGiveTheTreesAnswered) {
  const std::string text = "(2,L) (9,) (4,R) (7,LR) (6,RR) ()\n(3,L) (4,R) ()  (1,) (2,L) (2,L) ()(5,)\n(300,) (6,L)";
  const TSolved solved = Solve(text);
  ASSERT_EQ(solved.Ranges.size(), 4u);
  ASSERT_EQ(solved.Answers.size(), 4u);
  EXPECT_EQ(text.substr(solved.Ranges[0].Start, solved.Ranges[0].End - solved.Ranges[0].Start),
            "(2,L) (9,) (4,R) (7,LR) (6,RR) ()\n");
  EXPECT_EQ(solved.Ranges[1].Start, solved.Ranges[0].End);
  EXPECT_EQ(solved.Ranges[3].End, text.size());
  TSolvedTrees trees{text, solved.Ranges, {{"a.txt", 0}, {"b.txt", text.find("(1,)")}}};
  EXPECT_EQ(trees.FileOf(1), "a.txt");
  EXPECT_EQ(trees.FileOf(2), "b.txt");
  EXPECT_EQ(trees.FileOf(3), "b.txt");
  for (std::size_t i = 0; i < solved.Ranges.size(); ++i) {
    TTreeShape shape;
    BuildTreeShape(text, solved.Ranges[i], shape);
    EXPECT_EQ(ShapeAnswer(shape), solved.Answers[i]) << i;
  }
}

// What the answer does not tell: which nodes lack a value, which were given twice, both values.
TEST(TreeShape, MarksMissingAndDuplicateNodes) {
  const TTreeShape shape = ShapeOf("(1,) (7,LL) (3,R) (4,R) (5,R) (9,) (2,lr) ()");
  EXPECT_EQ(shape.MissingCount, 1u);
  EXPECT_EQ(shape.DuplicateCount, 2u);
  struct Case {
    std::string path;
    std::uint8_t flags, value, second;
  };
  const std::vector<Case> cases = {
      {"", nfDuplicate, 1, 9}, {"L", nfMissing, 0, 0},
      {"LL", 0, 7, 0},         {"R", nfDuplicate, 3, 4},  // a third value is not kept: the first two tell the fault
      {"LR", 0, 2, 0},
  };
  for (const Case& c : cases) {
    const std::int32_t node = NodeAt(shape, c.path);
    ASSERT_GE(node, 0) << c.path;
    const TShapeNode& n = shape.Nodes[std::size_t(node)];
    EXPECT_EQ(n.Flags, c.flags) << c.path;
    if (!(c.flags & nfMissing)) {
      EXPECT_EQ(n.Value, c.value) << c.path;
    }
    if (c.flags & nfDuplicate) {
      EXPECT_EQ(n.Second, c.second) << c.path;
    }
  }
  EXPECT_EQ(shape.Nodes.size(), 5u);
}

// A path given node by node, and the same path given deepest first: the walk from the last
// path's parting point builds the same tree either way.
TEST(TreeShape, LongPathsInAnyOrder) {
  const int depth = 3000;
  std::string down = "(0,) ", up = "(0,) ", path;
  std::vector<std::string> paths;
  for (int d = 0; d < depth; ++d) {
    path += d % 3 ? 'L' : 'R';
    paths.push_back(path);
    down += "(" + std::to_string(d % 256) + "," + path + ") ";
  }
  for (auto p = paths.rbegin(); p != paths.rend(); ++p)
    up += "(" + std::to_string((p->size() - 1) % 256) + "," + *p + ") ";
  for (const std::string& text : {down + "()", up + "()"}) {
    const TTreeShape shape = ShapeOf(text);
    EXPECT_EQ(shape.Nodes.size(), std::size_t(depth + 1));
    EXPECT_EQ(shape.MissingCount, 0u);
    const std::int32_t deepest = NodeAt(shape, path);
    ASSERT_GE(deepest, 0);
    EXPECT_EQ(shape.Nodes[std::size_t(deepest)].Value, (depth - 1) % 256);
  }
}

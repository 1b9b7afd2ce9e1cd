#include "solver/uTreeShape.h"

#include <algorithm>

#include "core/uTranslate.h"

namespace {
// Walks the paths of one tree, from where each parts from the last one: a long path given node
// by node costs a step per pair, not its length.
class TShapeBuilder {
 public:
  explicit TShapeBuilder(TTreeShape& Shape) : FShape(Shape) {
    FShape.Nodes.assign(1, TShapeNode{});
    FShape.MissingCount = 1;
    FShape.DuplicateCount = 0;
    FPath.assign(1, 0);
  }

  void Place(std::string_view Path, std::int32_t Value) {
    std::size_t depth = SharedLength(Path);
    FPath.resize(depth + 1);
    std::int32_t node = FPath.back();
    for (; depth < Path.size(); ++depth) {
      node = Child(node, (Path[depth] | 0x20) == 'r');
      FPath.push_back(node);
    }
    FLastPath = Path;
    Give(FShape.Nodes[std::size_t(node)], std::uint8_t(Value));
  }

 private:
  std::size_t SharedLength(std::string_view Path) const {
    const std::size_t length = std::min(Path.size(), FLastPath.size());
    return std::size_t(std::mismatch(Path.begin(), Path.begin() + std::ptrdiff_t(length), FLastPath.begin()).first -
                       Path.begin());
  }

  std::int32_t Child(std::int32_t Node, bool Right) {
    std::int32_t child = Right ? FShape.Nodes[std::size_t(Node)].Right : FShape.Nodes[std::size_t(Node)].Left;
    if (child >= 0) return child;
    child = std::int32_t(FShape.Nodes.size());
    FShape.Nodes.emplace_back();
    ++FShape.MissingCount;
    TShapeNode& parent = FShape.Nodes[std::size_t(Node)];
    (Right ? parent.Right : parent.Left) = child;
    return child;
  }

  void Give(TShapeNode& Node, std::uint8_t Value) {
    if (Node.Flags & nfMissing) {
      Node.Value = Value;
      Node.Flags &= std::uint8_t(~nfMissing);
      --FShape.MissingCount;
    } else if (!(Node.Flags & nfDuplicate)) {
      Node.Second = Value;
      Node.Flags |= nfDuplicate;
      ++FShape.DuplicateCount;
    }
  }

  TTreeShape& FShape;
  std::string_view FLastPath;       // a view into the text read
  std::vector<std::int32_t> FPath;  // the nodes along FLastPath, the root first
};
}  // namespace

void BuildTreeShape(std::string_view Text, const TTreeRange& Range, TTreeShape& Shape) {
  TShapeBuilder builder(Shape);
  ReadTreePairsAt(Text.substr(0, std::min(Range.End, Text.size())), Range.Start,
                  [&](std::string_view Path, std::int32_t Value) { builder.Place(Path, Value); });
}

std::string ShapeAnswer(const TTreeShape& Shape) {
  if (Shape.MissingCount > 0 || Shape.Nodes.empty()) return Translate("not complete");
  if (Shape.DuplicateCount > 0) return Translate("duplicate node");
  std::string answer;
  // A child comes after its parent, so the level order is the order of first reaching each node
  // breadth first.
  std::vector<std::int32_t> order{0};
  order.reserve(Shape.Nodes.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const TShapeNode& node = Shape.Nodes[std::size_t(order[i])];
    answer += std::to_string(node.Value);
    answer += ' ';
    for (const std::int32_t child : {node.Left, node.Right})
      if (child >= 0) order.push_back(child);
  }
  return answer;
}

std::string TSolvedTrees::FileOf(std::size_t Index) const {
  if (Index >= Ranges.size() || Parts.empty()) return {};
  const auto after = std::upper_bound(Parts.begin(), Parts.end(), Ranges[Index].Start,
                                      [](std::size_t Start, const TTextPart& Part) { return Start < Part.Start; });
  return after == Parts.begin() ? std::string() : std::prev(after)->Name;
}

// Arbitrary bytes as tree descriptions, each tree read again from its range, laid out and drawn:
// the tree read again must give the solver's answer, the layout must keep a level's nodes apart
// and each parent over its children, and drawing at a zoom and place taken from the input must
// stay inside the bitmap.
#include <QGuiApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/uTreeLayout.h"
#include "gfx/uTreePainter.h"
#include "solver/uTreeShape.h"
#include "solver/uTreeSolver.h"

namespace {
// Larger trees cost time without finding more.
constexpr std::size_t MaxTrees = 16, MaxNodes = 200000;

TDBitmap* Frame = nullptr;
TTreePainter* Painter = nullptr;

void CheckLayout(const TTreeShape& Shape, const TTreeLayout& Layout) {
  if (Layout.Count() != std::int32_t(Shape.Nodes.size())) __builtin_trap();
  std::vector<std::int32_t> place(Shape.Nodes.size());
  for (std::int32_t p = 0; p < Layout.Count(); ++p) place[std::size_t(Layout.Order[std::size_t(p)])] = p;
  for (std::int32_t level = 0; level < Layout.Levels(); ++level)
    for (std::int32_t p = Layout.LevelStart[std::size_t(level)] + 1; p < Layout.LevelStart[std::size_t(level) + 1]; ++p)
      if (Layout.X[std::size_t(p)] - Layout.X[std::size_t(p) - 1] < LayoutSpacing) __builtin_trap();
  for (std::size_t n = 0; n < Shape.Nodes.size(); ++n) {
    const TShapeNode& node = Shape.Nodes[n];
    const auto x = [&](std::int32_t Node) { return Layout.X[std::size_t(place[std::size_t(Node)])]; };
    const std::int32_t own = x(std::int32_t(n));
    if (node.Left >= 0 && node.Right >= 0 ? 2 * own != x(node.Left) + x(node.Right)
        : node.Left >= 0                  ? own != x(node.Left) + 1
        : node.Right >= 0                 ? own != x(node.Right) - 1
                                          : false)
      __builtin_trap();
  }
}
}  // namespace

// The font library keeps what it loads for the first glyphs of a size until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QGuiApplication(*argc, *argv);
  Frame = new TDBitmap;
  Frame->SetSize(160, 120, TreeBackColor);
  Painter = new TTreePainter;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  std::vector<std::string> answers;
  std::vector<TTreeRange> ranges;
  SolveTrees(
      text, [&](const std::string& Answer, std::uint64_t) { answers.push_back(Answer); }, {},
      [&](const TTreeRange& Range) { ranges.push_back(Range); });
  FreeTree(Root);
  if (ranges.size() != answers.size()) __builtin_trap();
  // The zoom and the place of the view, from the first bytes.
  const double zooms[] = {2, 1, 0.4, 0.1, 0.02, 0.001};
  const double zoom = zooms[Size > 0 ? Data[0] % 6 : 0];
  const std::int64_t shiftX = Size > 1 ? Data[1] * 7 : 0, shiftY = Size > 2 ? Data[2] * 5 : 0;
  TTreeShape shape;
  TTreeLayout layout;
  for (std::size_t i = 0; i < std::min(ranges.size(), MaxTrees); ++i) {
    if (ranges[i].Start > ranges[i].End || ranges[i].End > Size) __builtin_trap();
    BuildTreeShape(text, ranges[i], shape);
    if (ShapeAnswer(shape) != answers[i]) __builtin_trap();
    if (shape.Nodes.size() > MaxNodes) continue;
    LayOutTree(shape, layout);
    CheckLayout(shape, layout);
    TTreeScale scale = TTreeScale::AtZoom(zoom);
    scale.Left -= shiftX;
    scale.Top -= shiftY;
    Frame->Bar(TreeBackColor, ef16);
    Painter->Paint(*Frame, shape, layout, scale);
  }
  return 0;
}

// The tree picture's three budgets on the full tree of 1,048,575 nodes (depth 19): its layout,
// one 1920 x 1080 frame at zooms from the whole tree to values readable, and the bytes per node
// the picture keeps; the frames also for a path of 1,000,000 levels zoomed out. A program of its
// own, since the values' glyphs need the application object first.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <string>

#include "TreeShapes.h"
#include "gfx/uTreeLayout.h"
#include "gfx/uTreePainter.h"

namespace {
constexpr std::int32_t FrameWidth = 1920, FrameHeight = 1080;

struct TTree {
  TTreeShape Shape;
  TTreeLayout Layout;
};

const TTree& FullTree() {
  static const TTree tree = [] {
    TTree t;
    t.Shape = ShapeOf(FullTreeText(19));
    LayOutTree(t.Shape, t.Layout);
    return t;
  }();
  return tree;
}

const TTree& DeepPath() {
  static const TTree tree = [] {
    TTree t;
    t.Shape.Nodes.resize(1000000);
    for (std::int32_t n = 0; n + 1 < 1000000; ++n) {
      TShapeNode& node = t.Shape.Nodes[std::size_t(n)];
      (n % 3 ? node.Left : node.Right) = n + 1;
      node.Flags = 0;
    }
    LayOutTree(t.Shape, t.Layout);
    return t;
  }();
  return tree;
}

void Layout(benchmark::State& State) {
  const TTree& tree = FullTree();
  TTreeLayout layout;
  for (auto _ : State) {
    LayOutTree(tree.Shape, layout);
    benchmark::DoNotOptimize(layout.X.data());
  }
  State.counters["nodes"] = double(layout.Count());
}
BENCHMARK(Layout)->Unit(benchmark::kMillisecond);

// Reading the tree again from its text, which the window does before the layout.
void Rebuild(benchmark::State& State) {
  const std::string text = FullTreeText(19);
  TTreeShape shape;
  for (auto _ : State) {
    BuildTreeShape(text, TTreeRange{0, text.size()}, shape);
    benchmark::DoNotOptimize(shape.Nodes.data());
  }
  State.counters["MB"] = double(text.size()) / 1e6;
}
BENCHMARK(Rebuild)->Unit(benchmark::kMillisecond);

// What the picture keeps per node: the shape and the layout.
void BytesPerNode(benchmark::State& State) {
  const TTree& tree = FullTree();
  for (auto _ : State) benchmark::DoNotOptimize(tree.Shape.Bytes() + tree.Layout.Bytes());
  State.counters["bytes/node"] = double(tree.Shape.Bytes() + tree.Layout.Bytes()) / tree.Layout.Count();
}
BENCHMARK(BytesPerNode)->Iterations(1);

// One frame at Zoom, the view's centre on the tree's centre (Fit: the whole tree in view).
void Frame(benchmark::State& State, const TTree& Tree, double Zoom) {
  TDBitmap frame;
  frame.SetSize(FrameWidth, FrameHeight, TreeBackColor);
  const double fit = double(FrameWidth) / double(TreePictureWidth(Tree.Layout, TTreeScale::AtZoom(1)));
  TTreeScale scale = TTreeScale::AtZoom(Zoom > 0 ? Zoom : fit);
  if (Zoom > 0) {
    scale.Left -= TreePictureWidth(Tree.Layout, scale) / 2 - FrameWidth / 2;
    scale.Top -= TreePictureHeight(Tree.Layout, scale) / 2 - FrameHeight / 2;
  }
  TTreePainter painter;
  for (auto _ : State) {
    frame.Bar(TreeBackColor, ef16);
    painter.Paint(frame, Tree.Shape, Tree.Layout, scale);
  }
  State.SetLabel(TreeDetail(scale) == tdValues ? "values" : TreeDetail(scale) == tdDots ? "dots" : "density");
}

void FullFit(benchmark::State& State) { Frame(State, FullTree(), 0); }
void Full0_01(benchmark::State& State) { Frame(State, FullTree(), 0.01); }
void Full0_2(benchmark::State& State) { Frame(State, FullTree(), 0.2); }
void Full1(benchmark::State& State) { Frame(State, FullTree(), 1); }
void Full4(benchmark::State& State) { Frame(State, FullTree(), 4); }
void PathFit(benchmark::State& State) { Frame(State, DeepPath(), 0); }
void Path1(benchmark::State& State) { Frame(State, DeepPath(), 1); }
BENCHMARK(FullFit)->Unit(benchmark::kMillisecond);
BENCHMARK(Full0_01)->Unit(benchmark::kMillisecond);
BENCHMARK(Full0_2)->Unit(benchmark::kMillisecond);
BENCHMARK(Full1)->Unit(benchmark::kMillisecond);
BENCHMARK(Full4)->Unit(benchmark::kMillisecond);
BENCHMARK(PathFit)->Unit(benchmark::kMillisecond);
BENCHMARK(Path1)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

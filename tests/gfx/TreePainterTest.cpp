#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TreeShapes.h"
#include "gfx/uTreeLayout.h"
#include "gfx/uTreePainter.h"

namespace {
struct TPicture {
  TTreeShape Shape;
  TTreeLayout Layout;
  TDBitmap Bitmap;
  TTreePainter Painter;
  TTreeScale Scale;

  TPicture(const std::string& Text, double Zoom) : Shape(ShapeOf(Text)), Scale(TTreeScale::AtZoom(Zoom)) {
    LayOutTree(Shape, Layout);
  }
  void PaintWhole(const std::string& Answer = "") {
    ASSERT_TRUE(Painter.PaintWhole(Bitmap, Shape, Layout, Answer, Scale));
    Scale.Left += (Bitmap.Width() - TreePictureWidth(Layout, Scale)) / 2;
    Scale.Top += AnswerLineHeight;
  }
  // Where the shape's node Node is drawn.
  std::pair<double, double> Centre(std::int32_t Node) const {
    for (std::int32_t level = 0; level < Layout.Levels(); ++level)
      for (std::int32_t p = Layout.LevelStart[std::size_t(level)]; p < Layout.LevelStart[std::size_t(level) + 1]; ++p)
        if (Layout.Order[std::size_t(p)] == Node) return {Scale.NodeX(Layout.X[std::size_t(p)]), Scale.LevelY(level)};
    ADD_FAILURE() << "no node " << Node;
    return {0, 0};
  }
  TColor At(double X, double Y) const {
    return Bitmap.PixelToColor(*Bitmap.GetPixAddr(std::int32_t(std::lround(X)), std::int32_t(std::lround(Y)))) &
           0xFFFFFF;
  }
  // Pixels that Is accepts in the square of side 2 * Half around (X, Y).
  template <class TIs>
  int CountNear(double X, double Y, int Half, TIs Is) const {
    int count = 0;
    for (int dy = -Half; dy <= Half; ++dy)
      for (int dx = -Half; dx <= Half; ++dx) count += Is(At(X + dx, Y + dy));
    return count;
  }
};
}  // namespace

// Each node where the layout puts it, ringed in the colour of its kind, with its value written
// inside; a missing node hollow with "?", a duplicate with both values.
TEST(TreePainter, NodesWhereTheLayoutSays) {
  TPicture picture("(5,) (3,L) (8,R) (8,R) (1,LLR) ()", 1);
  // The answer line is wider than the tree, which then stands in the middle.
  picture.PaintWhole("not complete: a long answer line wider than the tree");
  EXPECT_GT(picture.Bitmap.Width(), TreePictureWidth(picture.Layout, picture.Scale));
  const double radius = picture.Scale.NodeSize() / 2;
  struct Case {
    std::string path;
    TColor ring, fill;
  };
  const std::vector<Case> cases = {
      {"", TreeNodeColor, TreeFillColor},
      {"L", TreeNodeColor, TreeFillColor},
      {"R", TreeDuplicateColor, TreeDuplicateFillColor},
      {"LL", TreeMissingColor, TreeBackColor},
      {"LLR", TreeNodeColor, TreeFillColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("path '" + c.path + "'");
    std::int32_t node = 0;
    for (const char letter : c.path) {
      const TShapeNode& n = picture.Shape.Nodes[std::size_t(node)];
      node = letter == 'R' ? n.Right : n.Left;
    }
    const auto [x, y] = picture.Centre(node);
    EXPECT_EQ(picture.At(x + radius - 1, y), c.ring);
    EXPECT_EQ(picture.At(x - radius + 1, y), c.ring);
    EXPECT_EQ(picture.At(x - radius + 4, y), c.fill);
    EXPECT_EQ(picture.At(x + radius + 3, y), TreeBackColor);
    // Something is written inside: dark for a value, red for the "?" of a missing node.
    const auto ink = [&](TColor C) {
      return c.ring == TreeMissingColor ? GetRValue(C) > GetGValue(C) + 100 : GetRValue(C) < 100 && GetBValue(C) < 100;
    };
    EXPECT_GT(picture.CountNear(x, y, int(radius / 2), ink), 5);
  }
  // The second value of the duplicate is written in its colour below the first.
  const auto [dx, dy] = picture.Centre(picture.Shape.Nodes[0].Right);
  const auto orange = [](TColor C) { return GetRValue(C) > GetBValue(C) + 120 && GetGValue(C) < 200; };
  EXPECT_GT(picture.CountNear(dx, dy + radius / 3, int(radius / 3), orange), 5);
  EXPECT_EQ(picture.CountNear(dx, dy - radius / 3, int(radius / 4), orange), 0);
}

// An edge joins a parent and its child: the midpoint between them is edge-coloured.
TEST(TreePainter, EdgesJoinParentAndChild) {
  TPicture picture("(5,) (3,L) (8,R) (1,LL) (2,RR) ()", 1);
  picture.PaintWhole();
  for (std::int32_t n = 1; n < std::int32_t(picture.Shape.Nodes.size()); ++n) {
    std::int32_t parent = 0;
    for (std::int32_t m = 0; m < std::int32_t(picture.Shape.Nodes.size()); ++m)
      if (picture.Shape.Nodes[std::size_t(m)].Left == n || picture.Shape.Nodes[std::size_t(m)].Right == n) parent = m;
    const auto [cx, cy] = picture.Centre(n);
    const auto [px, py] = picture.Centre(parent);
    EXPECT_GT(picture.CountNear((cx + px) / 2, (cy + py) / 2, 1, [](TColor C) { return C == TreeEdgeColor; }), 0) << n;
  }
}

// A view paints exactly what the whole picture shows in its place, however the tree crosses it.
TEST(TreePainter, ViewMatchesTheWholePicture) {
  for (const double zoom : {1.0, 0.4, 0.12, 0.02, 0.01}) {
    SCOPED_TRACE(zoom);
    TPicture picture(FullTreeText(9), zoom);
    picture.PaintWhole();
    const TDRect part{picture.Bitmap.Width() / 3, AnswerLineHeight + 5,
                      std::min(picture.Bitmap.Width() - 1, picture.Bitmap.Width() / 3 + 150),
                      std::min(picture.Bitmap.Height() - 1, AnswerLineHeight + 125)};
    TDBitmap view;
    view.SetSize(part.Right - part.Left + 1, part.Bottom - part.Top + 1, TreeBackColor);
    TTreeScale scale = picture.Scale;
    scale.Left -= part.Left;
    scale.Top -= part.Top;
    TTreePainter painter;
    painter.Paint(view, picture.Shape, picture.Layout, scale);
    int differ = 0;
    for (std::int32_t y = 0; y < view.Height(); ++y)
      for (std::int32_t x = 0; x < view.Width(); ++x)
        differ += *view.GetPixAddr(x, y) != *picture.Bitmap.GetPixAddr(part.Left + x, part.Top + y);
    EXPECT_EQ(differ, 0);
  }
}

// Zoomed far out, each level is a row whose pixels darken with the nodes they hold, and the
// one node without a value shows red.
TEST(TreePainter, DensityShowsLevelsAndTheFault) {
  std::string text = FullTreeText(12);
  // One node of level 9 left out: its parent's child is there, without a value. And one of the
  // 4096 nodes of level 12, more than its row has pixels, given twice.
  const std::size_t path = text.find(",LLRLRRLRL) ");
  const std::size_t pair = text.rfind('(', path);
  text.erase(pair, text.find(' ', path) + 1 - pair);
  text.insert(text.size() - 2, "(7,RRLRLLRLRLRL) ");
  TPicture picture(text, 0.005);
  ASSERT_EQ(TreeDetail(picture.Scale), tdDensity);
  picture.PaintWhole();
  for (std::int32_t level = 0; level < picture.Layout.Levels(); ++level) {
    const auto y = std::int32_t(std::lround(picture.Scale.LevelY(level)));
    int marked = 0, nodes = 0;
    for (std::int32_t x = 0; x < picture.Bitmap.Width(); ++x) {
      const TColor c = picture.At(x, y);
      marked += c == TreeMissingColor;
      nodes += c != TreeBackColor && c != TreeMissingColor;
    }
    EXPECT_EQ(marked, level == 9 || level == 12 ? 1 : 0) << level;
    EXPECT_GT(nodes, 0) << level;
  }
}

TEST(TreePainter, LargestFittingScaleFits) {
  TTreeLayout wide, deep;
  const TTreeShape full = ShapeOf(FullTreeText(16));
  LayOutTree(full, wide);
  TTreeShape path;
  path.Nodes.resize(200000);
  for (std::int32_t n = 0; n + 1 < 200000; ++n) path.Nodes[std::size_t(n)].Left = n + 1;
  LayOutTree(path, deep);
  for (const TTreeLayout* layout : {&wide, &deep}) {
    EXPECT_FALSE(WholePictureFits(*layout, TTreeScale::AtZoom(1)));
    const TTreeScale scale = LargestFittingScale(*layout);
    EXPECT_TRUE(WholePictureFits(*layout, scale));
    // Not much smaller than needed.
    EXPECT_FALSE(WholePictureFits(*layout, TTreeScale::AtZoom(scale.Column / NaturalColumn * 1.1, scale.Row * 1.1)));
  }
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/uDLabel.h"
#include "ui/uDispl.h"

namespace {
struct TCount {
  int Lit = 0, Unlit = 0;
  bool operator==(const TCount&) const = default;
};

TCount CountSegments(const TDBitmap& Bitmap, const TDispl& Displ) {
  TCount count;
  for (std::int32_t y = 0; y < Bitmap.Height(); ++y)
    for (std::int32_t x = 0; x < Bitmap.Width(); ++x) {
      const TColor c = Bitmap.PixelToColor(*Bitmap.GetPixAddr(x, y));
      count.Lit += c == Displ.ColorA();
      count.Unlit += c == Displ.ColorD();
    }
  return count;
}

// Where the label's pixels are close to Color.
QRect InkOf(const QImage& Image, QColor Color) {
  QRect ink;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) {
      const QColor p = Image.pixelColor(x, y);
      if (std::abs(p.red() - Color.red()) + std::abs(p.green() - Color.green()) + std::abs(p.blue() - Color.blue()) < 60)
        ink |= QRect(x, y, 1, 1);
    }
  return ink;
}
}  // namespace

TEST(Displ, SizePresetsFillTheOtherSizes) {
  struct Case {
    std::uint8_t Size, Thickness, Length, Space;
  };
  for (const Case c : {Case{1, 1, 3, 1}, Case{2, 2, 5, 1}, Case{3, 3, 6, 2}, Case{4, 4, 10, 3}, Case{0, 0, 0, 0}}) {
    TDispl displ;
    if (c.Size == 0) displ.SetSize(3);
    displ.SetSize(c.Size);
    EXPECT_EQ(displ.SizeT(), c.Thickness) << int(c.Size);
    EXPECT_EQ(displ.Spacing(), c.Thickness) << int(c.Size);
    EXPECT_EQ(displ.SizeX(), c.Length) << int(c.Size);
    EXPECT_EQ(displ.SizeY(), c.Length) << int(c.Size);
    EXPECT_EQ(displ.SpaceSX(), c.Space) << int(c.Size);
    EXPECT_EQ(displ.SpaceSY(), c.Space) << int(c.Size);
  }
}

TEST(Displ, SizesAndColoursNotifyOnlyWhileEnabled) {
  int notices = 0;
  TDispl displ([&] { ++notices; });
  const auto after = [&](auto Change) {
    const int before = notices;
    Change();
    return notices - before;
  };
  EXPECT_EQ(after([&] { displ.SetSizeX(7); }), 0);
  EXPECT_EQ(after([&] { displ.SetColorA(clLime); }), 0);
  EXPECT_EQ(after([&] { displ.SetSize(2); }), 0);
  EXPECT_EQ(after([&] { displ.SetFormat("88"); }), 1);
  EXPECT_EQ(after([&] { displ.SetEnabled(true); }), 1);
  EXPECT_EQ(after([&] { displ.SetSizeX(9); }), 1);
  EXPECT_EQ(after([&] { displ.SetSizeX(9); }), 0);
  EXPECT_EQ(after([&] { displ.SetColorD(clBlue); }), 1);
  EXPECT_EQ(after([&] { displ.SetSize(3); }), 1);
  EXPECT_EQ(after([&] { displ.SetEnabled(false); }), 1);

  TDispl copy([&] { ++notices; });
  EXPECT_EQ(after([&] { copy.Assign(displ); }), 1);
  EXPECT_EQ(copy.SizeT(), 3);
  EXPECT_EQ(copy.ColorA(), clLime);
  EXPECT_EQ(copy.Format(), "88");
}

TEST(Displ, EachCharacterLightsItsSegments) {
  // Size 2: segments 2 thick and 5 long, reaching 1 pixel into each joint: 14 pixels; colon dots
  // and the point are 2 x 2.
  constexpr int Seg = 14;
  struct Case {
    const char* Text;
    const char* Format;
    TCount Expected;
  };
  const std::vector<Case> cases = {
      {"8", "", {7 * Seg, 0}},
      {"1", "", {2 * Seg, 5 * Seg}},
      {"0", "", {6 * Seg, 1 * Seg}},
      {"7", "", {3 * Seg, 4 * Seg}},
      {"-", "", {1 * Seg, 6 * Seg}},
      {" ", "", {0, 7 * Seg}},
      {"x", "", {0, 7 * Seg}},
      {":", "", {8, 0}},
      {".", "", {4, 0}},
      {"12:5", "", {12 * Seg + 8, 9 * Seg}},
      // The pattern's "8", "8", ":" and "8" in front, unlit.
      {"1", "88:88", {2 * Seg, 26 * Seg + 8}},
      {"12345", "88", {21 * Seg, 14 * Seg}},
  };
  for (const Case& c : cases) {
    TDispl displ;
    displ.SetSize(2);
    displ.SetFormat(c.Format);
    TDBitmap bitmap;
    bitmap.SetSize(100, 40, clWhite);
    displ.Draw(bitmap, 1, 1, c.Text);
    EXPECT_EQ(CountSegments(bitmap, displ), c.Expected)
        << c.Text << ": " << CountSegments(bitmap, displ).Lit << "/" << CountSegments(bitmap, displ).Unlit;
  }
}

TEST(Displ, TextSizeCountsCellsGapsAndLines) {
  TDispl displ;
  displ.SetSize(2);
  EXPECT_EQ(displ.TextSize("8"), QSize(13, 24));
  EXPECT_EQ(displ.TextSize("12:5"), QSize(13 + 13 + 2 + 13 + 3, 24));
  EXPECT_EQ(displ.TextSize("1\n23"), QSize(27, 49));
  displ.SetFormat("8888");
  EXPECT_EQ(displ.TextSize("1"), QSize(4 * 13 + 3, 24));
}

TEST(LabelDispl, DigitsArePlacedByAlignmentAndLayout) {
  // A 64 x 64 label leaves (2, 2)-(61, 61) inside its bevel and margin; "8" at size 2 is 13 x 24.
  struct Case {
    TAlignment Alignment;
    TTextLayout Layout;
    QRect Expected;
  };
  for (const Case c : {Case{taLeftJustify, tlCenter, {4, 19, 13, 24}}, Case{taRightJustify, tlTop, {46, 4, 13, 24}},
                       Case{taCenter, tlBottom, {25, 35, 13, 24}}}) {
    TDLabel label("LabelDigits", nullptr);
    label.SetCaption("&8");
    label.Displ().SetSize(2);
    label.Displ().SetEnabled(true);
    label.SetAlignment(c.Alignment);
    label.SetLayout(c.Layout);
    const QImage image = label.grab().toImage();
    EXPECT_EQ(InkOf(image, Qt::red), c.Expected) << int(c.Alignment) << "," << int(c.Layout);
  }
}

TEST(LabelDispl, AnAngleTurnsTheDigits) {
  TDLabel label("LabelTurned", nullptr);
  label.resize(80, 80);
  label.SetCaption("1");
  label.Displ().SetSize(2);
  label.Displ().SetEnabled(true);
  const QRect upright = InkOf(label.grab().toImage(), Qt::red);
  ASSERT_GT(upright.height(), upright.width());
  label.SetFontAngle(256);
  const QRect turned = InkOf(label.grab().toImage(), Qt::red);
  EXPECT_GT(turned.width(), turned.height());
}

/*
 * Checks text measuring, shortening and drawing through a painter on a TDBitmap's image, reading
 * the drawn pixels back from the bitmap. The fixture uses an 11-pixel fixed-pitch font without
 * antialiasing, so every character is Char pixels wide and ink is black on white. That lets widths
 * and ink columns be compared with multiples of Char. Tests end the painter before inspecting or
 * clearing pixels, and Begin must run again before more drawing. Shadows, layout, font saving and
 * the system's font substitution are checked as well.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPainter>

#include "gfx/uDBitmap.h"
#include "gfx/uGraph.h"

namespace {
// Text drawn into a bitmap through a painter with a fixed-pitch font.
class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Bitmap.SetSize(200, 60, clWhite);
    // Painting into Image must show in Bitmap, whose pixels every check reads.
    Image = Bitmap.Image();
    // Full hinting gives whole-pixel advances; without smoothing, colours stay exact.
    Font.setPixelSize(11);
    Font.setHintingPreference(QFont::PreferFullHinting);
    Font.setStyleStrategy(QFont::NoAntialias);
    Begin();
    // Width of one character; the other checks are built on it.
    Char = TextWidth(Canvas, "x");
  }

  // A painter starts with its default state.
  void Begin() {
    Canvas.begin(&Image);
    Canvas.setFont(Font);
    Canvas.setPen(Qt::black);
    Canvas.setBrush(Qt::NoBrush);
  }

  // Columns of the bitmap that hold a pixel darker than Limit in the rows Top..Bottom.
  std::pair<int, int> InkColumns(int Top, int Bottom, int Limit = 0x60) const {
    // Only the low byte is compared, since black text on white is dark in every channel. Both
    // results stay -1 when nothing is dark, which the checks use to prove an area empty.
    int first = -1, last = -1;
    for (int x = 0; x < Bitmap.Width(); ++x)
      for (int y = Top; y <= Bottom; ++y)
        if ((*Bitmap.GetPixAddr(x, y) & 0xFF) < unsigned(Limit)) {
          if (first < 0) first = x;
          last = x;
        }
    return {first, last};
  }
  // Compares the lower 24 bits only, so the fourth byte does not matter.
  bool AnyPixel(TPixel Pixel) const {
    for (int y = 0; y < Bitmap.Height(); ++y)
      for (int x = 0; x < Bitmap.Width(); ++x)
        if ((*Bitmap.GetPixAddr(x, y) & 0xFFFFFF) == Pixel) return true;
    return false;
  }

  TDBitmap Bitmap;
  QImage Image;
  QFont Font{"DejaVu Sans Mono"};
  QPainter Canvas;
  int Char = 0;
};

TEST_F(GraphTest, TheFixedFontHasOneWidthForEveryCharacterAndAmpersandsAreNotMeasured) {
  ASSERT_GT(Char, 3);
  // An ampersand marks the next letter and takes no width, and a doubled one stands for one
  // visible ampersand, so "a&&b" measures three characters.
  EXPECT_EQ(TextWidth(Canvas, "abcde"), 5 * Char);
  EXPECT_EQ(TextWidth(Canvas, "&Open"), 4 * Char);
  EXPECT_EQ(TextWidth(Canvas, "a&&b"), 3 * Char);
}

TEST_F(GraphTest, ShortenTextKeepsWhatFitsAndEndsWithDots) {
  // Text that fits comes back as is, ampersand kept. Otherwise dots replace the tail, and one
  // pixel short of six characters drops one more letter. The dots themselves shrink to what fits,
  // and less than one character leaves nothing.
  EXPECT_EQ(ShortenText(Canvas, "E&xit", 4 * Char), "E&xit");
  EXPECT_EQ(ShortenText(Canvas, "Caption", 6 * Char), "Cap...");
  EXPECT_EQ(ShortenText(Canvas, "Caption", 6 * Char - 1), "Ca...");
  EXPECT_EQ(ShortenText(Canvas, "Caption", 2 * Char), "..");
  EXPECT_EQ(ShortenText(Canvas, "Caption", Char - 1), "");
  // Whole characters only: "ě" is two bytes.
  EXPECT_EQ(ShortenText(Canvas, "ěěěěěě", 5 * Char), "ěě...");
}

TEST_F(GraphTest, DrawTextLineReportsShorteningAndPlacesTheTextByAlignment) {
  // True means the text had to be shortened. With right alignment, the three characters' ink
  // starts beyond 100 - 3*Char.
  EXPECT_TRUE(DrawTextLine(Canvas, {0, 0, 5 * Char, 20}, "Longcaption", taLeftJustify, 0));
  EXPECT_FALSE(DrawTextLine(Canvas, {0, 20, 100, 40}, "abc", taRightJustify, 0));
  Canvas.end();
  const auto [first, last] = InkColumns(20, 39);
  EXPECT_GT(first, 100 - 3 * Char);
  EXPECT_LE(last, 100);
}

TEST_F(GraphTest, AShadowDrawsGreyCopiesDownRightAndKeepsRightAlignedTextInside) {
  Canvas.end();
  // Clears the bitmap, draws "ab" with the given shadow and returns the rightmost black column.
  const auto rightEdge = [&](int Shadow) {
    Bitmap.Bar(clWhite, ef16);
    Begin();
    DrawTextLine(Canvas, {0, 0, 100, 20}, "ab", taRightJustify, Shadow);
    Canvas.end();
    return InkColumns(0, 19).second;  // black ink only: the grey copies are lighter
  };
  const int plain = rightEdge(0);
  // Each shadow pixel moves the black text one column left, so the grey copy to its right stays in
  // the rectangle.
  EXPECT_EQ(rightEdge(1), plain - 1);
  EXPECT_TRUE(AnyPixel(0x808080));
  EXPECT_EQ(rightEdge(2), plain - 2);
}

TEST_F(GraphTest, TextShadowGrowsWithTheFontHeight) {
  // The listed sizes all fit (pixels + 10) / 20: 9 gives 0, 10 gives 1, 30 gives 2 and 50 gives 3.
  for (auto [pixels, shadow] : {std::pair{8, 0}, {9, 0}, {10, 1}, {11, 1}, {29, 1}, {30, 2}, {49, 2}, {50, 3}}) {
    QFont font = Canvas.font();
    font.setPixelSize(pixels);
    Canvas.setFont(font);
    EXPECT_EQ(TextShadow(Canvas), shadow) << pixels;
  }
}

TEST_F(GraphTest, AmpersandUnderlinesTheNextCharacter) {
  DrawTextLine(Canvas, {0, 0, 100, 20}, "&A", taLeftJustify, 0);
  DrawTextLine(Canvas, {100, 0, 200, 20}, "A", taLeftJustify, 0);
  Canvas.end();
  int underlined = 0, plain = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x) {
      underlined += (*Bitmap.GetPixAddr(x, y) & 0xFF) < 0x60;
      plain += (*Bitmap.GetPixAddr(100 + x, y) & 0xFF) < 0x60;
    }
  // The underline adds at least half a character of dark pixels over the same letter drawn without
  // the ampersand.
  EXPECT_GT(underlined, plain + Char / 2);
}

struct TWrapCase {
  const char* Name;
  const char* Text;
  bool WordWrap;
  int Lines;     // rectangle height in lines
  int Width;     // in characters
  std::vector<std::string> Expected;
};

// The lines DrawMultiLineText writes, read back through the shortening it reports and the rows with ink.
TEST_F(GraphTest, MultiLineTextWrapsAtBlanksWithinTheRectangle) {
  // Lines sit h pixels apart, so line i must have ink in rows i*h to (i+1)*h-1 and end within its
  // expected length in characters.
  const int h = QFontMetrics(Canvas.font()).height();
  const TWrapCase cases[] = {
      {"two lines high", "one two three", true, 2, 7, {"one two", "three"}},
      {"one line high", "one two three", true, 1, 7, {"one ..."}},
      {"line end without wrap", "one\r\ntwo", false, 3, 20, {"one", "two"}},
      {"a word longer than the line", "abcdefghij", true, 3, 4, {"abcd", "efgh", "ij"}},
  };
  for (const TWrapCase& c : cases) {
    Canvas.end();
    Bitmap.Bar(clWhite, ef16);
    Begin();
    const bool shortened = DrawMultiLineText(Canvas, {0, 0, c.Width * Char, c.Lines * h}, taLeftJustify, 0, c.WordWrap,
                                             c.Text, tlTop);
    Canvas.end();
    // Shortening is reported exactly when the first expected line carries dots.
    EXPECT_EQ(shortened, c.Expected[0].find("...") != std::string::npos) << c.Name;
    for (std::size_t i = 0; i < c.Expected.size(); ++i) {
      const auto [first, last] = InkColumns(int(i) * h, int(i + 1) * h - 1);
      ASSERT_GE(first, 0) << c.Name << " line " << i;
      EXPECT_LE(last, int(c.Expected[i].size()) * Char) << c.Name << " line " << i;
      EXPECT_GT(last, (int(c.Expected[i].size()) - 1) * Char) << c.Name << " line " << i;
    }
    // Nothing may be drawn below the last expected line.
    EXPECT_EQ(InkColumns(int(c.Expected.size()) * h, Bitmap.Height() - 1).first, -1) << c.Name;
    // Begins again so that the next case's Canvas.end() closes an active painter.
    Begin();
  }
}

TEST_F(GraphTest, LayoutPlacesTheBlockAtTheTopCentreOrBottom) {
  const int h = QFontMetrics(Canvas.font()).height();
  Canvas.end();
  // Centring rounds half the spare height up: with 60 rows and h = 13, the block would start at
  // 24, and at the bottom at 48.
  for (auto [layout, top] : {std::pair{tlTop, 0}, {tlCenter, (60 - h + 1) / 2}, {tlBottom, 60 - h + 1}}) {
    Bitmap.Bar(clWhite, ef16);
    Begin();
    DrawMultiLineText(Canvas, {0, 0, 200, 60}, taLeftJustify, 0, true, "Hg", layout);
    Canvas.end();
    int firstRow = -1, lastRow = -1;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x)
        if ((*Bitmap.GetPixAddr(x, y) & 0xFF) < 0x60) {
          if (firstRow < 0) firstRow = y;
          lastRow = y;
        }
    // Ink may start below the block top but must stay within one line height plus a row.
    EXPECT_GE(firstRow, top) << int(layout);
    EXPECT_LT(lastRow, top + h + 1) << int(layout);
  }
}

TEST_F(GraphTest, ShadowTextOutAndEmbossTextDrawInTheirColours) {
  ShadowTextOut(Canvas, 10, 10, clNone, RGBColor(200, 0, 0), "Mm");
  EmbossText(Canvas, {100, 0, 200, 40}, "Mm", tlTop, taLeftJustify, clBlack, clWhite, RGBColor(0, 0, 200));
  Canvas.end();
  EXPECT_TRUE(AnyPixel(PixelOfRGB(200, 0, 0)));
  // Red of lightness 100 gets a lighter shadow.
  EXPECT_TRUE(AnyPixel(TDBitmap().ColorToPixel(LighterColor(RGBColor(200, 0, 0)))));
  EXPECT_TRUE(AnyPixel(PixelOfRGB(0, 0, 200)));
  // (127,127,227) is the even mix of white and the face colour: (255+0)/2 and (255+200)/2.
  EXPECT_TRUE(AnyPixel(PixelOfRGB(127, 127, 227)));
}

TEST_F(GraphTest, SaveAndRestoreFontGoThroughTheSpareFont) {
  TCanvasFont font = CanvasFont(Canvas);
  font.Color = Qt::red;
  font.Font.setBold(true);
  // One spare font is shared: SaveFont copies into it and RestoreFont copies it over its argument,
  // including colour, boldness, size and family.
  SaveFont(font);
  TCanvasFont other{QFont("Serif"), Qt::blue};
  RestoreFont(other);
  EXPECT_EQ(other.Color, QColor(Qt::red));
  EXPECT_TRUE(other.Font.bold());
  EXPECT_EQ(other.Font.pixelSize(), 11);
  EXPECT_EQ(other.Font.family(), font.Font.family());
}

TEST(FontFaceTest, TheProgramsFaceNamesFallToTheSystemsSansAndSerif) {
  // Depends on the system's font configuration: the Windows face names must resolve to the same
  // families as the generic sans and serif names.
  const QString sans = QFontInfo(QFont("Sans Serif")).family();
  EXPECT_EQ(QFontInfo(QFont("MS Sans Serif")).family(), sans);
  const QString times = QFontInfo(QFont("Times New Roman")).family();
  EXPECT_NE(times, sans);
  EXPECT_TRUE(times.contains("Serif")) << times.toStdString();
}
}  // namespace

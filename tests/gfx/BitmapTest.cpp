/*
 * Checks TDBitmap, a bitmap of 32-bit pixels kept top-down in one QImage, by reading raw pixels
 * through GetPixAddr and comparing them with values worked out by hand. The tests cover sizing,
 * channel order, clipping, bars, lines, borders, blits, textures, gradients, resizing, rotation,
 * colour counting, transparent-colour voting and arrows. Transparency compares only the colour
 * bytes, so pixels that Qt wrote with a set fourth byte still match. The last two tests draw at
 * scale 2, where calls take units of two by two pixels. Drawing that does not depend on resolution
 * must equal the scale-1 drawing magnified, while gradients, rotation and QPainter work on the
 * finer pixels.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <functional>
#include <vector>

#include "core/uMath.h"
#include "gfx/uDBitmap.h"

namespace {
// Both are pixel values with the fourth byte zero, so comparing with them also checks that drawing
// leaves that byte unset.
constexpr TPixel White = 0xFFFFFF, Black = 0;

// Reads the raw 32-bit value, fourth byte included; X and Y are pixels, which at scale 2 are half
// units.
TPixel At(const TDBitmap& B, int X, int Y) { return *B.GetPixAddr(X, Y); }

// A bitmap whose pixels all differ, so a pixel from the wrong place shows.
void FillNumbered(TDBitmap& B, int W, int H) {
  // The +1 keeps every value above zero, the value that clNone leaves, so an untouched pixel never
  // matches a numbered one; for example, pixel (2,1) holds 1003.
  B.SetSize(W, H, clNone);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) *B.GetPixAddr(x, y) = TPixel(y * 1000 + x + 1);
}

TEST(BitmapTest, SetSizeFillsAndKeepsRowsTopDownInOneQImageWithoutCopy) {
  TDBitmap b;
  EXPECT_TRUE(b.Empty());
  b.SetSize(3, 2, RGBColor(1, 2, 3));
  // Three pixels of 4 bytes give 12 bytes per row, with no padding.
  EXPECT_EQ(b.ByteX(), 12u);
  // Red is the highest of the three colour bytes: RGB 1,2,3 is stored as 0x010203.
  EXPECT_EQ(At(b, 2, 1), 0x010203u);
  // The clip rectangle starts as the whole bitmap with inclusive right and bottom edges, which are
  // 2 and 1 for a 3 x 2 bitmap.
  EXPECT_EQ(b.GetClipRect(), (TDRect{0, 0, 2, 1}));
  // Row 1 begins one row's bytes after Data, so rows run top-down.
  EXPECT_EQ(b.GetPixAddr(0, 1), reinterpret_cast<TPixel*>(b.Data() + b.ByteX()));
  // Qt paints straight into the pixel memory, and sets the fourth byte.
  {
    QImage image = b.Image();
    QPainter painter(&image);
    painter.fillRect(1, 1, 1, 1, QColor(10, 20, 30));
  }
  // Qt's fill wrote 10,20,30 as 0x0A141E and set the fourth byte to 0xFF.
  EXPECT_EQ(At(b, 1, 1), 0xFF0A141Eu);
  EXPECT_EQ(At(b, 0, 0), 0x010203u);
  // The same size again ignores the new fill colour.
  b.SetSize(3, 2, clWhite);
  EXPECT_EQ(At(b, 0, 0), 0x010203u);
  // A negative width leaves the bitmap empty, with no pixel memory.
  b.SetSize(-5, 4, clWhite);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Data(), nullptr);
}

TEST(BitmapTest, SwapRBStoresRedFirst) {
  TDBitmap b;
  b.SwapRB = true;
  b.SetSize(1, 1, RGBColor(1, 2, 3));
  // With SwapRB the byte order is reversed: RGB 1,2,3 is stored as 0x030201, and PixelToColor
  // reads it back the same way.
  EXPECT_EQ(At(b, 0, 0), 0x030201u);
  EXPECT_EQ(b.PixelToColor(At(b, 0, 0)), RGBColor(1, 2, 3));
  b.SwapRB = false;
  // After the flag changes, SwapChannels rewrites the stored pixels so they read back as the same
  // colour in the new order.
  b.SwapChannels();
  EXPECT_EQ(b.PixelToColor(At(b, 0, 0)), RGBColor(1, 2, 3));
}

struct TClipCase {
  const char* Name;
  TDRect Bar;
  TDRect Drawn;  // what must change, given the clip rectangle 2..7 x 1..5
};

TEST(BitmapTest, BarIsClippedAtEveryEdgeAndCornersMayComeInAnyOrder) {
  // The bar "reversed" gives its corners the wrong way round and still fills 3..4 x 2..3. The bar
  // "outside" lies right of the clip, and its Drawn rectangle, with Left above Right, holds no
  // pixel.
  const TClipCase cases[] = {
      {"left", {-3, 2, 3, 3}, {2, 2, 3, 3}},      {"right", {6, 2, 20, 3}, {6, 2, 7, 3}},
      {"top", {3, -9, 4, 2}, {3, 1, 4, 2}},        {"bottom", {3, 4, 4, 99}, {3, 4, 4, 5}},
      {"all", {-1, -1, 99, 99}, {2, 1, 7, 5}},     {"reversed", {4, 3, 3, 2}, {3, 2, 4, 3}},
      {"outside", {8, 0, 9, 9}, {1, 1, 0, 0}},
  };
  for (const TClipCase& c : cases) {
    TDBitmap b;
    b.SetSize(10, 7, clBlack);
    // Every case starts from a new black bitmap with the same clip, so only the bar's pixels turn
    // white.
    b.SetClipRect({2, 1, 7, 5});
    // ef16 draws at full strength, since the expected pixels are plain white, not a blend.
    b.Bar(c.Bar, clWhite, ef16);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 10; ++x) {
        // Drawn's edges are inclusive, like the clip rectangle's.
        const bool inside = x >= c.Drawn.Left && x <= c.Drawn.Right && y >= c.Drawn.Top && y <= c.Drawn.Bottom;
        EXPECT_EQ(At(b, x, y), inside ? White : Black) << c.Name << " at " << x << "," << y;
      }
  }
}

TEST(BitmapTest, NothingIsDrawnWithNoneOrEf00OrOnAnEmptyBitmap) {
  TDBitmap b;
  b.SetSize(2, 2, clBlack);
  // Each of these calls has either clNone as its colour or ef00 as its effect, and none of them
  // may touch a pixel.
  b.Bar(clNone, ef16);
  b.Bar(clWhite, ef00);
  b.Pix(0, 0, clWhite, ef00);
  b.Line(0, 0, 1, 1, clNone, ef16);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(At(b, i % 2, i / 2), Black);
  TDBitmap empty;
  // On a bitmap that was never sized, these calls draw nothing and leave it empty.
  empty.Bar(clWhite, ef16);
  empty.GenerateRGB(16, {clWhite, clWhite, clWhite, clWhite}, ef16);
  EXPECT_TRUE(empty.Empty());
}

TEST(BitmapTest, BarLeavesTransparentPixelsAlone) {
  TDBitmap b;
  b.SetSize(3, 1, clBlack);
  *b.GetPixAddr(1, 0) = 0xFF00FF00u;  // green, with the fourth byte Qt writes
  b.Transparent = true;
  b.TransparentColor = clLime;
  // The transparent colour matches pixel (1,0) even though its fourth byte is set, so the bar
  // skips that pixel.
  b.Bar(clRed, ef16);
  EXPECT_EQ(At(b, 0, 0), 0xFF0000u);
  EXPECT_EQ(At(b, 1, 0), 0xFF00FF00u);
  EXPECT_EQ(At(b, 2, 0), 0xFF0000u);
}

TEST(BitmapTest, LinesBordersAndThreeDBorders) {
  TDBitmap b;
  b.SetSize(5, 5, clBlack);
  // The line from (0,0) to (4,2) lights exactly one pixel per column, five in all, stepping down
  // at columns 2 and 4.
  b.Line(0, 0, 4, 2, clWhite, ef16);
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}};
  int lit = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) lit += At(b, x, y) == White;
  EXPECT_EQ(lit, 5);
  for (auto [x, y] : expected) EXPECT_EQ(At(b, x, y), White) << x << "," << y;

  // With a blend, a corner drawn twice would come out brighter than the edges.
  b.SetSize(4, 3, clBlack);
  b.Bar(clBlack, ef16);
  // The corners are given as (3,2) to (0,0). ef08 over black gives 0x7F7F7F, half of white, and
  // every outline pixel, corners included, gets exactly that value.
  b.Border(3, 2, 0, 0, clWhite, ef08);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(At(b, x, y), x == 0 || x == 3 || y == 0 || y == 2 ? 0x7F7F7Fu : Black) << x << "," << y;

  b.SetSize(6, 6, clBlack);
  // Width 2 draws two nested outlines, white on the top and left and the dark colour on the bottom
  // and right.
  b.Border3D(0, 0, 5, 5, clWhite, RGBColor(0, 0, 100), 2, ef16);
  EXPECT_EQ(At(b, 0, 0), White);
  EXPECT_EQ(At(b, 4, 0), White);
  // Each channel is the floored mean of white and the dark colour: (255 + 0) / 2 = 127 for red and
  // green, and (255 + 100) / 2 = 177 for blue.
  EXPECT_EQ(At(b, 5, 0), PixelOfRGB(127, 127, 177));  // where the two colours meet
  EXPECT_EQ(At(b, 0, 5), PixelOfRGB(127, 127, 177));
  EXPECT_EQ(At(b, 5, 5), PixelOfRGB(0, 0, 100));
  EXPECT_EQ(At(b, 1, 1), White);  // the second, inner line
  EXPECT_EQ(At(b, 4, 4), PixelOfRGB(0, 0, 100));
  // Inside both outlines the black fill is untouched.
  EXPECT_EQ(At(b, 2, 2), Black);
}

TEST(BitmapTest, BarBorderDrawsTheOutlineAtHalfStrength) {
  TDBitmap b;
  b.SetSize(4, 4, clBlack);
  // Pixel (1,1) shows that the inside takes the full colour; the outline is half white over black,
  // and the corner (3,3) stays black.
  b.BarBorder(0, 0, 3, 3, RGBColor(200, 200, 200), ef16);
  EXPECT_EQ(At(b, 1, 1), PixelOfRGB(200, 200, 200));
  EXPECT_EQ(At(b, 0, 0), 0x7F7F7Fu);  // white at 50 %
  EXPECT_EQ(At(b, 3, 3), Black);
}

TEST(BitmapTest, BmpClipsBothSidesShiftsTogetherAndSkipsTheSourcesTransparentColour) {
  TDBitmap source;
  FillNumbered(source, 4, 3);
  source.SetClipRect({1, 0, 3, 2});
  TDBitmap dest;
  dest.SetSize(5, 5, clNone);
  dest.SetClipRect({0, 0, 3, 4});
  // Drawn at (1,2), destination (x,y) takes source (x-1,y-2): for example, destination (2,2) takes
  // source (1,0), which holds 2.
  dest.Bmp(1, 2, source, {0, 0, 3, 2}, ef16);
  // Source column 0 is outside its clip; destination column 4 is outside ours.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      const int sx = x - 1, sy = y - 2;
      // Destination rows reach 4, which is source row 2, inside both clips, so only source column
      // 0 and destination column 4 cut the copy.
      const bool drawn = sx >= 1 && sx <= 3 && sy >= 0 && sy <= 2 && x <= 3;
      EXPECT_EQ(At(dest, x, y), drawn ? At(source, sx, sy) : 0u) << x << "," << y;
    }

  source.ResetClipRect();
  source.Transparent = true;
  // The colour of source pixel (1,1) becomes the transparent colour, so that pixel alone is
  // skipped.
  source.TransparentColor = source.PixelToColor(At(source, 1, 1));
  dest.ResetClipRect();
  dest.Bar(clWhite, ef16);
  dest.Bmp(0, 0, source, ef16);
  EXPECT_EQ(At(dest, 1, 1), White);
  EXPECT_EQ(At(dest, 2, 1), At(source, 2, 1));
}

TEST(BitmapTest, BmpOntoItselfReadsTheOldPixels) {
  TDBitmap b;
  FillNumbered(b, 4, 1);
  // Source columns 0..2 go to columns 1..3 of the same row. The row starts as 1,2,3,4, and a copy
  // that read its own new pixels would spread 1 across the row instead of giving 1,1,2,3.
  b.Bmp(1, 0, b, {0, 0, 2, 0}, ef16);
  EXPECT_EQ(At(b, 1, 0), 1u);
  EXPECT_EQ(At(b, 2, 0), 2u);
  EXPECT_EQ(At(b, 3, 0), 3u);
}

TEST(BitmapTest, TextureTilesFromTheTopLeftAndClipsTheLastTiles) {
  TDBitmap tile;
  FillNumbered(tile, 10, 10);
  TDBitmap b;
  b.SetSize(25, 25, clNone);
  // Tiles start at (0,0) and repeat every 10 pixels, so (24,24) takes tile pixel (4,4), (13,21)
  // takes (3,1), and the last tiles are cut at the edge.
  b.Texture(tile, ef16);
  EXPECT_EQ(At(b, 0, 0), At(tile, 0, 0));
  EXPECT_EQ(At(b, 20, 10), At(tile, 0, 0));
  EXPECT_EQ(At(b, 24, 24), At(tile, 4, 4));
  EXPECT_EQ(At(b, 13, 21), At(tile, 3, 1));

  b.Bar(clBlack, ef16);
  // The tile is placed by bitmap position, not by the rectangle's corner, so (5,5) takes tile
  // pixel (5,5).
  b.TextureRect(tile, {5, 5, 6, 6}, ef16);
  EXPECT_EQ(At(b, 5, 5), At(tile, 5, 5));
  EXPECT_EQ(At(b, 4, 5), Black);
  // TextureRect leaves the clip rectangle as it found it.
  EXPECT_EQ(b.GetClipRect(), (TDRect{0, 0, 24, 24}));
}

struct TGradientCase {
  std::uint8_t Style;
  int X, Y;
  // Listed low byte first; since 0x010203 is RGB 1,2,3, the three values are blue, green and red.
  int Channels[3];
};

// Worked out from the formulas on an 8 x 4 rectangle with the colours below.
constexpr TGradientCase GradientCases[] = {
    {0, 0, 0, {255, 0, 0}},      {0, 3, 1, {0, 255, 64}},     {0, 7, 3, {255, 0, 191}},   {0, 5, 2, {0, 63, 255}},
    {1, 0, 0, {255, 0, 0}},      {1, 3, 1, {127, 255, 0}},    {1, 7, 3, {128, 0, 255}},   {1, 5, 2, {0, 255, 255}},
    {2, 0, 0, {255, 16, 131}},   {2, 3, 1, {195, 176, 163}},  {2, 7, 3, {0, 208, 163}},   {2, 5, 2, {67, 208, 163}},
    {3, 0, 0, {255, 32, 163}},   {3, 3, 1, {195, 192, 131}},  {3, 7, 3, {0, 192, 131}},   {3, 5, 2, {67, 192, 131}},
    {4, 0, 0, {0, 0, 192}},      {4, 3, 1, {8, 24, 128}},     {4, 7, 3, {24, 56, 0}},     {4, 5, 2, {16, 40, 64}},
    {5, 0, 0, {0, 0, 224}},      {5, 3, 1, {24, 8, 128}},     {5, 7, 3, {56, 24, 0}},     {5, 5, 2, {40, 16, 64}},
    {6, 0, 0, {3, 187, 96}},     {6, 3, 1, {20, 134, 68}},    {6, 7, 3, {45, 22, 10}},    {6, 5, 2, {33, 78, 39}},
    {7, 0, 0, {4, 218, 112}},    {7, 3, 1, {10, 129, 65}},    {7, 7, 3, {24, 13, 6}},     {7, 5, 2, {17, 71, 36}},
    {13, 0, 0, {197, 102, 50}},  {13, 3, 1, {115, 60, 30}},   {13, 7, 3, {0, 0, 0}},      {13, 5, 2, {57, 30, 14}},
    {14, 0, 0, {12, 69, 35}},    {14, 3, 1, {47, 155, 79}},   {14, 7, 3, {95, 255, 158}}, {14, 5, 2, {70, 232, 118}},
    {15, 0, 0, {209, 172, 86}},  {15, 3, 1, {162, 215, 109}}, {15, 7, 3, {95, 255, 158}}, {15, 5, 2, {128, 255, 133}},
    {16, 0, 0, {30, 20, 10}},    {16, 7, 3, {30, 20, 10}},
};
// Blue first: Ck.b0 is the blue value.
constexpr TColor GradientColors[4] = {RGBColor(10, 20, 30), RGBColor(50, 100, 200), RGBColor(128, 250, 5),
                                      RGBColor(30, 60, 90)};

TEST(BitmapTest, EveryDeterministicGradientStyleMatchesItsFormula) {
  for (const TGradientCase& c : GradientCases) {
    TDBitmap b;
    b.SetSize(10, 6, clNone);
    b.GenerateRGB(9, 4, 2, 1, c.Style, GradientColors, ef16, 0);  // the rectangle 2..9 x 1..4
    // The case coordinates are relative to the rectangle's corner (2,1); pixels just outside it,
    // (1,1) and (2,5), must keep the 0 left by clNone.
    const TPixel p = At(b, 2 + c.X, 1 + c.Y);
    EXPECT_EQ(p, TPixel(c.Channels[0] | c.Channels[1] << 8 | c.Channels[2] << 16))
        << "style " << int(c.Style) << " at " << c.X << "," << c.Y;
    EXPECT_EQ(At(b, 1, 1), 0u);
    EXPECT_EQ(At(b, 2, 5), 0u);
  }
}

TEST(BitmapTest, GradientShiftMovesThePatternAndWraps) {
  TDBitmap plain, shifted;
  plain.SetSize(8, 4, clNone);
  shifted.SetSize(8, 4, clNone);
  plain.GenerateRGB(2, GradientColors, ef16, 0);
  // Shift 3 moves the pattern by 3 on both axes and wraps, so shifted pixel (6,2) equals plain
  // pixel (1,1).
  shifted.GenerateRGB(2, GradientColors, ef16, 3);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(At(shifted, x, y), At(plain, (x + 3) % 8, (y + 3) % 4)) << x << "," << y;
}

TEST(BitmapTest, RandomGradientStylesStayWithinTheirColours) {
  TDBitmap b;
  b.SetSize(9, 5, clNone);
  const TColor same = RGBColor(40, 80, 160), other = RGBColor(0, 200, 100);
  // A fade between equal colours rounds to that colour whatever the random part.
  for (const std::uint8_t style : {10, 11}) {
    b.GenerateRGB(style, {same, same, same, same}, ef16);
    EXPECT_EQ(At(b, 4, 2), PixelOfRGB(40, 80, 160)) << int(style);
  }
  b.GenerateRGB(12, {same, same, other, other}, ef16);
  // The bottom-right pixel is the midpoint of the two colours per channel: (40 + 0) / 2 = 20, (80
  // + 200) / 2 = 140, (160 + 100) / 2 = 130.
  EXPECT_EQ(At(b, 8, 4), PixelOfRGB(20, 140, 130));
  b.GenerateRGB(8, {clBlack, clBlack, clBlack, clBlack}, ef16);
  // Style 8 on all-black colours still gives grey 127 at that corner.
  EXPECT_EQ(At(b, 8, 4), PixelOfRGB(127, 127, 127));
  // With a first colour of 0,3,255, red must stay 0 and green at most 3 everywhere, while blue
  // must somewhere exceed 128.
  b.GenerateRGB(9, {RGBColor(0, 3, 255), clBlack, clBlack, clBlack}, ef16);
  bool reachedHigh = false;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) {
      const TRGB c = RGBOfPixel(At(b, x, y), false);
      EXPECT_EQ(c.R, 0);
      EXPECT_LE(c.G, 3);
      reachedHigh |= c.B > 128;
    }
  EXPECT_TRUE(reachedHigh);
  // Fades draw from the one generator in a fixed order: the same seed gives the same picture.
  TDBitmap again;
  again.SetSize(9, 5, clNone);
  // RandSeed is set before each call, so both drawings start the generator from the same state.
  RandSeed = 77;
  b.GenerateRGB(12, {clBlack, clWhite, clRed, clBlue}, ef16);
  RandSeed = 77;
  again.GenerateRGB(12, {clBlack, clWhite, clRed, clBlue}, ef16);
  // Rows are contiguous, so the range from row 0 to the start of row 5 covers all five rows.
  EXPECT_EQ(std::vector<TPixel>(b.GetPixAddr(0, 0), b.GetPixAddr(0, 5)),
            std::vector<TPixel>(again.GetPixAddr(0, 0), again.GetPixAddr(0, 5)));
}

TEST(BitmapTest, GradientKeepsTransparentPixelsAndStopsWhenProgressSaysSo) {
  TDBitmap b;
  b.SetSize(3, 3, clBlack);
  *b.GetPixAddr(1, 1) = 0x0000FFu;
  b.Transparent = true;
  b.TransparentColor = clBlue;
  b.GenerateRGB(16, {clWhite, clWhite, clWhite, clWhite}, ef16);
  EXPECT_EQ(At(b, 1, 1), 0x0000FFu);
  EXPECT_EQ(At(b, 0, 0), White);

  b.Transparent = false;
  b.Bar(clBlack, ef16);
  std::vector<std::uint32_t> seen;
  // The callback gets the work done so far and returns true to stop: it goes on at 0 and stops at
  // the next call, so only the top row is drawn.
  b.GenerateRGB(16, {clWhite, clWhite, clWhite, clWhite}, ef16, 0, [&](std::uint32_t Done, std::uint32_t) {
    seen.push_back(Done);
    return Done > 0;
  });
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0, 341}));
  EXPECT_EQ(At(b, 0, 0), White);
  EXPECT_EQ(At(b, 0, 1), Black);
}

TEST(BitmapTest, ResizeKeepsAFlatColourAndAveragesACheckerboard) {
  for (auto [w, h] : {std::pair{3, 4}, std::pair{11, 13}, std::pair{1, 1}, std::pair{7, 5}}) {
    TDBitmap b;
    b.SetSize(7, 5, RGBColor(17, 99, 240));
    // Shrinking, enlarging and keeping the size all leave a flat colour unchanged.
    b.Resize(w, h);
    ASSERT_EQ(b.Width(), w);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) EXPECT_EQ(At(b, x, y), PixelOfRGB(17, 99, 240)) << w << "x" << h;
  }
  TDBitmap board;
  board.SetSize(4, 4, clBlack);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if ((x + y) % 2) *board.GetPixAddr(x, y) = White;
  TDBitmap half;
  // Draws board into half at 2 x 2; each output pixel covers a 2 x 2 block of two white and two
  // black pixels.
  half.Resize(2, 2, {}, &board);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(At(half, i % 2, i / 2), 0x808080u);  // 127.5 rounds up
  // Three source columns onto two: the middle column is split between both.
  TDBitmap row;
  row.SetSize(3, 1, clBlack);
  *row.GetPixAddr(1, 0) = 0x000060u;
  *row.GetPixAddr(2, 0) = 0x0000F0u;
  row.Resize(2, 1);
  EXPECT_EQ(At(row, 0, 0), 0x000020u);  // (0 * 2 + 0x60 * 1) / 3
  EXPECT_EQ(At(row, 1, 0), 0x0000C0u);  // (0x60 * 1 + 0xF0 * 2) / 3
}

TEST(BitmapTest, ResizeMakesMostlyTransparentAreasTransparent) {
  TDBitmap b;
  // The pixels are lime, lime with the fourth byte set, lime and white; with lime transparent, the
  // first three count as transparent.
  b.SetSize(4, 1, clWhite);
  *b.GetPixAddr(0, 0) = 0x00FF00u;
  *b.GetPixAddr(1, 0) = 0xFF00FF00u;  // the same colour after Qt drew on it
  *b.GetPixAddr(2, 0) = 0x00FF00u;
  b.Transparent = true;
  b.TransparentColor = clLime;
  // The left output pixel covers two lime pixels, and the right one covers a lime and a white
  // pixel, yet both come out lime.
  b.Resize(2, 1);
  EXPECT_EQ(At(b, 0, 0), 0x00FF00u);
  EXPECT_EQ(At(b, 1, 0), 0x00FF00u);  // exactly half covered
  b.Resize(1, 1);
  // Both remaining pixels are lime now, so the single one is lime too.
  EXPECT_EQ(At(b, 0, 0), 0x00FF00u);
}

TEST(BitmapTest, RotationByQuarterTurnsOfATwoByOneBitmap) {
  TDBitmap source;
  source.SetSize(2, 1, clNone);
  *source.GetPixAddr(0, 0) = 0xA;
  *source.GetPixAddr(1, 0) = 0xB;
  TDBitmap upright;
  upright.SetSize(1, 2, clWhite);
  // As these results show, 256 is a quarter turn: it stands the row upright with its right end on
  // top, 768 turns it the other way, and 512 reverses it.
  upright.RotatedBmpCenter(source, 256, ef16);
  EXPECT_EQ(At(upright, 0, 0), 0xBu);  // counter-clockwise: the right end goes up
  EXPECT_EQ(At(upright, 0, 1), 0xAu);
  upright.RotatedBmpCenter(source, 768, ef16);
  EXPECT_EQ(At(upright, 0, 0), 0xAu);
  EXPECT_EQ(At(upright, 0, 1), 0xBu);
  TDBitmap flat;
  flat.SetSize(2, 1, clWhite);
  flat.RotatedBmpCenter(source, 512, ef16);
  EXPECT_EQ(At(flat, 0, 0), 0xBu);
  EXPECT_EQ(At(flat, 1, 0), 0xAu);
  // Turning flat onto itself reads its old pixels, and 1024 + 512 acts as a half turn, restoring
  // A, B.
  flat.RotatedBmpCenter(flat, 1024 + 512, ef16);
  EXPECT_EQ(At(flat, 0, 0), 0xAu);
  EXPECT_EQ(At(flat, 1, 0), 0xBu);
  // Outside the turned source nothing is drawn.
  TDBitmap wide;
  wide.SetSize(4, 4, clWhite);
  // The turned 2 x 1 source stays centred in the 4 x 4 bitmap and covers only rows 1..2 of column
  // 2; the rest keeps its white.
  wide.RotatedBmpCenter(source, 256, ef16);
  EXPECT_EQ(At(wide, 0, 0), White);
  EXPECT_EQ(At(wide, 2, 1), 0xBu);
  EXPECT_EQ(At(wide, 2, 2), 0xAu);
}

TEST(BitmapTest, ColourCountSwitchesToTheTableBeyond1024AndStopsPastTheLimit) {
  TDBitmap b;
  // Each column gets its own colour in both rows, so each colour is seen twice and counted once;
  // 1024 and 1025 lie on either side of the switch named in the test.
  for (const int distinct : {1, 1024, 1025, 5000}) {
    b.SetSize(distinct, 2, clNone);
    for (int x = 0; x < distinct; ++x) *b.GetPixAddr(x, 0) = *b.GetPixAddr(x, 1) = TPixel(x * 2654435761u) & 0xFFFFFF;
    EXPECT_EQ(b.ColorCount(100000), std::uint32_t(distinct));
  }
  // With a limit below the true count, counting stops once it passes the limit and returns one
  // more than the limit: 10 gives 11, and 2000 gives 2001.
  EXPECT_EQ(b.ColorCount(10), 11u);
  EXPECT_EQ(b.ColorCount(2000), 2001u);
}

struct TVoteCase {
  const char* Name;
  int W, H;
  std::vector<std::pair<int, int>> Marked;  // pixels set to red on a white bitmap
  TColor Expected;
};

TEST(BitmapTest, CornerVote) {
  const TVoteCase cases[] = {
      {"plain", 5, 5, {}, clWhite},
      {"two corners of eight", 5, 5, {{0, 0}, {4, 0}}, clWhite},
      {"tie among eight, extra four decide", 5, 5, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, clWhite},
      {"tie among eight, extra four tie again", 5, 5, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 1}, {4, 1}}, clNone},
      {"two by two, two each", 2, 2, {{0, 0}, {1, 0}}, clNone},
      {"one pixel high", 5, 1, {}, clNone},
  };
  for (const TVoteCase& c : cases) {
    TDBitmap b;
    b.SetSize(c.W, c.H, clWhite);
    // Red pixels stand where each case names; every other pixel stays white.
    for (auto [x, y] : c.Marked) *b.GetPixAddr(x, y) = 0xFF0000;
    // FindTransparentColor stores the winning colour in TransparentColor and sets Transparent only
    // when there is a winner; the ties and the one-pixel-high bitmap give clNone.
    b.FindTransparentColor();
    EXPECT_EQ(b.TransparentColor, c.Expected) << c.Name;
    EXPECT_EQ(b.Transparent, c.Expected != clNone) << c.Name;
  }
  TDBitmap four;
  four.SetSize(2, 2, clNone);
  for (int i = 0; i < 4; ++i) *four.GetPixAddr(i % 2, i / 2) = TPixel(i + 1);
  four.FindTransparentColor();
  // Four different colours leave no winner, so Transparent stays false.
  EXPECT_FALSE(four.Transparent);
}

TEST(BitmapTest, ArrowFacePointsWhereAsked) {
  TDBitmap b;
  b.SetSize(16, 16, clNone);
  // Direction 0 draws an arrow pointing up, as the checks below show, and clWhite fills what the
  // face leaves around it, seen at (0,0).
  b.ArrowFace({0, 0, 15, 15}, 0, false, false, clWhite, ef16);
  const TPixel text = b.ColorToPixel(clBtnText), face = b.ColorToPixel(clBtnFace);
  ASSERT_NE(text, face);
  // Pointing up: the tip row is narrower than the base row.
  int top = -1, bottom = -1;
  for (int y = 0; y < 16; ++y)
    if (At(b, 7, y) == text) (top < 0 ? top : bottom) = y, bottom = y;
  ASSERT_GE(top, 0);
  const auto width = [&](int Y) {
    int n = 0;
    for (int x = 0; x < 16; ++x) n += At(b, x, Y) == text;
    return n;
  };
  // The top text row must be narrower than the bottom row, so the tip points up.
  EXPECT_LT(width(top), width(bottom));
  EXPECT_EQ(At(b, 0, 0), b.ColorToPixel(clWhite));
}

// Drawing that does not depend on the resolution comes out on a bitmap of scale 2 as the same
// drawing at scale 1 magnified, each pixel a block of 2 x 2: the calls take units.
TEST(BitmapTest, AtScaleTwoEveryCallTakesUnitsAndCoversTheirPixels) {
  TDBitmap glyph;
  FillNumbered(glyph, 3, 2);
  glyph.Transparent = true;
  glyph.TransparentColor = glyph.PixelToColor(At(glyph, 1, 0));
  TDBitmap doubledGlyph;
  // doubledGlyph is the glyph magnified to 6 x 4 pixels at scale 1, with its transparent pixel
  // grown to a block.
  doubledGlyph.AssignBitmap(glyph);
  doubledGlyph.Resize(6, 4);
  TDBitmap glyphAtTwo;
  // The fourth argument is the scale: 3 x 2 units, which is 6 x 4 pixels.
  glyphAtTwo.SetSize(3, 2, clNone, 2);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) *glyphAtTwo.GetPixAddr(x, y) = At(doubledGlyph, x, y);
  glyphAtTwo.Transparent = true;
  glyphAtTwo.TransparentColor = glyph.TransparentColor;
  const struct {
    const char* Name;
    std::function<void(TDBitmap&)> Draw;
  } cases[] = {
      {"bar", [](TDBitmap& B) { B.Bar(2, 1, 9, 4, clRed, ef08); }},
      {"whole bar", [](TDBitmap& B) { B.Bar(clBlue, ef16); }},
      {"pixel", [](TDBitmap& B) { B.Pix(11, 9, clRed, ef16); }},
      {"lines", [](TDBitmap& B) {
         // Coordinates are in units: at scale 2, each pixel of the scale-1 line, the diagonal
         // included, must become a 2 x 2 block.
         B.Line(0, 3, 11, 3, clRed, ef16);
         B.Line(5, 0, 5, 9, clLime, ef12);
         B.Line(1, 1, 10, 6, clBlue, ef16);
       }},
      {"borders", [](TDBitmap& B) {
         B.Border3D(clWhite, clBlack, 2, ef16);
         B.Border(3, 3, 8, 6, clRed, ef16);
         B.BarBorder(4, 4, 7, 5, clBlue, ef16);
       }},
      {"clipped", [](TDBitmap& B) {
         // The clip rectangle is in units too, and it is reset so that the case leaves the bitmap
         // unclipped.
         B.SetClipRect({3, 2, 7, 5});
         B.Bar(0, 0, 11, 9, clRed, ef16);
         B.ResetClipRect();
       }},
      {"arrow", [](TDBitmap& B) { B.ArrowFace({1, 1, 10, 8}, 3, true, false, clWhite, ef16); }},
      {"picture of scale 1", [&](TDBitmap& B) {
         // A scale-1 picture drawn on a scale-2 bitmap is magnified, and its transparent pixel is
         // skipped in both; the second call starts left of the edge and must be clipped the same
         // way.
         B.Bmp(8, 7, glyph, ef16);
         B.Bmp(-1, 0, glyph, {1, 0, 2, 1}, ef12);
       }},
      {"picture of scale 2", [&](TDBitmap& B) { B.Bmp(2, 3, B.Scale() == 2 ? glyphAtTwo : glyph, ef16); }},
      {"texture", [&](TDBitmap& B) { B.TextureRect(glyph, {1, 1, 9, 8}, ef08); }},
  };
  for (const auto& c : cases) {
    TDBitmap one, two;
    one.SetSize(12, 10, clGray);
    two.SetSize(12, 10, clGray, 2);
    c.Draw(one);
    // Each case runs the same calls on a 12 x 10 bitmap at scale 1 and at scale 2.
    c.Draw(two);
    ASSERT_EQ(two.Width(), 12) << c.Name;
    ASSERT_EQ(two.Height(), 10) << c.Name;
    int wrong = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 24; ++x) wrong += At(two, x, y) != At(one, x / 2, y / 2);
    EXPECT_EQ(wrong, 0) << c.Name;
  }
}

// What does depend on it is made at the finer resolution: a gradient over the pixels, and what
// Qt paints through the image, whose units are points.
TEST(BitmapTest, AtScaleTwoGradientsAndPaintersWorkOnThePixels) {
  TDBitmap two, fine;
  two.SetSize(8, 6, clNone, 2);
  fine.SetSize(16, 12, clNone);
  const TColor colors[4] = {clRed, clLime, clBlue, clYellow};
  // The scale-2 gradient over units 1..6 x 1..4 with shift 3 matches a scale-1 gradient over the
  // pixels they cover, 2..13 x 2..9, with shift 6: both coordinates and shift are doubled.
  two.GenerateRGB(1, 1, 6, 4, 15, colors, ef16, 3);
  fine.GenerateRGB(2, 2, 13, 9, 15, colors, ef16, 6);
  int wrong = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) wrong += At(two, x, y) != At(fine, x, y);
  EXPECT_EQ(wrong, 0);
  // Finer than a magnified gradient: neighbouring pixels of one unit differ.
  EXPECT_NE(At(two, 2, 2), At(two, 3, 3));

  // A turned picture of scale 1 is magnified first, then turned on the pixels.
  TDBitmap glyph, doubledGlyph;
  FillNumbered(glyph, 3, 2);
  doubledGlyph.AssignBitmap(glyph);
  doubledGlyph.Resize(6, 4);
  // The turned scale-1 glyph must equal the doubled glyph turned on a scale-1 bitmap of the same
  // pixel size.
  two.RotatedBmpCenter(glyph, 256, ef16);
  fine.RotatedBmpCenter(doubledGlyph, 256, ef16);
  wrong = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) wrong += At(two, x, y) != At(fine, x, y);
  EXPECT_EQ(wrong, 0);

  // The image spans 16 x 12 pixels with a device pixel ratio of 2, so QPainter works in points.
  QImage image = two.Image();
  EXPECT_EQ(image.size(), QSize(16, 12));
  EXPECT_EQ(image.devicePixelRatio(), 2);
  {
    QPainter painter(&image);
    // The point rectangle 1.5..2.5 x 1..2 covers pixels 3..4 x 2..3 at ratio 2.
    painter.fillRect(QRectF(1.5, 1, 1, 1), QColor(10, 20, 30));
  }
  // Masking drops the fourth byte that Qt sets.
  EXPECT_EQ(At(two, 3, 2) & 0xFFFFFF, 0x0A141Eu);
  EXPECT_EQ(At(two, 4, 3) & 0xFFFFFF, 0x0A141Eu);
  EXPECT_NE(At(two, 2, 2) & 0xFFFFFF, 0x0A141Eu);
  EXPECT_NE(At(two, 5, 2) & 0xFFFFFF, 0x0A141Eu);

  // An image of ratio 2 comes back as a bitmap of scale 2; one whose size is odd at scale 1.
  TDBitmap copy;
  // CopyFromBitmap takes the ratio as the scale, so 16 pixels become a width of 8 units.
  copy.CopyFromBitmap(image);
  EXPECT_EQ(copy.Scale(), 2);
  EXPECT_EQ(copy.Width(), 8);
  EXPECT_EQ(At(copy, 3, 2) & 0xFFFFFF, 0x0A141Eu);
  QImage odd(5, 4, QImage::Format_RGB32);
  odd.setDevicePixelRatio(2);
  // Five pixels cannot split into units of two, so the copy keeps scale 1 and a width of 5.
  copy.CopyFromBitmap(odd);
  EXPECT_EQ(copy.Scale(), 1);
  EXPECT_EQ(copy.Width(), 5);
}
}  // namespace

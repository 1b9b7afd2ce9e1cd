/*
 * Keeps a picture as a 32-bit pixel buffer with a clip rectangle, a scale that makes each drawing
 * unit a square of pixels, and an optional transparent colour, and draws, generates, resizes,
 * rotates, loads and saves it. Drawing calls turn colours into pixels with ColorToPixel, unit
 * rectangles into clipped pixel rectangles, and hand each row to the FillRuns or CopyRuns routine
 * chosen by the effect, with ForEachRun cutting out transparent pixels. TGradient computes
 * generated patterns row by row, TAxisWeights and SumRow do area-averaging resizes, and RotatedBmp
 * samples its source along fixed-point steps. Loading and saving pick a coder by file extension,
 * with an own reader for plain BMP files that leaves other variants to Qt.
 */
#include "gfx/uDBitmap.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/uMath.h"
#include "core/uMsg.h"
#include "files/uFiles.h"
#include "gfx/uGif.h"
#include "gfx/uIco.h"
#include "gfx/uJpeg.h"
#include "gfx/uPng.h"
#include "gfx/uPpm.h"
#include "gfx/uTga.h"

// Read by FormBitmap only on its first call that finds it non-empty; later changes are not loaded.
std::string FormTextureFileName;

// SaveToStream consults it only for a positive JPEG quality; a false return cancels the save
// before anything is written.
TJpegQualityQuery JpegQualityQuery = nullptr;

namespace {
// The low 24 bits hold the three colour channels; transparency tests ignore the top byte.
constexpr TPixel ColorBytes = 0x00FFFFFFu;

// Intersects R with Clip in place; both are inclusive, so equal edges still leave one pixel. R is
// changed even when the result is empty.
bool ClipTo(TDRect& R, const TDRect& Clip) {
  R.Left = std::max(R.Left, Clip.Left);
  R.Top = std::max(R.Top, Clip.Top);
  R.Right = std::min(R.Right, Clip.Right);
  R.Bottom = std::min(R.Bottom, Clip.Bottom);
  return R.Left <= R.Right && R.Top <= R.Bottom;
}

TDRect Ordered(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  SortPair(X1, X2);
  SortPair(Y1, Y2);
  return {X1, Y1, X2, Y2};
}

// Calls Action(start, count) for every run of positions where Skip(i) is false.
template <class TSkip, class TAction>
void ForEachRun(std::int32_t Count, TSkip Skip, TAction Action) {
  // Example: Count 6 with positions 2 and 3 skipped calls Action(0, 2) and then Action(4, 2).
  std::int32_t i = 0;
  while (i < Count) {
    while (i < Count && Skip(i)) ++i;
    const std::int32_t start = i;
    while (i < Count && !Skip(i)) ++i;
    // A trailing skipped stretch leaves i equal to start, so no empty run is passed on.
    if (i > start) Action(start, i - start);
  }
}

// Takes 64-bit values so gradient formulas may go below 0 or above 255 and be clamped here; Ch0
// lands in the low byte.
TPixel PixelOfChannels(std::int64_t Ch0, std::int64_t Ch1, std::int64_t Ch2) {
  return TPixel(std::clamp<std::int64_t>(Ch0, 0, 255)) | TPixel(std::clamp<std::int64_t>(Ch1, 0, 255)) << 8 |
         TPixel(std::clamp<std::int64_t>(Ch2, 0, 255)) << 16;
}

// Ten segments of 256 for the spectrum, then a triangle of 512.
const std::array<std::uint8_t, 3072>& SpectrumTable() {
  // Segments 0, 5 and 6 are full, 1 and 7 fall, 4 rises and the rest stay zero. Read at offsets 0,
  // 1024 and 512, as Spectrum does, these give three channels shifted by four and two segments
  // that together walk from red through yellow, green, cyan, blue and magenta back to red. The
  // triangle from 2560 rises from 0 to 255 and falls back.
  static const std::array<std::uint8_t, 3072> table = [] {
    std::array<std::uint8_t, 3072> t{};
    for (int n = 0; n < 10; ++n)
      for (int p = 0; p < 256; ++p) {
        int v = 0;
        if (n == 0 || n == 5 || n == 6) v = 255;
        else if (n == 1 || n == 7) v = 255 - p;
        else if (n == 4) v = p;
        t[std::size_t(n * 256 + p)] = std::uint8_t(v);
      }
    for (int p = 0; p < 512; ++p) t[std::size_t(2560 + p)] = std::uint8_t(p < 256 ? p : 511 - p);
    return t;
  }();
  return table;
}

// RotatedBmp reads the cosine 256 entries ahead of the sine and masks indexes with 1023, so the
// 1024 entries make one full turn.
const std::array<std::int16_t, 1024>& SineTable() {
  static const std::array<std::int16_t, 1024> table = [] {
    std::array<std::int16_t, 1024> t{};
    FillSineTable(t.data(), 1024, 32768);
    return t;
  }();
  return table;
}

// One gradient over a W x H rectangle: the colour channels and what each style computes once per call.
class TGradient {
 public:
  // FW1 and FH1 are the last column and row index but at least 1, so the fades never divide by
  // zero on a one-pixel side. Only style 12 fills FColumns and FRows, computing each column's and
  // row's fade once instead of per pixel.
  TGradient(std::uint8_t Style, const std::int64_t (&C)[4][3], std::int64_t W, std::int64_t H)
      : FStyle(Style), FW(W), FH(H), FW1(std::max<std::int64_t>(1, W - 1)), FH1(std::max<std::int64_t>(1, H - 1)),
        FTable(SpectrumTable()) {
    std::copy(&C[0][0], &C[0][0] + 12, &FC[0][0]);
    if (Style == 12) {
      FColumns.resize(std::size_t(W));
      for (std::int64_t x = 0; x < W; ++x) FColumns[std::size_t(x)] = FadeColumn(x);
      FRows.resize(std::size_t(H));
      for (std::int64_t y = 0; y < H; ++y) FRows[std::size_t(y)] = FadeRow(y);
    }
  }

  // True when every row is the same.
  bool RowsAlike() const { return FStyle == 0 || FStyle == 16; }

  // Writes FW pixels for row Y, starting at column X0 and wrapping, through Columns.
  void Row(std::int64_t Y, std::int64_t X0, TPixel* Out) {
    switch (FStyle) {
      // Style 0: the hue moves left to right over 1536 table steps; x * 1536 / FW stays below
      // 1536, so the read at I + 1024 stays inside the spectrum segments.
      case 0: return Columns(X0, Out, [&](std::int64_t x) { return Spectrum(x * 1536 / FW); });
      // Style 1: the hue moves top to bottom, each row one colour.
      case 1: std::fill_n(Out, FW, Spectrum(Y * 1536 / FH)); return;
      // Styles 2 and 3 ignore the colours and derive each channel from the position: channels fall
      // off linearly from 355 or 320 and are clamped. In style 2, |2x - FW1| is zero at the middle
      // column, so green is strongest there.
      case 2:
        return Columns(X0, Out, [&](std::int64_t x) {
          return PixelOfChannels(355 - x * 256 / FW - Y * 256 / FH,
                                 320 - ((FH1 - Y) * 256) / FH - std::abs(2 * x - FW1) * 128 / FW,
                                 355 - ((FW1 - x) * 256) / FW - Y * 256 / FH);
        });
      case 3:
        return Columns(X0, Out, [&](std::int64_t x) {
          return PixelOfChannels(355 - x * 256 / FW - Y * 256 / FH,
                                 320 - ((FW1 - x) * 256) / FW - (std::abs(Y - FH1 / 2) * 256) / FH,
                                 355 - ((FH1 - Y) * 256) / FH - x * 256 / FW);
        });
      case 4:
        // Styles 4 and 5 also ignore the colours, combining two triangle waves with a ramp.
        return Columns(X0, Out, [&](std::int64_t x) { return PixelOfChannels(Tri(Y), Tri(x), ((FH1 - Y) * 256) / FH); });
      case 5:
        return Columns(X0, Out, [&](std::int64_t x) { return PixelOfChannels(Tri(x), Tri(Y), ((FW1 - x) * 256) / FW); });
      // Styles 6 and 7 weight colours 0 to 2 by the same waves and ramp, each weight in 256ths.
      case 6:
        return Columns(X0, Out, [&](std::int64_t x) {
          return Weighted([&](int k) {
            return FC[0][k] * Tri(Y) / 256 + FC[1][k] * Tri(x) / 256 + FC[2][k] * (((FH1 - Y) * 256) / FH) / 256;
          });
        });
      case 7:
        return Columns(X0, Out, [&](std::int64_t x) {
          return Weighted([&](int k) {
            return FC[0][k] * Tri(x) / 256 + FC[1][k] * Tri(Y) / 256 + FC[2][k] * (((FW1 - x) * 256) / FW) / 256;
          });
        });
      // Style 8 is a random walk: FWalk carries each channel from pixel to pixel and row to row,
      // colour 0 sets the step size per channel, and values are clamped to 0..255.
      case 8:
        return Columns(X0, Out, [&](std::int64_t) {
          return Weighted([&](int k) {
            FWalk[k] = std::clamp<std::int64_t>(FWalk[k] + FC[0][k] - Random(std::uint32_t(2 * FC[0][k] + 1)), 0, 255);
            return FWalk[k];
          });
        });
      case 9:
        return Columns(X0, Out, [&](std::int64_t) {
          // Style 9 draws each pixel independently, with colour 0's channels setting the range.
          return Weighted([&](int k) { return std::int64_t(Random(std::uint32_t(FC[0][k] + 1))); });
        });
      // Style 10 fades colour 0 into colour 1 across; style 11 fades colour 2 into colour 3 down.
      case 10: return Columns(X0, Out, [&](std::int64_t x) { return FadeColumn(x); });
      case 11: return Columns(X0, Out, [&](std::int64_t) { return FadeRow(Y); });
      // Style 12 averages the row fade and the column fade per byte without carries: (h & u) + ((h
      // ^ u) >> 1) is the floored mean, and the mask stops a bit shifted out of one channel from
      // entering the next. Example bytes 200 and 101: 64 + 86 = 150.
      case 12: {
        const TPixel u = FRows[std::size_t(Y)];
        return Columns(X0, Out, [&](std::int64_t x) {
          const TPixel h = FColumns[std::size_t(x)];
          return (h & u) + (((h ^ u) >> 1) & 0x007F7F7Fu);
        });
      }
      // Style 13 scales colour 1 by (FW - 1 - x) / FW and colour 0 by (FH - 1 - y) / FH, so both
      // fade to nothing at the right and bottom edges.
      case 13:
        return Columns(X0, Out, [&](std::int64_t x) {
          return Weighted([&](int k) {
            return (2 * FW - 2 - 2 * x) * FC[1][k] / (2 * FW) + (2 * FH - 2 - 2 * Y) * FC[0][k] / (2 * FH);
          });
        });
      // Style 14 is the mirror: colours 3 and 2 grow as (x + 1) / FW and (y + 1) / FH, full at the
      // last column and row.
      case 14:
        return Columns(X0, Out, [&](std::int64_t x) {
          return Weighted([&](int k) { return (2 * x + 2) * FC[3][k] / (2 * FW) + (2 * Y + 2) * FC[2][k] / (2 * FH); });
        });
      // Style 15 adds a horizontal blend from colour 1 to colour 3 and a vertical one from colour
      // 0 to colour 2; with FW 4 at x 3 the horizontal term is (0 * c1 + 8 * c3) / 8, colour 3
      // alone.
      case 15:
        return Columns(X0, Out, [&](std::int64_t x) {
          return Weighted([&](int k) {
            return ((2 * FW - 2 - 2 * x) * FC[1][k] + (2 * x + 2) * FC[3][k]) / (2 * FW) +
                   ((2 * FH - 2 - 2 * Y) * FC[0][k] + (2 * Y + 2) * FC[2][k]) / (2 * FH);
          });
        });
      // Any other style fills the row with colour 0.
      default: std::fill_n(Out, FW, PixelOfChannels(FC[0][0], FC[0][1], FC[0][2])); return;
    }
  }

 private:
  std::uint8_t FStyle;
  std::int64_t FW, FH, FW1, FH1;
  std::int64_t FC[4][3];
  // Starts at mid-grey for each new TGradient, so each GenerateRGB call begins its walk afresh.
  std::int64_t FWalk[3] = {127, 127, 127};
  // Refers to the function-static table, which lives for the rest of the program.
  const std::array<std::uint8_t, 3072>& FTable;
  std::vector<TPixel> FColumns, FRows;

  // Out[i] is column (X0 + i) mod W.
  template <class TPixelOf>
  void Columns(std::int64_t X0, TPixel* Out, TPixelOf PixelOf) const {
    // Example FW 5, X0 2: columns 2, 3, 4, 0, 1, which scrolls the pattern left by X0.
    for (std::int64_t x = X0; x < FW; ++x) *Out++ = PixelOf(x);
    for (std::int64_t x = 0; x < X0; ++x) *Out++ = PixelOf(x);
  }

  template <class TChannel>
  static TPixel Weighted(TChannel Channel) {
    // Named locals fix the order of channels 0, 1 and 2, which function arguments would not;
    // styles 8 and 9 draw random numbers and style 8 updates FWalk on each call, so the order
    // decides which channel gets which value.
    const std::int64_t c0 = Channel(0), c1 = Channel(1), c2 = Channel(2);
    return PixelOfChannels(c0, c1, c2);
  }

  TPixel Spectrum(std::int64_t I) const {
    return PixelOfChannels(FTable[std::size_t(I)], FTable[std::size_t(I + 1024)], FTable[std::size_t(I + 512)]);
  }
  // (I * 8) % 512 walks the 512-entry triangle in steps of 8, so the wave rises over 32 positions
  // and falls over the next 32; I 40 reads entry 320, which holds 511 - 320 = 191.
  std::int64_t Tri(std::int64_t I) const { return FTable[std::size_t(2560 + (I * 8) % 512)]; }

  TPixel FadeColumn(std::int64_t X) const {
    // Linear interpolation from colour 0 at column 0 to colour 1 at column FW1, with a numerator
    // of at most FW1 * 255 handed to DivRandom; FadeRow does the same down the rows with colours 2
    // and 3.
    return Weighted([&](int k) { return std::int64_t(DivRandom(std::int32_t((FW1 - X) * FC[0][k] + X * FC[1][k]), std::int32_t(FW1))); });
  }
  TPixel FadeRow(std::int64_t Y) const {
    return Weighted([&](int k) { return std::int64_t(DivRandom(std::int32_t((FH1 - Y) * FC[2][k] + Y * FC[3][k]), std::int32_t(FH1))); });
  }
};

// Overlaps of one axis's destination cells with the source cells on the common refinement:
// source cell i spans NewSize units, destination cell j spans OldSize units.
struct TAxisWeights {
  // For destination cell j, First[j] is its first source cell, Count[j] how many it overlaps, and
  // Start[j] where their weights begin in Weight.
  std::vector<std::uint32_t> First, Count;
  std::vector<std::uint64_t> Weight;
  std::vector<std::size_t> Start;

  // Source cell i spans [i * NewSize, (i + 1) * NewSize) and destination cell j spans [j *
  // OldSize, (j + 1) * OldSize); each weight is an overlap length, so a destination cell's weights
  // add up to OldSize. Example OldSize 3, NewSize 2: cell 0 takes sources 0 and 1 with weights 2
  // and 1, cell 1 takes sources 1 and 2 with weights 1 and 2.
  TAxisWeights(std::uint64_t OldSize, std::uint64_t NewSize) {
    for (std::uint64_t j = 0; j < NewSize; ++j) {
      const std::uint64_t lo = j * OldSize, hi = lo + OldSize;
      const std::uint64_t i0 = lo / NewSize, i1 = (hi - 1) / NewSize;
      First.push_back(std::uint32_t(i0));
      Count.push_back(std::uint32_t(i1 - i0 + 1));
      Start.push_back(Weight.size());
      for (std::uint64_t i = i0; i <= i1; ++i)
        Weight.push_back(std::min(hi, (i + 1) * NewSize) - std::max(lo, i * NewSize));
    }
  }
};

// Sums one source row into the destination columns: three channels and the transparent area.
template <bool CountTransparent>
void SumRow(const TPixel* Row, const TAxisWeights& X, std::uint64_t RowWeight, TPixel TransparentPixel,
            std::uint64_t* Acc) {
  // Acc has four slots per destination column: three weighted channel sums and the weighted amount
  // of transparent pixels. Over all rows a column's weights add up to the source width times the
  // source height, the divisor Resize uses.
  const std::size_t columns = X.First.size();
  for (std::size_t j = 0; j < columns; ++j) {
    const TPixel* p = Row + X.First[j];
    const std::uint64_t* w = X.Weight.data() + X.Start[j];
    std::uint64_t c0 = 0, c1 = 0, c2 = 0, t = 0;
    for (std::uint32_t k = 0; k < X.Count[j]; ++k) {
      const TPixel v = p[k];
      c0 += (v & 0xFF) * w[k];
      c1 += ((v >> 8) & 0xFF) * w[k];
      c2 += ((v >> 16) & 0xFF) * w[k];
      // Only the three colour bytes are compared with the key.
      if constexpr (CountTransparent) t += (v & ColorBytes) == TransparentPixel ? w[k] : 0;
    }
    std::uint64_t* a = Acc + 4 * j;
    a[0] += c0 * RowWeight;
    a[1] += c1 * RowWeight;
    a[2] += c2 * RowWeight;
    if constexpr (CountTransparent) a[3] += t * RowWeight;
  }
}
}  // namespace

// The buffer comes from posix_memalign, so it is released with std::free.
void TDBitmap::TFreePixels::operator()(TPixel* P) const { std::free(P); }

// The QImage reads the bitmap's own buffer rather than holding a copy, so it is usable only while
// these pixels stay allocated; CopyToBitmap takes a detached copy. A scale above 1 becomes the
// device pixel ratio, so the image paints at unit size.
QImage TDBitmap::Image() const {
  if (Empty()) return QImage();
  QImage image(Data(), FWidth, FHeight, qsizetype(FByteX), QImage::Format_RGB32);
  if (FScale != 1) image.setDevicePixelRatio(FScale);
  return image;
}

// Width and height are in units, clamped so that times the scale they stay within MaxWidth and
// MaxHeight; the stored sizes are pixels, so 100 x 50 at scale 2 gives 200 x 100. When nothing
// changes the method returns before filling, keeping the old pixels and clip rectangle.
void TDBitmap::SetSize(std::int32_t NewWidth, std::int32_t NewHeight, TColor FillColor, std::int32_t NewScale) {
  NewScale = std::clamp(NewScale, 1, 16);
  NewWidth = std::clamp(NewWidth, 0, MaxWidth / NewScale) * NewScale;
  NewHeight = std::clamp(NewHeight, 0, MaxHeight / NewScale) * NewScale;
  if (NewWidth == FWidth && NewHeight == FHeight && NewScale == FScale) return;
  // Everything is reset before allocating, so a failed allocation leaves an empty bitmap and the
  // message shown.
  FPixels.reset();
  FWidth = FHeight = 0;
  FScale = 1;
  FByteX = 0;
  FClipRect = {};
  const std::size_t count = std::size_t(NewWidth) * std::size_t(NewHeight);
  if (count > 0) {
    void* memory = nullptr;
    // Rows start on a 64-byte boundary; a non-zero return means no memory.
    if (posix_memalign(&memory, 64, count * sizeof(TPixel)) != 0) {
      ErrorMessage("Not enough memory for a bitmap of %1 x %2 pixels.",
                   {std::to_string(NewWidth), std::to_string(NewHeight)});
      return;
    }
    FPixels.reset(static_cast<TPixel*>(memory));
    // clNone fills with zero pixels.
    std::fill_n(FPixels.get(), count, FillColor == clNone ? TPixel(0) : ColorToPixel(FillColor));
  }
  FWidth = NewWidth;
  FHeight = NewHeight;
  FScale = NewScale;
  // Rows are packed: four bytes per pixel, no padding.
  FByteX = std::uint32_t(NewWidth) * 4;
  ResetClipRect();
}

// Rect is in units, corners in any order; it is converted to pixels and cut to the bitmap.
void TDBitmap::SetClipRect(const TDRect& Rect) {
  FClipRect = PixelRect(Ordered(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom));
  if (!ClipTo(FClipRect, {0, 0, FWidth - 1, FHeight - 1})) FClipRect = {};
}

// On an empty bitmap this gives Right and Bottom of -1, so every later ClipTo fails and drawing
// does nothing.
void TDBitmap::ResetClipRect() { FClipRect = {0, 0, FWidth - 1, FHeight - 1}; }

// Each unit covers FScale pixels and the rectangle takes every pixel of its edge units: at scale
// 2, units 1 to 3 become pixels 2 to 7. Results are clamped into 32 bits.
TDRect TDBitmap::PixelRect(const TDRect& Units) const {
  if (FScale == 1) return Units;
  const auto pixel = [&](std::int64_t Unit, std::int64_t Offset) {
    return std::int32_t(std::clamp<std::int64_t>(Unit * FScale + Offset, INT32_MIN, INT32_MAX));
  };
  return {pixel(Units.Left, 0), pixel(Units.Top, 0), pixel(Units.Right + 1, -1), pixel(Units.Bottom + 1, -1)};
}

void TDBitmap::FillUnits(const TDRect& Units, TPixel Pixel, TEffect Effect, bool SkipTransparent) {
  TDRect r = PixelRect(Units);
  if (!ClipTo(r, FClipRect)) return;
  for (std::int32_t y = r.Top; y <= r.Bottom; ++y)
    FillRow(GetPixAddr(r.Left, y), r.Right - r.Left + 1, Pixel, Effect, SkipTransparent);
}

// When the scales differ the source is resized into Holder and Holder is returned, so the caller's
// Holder must outlive its use of the result.
const TDBitmap& TDBitmap::AtOwnScale(const TDBitmap& Source, TDBitmap& Holder) const {
  if (Source.FScale == FScale) return Source;
  // A whole multiple is an exact copy of each pixel, as a picture shows magnified.
  Holder.Resize(Source.Width() * FScale, Source.Height() * FScale, {}, &Source);
  Holder.FScale = FScale;
  return Holder;
}

// With SwapRB set the pixel keeps TColor's order, red in the low byte; otherwise red and blue
// trade places, putting red in bits 16 to 23 as Format_RGB32 stores it. Pure red 0x0000FF becomes
// 0xFF0000.
TPixel TDBitmap::ColorToPixel(TColor C) const {
  const auto c = TPixel(ColorToRGB(C));
  if (SwapRB) return c & ColorBytes;
  return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The inverse of ColorToPixel; the top byte is dropped.
TColor TDBitmap::PixelToColor(TPixel P) const {
  if (SwapRB) return TColor(P & ColorBytes);
  return TColor((P & 0xFF) << 16 | (P & 0xFF00) | ((P >> 16) & 0xFF));
}

// When size and scale already match, SetSize keeps the buffer and the current clip rectangle, and
// the copy overwrites every pixel.
void TDBitmap::AssignBitmap(const TDBitmap& Source) {
  if (&Source == this) return;
  SetSize(Source.Width(), Source.Height(), clNone, Source.FScale);
  if (FPixels && Source.FPixels) std::copy_n(Source.FPixels.get(), std::size_t(FWidth) * std::size_t(FHeight), FPixels.get());
  Transparent = Source.Transparent;
  TransparentColor = Source.TransparentColor;
}

// A device pixel ratio that divides both sides becomes the scale, otherwise scale 1: 300 x 200 at
// ratio 2 gives 150 x 100 units of 2 pixels, a width of 301 gives scale 1. Rows are copied singly
// through constScanLine, so the image's line layout does not matter.
void TDBitmap::CopyFromBitmap(const QImage& Source) {
  const QImage image = Source.format() == QImage::Format_RGB32 ? Source : Source.convertToFormat(QImage::Format_RGB32);
  std::int32_t scale = std::max(1, qRound(image.devicePixelRatio()));
  if (image.width() % scale != 0 || image.height() % scale != 0) scale = 1;
  SetSize(image.width() / scale, image.height() / scale, clNone, scale);
  if (Empty()) return;
  for (std::int32_t y = 0; y < FHeight; ++y)
    std::memcpy(GetPixAddr(0, y), image.constScanLine(y), std::size_t(FByteX));
}

// copy() detaches the result from this bitmap's buffer.
void TDBitmap::CopyToBitmap(QImage& Dest) const { Dest = Image().copy(); }

// Swaps the low and third byte of every pixel in the rows the clip rectangle spans, over the full
// width: 0x00112233 becomes 0x00332211.
void TDBitmap::SwapChannels() {
  if (Empty() || FClipRect.Top > FClipRect.Bottom) return;
  TPixel* p = GetPixAddr(0, FClipRect.Top);
  const std::size_t count = std::size_t(FClipRect.Bottom - FClipRect.Top + 1) * std::size_t(FWidth);
  for (std::size_t i = 0; i < count; ++i) {
    const TPixel v = p[i];
    p[i] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFF) | ((v & 0xFF) << 16);
  }
}

void TDBitmap::DrawTo(QPainter& Painter, std::int32_t X, std::int32_t Y) const {
  if (!Empty()) Painter.drawImage(X, Y, Image());
}

// With SkipTransparent, pixels already holding the transparent colour stay untouched and the rest
// is filled in runs.
void TDBitmap::FillRow(TPixel* Row, std::int32_t Count, TPixel Source, TEffect Effect, bool SkipTransparent) {
  const TFillRun run = FillRuns[Effect];
  if (!SkipTransparent) return run(Row, Source, std::size_t(Count));
  const TPixel key = TransparentPixel();
  ForEachRun(
      Count, [&](std::int32_t i) { return (Row[i] & ColorBytes) == key; },
      [&](std::int32_t Start, std::int32_t N) { run(Row + Start, Source, std::size_t(N)); });
}

void TDBitmap::CopyRow(TPixel* Row, const TPixel* Source, std::int32_t Count, TEffect Effect,
                       bool SkipDestTransparent, bool SkipSourceTransparent, TPixel SourceTransparent) {
  const TCopyRun run = CopyRuns[Effect];
  if (!SkipDestTransparent && !SkipSourceTransparent) return run(Row, Source, std::size_t(Count));
  // ~0 never equals a masked 24-bit value, so a disabled test never skips.
  const TPixel destKey = SkipDestTransparent ? TransparentPixel() : ~TPixel(0);
  const TPixel sourceKey = SkipSourceTransparent ? SourceTransparent : ~TPixel(0);
  ForEachRun(
      Count,
      [&](std::int32_t i) { return (Row[i] & ColorBytes) == destKey || (Source[i] & ColorBytes) == sourceKey; },
      [&](std::int32_t Start, std::int32_t N) { run(Row + Start, Source + Start, std::size_t(N)); });
}

void TDBitmap::Pix(std::int32_t X, std::int32_t Y, TColor Color, TEffect Effect) {
  // ef00 and clNone draw nothing, an early return most drawing calls share.
  if (Effect == ef00 || Color == clNone) return;
  FillUnits({X, Y, X, Y}, ColorToPixel(Color), Effect, false);
}

void TDBitmap::Line(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, TColor Color, TEffect Effect) {
  if (Effect == ef00 || Color == clNone || Empty()) return;
  // Lines along an axis become one rectangle fill, clipped once.
  if (Y1 == Y2 || X1 == X2) return FillUnits(Ordered(X1, Y1, X2, Y2), ColorToPixel(Color), Effect, false);
  // Midpoint method along the major axis; at an exact tie the minor axis does not step.
  const TColor rgb = ColorToRGB(Color);
  // 64-bit differences cannot overflow for extreme 32-bit coordinates.
  const std::int64_t dx = std::abs(std::int64_t(X2) - X1), dy = std::abs(std::int64_t(Y2) - Y1);
  const std::int32_t sx = X1 < X2 ? 1 : -1, sy = Y1 < Y2 ? 1 : -1;
  const bool flat = dx >= dy;
  const std::int64_t major = flat ? dx : dy, minor = flat ? dy : dx;
  std::int64_t decision = 2 * minor - major;
  std::int32_t x = X1, y = Y1;
  // Example (0,0) to (4,2): decision alternates 0 and 4, so the points are (0,0), (1,0), (2,1),
  // (3,1), (4,2).
  for (std::int64_t i = 0; i <= major; ++i) {
    Pix(x, y, rgb, Effect);
    if (decision > 0) {
      (flat ? y : x) += flat ? sy : sx;
      decision -= 2 * major;
    }
    decision += 2 * minor;
    (flat ? x : y) += flat ? sx : sy;
  }
}

// The four sides do not overlap at the corners, so no pixel gets the effect twice.
void TDBitmap::Border(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, TColor Color, TEffect Effect) {
  const TDRect r = Ordered(X1, Y1, X2, Y2);
  Line(r.Left, r.Top, r.Right, r.Top, Color, Effect);
  if (r.Bottom != r.Top) Line(r.Left, r.Bottom, r.Right, r.Bottom, Color, Effect);
  // Below a height of 3 the top and bottom lines already cover every row.
  if (r.Bottom - r.Top < 2) return;
  Line(r.Left, r.Top + 1, r.Left, r.Bottom - 1, Color, Effect);
  if (r.Right != r.Left) Line(r.Right, r.Top + 1, r.Right, r.Bottom - 1, Color, Effect);
}

void TDBitmap::Bar(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, TColor Color, TEffect Effect) {
  if (Effect == ef00 || Color == clNone || Empty()) return;
  // Transparent makes the fill skip destination pixels of the transparent colour.
  FillUnits(Ordered(X1, Y1, X2, Y2), ColorToPixel(Color), Effect, Transparent);
}

void TDBitmap::Bar(const TDRect& Rect, TColor Color, TEffect Effect) {
  Bar(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, Color, Effect);
}

void TDBitmap::Bar(TColor Color, TEffect Effect) { Bar(0, 0, Width() - 1, Height() - 1, Color, Effect); }

void TDBitmap::Border3D(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, TColor TopLeft,
                        TColor BottomRight, std::int32_t LineCount, TEffect Effect) {
  // Each ring draws the top and left edges in TopLeft, the bottom and right in BottomRight and the
  // two off-corners in their mix, then moves one pixel inwards. A remainder one pixel wide or high
  // is filled with the mix and ends the loop.
  if (Effect == ef00 || Empty()) return;
  TDRect r = Ordered(X1, Y1, X2, Y2);
  // Resolved first so MixColors averages the palette's actual colours instead of answering one of
  // its system-colour pairs.
  TopLeft = ColorToRGB(TopLeft);
  BottomRight = ColorToRGB(BottomRight);
  const TColor corner = MixColors(TopLeft, BottomRight);
  for (std::int32_t i = 0; i < LineCount && r.Left <= r.Right && r.Top <= r.Bottom; ++i) {
    if (r.Left == r.Right || r.Top == r.Bottom) {
      Bar(r, corner, Effect);
      break;
    }
    // The top line stops short of the right corner and the bottom line starts past the left
    // corner, leaving both corners for the mix.
    Line(r.Left, r.Top, r.Right - 1, r.Top, TopLeft, Effect);
    Line(r.Left, r.Top + 1, r.Left, r.Bottom - 1, TopLeft, Effect);
    Line(r.Left + 1, r.Bottom, r.Right, r.Bottom, BottomRight, Effect);
    Line(r.Right, r.Top + 1, r.Right, r.Bottom - 1, BottomRight, Effect);
    Pix(r.Right, r.Top, corner, Effect);
    Pix(r.Left, r.Bottom, corner, Effect);
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  }
}

void TDBitmap::Border3D(TColor TopLeft, TColor BottomRight, std::int32_t LineCount, TEffect Effect) {
  Border3D(0, 0, Width() - 1, Height() - 1, TopLeft, BottomRight, LineCount, Effect);
}

void TDBitmap::BarBorder(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, TColor Color,
                         TEffect Effect) {
  const TDRect r = Ordered(X1, Y1, X2, Y2);
  // Fills the inside, then draws one white-and-black ring around it with HalfEffect of the effect.
  Bar(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, Color, Effect);
  Border3D(r.Left, r.Top, r.Right, r.Bottom, clWhite, clBlack, 1, HalfEffect(Effect));
}

void TDBitmap::Bmp(std::int32_t X, std::int32_t Y, const TDBitmap& Source, const TDRect& SourceRect, TEffect Effect) {
  if (Effect == ef00 || Empty() || Source.Empty()) return;
  TDBitmap holder;
  const TDBitmap& source = AtOwnScale(Source, holder);
  // Position and source rectangle are in units; both become pixels at this bitmap's scale.
  BmpPixels(std::int64_t(X) * FScale, std::int64_t(Y) * FScale, source,
            source.PixelRect(Ordered(SourceRect.Left, SourceRect.Top, SourceRect.Right, SourceRect.Bottom)), Effect);
}

void TDBitmap::BmpPixels(std::int64_t X, std::int64_t Y, const TDBitmap& Source, const TDRect& SourcePixels,
                         TEffect Effect) {
  // Drawing a bitmap onto itself reads a copy, so overlapping areas read the original pixels; the
  // copy keeps the clip rectangle because the source side is clipped by it too.
  if (&Source == this) {
    TDBitmap copy;
    copy.AssignBitmap(*this);
    copy.FClipRect = FClipRect;
    BmpPixels(X, Y, copy, SourcePixels, Effect);
    return;
  }
  // A source pixel at column c lands at c + shiftX: position 10 with SourcePixels.Left 2 gives a
  // shift of 8.
  const std::int64_t shiftX = X - SourcePixels.Left, shiftY = Y - SourcePixels.Top;
  TDRect s = SourcePixels;
  // The source rectangle is cut to the source's clip first, then its shifted image to this
  // bitmap's clip.
  if (!ClipTo(s, Source.FClipRect)) return;
  const std::int64_t left = std::max<std::int64_t>(s.Left + shiftX, FClipRect.Left);
  const std::int64_t top = std::max<std::int64_t>(s.Top + shiftY, FClipRect.Top);
  const std::int64_t right = std::min<std::int64_t>(s.Right + shiftX, FClipRect.Right);
  const std::int64_t bottom = std::min<std::int64_t>(s.Bottom + shiftY, FClipRect.Bottom);
  if (left > right || top > bottom) return;
  const auto width = std::int32_t(right - left + 1);
  // Only source pixels of the source's transparent colour are skipped; destination transparency is
  // not checked here.
  const TPixel key = Source.TransparentPixel();
  for (std::int64_t y = top; y <= bottom; ++y)
    CopyRow(GetPixAddr(std::int32_t(left), std::int32_t(y)),
            Source.GetPixAddr(std::int32_t(left - shiftX), std::int32_t(y - shiftY)), width, Effect, false,
            Source.Transparent, key);
}

void TDBitmap::Bmp(std::int32_t X, std::int32_t Y, const TDBitmap& Source, TEffect Effect) {
  Bmp(X, Y, Source, {0, 0, Source.Width() - 1, Source.Height() - 1}, Effect);
}

void TDBitmap::Texture(const TDBitmap& Source, TEffect Effect) {
  if (Effect == ef00 || Empty() || Source.Empty()) return;
  TDBitmap holder;
  const TDBitmap& tile = AtOwnScale(Source, holder);
  // Whole tiles from the origin cover the bitmap, rounding up: a width of 100 with tiles of 30
  // needs 4 columns; clipping cuts the last ones.
  const std::int32_t columns = (FWidth + tile.FWidth - 1) / tile.FWidth;
  const std::int32_t rows = (FHeight + tile.FHeight - 1) / tile.FHeight;
  const TDRect whole{0, 0, tile.FWidth - 1, tile.FHeight - 1};
  for (std::int32_t ty = 0; ty < rows; ++ty)
    for (std::int32_t tx = 0; tx < columns; ++tx)
      BmpPixels(std::int64_t(tx) * tile.FWidth, std::int64_t(ty) * tile.FHeight, tile, whole, Effect);
}

void TDBitmap::TextureRect(const TDBitmap& Source, const TDRect& Rect, TEffect Effect) {
  // The previous clip is restored directly, as passing it through SetClipRect would scale pixels
  // as if they were units.
  const TDRect saved = FClipRect;
  SetClipRect(Rect);
  Texture(Source, Effect);
  FClipRect = saved;
}

// Colours go through ColorToPixel, so channel 0 is the pixel's low byte. Shift scrolls the pattern
// across through x0 and down through the row index; destination pixels of the transparent colour
// are kept.
void TDBitmap::GenerateRGB(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::uint8_t Style,
                           const TColor (&Colors)[4], TEffect Effect, std::uint32_t Shift, const TProgress& Progress) {
  if (Effect == ef00 || Empty()) return;
  TDRect r = PixelRect(Ordered(X1, Y1, X2, Y2));
  if (!ClipTo(r, FClipRect)) return;
  std::int64_t channels[4][3];
  for (int k = 0; k < 4; ++k) {
    const TPixel p = ColorToPixel(Colors[k]);
    for (int b = 0; b < 3; ++b) channels[k][b] = (p >> (8 * b)) & 0xFF;
  }
  const std::int64_t w = std::int64_t(r.Right) - r.Left + 1, h = std::int64_t(r.Bottom) - r.Top + 1;
  TGradient gradient(Style, channels, w, h);
  std::vector<TPixel> row(static_cast<std::size_t>(w));
  // Shift is in units and becomes pixels at this scale.
  const std::int64_t shift = std::int64_t(Shift) * FScale, x0 = shift % w;
  for (std::int64_t offset = 0; offset < h; ++offset) {
    // Progress gets the finished share in 1024ths and the remainder, 341 and 100 for offset 100 of
    // 300; true stops at once, keeping the rows already drawn.
    if (Progress && Progress(std::uint32_t(offset * 1024 / h), std::uint32_t(offset * 1024 % h))) return;
    // For styles whose rows are all alike the row is computed once and the buffer reused.
    if (offset == 0 || !gradient.RowsAlike()) gradient.Row((offset + shift) % h, x0, row.data());
    CopyRow(GetPixAddr(r.Left, r.Top + std::int32_t(offset)), row.data(), std::int32_t(w), Effect, Transparent, false, 0);
  }
}

void TDBitmap::GenerateRGB(std::uint8_t Style, const TColor (&Colors)[4], TEffect Effect, std::uint32_t Shift,
                           const TProgress& Progress) {
  GenerateRGB(0, 0, Width() - 1, Height() - 1, Style, Colors, Effect, Shift, Progress);
}

// Style 12 fades between a lighter and a darker version of Color across and down, then the texture
// file is laid over it with ef04.
void TDBitmap::FormBitmap(TColor Color) {
  const TColor light = LighterColor(Color), dark = DarkerColor(Color);
  GenerateRGB(12, {light, dark, light, dark}, ef16);
  // Kept for the program's lifetime and loaded at most once, on the first call with a name set.
  static TDBitmap texture;
  static bool tried = false;
  if (!tried && !FormTextureFileName.empty()) {
    tried = true;
    texture.LoadFromFile(FormTextureFileName);
  }
  Texture(texture, ef04);
}

// Each output pixel is the area-weighted mean of the source pixels it covers, rounded to nearest.
// The result is built in a separate bitmap and moved in at the end, so Source may be this bitmap;
// a cancel from Progress returns before that, leaving this bitmap unchanged.
void TDBitmap::Resize(std::int32_t NewWidth, std::int32_t NewHeight, const TProgress& Progress, const TDBitmap* Source) {
  const TDBitmap& source = Source ? *Source : *this;
  NewWidth = std::clamp(NewWidth, 0, MaxWidth);
  NewHeight = std::clamp(NewHeight, 0, MaxHeight);
  TDBitmap result;
  result.SwapRB = source.SwapRB;
  result.SetSize(NewWidth, NewHeight, clNone);
  if (!result.Empty() && !source.Empty()) {
    const std::uint64_t sw = std::uint64_t(source.FWidth), sh = std::uint64_t(source.FHeight);
    const TAxisWeights xs(sw, std::uint64_t(NewWidth)), ys(sh, std::uint64_t(NewHeight));
    const std::uint64_t area = sw * sh;
    // With Transparent, an output pixel becomes the key when pixels of that colour cover at least
    // half its area.
    const TPixel key = source.TransparentPixel();
    // Four slots per output column, cleared before each output row.
    std::vector<std::uint64_t> acc(std::size_t(NewWidth) * 4);
    for (std::int32_t y = 0; y < NewHeight; ++y) {
      if (Progress && Progress(std::uint32_t(std::int64_t(y) * 1024 / NewHeight),
                               std::uint32_t(std::int64_t(y) * 1024 % NewHeight)))
        return;
      std::fill(acc.begin(), acc.end(), 0);
      const std::uint64_t* wy = ys.Weight.data() + ys.Start[std::size_t(y)];
      for (std::uint32_t k = 0; k < ys.Count[std::size_t(y)]; ++k) {
        const TPixel* row = source.GetPixAddr(0, std::int32_t(ys.First[std::size_t(y)] + k));
        if (source.Transparent)
          SumRow<true>(row, xs, wy[k], key, acc.data());
        else
          SumRow<false>(row, xs, wy[k], key, acc.data());
      }
      TPixel* out = result.GetPixAddr(0, y);
      for (std::int32_t x = 0; x < NewWidth; ++x) {
        const std::uint64_t* a = acc.data() + 4 * std::size_t(x);
        // Example: 2 x 2 to 1 x 1 gives weight 1 per source pixel and area 4; two transparent
        // pixels make 2 * 2 >= 4, so the result is the key.
        out[x] = source.Transparent && 2 * a[3] >= area
                     ? key
                     : TPixel((a[0] + area / 2) / area) | TPixel((a[1] + area / 2) / area) << 8 |
                           TPixel((a[2] + area / 2) / area) << 16;
      }
    }
  }
  // Resizing from another bitmap takes its transparency; resizing itself keeps the current one.
  if (Source && Source != this) {
    Transparent = Source->Transparent;
    TransparentColor = Source->TransparentColor;
  }
  SwapRB = result.SwapRB;
  // Moving the buffer in frees the old one; Source is not read after this point.
  FPixels = std::move(result.FPixels);
  FWidth = result.FWidth;
  FHeight = result.FHeight;
  FScale = result.FScale;
  FByteX = result.FByteX;
  ResetClipRect();
}

// The centre is given in half units, so odd values fall between pixels, and Angle is in 1024ths of
// a turn. Each destination pixel's centre is turned back into the source and the source pixel
// containing that point is taken; points outside the source and transparent source pixels leave
// the destination as it was.
void TDBitmap::RotatedBmp(std::int32_t CenterX2, std::int32_t CenterY2, const TDBitmap& Source, std::int32_t Angle,
                          TEffect Effect) {
  if (Effect == ef00 || Empty() || Source.Empty()) return;
  // Drawing onto itself reads from a copy so turned pixels are not read again.
  if (&Source == this) {
    TDBitmap copy;
    copy.AssignBitmap(*this);
    RotatedBmp(CenterX2, CenterY2, copy, Angle, Effect);
    return;
  }
  TDBitmap holder;
  const TDBitmap& source = AtOwnScale(Source, holder);
  const std::int64_t cx2 = std::int64_t(CenterX2) * FScale, cy2 = std::int64_t(CenterY2) * FScale;
  const auto& sine = SineTable();
  // Masking with 1023 wraps negative angles too: -256 reads entry 768. The cosine is the sine a
  // quarter turn, 256 entries, ahead.
  const std::int64_t s = sine[std::size_t(Angle & 1023)], c = sine[std::size_t((Angle + 256) & 1023)];
  const std::int64_t sw = source.FWidth, sh = source.FHeight;
  // Half extents of the turned source, in half pixels, rounded up.
  const std::int64_t ex = (std::abs(c) * sw + std::abs(s) * sh) / 32767 + 2;
  const std::int64_t ey = (std::abs(s) * sw + std::abs(c) * sh) / 32767 + 2;
  // The box around the turned source, cut to the clip, bounds the rows and columns visited.
  TDRect r{std::int32_t(std::clamp<std::int64_t>((cx2 - ex) / 2 - 1, INT32_MIN, INT32_MAX)),
           std::int32_t(std::clamp<std::int64_t>((cy2 - ey) / 2 - 1, INT32_MIN, INT32_MAX)),
           std::int32_t(std::clamp<std::int64_t>((cx2 + ex) / 2 + 1, INT32_MIN, INT32_MAX)),
           std::int32_t(std::clamp<std::int64_t>((cy2 + ey) / 2 + 1, INT32_MIN, INT32_MAX))};
  if (!ClipTo(r, FClipRect)) return;
  const std::int32_t width = r.Right - r.Left + 1;
  std::vector<TPixel> row(static_cast<std::size_t>(width));
  std::vector<std::uint8_t> skip(static_cast<std::size_t>(width));
  const TPixel key = source.TransparentPixel();
  const TCopyRun run = CopyRuns[Effect];
  for (std::int32_t y = r.Top; y <= r.Bottom; ++y) {
    // Coordinates are doubled so the pixel centre 2y + 1 is a whole number.
    const std::int64_t dy = 2 * std::int64_t(y) + 1 - cy2, dx = 2 * std::int64_t(r.Left) + 1 - cx2;
    // Source position in half pixels times 32768, from the source's top-left corner.
    std::int64_t u = dx * c - dy * s + sw * 32768, v = dx * s + dy * c + sh * 32768;
    // One pixel to the right is two half pixels, so u and v step by twice the cosine and sine.
    for (std::int32_t i = 0; i < width; ++i, u += 2 * c, v += 2 * s) {
      // Half pixels times 32768 are whole pixels times 65536; the shift floors, so points just
      // left of or above the source stay negative and are skipped.
      const std::int64_t sx = u >> 16, sy = v >> 16;
      const bool inside = sx >= 0 && sx < sw && sy >= 0 && sy < sh;
      const TPixel p = inside ? *source.GetPixAddr(std::int32_t(sx), std::int32_t(sy)) : 0;
      row[std::size_t(i)] = p;
      skip[std::size_t(i)] = !inside || (source.Transparent && (p & ColorBytes) == key);
    }
    TPixel* dest = GetPixAddr(r.Left, y);
    ForEachRun(
        width, [&](std::int32_t i) { return skip[std::size_t(i)] != 0; },
        [&](std::int32_t Start, std::int32_t N) { run(dest + Start, row.data() + Start, std::size_t(N)); });
  }
}

// Width() and Height() as doubled coordinates put the centre in the middle of this bitmap.
void TDBitmap::RotatedBmpCenter(const TDBitmap& Source, std::int32_t Angle, TEffect Effect) {
  RotatedBmp(Width(), Height(), Source, Angle, Effect);
}

// Stops as soon as more than Limit values are seen, returning Limit + 1. Until more than 1024
// distinct values appear they are kept in a sorted vector by whole 32-bit pixel; then counting
// restarts with one bit per 24-bit colour, 2 MiB for all 16777216.
std::uint32_t TDBitmap::ColorCount(std::uint32_t Limit) const {
  const std::size_t count = std::size_t(FWidth) * std::size_t(FHeight);
  if (Empty()) return 0;
  const TPixel* pixels = FPixels.get();
  std::vector<TPixel> sorted;
  std::size_t i = 0;
  for (; i < count; ++i) {
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), pixels[i]);
    if (at != sorted.end() && *at == pixels[i]) continue;
    sorted.insert(at, pixels[i]);
    if (sorted.size() > Limit) return std::uint32_t(sorted.size());
    // Insertion into the sorted vector costs more as it grows, so counting moves to the bit set.
    if (sorted.size() > 1024) break;
  }
  if (i == count) return std::uint32_t(sorted.size());
  std::vector<std::uint64_t> seen(16777216 / 64);
  std::uint32_t distinct = 0;
  for (i = 0; i < count; ++i) {
    const TPixel key = pixels[i] & ColorBytes;
    std::uint64_t& word = seen[key / 64];
    const std::uint64_t bit = std::uint64_t(1) << (key % 64);
    if (word & bit) continue;
    word |= bit;
    if (++distinct > Limit) break;
  }
  return distinct;
}

// Votes among border pixels: the four corners first and, on bitmaps at least 3 high, pixels beside
// them along the edges; a colour must hold the most votes alone. Bitmaps one pixel wide or high
// get no transparent colour.
void TDBitmap::FindTransparentColor() {
  Transparent = false;
  TransparentColor = clNone;
  if (FWidth <= 1 || FHeight <= 1) return;
  const std::int32_t w = FWidth, h = FHeight;
  std::vector<TPixel> votes;
  const auto add = [&](std::int32_t X, std::int32_t Y) { votes.push_back(*GetPixAddr(X, Y) & ColorBytes); };
  // A later value reaching the leader's count marks a tie, which a strictly higher count clears;
  // repeats of the leader are no tie. Corners A, A, A, B make A the winner with 3.
  const auto winner = [&](TPixel& Winner) {
    std::size_t best = 0;
    bool tie = false;
    for (const TPixel v : votes) {
      const auto n = std::size_t(std::count(votes.begin(), votes.end(), v));
      if (n > best) {
        best = n;
        Winner = v;
        tie = false;
      } else if (n == best && v != Winner) {
        tie = true;
      }
    }
    return !tie;
  };
  add(0, 0), add(w - 1, 0), add(w - 1, h - 1), add(0, h - 1);
  if (h >= 3) add(0, h - 2), add(w - 1, h - 2), add(w - 2, 0), add(w - 2, h - 1);
  TPixel found = 0;
  bool won = winner(found);
  // After a tie the next pixels beside the corners join the vote.
  if (!won && h >= 3) {
    add(0, 1), add(w - 1, 1), add(1, 0), add(1, h - 1);
    won = winner(found);
  }
  if (!won) return;
  TransparentColor = PixelToColor(found);
  Transparent = true;
}

// The face is button-coloured, lighter when Hot, and its border swaps light and shadow when Down
// so it looks pressed.
void TDBitmap::ArrowFace(const TDRect& Rect, std::uint8_t Direction, bool Down, bool Hot, TColor LightColor,
                         TEffect Effect) {
  const TDRect r = Ordered(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  Bar(r, Hot ? LighterColor(clBtnFace) : clBtnFace, Effect);
  Border3D(r.Left, r.Top, r.Right, r.Bottom, Down ? clBtnShadow : LightColor, Down ? LightColor : clBtnShadow, 1, Effect);
  // A triangle whose height is a quarter of the shorter side, pushed in by one pixel when down.
  const std::int32_t size = std::max(1, std::min(r.Right - r.Left + 1, r.Bottom - r.Top + 1) / 4);
  // Down adds one pixel to both centre coordinates.
  const std::int32_t cx = (r.Left + r.Right) / 2 + Down, cy = (r.Top + r.Bottom) / 2 + Down;
  // Row i of the triangle is 2i + 1 pixels long at depth i - size / 2 from the centre, so the tip
  // lies on the narrow side: direction 0 points up, 1 left, 2 down, 3 right. A 16 x 12 face gives
  // size 3 and rows of 1, 3 and 5 pixels at depths -1, 0 and 1.
  for (std::int32_t i = 0; i < size; ++i) {
    const std::int32_t reach = i, depth = i - size / 2;
    switch (Direction & 3) {
      case 0: Line(cx - reach, cy + depth, cx + reach, cy + depth, clBtnText, Effect); break;
      case 1: Line(cx + depth, cy - reach, cx + depth, cy + reach, clBtnText, Effect); break;
      case 2: Line(cx - reach, cy - depth, cx + reach, cy - depth, clBtnText, Effect); break;
      default: Line(cx - depth, cy - reach, cx - depth, cy + reach, clBtnText, Effect); break;
    }
  }
}

// Each side is limited before multiplying; the pixel count must also stay within FileSize times
// PixelsPerByte, so a 1000-byte file at 2 pixels per byte may hold at most 2000 pixels.
bool PlausiblePictureSize(std::uint64_t Width, std::uint64_t Height, std::size_t FileSize, std::uint64_t PixelsPerByte) {
  if (Width > MaxPicturePixels || Height > MaxPicturePixels) return false;
  const std::uint64_t pixels = Width * Height;
  return pixels <= MaxPicturePixels && pixels <= std::uint64_t(FileSize) * PixelsPerByte;
}

namespace {
// The 14-byte file header followed by the 40-byte info header.
constexpr std::size_t BmpHeaderSize = 54;
constexpr const char* NotSupportedText = "Picture format not supported.";

// Callers ensure four bytes exist at At; ReadBmp reads only offsets below 34 after checking for 54
// bytes.
std::uint32_t LittleEndian(TBytes B, std::size_t At) {
  return std::uint32_t(B[At]) | std::uint32_t(B[At + 1]) << 8 | std::uint32_t(B[At + 2]) << 16 | std::uint32_t(B[At + 3]) << 24;
}

void PutLittleEndian(std::string& Out, std::uint32_t Value, int Bytes) {
  for (int i = 0; i < Bytes; ++i) Out += char((Value >> (8 * i)) & 0xFF);
}

// The leading dot is dropped and letters are lowered, so comparisons with "bmp" or "jpg" ignore
// case.
std::string LowerExtension(std::string_view FileName) {
  std::string extension(FileExtension(FileName));
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

bool IsJpeg(std::string_view Extension) { return Extension == "jpg" || Extension == "jpeg" || Extension == "jfif"; }

// Writes an uncompressed 32-bit BMP: both headers, then rows from bottom to top, as a positive
// height requires. Returns error text, empty on success.
std::string EncodeBmp(const TDBitmap& Bitmap, std::string& Out) {
  if (Bitmap.Empty()) return "The picture is empty.";
  const std::uint64_t imageSize = std::uint64_t(Bitmap.ByteX()) * std::uint64_t(Bitmap.Height());
  // The file size field holds only 32 bits.
  if (imageSize + BmpHeaderSize > 0xFFFFFFFFu) return "The picture is too large for a bitmap file.";
  Out = "BM";
  PutLittleEndian(Out, std::uint32_t(imageSize + BmpHeaderSize), 4);
  PutLittleEndian(Out, 0, 4);
  PutLittleEndian(Out, BmpHeaderSize, 4);
  PutLittleEndian(Out, 40, 4);
  PutLittleEndian(Out, std::uint32_t(Bitmap.Width()), 4);
  PutLittleEndian(Out, std::uint32_t(Bitmap.Height()), 4);
  PutLittleEndian(Out, 1, 2);
  PutLittleEndian(Out, 32, 2);
  PutLittleEndian(Out, 0, 4);
  PutLittleEndian(Out, std::uint32_t(imageSize), 4);
  // Resolution and colour-count fields, all zero.
  Out.append(16, '\0');
  Out.reserve(std::size_t(imageSize) + BmpHeaderSize);
  for (std::int32_t y = Bitmap.Height() - 1; y >= 0; --y) {
    const TPixel* row = Bitmap.GetPixAddr(0, y);
    for (std::int32_t x = 0; x < Bitmap.Width(); ++x) {
      const TRGB c = RGBOfPixel(row[x], Bitmap.SwapRB);
      PutLittleEndian(Out, PixelOfRGB(c.R, c.G, c.B), 4);
    }
  }
  return {};
}
}  // namespace

// Returns 1 when loaded, 0 after an error was reported, and -1 for variants it leaves to Qt.
// Header fields sit at their BMP offsets: file size 2, data offset 10, info size 14, width 18,
// height 22, bit depth 28, compression 30.
int TDBitmap::ReadBmp(TBytes Bytes, std::string_view FileName) {
  if (Bytes.size() < BmpHeaderSize) {
    IOErrorMessage(FileName, TruncatedText);
    return 0;
  }
  if (Bytes[0] != 'B' || Bytes[1] != 'M') {
    IOErrorMessage(FileName, "File is not bitmap.");
    return 0;
  }
  // A size field larger than the data is cut to what was read.
  const std::size_t fileSize = std::min<std::size_t>(LittleEndian(Bytes, 2), Bytes.size());
  const std::size_t dataOffset = LittleEndian(Bytes, 10);
  const std::uint32_t infoSize = LittleEndian(Bytes, 14);
  const auto width = std::int32_t(LittleEndian(Bytes, 18)), height = std::int32_t(LittleEndian(Bytes, 22));
  const std::uint32_t bits = LittleEndian(Bytes, 28) & 0xFFFF, compression = LittleEndian(Bytes, 30);
  // Other header versions, top-down rows and other depths are the platform reader's.
  if (infoSize != 40 || compression != 0 || height < 0 || (bits != 4 && bits != 8 && bits != 24 && bits != 32)) return -1;
  // 4-bit rows hold two pixels per byte, rounded up, and every row is padded to four bytes: width
  // 5 at 24 bits uses 15 bytes, stride 16.
  const std::size_t rowBytes = bits == 4 ? (std::size_t(width) + 1) / 2 : std::size_t(width) * (bits / 8);
  const std::size_t stride = (rowBytes + 3) & ~std::size_t(3);
  // 32-bit data is read right after the 54-byte header, whatever the offset field says.
  const std::size_t start = bits == 32 ? BmpHeaderSize : dataOffset;
  // At most two pixels per byte of file, and all rows must fit between the start and the end of
  // the data.
  if (width < 0 || !PlausiblePictureSize(std::uint64_t(width), std::uint64_t(height), fileSize, 2) || start > fileSize ||
      stride * std::size_t(height) > fileSize - start) {
    IOErrorMessage(FileName, TruncatedText);
    return 0;
  }
  SetSize(width, height, clWhite);
  // A picture without pixels counts as loaded.
  if (Empty()) return 1;
  // SetSize may clamp or fail to allocate; then the rows would not fit and loading stops.
  if (FWidth != width || FHeight != height) return 0;
  const std::uint8_t* palette = Bytes.data() + BmpHeaderSize;
  // Palette entries lie between the headers and the pixel data, four bytes each in blue, green,
  // red order; an index beyond them reads as black.
  const std::size_t paletteEntries = std::min(dataOffset, fileSize) > BmpHeaderSize ? (std::min(dataOffset, fileSize) - BmpHeaderSize) / 4 : 0;
  const auto color = [&](std::size_t Index) {
    return Index < paletteEntries ? PixelOfRGB(palette[4 * Index + 2], palette[4 * Index + 1], palette[4 * Index]) : TPixel(0);
  };
  for (std::int32_t r = 0; r < height; ++r) {
    const std::uint8_t* in = Bytes.data() + start + std::size_t(r) * stride;
    // BMP rows run bottom to top.
    TPixel* out = GetPixAddr(0, height - 1 - r);
    for (std::int32_t x = 0; x < width; ++x) {
      switch (bits) {
        // Even columns take the high nibble.
        case 4: out[x] = color(x % 2 ? in[x / 2] & 0x0F : in[x / 2] >> 4); break;
        case 8: out[x] = color(in[x]); break;
        case 24: out[x] = PixelOfRGB(in[3 * x + 2], in[3 * x + 1], in[3 * x]); break;
        // 32-bit pixels are copied as they are, top byte included.
        default: std::memcpy(out + x, in + 4 * x, 4); break;
      }
    }
  }
  return 1;
}

bool TDBitmap::LoadByQt(TBytes Bytes, const char* Format) {
  // fromRawData does not copy, so Bytes must stay valid until the reader is done, which holds
  // within this function.
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(Bytes.data()), qsizetype(Bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, Format);
  // Run-length codes and skips let a few bytes stand for many pixels, but not for any number.
  const QSize size = reader.size();
  // The reported size is checked against the file length before decoding, at up to 1024 pixels per
  // byte.
  if (!size.isValid() || !PlausiblePictureSize(std::uint64_t(size.width()), std::uint64_t(size.height()), Bytes.size(), 1024))
    return false;
  QImage image;
  if (!reader.read(&image)) return false;
  CopyFromBitmap(image);
  const std::size_t count = std::size_t(FWidth) * std::size_t(FHeight);
  // Format_RGB32 sets the top byte; clearing it makes pixels equal ColorToPixel values, whose top
  // byte is zero.
  for (std::size_t i = 0; i < count; ++i) FPixels.get()[i] &= ColorBytes;
  // Pictures read through Qt get no transparent colour.
  Transparent = false;
  TransparentColor = clNone;
  return !Empty();
}

// Extension must already be lower case without a dot; each decoder returns error text, empty
// meaning success.
bool TDBitmap::LoadFromStream(TBytes Bytes, std::string_view Extension, std::string_view FileName) {
  std::string error;
  if (Extension == "bmp") {
    if (!LoadByQt(Bytes, "BMP")) error = "The bitmap cannot be read.";
  } else if (IsJpeg(Extension)) {
    error = DecodeJpeg(Bytes, *this);
  } else if (Extension == "gif") {
    error = DecodeGif(Bytes, *this);
  } else if (Extension == "png") {
    error = DecodePng(Bytes, *this);
  } else if (Extension == "ppm") {
    error = DecodePpm(Bytes, *this);
  } else if (Extension == "tga") {
    error = DecodeTga(Bytes, *this);
  } else if (Extension == "ico") {
    error = DecodeIco(Bytes, *this);
  } else {
    // Unknown extensions are reported without the file name.
    ErrorMessage(NotSupportedText);
    return false;
  }
  if (error.empty()) return true;
  IOErrorMessage(FileName, error);
  return false;
}

bool TDBitmap::LoadFromFile(const std::string& FileName) {
  Clear();
  // Asks to retry while the file is missing; declining returns false.
  while (!FileExistsEx(FileName))
    if (!IOErrorRetry(FileName, ENOENT)) return false;
  std::unique_ptr<char[]> block;
  std::int64_t size = 0;
  if (!ReadBlockFromFile(FileName, block, size)) return false;
  const TBytes bytes(reinterpret_cast<const std::uint8_t*>(block.get()), std::size_t(size));
  const std::string extension = LowerExtension(FileName);
  // Only BMP goes to the own reader; its -1 falls back to LoadFromStream and so to Qt.
  const int own = extension == "bmp" ? ReadBmp(bytes, FileName) : -1;
  const bool loaded = own >= 0 ? own == 1 : LoadFromStream(bytes, extension, FileName);
  // With SwapRB set, red and blue are swapped after loading, matching ColorToPixel, which then
  // keeps red in the low byte.
  if (loaded && SwapRB) SwapChannels();
  return loaded;
}

// The file is written only when encoding succeeded.
bool TDBitmap::SaveToFile(const std::string& FileName, std::int32_t Quality) const {
  std::string bytes;
  return SaveToStream(bytes, LowerExtension(FileName), Quality, FileName) &&
         WriteBlockToFile(FileName, bytes.data(), bytes.size());
}

bool TDBitmap::SaveToStream(std::string& Bytes, std::string_view Extension, std::int32_t Quality,
                            std::string_view FileName) const {
  std::string error;
  Bytes.clear();
  if (Extension == "bmp") {
    error = EncodeBmp(*this, Bytes);
  } else if (IsJpeg(Extension)) {
    // Zero means quality 90 without asking.
    if (Quality == 0) Quality = -90;
    // The user may change a positive quality, or cancel: then nothing is written.
    if (Quality > 0 && JpegQualityQuery && !JpegQualityQuery(Quality)) return false;
    // A negative quality is used as its absolute value without asking, and the result is limited
    // to 1..100, so -75 writes at 75.
    error = EncodeJpeg(*this, std::clamp(Quality < 0 ? -Quality : Quality, 1, 100), Bytes);
  } else if (Extension == "gif") {
    error = EncodeGif(*this, Bytes);
  } else if (Extension == "png") {
    error = EncodePng(*this, Bytes);
  } else if (Extension == "ppm") {
    error = EncodePpm(*this, Bytes);
  } else if (Extension == "tga") {
    error = EncodeTga(*this, Bytes);
  } else {
    // Extensions without an encoder here, ico among them, end in this branch.
    error = NotSupportedText;
  }
  if (error.empty()) return true;
  IOErrorMessage(FileName, error);
  return false;
}

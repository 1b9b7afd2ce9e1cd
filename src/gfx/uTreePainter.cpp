/*
 * Draws a laid-out tree on a TDBitmap, touching only pixels in its clip rectangle. TTreeScale maps
 * layout places and levels to pixels, and TreeDetail picks values, dots or density from the node
 * size it gives. Paint works out which levels and places can reach the clip rectangle, then draws
 * edges before nodes so that discs cover the line ends. At density detail it passes the work to
 * DrawDensity, which sums nodes per pixel column in FCounts and FMarked. PaintWhole sizes a
 * bitmap, writes the answer line with Qt, then clips below it and calls Paint with a shifted
 * scale.
 */
#include "gfx/uTreePainter.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string>

#include "gfx/uGraph.h"

namespace {
// A value is written in a node at least this large; smaller nodes are dots down to DotSize.
constexpr double TextNodeSize = 18, DotSize = 3;

// Half up, the same wherever the origin lies.
std::int64_t Round(double V) { return std::int64_t(std::floor(std::clamp(V, -4e18, 4e18) + 0.5)); }

// A line by rows (steep) or columns (flat), only its part in the clip rectangle: an edge of a
// tree zoomed far in may be millions of pixels long.
void Line(TDBitmap& Bitmap, std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2, TColor Color) {
  const TDRect clip = Bitmap.GetClipRect();
  const TPixel pixel = Bitmap.ColorToPixel(Color);
  // The major axis is the longer one, so each step along it moves one pixel and the line has no
  // gaps.
  const bool steep = std::llabs(Y2 - Y1) >= std::llabs(X2 - X1);
  if (steep ? Y1 > Y2 : X1 > X2) {
    std::swap(X1, X2);
    std::swap(Y1, Y2);
  }
  const std::int64_t from = steep ? Y1 : X1, to = steep ? Y2 : X2;
  // Equal ends draw a single pixel instead of dividing by zero.
  const double slope = from == to ? 0 : double(steep ? X2 - X1 : Y2 - Y1) / double(to - from);
  // Only the stretch of the major axis inside the clip is walked, so the loop is as long as the
  // clip, not the line; the minor axis is checked per pixel below.
  const std::int64_t low = std::max<std::int64_t>(from, steep ? clip.Top : clip.Left);
  const std::int64_t high = std::min<std::int64_t>(to, steep ? clip.Bottom : clip.Right);
  for (std::int64_t along = low; along <= high; ++along) {
    // Example: from (0,0) to (10,3) is flat, slope 0.3; at along 5, across is Round(1.5) = 2.
    const std::int64_t across = (steep ? X1 : Y1) + Round(double(along - from) * slope);
    const std::int64_t x = steep ? across : along, y = steep ? along : across;
    if (x >= clip.Left && x <= clip.Right && y >= clip.Top && y <= clip.Bottom)
      *Bitmap.GetPixAddr(std::int32_t(x), std::int32_t(y)) = pixel;
  }
}

void Disc(TDBitmap& Bitmap, std::int64_t X, std::int64_t Y, double Radius, TColor Color) {
  // Rows dy from -r to r get a span of half-width sqrt(Radius² - dy²), truncated; the early return
  // skips discs wholly outside the clip.
  const auto r = std::int64_t(Radius);
  const TDRect clip = Bitmap.GetClipRect();
  if (X + r < clip.Left || X - r > clip.Right || Y + r < clip.Top || Y - r > clip.Bottom) return;
  for (std::int64_t dy = -r; dy <= r; ++dy) {
    const auto half = std::int64_t(std::sqrt(std::max(0.0, Radius * Radius - double(dy * dy))));
    Bitmap.Bar(std::int32_t(X - half), std::int32_t(Y + dy), std::int32_t(X + half), std::int32_t(Y + dy), Color, ef16);
  }
}

// The places of a level whose X lies in [Low, High].
std::pair<std::int32_t, std::int32_t> PlacesBetween(const TTreeLayout& Layout, std::int32_t Level, double Low,
                                                    double High) {
  // Needs X increasing within a level. Returns the half-open range [from, to) of places, found by
  // binary search.
  const auto first = Layout.X.begin() + Layout.LevelStart[std::size_t(Level)];
  const auto last = Layout.X.begin() + Layout.LevelStart[std::size_t(Level) + 1];
  const auto from = std::lower_bound(first, last, Low, [](std::int32_t X, double V) { return X < V; });
  const auto to = std::upper_bound(from, last, High, [](double V, std::int32_t X) { return V < X; });
  return {std::int32_t(from - Layout.X.begin()), std::int32_t(to - Layout.X.begin())};
}

TColor Mix(TColor A, TColor B, double T) {
  // Linear per channel: T 0 gives A, T 1 gives B.
  const auto mix = [T](std::uint8_t X, std::uint8_t Y) { return std::uint8_t(std::lround(X + (Y - X) * T)); };
  return RGBColor(mix(GetRValue(A), GetRValue(B)), mix(GetGValue(A), GetGValue(B)), mix(GetBValue(A), GetBValue(B)));
}
}  // namespace

TTreeScale TTreeScale::AtZoom(double Zoom, double MinRow) {
  TTreeScale scale;
  // Left is one column rounded, so the leftmost node lands a column in from 0.
  scale.Column = NaturalColumn * Zoom;
  scale.Row = std::max(NaturalRow * Zoom, MinRow);
  scale.Left = Round(scale.Column);
  return scale;
}

// Left and X·Column are rounded separately, so shifting Left by whole pixels moves every node by
// exactly that.
std::int64_t TTreeScale::NodeX(std::int32_t X) const { return Left + Round(X * Column); }

// A level's nodes sit in the middle of its row: level 0 at Top + Row/2.
std::int64_t TTreeScale::LevelY(std::int32_t Level) const { return Top + Round((Level + 0.5) * Row); }

// 80% of the smaller of neighbour distance (two half columns) and row height; at zoom 1 that is
// min(32, 48) × 0.8 = 25.6.
double TTreeScale::NodeSize() const { return std::min(2 * Column, Row) * 0.8; }

std::int64_t TreePictureWidth(const TTreeLayout& Layout, const TTreeScale& Scale) {
  // Nodes run from 1 to Width + 1 columns in, plus one column of margin on the right; at zoom 1 a
  // Width of 10 gives 12 × 16 = 192 pixels.
  return std::max<std::int64_t>(1, std::llround(std::ceil((Layout.Width + 2) * Scale.Column)));
}

std::int64_t TreePictureHeight(const TTreeLayout& Layout, const TTreeScale& Scale) {
  return std::max<std::int64_t>(1, std::llround(std::ceil(Layout.Levels() * Scale.Row)));
}

TTreeDetail TreeDetail(const TTreeScale& Scale) {
  const double size = Scale.NodeSize();
  // At zoom 1, 25.6 gives values; at zoom 0.5, 12.8 gives dots; below 3 only density is drawn.
  return size >= TextNodeSize ? tdValues : size >= DotSize ? tdDots : tdDensity;
}

bool PictureFits(std::int64_t Width, std::int64_t Height) {
  // Both sides are at most 65500 here, so the product fits in 64 bits before the cast.
  return Width <= MaxPictureSide && Height <= MaxPictureSide && std::uint64_t(Width * Height) <= MaxPicturePixels;
}

bool WholePictureFits(const TTreeLayout& Layout, const TTreeScale& Scale) {
  return PictureFits(TreePictureWidth(Layout, Scale), TreePictureHeight(Layout, Scale) + AnswerLineHeight);
}

TTreeScale LargestFittingScale(const TTreeLayout& Layout) {
  // Room left for the answer line and two pixels of slack.
  const double side = double(MaxPictureSide - AnswerLineHeight - 2);
  // Rows may fall below MinRowPixels when that many levels could not otherwise fit.
  const double minRow = std::min(MinRowPixels, side / std::max(1, Layout.Levels()));
  double zoom = std::min({1.0, side / ((Layout.Width + 2) * NaturalColumn), side / (Layout.Levels() * NaturalRow)});
  // The pixel budget shrinks both sides; rounding up may want a step more.
  for (int attempt = 0; attempt < 64 && !WholePictureFits(Layout, TTreeScale::AtZoom(zoom, minRow)); ++attempt)
    zoom *= 0.97;
  return TTreeScale::AtZoom(zoom, minRow);
}

void TTreePainter::Paint(TDBitmap& Bitmap, const TTreeShape& Shape, const TTreeLayout& Layout,
                         const TTreeScale& Scale) {
  if (Bitmap.Empty() || Layout.Count() == 0) return;
  const TDRect clip = Bitmap.GetClipRect();
  // A node's radius plus a pixel: a node centred outside the clip can still reach into it.
  const double reach = Scale.NodeSize() / 2 + 1;
  const std::int32_t levels = Layout.Levels();
  // The inverse of LevelY; the first and last levels are widened by one more level and clamped to
  // the tree's levels.
  const auto levelAt = [&](double Y) { return (Y - Scale.Top) / Scale.Row - 0.5; };
  const auto first =
      std::int32_t(std::clamp(std::floor(levelAt(double(clip.Top) - reach)) - 1, 0.0, double(levels - 1)));
  const auto last =
      std::int32_t(std::clamp(std::ceil(levelAt(double(clip.Bottom) + reach)) + 1, 0.0, double(levels - 1)));
  const TTreeDetail detail = TreeDetail(Scale);
  // Density mode draws no edges.
  if (detail == tdDensity) return DrawDensity(Bitmap, Shape, Layout, Scale, first, last);
  // Digit height is 42% of the node, at least 7 pixels; 25.6 gives 11.
  if (detail == tdValues) PrepareGlyphs(std::max<std::int32_t>(7, std::int32_t(Round(Scale.NodeSize() * 0.42))));
  // Level 0 has no edge up. Edges run up to last + 1, so an edge from a level just below the view
  // still reaches into it.
  for (std::int32_t level = std::max(1, first); level <= std::min(levels - 1, last + 1); ++level)
    DrawEdges(Bitmap, Layout, Scale, level);
  // The visible X range in half columns, widened by reach and one more half column.
  const double low = (double(clip.Left - Scale.Left) - reach) / Scale.Column - 1,
               high = (double(clip.Right - Scale.Left) + reach) / Scale.Column + 1;
  for (std::int32_t level = first; level <= last; ++level) {
    const auto [from, to] = PlacesBetween(Layout, level, low, high);
    for (std::int32_t p = from; p < to; ++p)
      DrawNode(Bitmap, Shape.Nodes[std::size_t(Layout.Order[std::size_t(p)])], Scale.NodeX(Layout.X[std::size_t(p)]),
               Scale.LevelY(level), Scale.NodeSize(), detail);
  }
}

// The edges from Level's nodes up to their parents that cross the clip rectangle. Children and
// parents keep their order along a level, so those crossing it from outside lie next to the
// visible ones.
void TTreePainter::DrawEdges(TDBitmap& Bitmap, const TTreeLayout& Layout, const TTreeScale& Scale, std::int32_t Level) {
  const TDRect clip = Bitmap.GetClipRect();
  // A pixel more on either side: a node half a pixel out is rounded in.
  const double low = double(clip.Left - Scale.Left - 1) / Scale.Column,
               high = double(clip.Right - Scale.Left + 1) / Scale.Column;
  // The children in view. A child outside the clip whose parent lies in range sits right next to
  // them, so the range grows on each side while parents stay in range.
  auto [from, to] = PlacesBetween(Layout, Level, low, high);
  const auto parentX = [&](std::int32_t P) { return Layout.X[std::size_t(Layout.Parent[std::size_t(P)])]; };
  const std::int32_t levelStart = Layout.LevelStart[std::size_t(Level)];
  const std::int32_t levelEnd = Layout.LevelStart[std::size_t(Level) + 1];
  while (from > levelStart && parentX(from - 1) >= low) --from;
  while (to < levelEnd && parentX(to) <= high) ++to;
  const std::int64_t childY = Scale.LevelY(Level), parentY = Scale.LevelY(Level - 1);
  for (std::int32_t p = from; p < to; ++p)
    Line(Bitmap, Scale.NodeX(Layout.X[std::size_t(p)]), childY, Scale.NodeX(parentX(p)), parentY, TreeEdgeColor);
}

void TTreePainter::DrawNode(TDBitmap& Bitmap, const TShapeNode& Node, std::int64_t X, std::int64_t Y, double Size,
                            TTreeDetail Detail) {
  // A missing node takes precedence over a duplicate in the ring colour.
  const bool missing = Node.Flags & nfMissing, duplicate = Node.Flags & nfDuplicate;
  const TColor ring = missing ? TreeMissingColor : duplicate ? TreeDuplicateColor : TreeNodeColor;
  const double radius = Size / 2;
  if (Detail == tdDots) {
    Disc(Bitmap, X, Y, radius, ring);
    // Hollow where there is room for a hole.
    if (missing && radius >= 2.5) Disc(Bitmap, X, Y, radius - 1.5, TreeBackColor);
    return;
  }
  // The ring is at least 1.5 pixels wide, otherwise a twelfth of the node.
  const double ringWidth = std::max(1.5, Size / 12);
  Disc(Bitmap, X, Y, radius, ring);
  Disc(Bitmap, X, Y, radius - ringWidth, missing ? TreeBackColor : duplicate ? TreeDuplicateFillColor : TreeFillColor);
  // The glyphs must have been prepared first, as Paint does for tdValues.
  if (missing) return DrawText(Bitmap, X, Y, "?", TreeMissingColor);
  const std::string value = std::to_string(Node.Value);
  if (!duplicate) return DrawText(Bitmap, X, Y, value, clBlack);
  // Both values, the first above the second.
  const std::int64_t half = FGlyphs[0].Height / 2;
  DrawText(Bitmap, X, Y - half, value, clBlack);
  DrawText(Bitmap, X, Y + half, std::to_string(Node.Second), TreeDuplicateColor);
}

void TTreePainter::PrepareGlyphs(std::int32_t PixelSize) {
  // The glyphs are cached and rendered again only when the size changes.
  if (PixelSize == FGlyphSize) return;
  FGlyphSize = PixelSize;
  QFont font;
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(PixelSize);
  font.setBold(true);
  const QFontMetrics metrics(font);
  for (std::size_t i = 0; i < FGlyphs.size(); ++i) {
    // Slots 0-9 hold the digits and slot 10 holds "?", the lookup DrawText uses.
    const QString text = i < 10 ? QString(QChar('0' + int(i))) : QStringLiteral("?");
    TGlyph& glyph = FGlyphs[i];
    glyph.Width = std::max(1, metrics.horizontalAdvance(text));
    glyph.Height = std::max(1, metrics.height());
    QImage image(glyph.Width, glyph.Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setFont(font);
      painter.setPen(Qt::black);
      // The baseline sits at the ascent, so the glyph's top is at row 0.
      painter.drawText(0, metrics.ascent(), text);
    }
    glyph.Alpha.resize(std::size_t(glyph.Width) * std::size_t(glyph.Height));
    for (std::int32_t y = 0; y < glyph.Height; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (std::int32_t x = 0; x < glyph.Width; ++x)
        glyph.Alpha[std::size_t(y) * std::size_t(glyph.Width) + std::size_t(x)] = std::uint8_t(qAlpha(row[x]));
    }
  }
}

// Digits (or "?") centred on (X, Y), blended by their coverage.
void TTreePainter::DrawText(TDBitmap& Bitmap, std::int64_t X, std::int64_t Y, std::string_view Digits, TColor Color) {
  // Only digits and "?" have glyphs.
  const auto glyphOf = [&](char C) -> const TGlyph& { return FGlyphs[C == '?' ? 10 : std::size_t(C - '0')]; };
  std::int32_t width = 0;
  for (const char c : Digits) width += glyphOf(c).Width;
  const TDRect clip = Bitmap.GetClipRect();
  const TPixel color = Bitmap.ColorToPixel(Color);
  // The string is centred by its summed advance widths.
  std::int64_t left = X - width / 2;
  for (const char c : Digits) {
    const TGlyph& glyph = glyphOf(c);
    const std::int64_t top = Y - glyph.Height / 2;
    // Starting offsets skip glyph rows and columns above or left of the clip; the loop conditions
    // stop at its bottom and right.
    for (std::int64_t gy = std::max<std::int64_t>(0, clip.Top - top); gy < glyph.Height && top + gy <= clip.Bottom;
         ++gy) {
      for (std::int64_t gx = std::max<std::int64_t>(0, clip.Left - left); gx < glyph.Width && left + gx <= clip.Right;
           ++gx) {
        const std::uint32_t a = glyph.Alpha[std::size_t(gy) * std::size_t(glyph.Width) + std::size_t(gx)];
        if (a == 0) continue;
        TPixel& pixel = *Bitmap.GetPixAddr(std::int32_t(left + gx), std::int32_t(top + gy));
        TPixel blended = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          const std::uint32_t d = (pixel >> shift) & 0xFF, s = (color >> shift) & 0xFF;
          // Rounded blend per colour byte: for a = 128, d = 255 and s = 0, (32385 + 127) / 255
          // gives 127. The top byte is kept.
          blended |= ((d * (255 - a) + s * a + 127) / 255) << shift;
        }
        pixel = (pixel & 0xFF000000u) | blended;
      }
    }
    left += glyph.Width;
  }
}

// Too small for dots: each pixel of a row is darker the more nodes it holds, red when one of them
// lacks a value or was given twice, so that a fault is found in a tree of a million nodes.
void TTreePainter::DrawDensity(TDBitmap& Bitmap, const TTreeShape& Shape, const TTreeLayout& Layout,
                               const TTreeScale& Scale, std::int32_t FirstLevel, std::int32_t LastLevel) {
  const TDRect clip = Bitmap.GetClipRect();
  // An empty clip has no columns to sum.
  if (clip.Right < clip.Left) return;
  const auto width = std::size_t(clip.Right - clip.Left + 1);
  FCounts.assign(width, 0);
  FMarked.assign(width, 0);
  // Rows as thick as they can be while staying apart.
  const auto thickness = std::int32_t(std::max<std::int64_t>(1, Round(Scale.Row * 0.6)));
  // A pixel more on either side: a node half a pixel out is rounded in.
  const double low = double(clip.Left - Scale.Left - 1) / Scale.Column,
               high = double(clip.Right - Scale.Left + 1) / Scale.Column;
  // Levels whose LevelY rounds to the same pixel row are summed together and flushed once that row
  // changes, since rows may be thinner than a pixel.
  std::int64_t rowY = Scale.LevelY(FirstLevel);
  const auto flush = [&] {
    const std::int64_t rowTop = rowY - thickness / 2;
    // A row outside the clip is not drawn, but its counts are still reset for the next one.
    if (rowTop > clip.Bottom || rowTop + thickness - 1 < clip.Top) {
      std::fill(FCounts.begin(), FCounts.end(), 0);
      std::fill(FMarked.begin(), FMarked.end(), 0);
      return;
    }
    const auto top = std::int32_t(std::max<std::int64_t>(rowTop, clip.Top));
    const auto bottom = std::int32_t(std::min<std::int64_t>(rowTop + thickness - 1, clip.Bottom));
    for (std::size_t i = 0; i < width; ++i) {
      if (FCounts[i] == 0) continue;
      // One node already stands out; more darken it further.
      const TColor color = FMarked[i] ? TreeMissingColor : Mix(TreeFillColor, TreeNodeColor, 1 - 0.4 / FCounts[i]);
      const auto x = std::int32_t(clip.Left + std::int32_t(i));
      Bitmap.Bar(x, top, x, bottom, color, ef16);
      // Each drawn column is zeroed, so the next row starts from empty counts.
      FCounts[i] = FMarked[i] = 0;
    }
  };
  for (std::int32_t level = FirstLevel; level <= LastLevel; ++level) {
    const std::int64_t y = Scale.LevelY(level);
    if (y != rowY) {
      flush();
      rowY = y;
    }
    const auto [from, to] = PlacesBetween(Layout, level, low, high);
    const auto column = [&](std::int32_t P) { return Scale.NodeX(Layout.X[std::size_t(P)]) - clip.Left; };
    // With more than two places per pixel, a per-pixel binary search over the sorted X is cheaper
    // than visiting each node.
    if (std::size_t(to - from) > 2 * width) {
      // More nodes than pixels: each pixel's share is found by halving, and only the marked
      // nodes are visited.
      const auto end = Layout.X.begin() + to;
      const auto before = [&](std::int64_t Column) {
        // True while X lands left of pixel Column, which is the order partition_point needs.
        return [&, Column](std::int32_t X) { return Scale.NodeX(X) - clip.Left < Column; };
      };
      // Skips the nodes left of the clip; nodes right of it are never counted because the loop
      // stops at width.
      auto start = std::partition_point(Layout.X.begin() + from, end, before(0));
      for (std::size_t i = 0; i < width && start != end; ++i) {
        const auto next = std::partition_point(start, end, before(std::int64_t(i) + 1));
        FCounts[i] += std::uint32_t(next - start);
        start = next;
      }
      // Marked is in place order, so its share of this level is found by binary search too.
      const auto marked = std::lower_bound(Layout.Marked.begin(), Layout.Marked.end(), from);
      for (auto m = marked; m != Layout.Marked.end() && *m < to; ++m)
        if (const std::int64_t i = column(*m); i >= 0 && i < std::int64_t(width)) ++FMarked[std::size_t(i)];
      continue;
    }
    for (std::int32_t p = from; p < to; ++p) {
      const std::int64_t i = column(p);
      if (i < 0 || i >= std::int64_t(width)) continue;
      ++FCounts[std::size_t(i)];
      if (Shape.Nodes[std::size_t(Layout.Order[std::size_t(p)])].Flags != 0) ++FMarked[std::size_t(i)];
    }
  }
  flush();
}

namespace {
QFont AnswerFont() {
  QFont font;
  font.setPixelSize(AnswerLineHeight * 2 / 3);
  return font;
}

// Measuring a million values would take long: more than fits is enough to be shortened.
std::string_view AnswerShown(std::string_view Answer, std::int64_t Width) {
  // A width of 600 keeps 308 characters.
  return Answer.substr(0, std::size_t(Width) / 2 + 8);
}
}  // namespace

std::int64_t WholePictureWidth(const TTreeLayout& Layout, const TTreeScale& Scale, std::string_view Answer) {
  const std::string_view shown = AnswerShown(Answer, AnswerLineWidest);
  // Measured on a canvas as it is drawn there.
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter canvas(&scratch);
  canvas.setFont(AnswerFont());
  const std::int64_t text = TextWidth(canvas, shown);
  // Eight pixels cover the 4-pixel margins either side of the line; the answer line never widens
  // the picture beyond AnswerLineWidest.
  return std::max(TreePictureWidth(Layout, Scale), std::min<std::int64_t>(AnswerLineWidest, text + 8));
}

bool TTreePainter::PaintWhole(TDBitmap& Bitmap, const TTreeShape& Shape, const TTreeLayout& Layout,
                              std::string_view Answer, const TTreeScale& Scale) {
  // Cleared first, so every false return leaves the bitmap empty.
  Bitmap.Clear();
  // Checked before any allocation.
  if (!WholePictureFits(Layout, Scale)) return false;
  const std::int64_t width = WholePictureWidth(Layout, Scale, Answer);
  Bitmap.SetSize(std::int32_t(width), std::int32_t(TreePictureHeight(Layout, Scale) + AnswerLineHeight), TreeBackColor);
  // The bitmap can end up empty, and then nothing is drawn.
  if (Bitmap.Empty()) return false;
  {
    QImage image = Bitmap.Image();
    QPainter canvas(&image);
    canvas.setFont(AnswerFont());
    canvas.setPen(ToQColor(clBlack));
    DrawTextLine(canvas, TDRect{4, 0, std::int32_t(width) - 4, AnswerLineHeight}, AnswerShown(Answer, width),
                 taLeftJustify, 0);
  }
  // A tree narrower than its answer line stands in the middle.
  TTreeScale below = Scale;
  // Half the extra width on each side of the tree.
  below.Left += (width - TreePictureWidth(Layout, Scale)) / 2;
  below.Top += AnswerLineHeight;
  // The tree is confined below the answer line; the clip is reset afterwards.
  Bitmap.SetClipRect(TDRect{0, AnswerLineHeight, Bitmap.Width() - 1, Bitmap.Height() - 1});
  Paint(Bitmap, Shape, Layout, below);
  Bitmap.ResetClipRect();
  return true;
}

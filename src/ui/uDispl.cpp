/*
 * Draws text as seven-segment characters and keeps the settings that shape them. Each setter
 * changes one setting and calls the owner's Change callback. Sizes and colours call it only while
 * the display is enabled; Enabled and Format call it on any change. TextSize and Draw share one
 * layout: Lines splits the text, LineCells pads each line on the left with Format's leading
 * characters, and CellWidth and CellHeight give every cell its box. The measured size therefore
 * matches the area Draw covers.
 */
#include "ui/uDispl.h"

#include <algorithm>
#include <cstdlib>
#include <array>
#include <utility>
#include <vector>

namespace {
// Segments a to g: top, upper right, lower right, bottom, lower left, upper left, middle.
enum : std::uint8_t { SegA = 1, SegB = 2, SegC = 4, SegD = 8, SegE = 16, SegF = 32, SegG = 64, AllSegments = 127 };

constexpr std::array<std::uint8_t, 10> DigitSegments = {
    SegA | SegB | SegC | SegD | SegE | SegF,         SegB | SegC,
    SegA | SegB | SegD | SegE | SegG,                SegA | SegB | SegC | SegD | SegG,
    SegB | SegC | SegF | SegG,                       SegA | SegC | SegD | SegF | SegG,
    SegA | SegC | SegD | SegE | SegF | SegG,         SegA | SegB | SegC,
    AllSegments,                                     SegA | SegB | SegC | SegD | SegF | SegG};

// Lit segments of a digit cell; any character without a shape is blank.
std::uint8_t CellSegments(char C) {
  if (C >= '0' && C <= '9') return DigitSegments[std::size_t(C - '0')];
  return C == '-' ? SegG : 0;
}

// Colon and point take a cell only one segment thickness wide.
bool Narrow(char C) { return C == ':' || C == '.'; }

// Splits at CR, LF or a CR LF pair. An empty text gives one empty line and a trailing break gives
// an empty last line, so there is always at least one line.
std::vector<std::string_view> Lines(std::string_view Text) {
  std::vector<std::string_view> lines;
  for (;;) {
    const std::size_t end = Text.find_first_of("\r\n");
    lines.push_back(Text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    const bool crLf = Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n';
    Text.remove_prefix(end + (crLf ? 2 : 1));
  }
}
}  // namespace

TDispl::TDispl(std::function<void()> Change) : Change(std::move(Change)) {}

// Notifies even while disabled, since Enabled itself may have changed.
void TDispl::Assign(const TDispl& Source) {
  FEnabled = Source.FEnabled;
  FFormat = Source.FFormat;
  FSizeX = Source.FSizeX;
  FSizeY = Source.FSizeY;
  FSpaceSX = Source.FSpaceSX;
  FSpaceSY = Source.FSpaceSY;
  FSizeT = Source.FSizeT;
  FSpacing = Source.FSpacing;
  FColorA = Source.FColorA;
  FColorD = Source.FColorD;
  FSize = Source.FSize;
  Notify();
}

void TDispl::Notify() const {
  if (Change) Change();
}

void TDispl::NotifyIfEnabled() const {
  if (FEnabled) Notify();
}

void TDispl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Notify();
}

void TDispl::SetFormat(const std::string& Value) {
  if (Value == FFormat) return;
  FFormat = Value;
  Notify();
}

void TDispl::SetSize(std::uint8_t Value) {
  // Thickness and spacing, segment length, gap between characters and lines.
  static constexpr std::uint8_t Presets[5][3] = {{0, 0, 0}, {1, 3, 1}, {2, 5, 1}, {3, 6, 2}, {4, 10, 3}};
  if (Value == FSize) return;
  FSize = Value;
  // A Size above 4 is stored but leaves the other sizes as they are.
  if (Value < std::size(Presets)) {
    // Example: Size 2 gives thickness and spacing 2, segment lengths 5 and gaps 1, so a digit cell
    // is 13 wide and 24 high.
    FSizeT = FSpacing = Presets[Value][0];
    FSizeX = FSizeY = Presets[Value][1];
    FSpaceSX = FSpaceSY = Presets[Value][2];
  }
  NotifyIfEnabled();
}

// Across a digit cell: a vertical segment, a spacing, the horizontal segment, a spacing and the
// other vertical segment.
std::int32_t TDispl::CellWidth(char C) const { return Narrow(C) ? FSizeT : FSizeX + 2 * (FSizeT + FSpacing); }

// Down the cell: three horizontal segments, two vertical lengths and the four spacings between
// them.
std::int32_t TDispl::CellHeight() const { return 2 * FSizeY + 3 * FSizeT + 4 * FSpacing; }

std::string TDispl::LineCells(std::string_view Line) const {
  // Example: Format "88:88" and line "1:23" give one unlit cell, so the cells are "81:23". A line
  // as long as Format or longer gets no unlit cells.
  const std::size_t unlit = FFormat.size() > Line.size() ? FFormat.size() - Line.size() : 0;
  return FFormat.substr(0, unlit) + std::string(Line);
}

std::int32_t TDispl::LineWidth(std::string_view Cells) const {
  std::int32_t width = 0;
  for (const char c : Cells) width += CellWidth(c);
  return Cells.empty() ? 0 : width + std::int32_t(Cells.size() - 1) * FSpaceSX;
}

QSize TDispl::TextSize(std::string_view Text) const {
  const std::vector<std::string_view> lines = Lines(Text);
  std::int32_t width = 0;
  for (const std::string_view line : lines) width = std::max(width, LineWidth(LineCells(line)));
  const auto count = std::int32_t(lines.size());
  return {width, count * CellHeight() + (count - 1) * FSpaceSY};
}

void TDispl::Draw(TDBitmap& Bitmap, std::int32_t X, std::int32_t Y, std::string_view Text) const {
  for (const std::string_view line : Lines(Text)) {
    const std::string cells = LineCells(line);
    // Cells before this index came from Format and are drawn unlit.
    const std::size_t unlit = cells.size() - line.size();
    std::int32_t x = X;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      DrawCell(Bitmap, x, Y, cells[i], i >= unlit);
      x += CellWidth(cells[i]) + FSpaceSX;
    }
    Y += CellHeight() + FSpaceSY;
  }
}

void TDispl::DrawCell(TDBitmap& Bitmap, std::int32_t X, std::int32_t Y, char C, bool Lit) const {
  const std::int32_t t = FSizeT, s = FSpacing, x = FSizeX, y = FSizeY;
  // Thickness 0 (Size 0) draws nothing, while the cell still takes its width.
  if (t == 0) return;
  const auto dot = [&](std::int32_t Left, std::int32_t Top) {
    Bitmap.Bar(X + Left, Y + Top, X + Left + t - 1, Y + Top + t - 1, Lit ? FColorA : FColorD, ef16);
  };
  // upper and lower are the tops of the upper and lower vertical segments; the colon's dots are
  // centred on these two spans.
  const std::int32_t upper = t + s, lower = y + 2 * t + 3 * s;
  if (C == ':') {
    dot(0, upper + (y - t) / 2);
    dot(0, lower + (y - t) / 2);
    return;
  }
  if (C == '.') {
    dot(0, CellHeight() - t);
    return;
  }
  // A segment reaches half the spacing into the joints and tapers towards its ends.
  const std::int32_t reach = s / 2;
  const auto segment = [&](std::int32_t Left, std::int32_t Top, bool Horizontal, bool On) {
    const TColor color = On ? FColorA : FColorD;
    const std::int32_t length = Horizontal ? x : y;
    for (std::int32_t k = 0; k < t; ++k) {
      // Each row is inset by its distance from the centre row. With t 3 and s 2, reach is 1: the
      // outer rows run from 0 to length-1 and the middle row from -1 to length.
      const std::int32_t inset = std::abs(2 * k - (t - 1)) / 2, from = inset - reach, to = length - 1 + reach - inset;
      if (from > to) continue;
      if (Horizontal)
        Bitmap.Bar(X + Left + from, Y + Top + k, X + Left + to, Y + Top + k, color, ef16);
      else
        Bitmap.Bar(X + Left + k, Y + Top + from, X + Left + k, Y + Top + to, color, ef16);
    }
  };
  // An unlit cell, and a lit character without a shape, draw every segment in ColorD.
  const std::uint8_t on = Lit ? CellSegments(C) : 0;
  // The right segments start after a thickness, two spacings and the horizontal length, so they
  // end flush with CellWidth.
  const std::int32_t right = t + 2 * s + x;
  const struct {
    std::uint8_t Segment;
    std::int32_t Left, Top;
    bool Horizontal;
  } segments[] = {{SegA, t + s, 0, true},      {SegB, right, upper, false}, {SegC, right, lower, false},
                  {SegD, t + s, CellHeight() - t, true}, {SegE, 0, lower, false}, {SegF, 0, upper, false},
                  {SegG, t + s, y + t + 2 * s, true}};
  for (const auto& seg : segments) segment(seg.Left, seg.Top, seg.Horizontal, (on & seg.Segment) != 0);
}

/*
 * Text drawing on a QPainter takes UTF-8 string_views and keeps cuts on character boundaries.
 * ShortenText binary-searches the longest start of the text that fits a width with an ellipsis
 * added. SplitLines cuts text at CR, LF or CRLF and, when word wrap is asked for, at the last
 * blank before the width is exceeded. The drawing functions build on these to write a line with a
 * stepped grey shadow, lay out line blocks in a rectangle, and draw shadowed or embossed text;
 * each one puts back the pen and brush it changed. SpareFont is the single slot used by SaveFont
 * and RestoreFont.
 */
#include "gfx/uGraph.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <vector>

#include "core/uMath.h"

namespace {
constexpr const char* Ellipsis = "...";
constexpr int LineFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;

TCanvasFont SpareFont;

QString ToQt(std::string_view Text) { return QString::fromUtf8(Text.data(), qsizetype(Text.size())); }

// Byte length of the UTF-8 sequence starting with Lead; a stray byte counts as one.
std::size_t SequenceLength(unsigned char Lead) {
  // Decides by lead byte only; continuation bytes 0x80 to 0xBF count as one-byte characters.
  if (Lead >= 0xF0) return 4;
  if (Lead >= 0xE0) return 3;
  if (Lead >= 0xC0) return 2;
  return 1;
}

std::size_t NextCharacter(std::string_view Text, std::size_t At) {
  // Clamped to the size so that a sequence cut short at the end of Text cannot step past it.
  return std::min(Text.size(), At + SequenceLength(static_cast<unsigned char>(Text[At])));
}

// The ends of every whole-character start of Text, shortest first.
std::vector<std::size_t> CharacterEnds(std::string_view Text) {
  std::vector<std::size_t> ends{0};
  // For "a" followed by a two-byte character, the result is {0, 1, 3}.
  for (std::size_t at = 0; at < Text.size(); at = NextCharacter(Text, at)) ends.push_back(NextCharacter(Text, at));
  return ends;
}

// The longest start of Text (whole characters) that with Suffix is at most MaxWidth wide; false when none.
bool LongestFittingStart(const QPainter& Canvas, std::string_view Text, std::string_view Suffix, std::int32_t MaxWidth,
                         std::string& Out) {
  const std::vector<std::size_t> ends = CharacterEnds(Text);
  const auto fits = [&](std::size_t End) {
    return TextWidth(Canvas, std::string(Text.substr(0, End)) + std::string(Suffix)) <= MaxWidth;
  };
  // fits(0) measures the suffix alone. If even that is too wide, Out is left unchanged.
  if (!fits(0)) return false;
  std::size_t low = 0, high = ends.size() - 1;
  while (low < high) {
    // Rounding the middle up makes low = middle always move forward. The search assumes width
    // never shrinks as characters are added.
    const std::size_t middle = (low + high + 1) / 2;
    if (fits(ends[middle]))
      low = middle;
    else
      high = middle - 1;
  }
  Out = std::string(Text.substr(0, ends[low])) + std::string(Suffix);
  return true;
}

void WriteLine(QPainter& Canvas, std::int32_t X, std::int32_t Y, const QString& Text, int Flags) {
  const QRect area(X, Y, 1, 1);
  // A solid brush paints the text's bounding box as background before the text is drawn.
  if (Canvas.brush().style() == Qt::SolidPattern)
    Canvas.fillRect(Canvas.boundingRect(area, Flags, Text), Canvas.brush());
  // A 1x1 area with TextDontClip anchors the text's top-left at X, Y without limiting where it is
  // drawn.
  Canvas.drawText(area, Flags, Text);
}

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

std::vector<std::string_view> SplitLines(const QPainter& Canvas, std::string_view Text, std::int32_t Width,
                                         bool WordWrap, std::int32_t Breaks) {
  std::vector<std::string_view> lines;
  std::string_view rest = Text;
  for (;;) {
    std::size_t lastBlank = std::string_view::npos, scanned = 0, i = 0, cut = 0, skip = 0;
    for (; i < rest.size(); i = NextCharacter(rest, i)) {
      const char c = rest[i];
      ++scanned;
      if (c == '\r' || c == '\n') {
        cut = i;
        skip = c == '\r' && i + 1 < rest.size() && rest[i + 1] == '\n' ? 2 : 1;
        break;
      }
      if (IsBlank(c)) lastBlank = i;
      // Wrapping applies only while fewer than Breaks lines exist, counting lines from hard breaks
      // too, and only after at least two characters, so every wrapped line keeps one character. A
      // negative Breaks turns wrapping off.
      if (WordWrap && std::int32_t(lines.size()) < Breaks && scanned >= 2 &&
          TextWidth(Canvas, rest.substr(0, NextCharacter(rest, i))) > Width) {
        // The line breaks at the last blank, which is then dropped. If there is no blank, the
        // current character starts the next line.
        cut = lastBlank != std::string_view::npos ? lastBlank : i;
        skip = lastBlank != std::string_view::npos ? 1 : 0;
        break;
      }
    }
    if (i >= rest.size()) {
      // The remainder is always pushed, so text ending in a line break yields a final empty line.
      lines.push_back(rest);
      return lines;
    }
    lines.push_back(rest.substr(0, cut));
    rest.remove_prefix(cut + skip);
  }
}
}  // namespace

std::int32_t TextShadow(const QPainter& Canvas) {
  // Takes a rounded twentieth of the font's pixel size; abs keeps the result from being negative.
  return std::abs(DivRound(QFontInfo(Canvas.font()).pixelSize(), 20));
}

std::int32_t TextWidth(const QPainter& Canvas, std::string_view Text) {
  // TextShowMnemonic is used so that '&' markers are measured as they are drawn.
  return QFontMetrics(Canvas.font()).size(Qt::TextSingleLine | Qt::TextShowMnemonic, ToQt(Text)).width();
}

// When set, DrawTextLine calls it with the full text each time it has to draw a shortened version.
void (*OnTextShortened)(std::string_view Text) = nullptr;

std::string ShortenText(const QPainter& Canvas, std::string_view Text, std::int32_t MaxWidth) {
  if (TextWidth(Canvas, Text) <= MaxWidth) return std::string(Text);
  std::string out;
  if (LongestFittingStart(Canvas, Text, Ellipsis, MaxWidth, out)) return out;
  // If the ellipsis alone does not fit, as many of its dots as fit are returned, and nothing if
  // none fit.
  LongestFittingStart(Canvas, Ellipsis, "", MaxWidth, out);
  return out;
}

bool DrawTextLine(QPainter& Canvas, const TDRect& Rect, std::string_view Text, TAlignment Alignment,
                  std::int32_t Shadow) {
  const std::string shown = ShortenText(Canvas, Text, Rect.Right - Rect.Left);
  if (OnTextShortened && shown != Text) OnTextShortened(Text);
  const std::int32_t w = TextWidth(Canvas, shown);
  std::int32_t left = Rect.Left;
  // Rect.Right is inclusive, hence the + 1. The shadow width is taken off so the shadow stays
  // inside the rectangle.
  if (Alignment == taRightJustify)
    left = Rect.Right - Shadow - w + 1;
  else if (Alignment == taCenter)
    left += (Rect.Right - Rect.Left - Shadow - w + 1) / 2;
  const QString text = ToQt(shown);
  const QBrush brush = Canvas.brush();
  const QPen pen = Canvas.pen();
  // Draws from offset Shadow toward 0 in grey with no brush, then at 0 with the caller's brush and
  // pen, which also puts them back. For Shadow 2 the offsets are 2, 1, 0, and a negative Shadow
  // counts up to 0.
  for (std::int32_t d = Shadow;; d += d > 0 ? -1 : 1) {
    if (d != 0) {
      Canvas.setBrush(Qt::NoBrush);
      Canvas.setPen(QColor(0x80, 0x80, 0x80));
    } else {
      Canvas.setBrush(brush);
      Canvas.setPen(pen);
    }
    WriteLine(Canvas, left + d, Rect.Top + d, text, LineFlags | Qt::TextShowMnemonic);
    if (d == 0) break;
  }
  return shown != Text;
}

bool DrawMultiLineText(QPainter& Canvas, const TDRect& Rect, TAlignment Alignment, std::int32_t Shadow,
                       bool WordWrap, std::string_view Text, TTextLayout Layout) {
  const std::int32_t h = std::max(1, QFontMetrics(Canvas.font()).height());
  // Number of whole lines that fit, minus one, which is the number of wrap breaks allowed. A
  // height of 50 with a line height of 12 gives 4 lines and so 3 breaks.
  const std::int32_t breaks = (Rect.Bottom - Rect.Top) / h - 1;
  const std::vector<std::string_view> lines = SplitLines(Canvas, Text, Rect.Right - Rect.Left, WordWrap, breaks);
  const auto total = std::int32_t(lines.size()) * h;
  std::int32_t y = Rect.Top;
  if (Layout == tlBottom)
    y = Rect.Bottom - total + 1;
  else if (Layout == tlCenter)
    y = Rect.Top + (Rect.Bottom - Rect.Top - total + 1) / 2;
  bool shortened = false;
  for (const std::string_view line : lines) {
    // Empty lines are not drawn but still take up their row. Each drawn line is shortened to the
    // rectangle's width on its own.
    if (!line.empty()) shortened |= DrawTextLine(Canvas, {Rect.Left, y, Rect.Right, y + h}, line, Alignment, Shadow);
    y += h;
  }
  return shortened;
}

void ShadowTextOut(QPainter& Canvas, std::int32_t X, std::int32_t Y, TColor BackColor, TColor Color,
                   std::string_view Text) {
  const QBrush brush = Canvas.brush();
  const QPen pen = Canvas.pen();
  TColor shadow;
  if (BackColor == clNone) {
    Canvas.setBrush(Qt::NoBrush);
    shadow = ContrastColor(Color) == clBlack ? DarkerColor(Color) : LighterColor(Color);
  } else {
    Canvas.setBrush(ToQColor(BackColor));
    // With a background colour, the shadow pass also fills the text box through WriteLine's
    // solid-brush path, and the shadow takes a mix of text and background.
    shadow = MixColors(Color, BackColor);
  }
  // The shadow offset grows by one pixel for every 16 points of font size, starting from 1.
  const std::int32_t s = QFontInfo(Canvas.font()).pointSize() / 16 + 1;
  const QString text = ToQt(Text);
  Canvas.setPen(ToQColor(shadow));
  WriteLine(Canvas, X + s, Y + s, text, LineFlags);
  Canvas.setBrush(Qt::NoBrush);
  Canvas.setPen(ToQColor(Color));
  // The main text is drawn with no brush so that it does not paint over its own shadow.
  WriteLine(Canvas, X, Y, text, LineFlags);
  Canvas.setBrush(brush);
  Canvas.setPen(pen);
}

void EmbossText(QPainter& Canvas, const TDRect& Rect, std::string_view Text, TTextLayout Layout, TAlignment Alignment,
                TColor Color, TColor LightColor, TColor DarkColor) {
  const QPen pen = Canvas.pen();
  const TColor mixed = MixColors(DarkColor, LightColor);
  const struct {
    std::int32_t Dx, Dy;
    TColor Color;
  } passes[] = {{1, -1, mixed}, {-1, 1, mixed}, {1, 1, DarkColor}, {-1, -1, LightColor}, {0, 0, Color}};
  for (const auto& pass : passes) {
    Canvas.setPen(ToQColor(pass.Color));
    DrawMultiLineText(Canvas, {Rect.Left + pass.Dx, Rect.Top + pass.Dy, Rect.Right + pass.Dx, Rect.Bottom + pass.Dy},
                      Alignment, 0, true, Text, Layout);
  }
  Canvas.setPen(pen);
}

QColor ToQColor(TColor C) {
  C = ColorToRGB(C);
  return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

TCanvasFont CanvasFont(const QPainter& Canvas) { return {Canvas.font(), Canvas.pen().color()}; }

void SetCanvasFont(QPainter& Canvas, const TCanvasFont& Font) {
  Canvas.setFont(Font.Font);
  QPen pen = Canvas.pen();
  pen.setColor(Font.Color);
  Canvas.setPen(pen);
}

void CopyFont(TCanvasFont& Dst, const TCanvasFont& Src) {
  // Only the listed attributes are copied, and any other setting of Dst.Font stays as it was. A
  // set pixel size is copied; otherwise the point size is.
  Dst.Font.setFamily(Src.Font.family());
  if (Src.Font.pixelSize() > 0)
    Dst.Font.setPixelSize(Src.Font.pixelSize());
  else
    Dst.Font.setPointSizeF(Src.Font.pointSizeF());
  Dst.Font.setFixedPitch(Src.Font.fixedPitch());
  Dst.Font.setStyleHint(Src.Font.styleHint());
  Dst.Font.setWeight(Src.Font.weight());
  Dst.Font.setItalic(Src.Font.italic());
  Dst.Font.setUnderline(Src.Font.underline());
  Dst.Font.setStrikeOut(Src.Font.strikeOut());
  Dst.Color = Src.Color;
}

// There is a single slot, so a second SaveFont overwrites the first before any restore.
void SaveFont(const TCanvasFont& Font) { CopyFont(SpareFont, Font); }
void RestoreFont(TCanvasFont& Font) { CopyFont(Font, SpareFont); }

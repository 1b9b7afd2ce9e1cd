/*
 * A zoomable, scrollable image view that shows a source rectangle of a picture bitmap and draws
 * its own scroll bars into the widget's bitmap. Every change to the source rectangle, zoom, zoom
 * enabling or widget size goes through UpdateGeometry, which refills the shared geometry G and
 * clamps the scroll offsets. Painting and input then read G. FillBitmap paints in a fixed order:
 * it applies the fit mode, draws the picture, runs the fill hook, then draws the bars and the
 * optional paint rate. The picture is either averaged down into a cached bitmap or copied pixel by
 * pixel. Mouse, wheel, keys and the timed auto-repeat of bar presses all end in ScrollTo or
 * ZoomKeepCenter.
 */
#include "ui/uDImage.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <utility>

#include "core/uMath.h"
#include "core/uMsg.h"
#include "core/uOutputFormat.h"
#include "files/uDIniFile.h"
#include "platform/Clock.h"
#include "ui/uDTimer.h"

namespace {
// One wheel notch zooms by the fourth root of 2.
constexpr double ZoomStep = 1.189207115002721066;
// Qt reports one standard wheel notch as 120 in angleDelta. WheelRest collects deltas until it
// holds whole multiples of this.
constexpr std::int32_t WheelNotch = 120;
// Auto-repeat delays in milliseconds: the first repeat comes this long after the press, and later
// repeats this far apart.
constexpr std::int64_t FirstRepeatMs = 400, RepeatMs = 40;
// The idle loop may run a timer this much early; the repeat's own due time decides.
constexpr std::int64_t TimerEarlyMs = 20;
// Keeps content sizes and their products with picture sizes inside 64 and 128 bits.
constexpr double MaxZoom = 65536;

// The action the collected wheel remainder belongs to. When the kind changes, the remainder is
// dropped, so a partial zoom notch never finishes as a scroll.
enum TWheelKind { wkZoom, wkPages, wkLines };

// Round(A * B / C) without overflow of the product; C > 0.
std::int64_t MulDivRound(std::int64_t A, std::int64_t B, std::int64_t C) {
  // The 128-bit product cannot overflow even for 64-bit content lengths. The rounding is half away
  // from zero because C++ division truncates toward zero: 5·1/2 gives (5+1)/2 = 3, and −5·1/2
  // gives (−5−1)/2 = −3.
  const __int128 p = __int128(A) * B;
  const __int128 q = (p >= 0 ? p + C / 2 : p - C / 2) / C;
  return std::int64_t(std::clamp<__int128>(q, std::numeric_limits<std::int64_t>::min(),
                                           std::numeric_limits<std::int64_t>::max()));
}

// The source index (0 … Source − 1) that content index Index (0 … Content − 1) shows.
std::int64_t SourceIndex(std::int64_t Index, std::int64_t Source, std::int64_t Content) {
  // Floor of Index·Source/Content for non-negative inputs, so each source index covers a run of
  // content indices. Content must be above zero. With Source 3 and Content 7, indices 0…6 map to
  // 0,0,0,1,1,2,2.
  return std::int64_t(__int128(Index) * Source / Content);
}

// The content indices [first, last) that a view of View pixels shows when content index 0 lands
// on Origin.
std::pair<std::int64_t, std::int64_t> VisibleSpan(std::int64_t Origin, std::int64_t Content, std::int64_t View) {
  // With Origin −30, Content 100 and View 50 this gives [30, 80). A centred Origin of 10 gives [0,
  // 40). The span is empty when first ≥ last.
  return {std::max<std::int64_t>(0, -Origin), std::min(Content, View - Origin)};
}

// A zoom that is not finite or not positive becomes 1, and a zoom above MaxZoom is capped, so no
// later geometry sees NaN, zero or huge sizes.
double SaneZoom(double Value) {
  if (!std::isfinite(Value) || Value <= 0) return 1;
  return std::min(Value, MaxZoom);
}

// Relies on the enum order: the horizontal zones run contiguously from izHorzThumb to izPageRight.
bool IsHorzZone(TImageZone Zone) { return Zone >= izHorzThumb && Zone <= izPageRight; }
bool IsThumb(TImageZone Zone) { return Zone == izHorzThumb || Zone == izVertThumb; }
bool IsPageArea(TImageZone Zone) {
  return Zone == izPageLeft || Zone == izPageRight || Zone == izPageUp || Zone == izPageDown;
}
}  // namespace

// Bar thickness comes from the style but is at least 1. UpdateGeometry runs here so G is valid
// before the first resize or paint.
TDImage::TDImage(const std::string& Name, QWidget* Parent) : TDWinControl(Name, Parent) {
  Color = clAppWorkSpace;
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  FBarWidth = FBarHeight = std::max(1, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
  UpdateGeometry();
}

TDImage::~TDImage() = default;

// ---------------------------------------------------------------------------------------------
// Properties

template <typename T>
void TDImage::SetAndRepaint(T& Field, const T& Value) {
  // Unchanged values cause no repaint.
  if (Field == Value) return;
  Field = Value;
  Repaint();
}

// Runs its steps even when the same pointer is passed again, so it can be used to drop the cached
// scaled copy after the bitmap's pixels change. TDRect edges are inclusive, hence Width() − 1.
void TDImage::SetPicture(const TDBitmap* Value) {
  FPicture = Value;
  DropScaledPicture();
  FSourceRect = Value ? TDRect{0, 0, Value->Width() - 1, Value->Height() - 1} : TDRect{};
  UpdateGeometry();
  Repaint();
}

// The cached scaled bitmap holds only the old source part, so it must be dropped before the next
// paint.
void TDImage::SetSourceRect(const TDRect& Value) {
  if (Value == FSourceRect) return;
  FSourceRect = Value;
  DropScaledPicture();
  UpdateGeometry();
  Repaint();
}

// Neither keeps the view centre nor fires OnZoomChange; the offsets are only clamped to the new
// range.
void TDImage::SetZoom(double Value) {
  FZoom = SaneZoom(Value);
  UpdateGeometry();
  Repaint();
}

// Keeps the content point at the view centre fixed. For example, going from zoom 1 to 2 with a
// 400-pixel view at FOfsX 100, the centre point 300 becomes 600, so FOfsX = 2·(100+200) − 200 =
// 400. The new offsets are computed before SetZoom because they use the old view size. They are
// clamped afterwards because the new range may be smaller.
void TDImage::ZoomKeepCenter(double Value) {
  Value = SaneZoom(Value);
  if (Value == FZoom) return;
  const long double ratio = (long double)Value / FZoom;
  const long double halfX = G.ViewWidth / 2.0L, halfY = G.ViewHeight / 2.0L;
  const std::int64_t x = RoundHalfAway(ratio * (FOfsX + halfX) - halfX);
  const std::int64_t y = RoundHalfAway(ratio * (FOfsY + halfY) - halfY);
  SetZoom(Value);
  FOfsX = x;
  FOfsY = y;
  ClampOffsets();
  if (OnZoomChange) OnZoomChange(*this);
}

// Switches the content zoom between FZoom and 1 without touching FZoom itself.
void TDImage::SetEnableZoom(bool Value) {
  if (Value == FEnableZoom) return;
  FEnableZoom = Value;
  UpdateGeometry();
  Repaint();
}

void TDImage::SetDisplayMode(TDisplayMode Value) { SetAndRepaint(FDisplayMode, Value); }

// Restarts the count so the shown rate never mixes periods. RateKnown stays false until a full
// second has passed.
void TDImage::SetDrawFPS(bool Value) {
  if (Value == FDrawFPS) return;
  FDrawFPS = Value;
  PaintCount = FPaintRate = 0;
  RateKnown = false;
  PaintRateStart = ClockMilliseconds();
  Repaint();
}

void TDImage::SetCenter(bool Value) { SetAndRepaint(FCenter, Value); }

void TDImage::SetGrate(bool Value) { SetAndRepaint(FGrate, Value); }

void TDImage::SetGrateColor(TColor Value) { SetAndRepaint(FGrateColor, Value); }

// FillBitmap sets Filling, so setters called during a paint (the fit zoom, OnFill handlers) do not
// queue yet another paint.
void TDImage::Repaint() {
  if (!Filling) Invalidate();
}

void TDImage::DropScaledPicture() { ScaledPicture.reset(); }

// ---------------------------------------------------------------------------------------------
// Geometry

double TDImage::ContentZoom() const { return FEnableZoom ? FZoom : 1; }

// Takes the zoom as a parameter so FitZoom can test a candidate zoom without changing state.
// Source sizes use the inclusive rectangle, and an inverted rectangle gives 0. Each bar is decided
// as 1 (needed), 2 (needed only if the other bar is shown) or 0 (not needed).
TDImage::TGeometry TDImage::ComputeGeometry(double Zoom) const {
  TGeometry g;
  g.SourceWidth = std::max<std::int64_t>(0, std::int64_t(FSourceRect.Right) - FSourceRect.Left + 1);
  g.SourceHeight = std::max<std::int64_t>(0, std::int64_t(FSourceRect.Bottom) - FSourceRect.Top + 1);
  g.ContentWidth = RoundHalfAway((long double)g.SourceWidth * Zoom);
  g.ContentHeight = RoundHalfAway((long double)g.SourceHeight * Zoom);
  const std::int64_t w = width(), h = height();
  // 2: needed only when the other bar is shown.
  int horz = w < g.ContentWidth ? 1 : (w - FBarWidth < g.ContentWidth ? 2 : 0);
  int vert = 0;
  // The content is taller than the widget, so the vertical bar is shown, and its width makes a
  // conditional horizontal bar real.
  if (h < g.ContentHeight) {
    vert = 1;
    if (horz == 2) horz = 1;
  } else if (h - FBarHeight >= g.ContentHeight) {
    if (horz == 2) horz = 0;
  } else {
    // The content fits in height only while no horizontal bar is shown.
    vert = horz == 1 ? 1 : 0;
    // The vertical bar stays off in this branch, so a width that fits without it needs no
    // horizontal bar.
    if (horz == 2) horz = 0;
  }
  g.HorzBar = horz == 1;
  g.VertBar = vert == 1;
  // The view is the widget minus any shown bars, never negative. The offset range is the content
  // that overflows the view.
  g.ViewWidth = std::int32_t(std::max<std::int64_t>(0, w - (g.VertBar ? FBarWidth : 0)));
  g.ViewHeight = std::int32_t(std::max<std::int64_t>(0, h - (g.HorzBar ? FBarHeight : 0)));
  g.MaxOfsX = std::max<std::int64_t>(0, g.ContentWidth - g.ViewWidth);
  g.MaxOfsY = std::max<std::int64_t>(0, g.ContentHeight - g.ViewHeight);
  return g;
}

// Must follow any change to zoom, source rectangle, zoom enabling or widget size before offsets,
// hit tests or bars are used.
void TDImage::UpdateGeometry() {
  G = ComputeGeometry(ContentZoom());
  ClampOffsets();
}

void TDImage::ClampOffsets() {
  FOfsX = std::clamp<std::int64_t>(FOfsX, 0, G.MaxOfsX);
  FOfsY = std::clamp<std::int64_t>(FOfsY, 0, G.MaxOfsY);
}

void TDImage::resizeEvent(QResizeEvent* Event) {
  UpdateGeometry();
  TDWinControl::resizeEvent(Event);
}

// The zoom the display mode asks for, or 0 for none. A bar that the fitted zoom brings takes
// view space, so a fit to the width is tried once without and once with the vertical bar,
// always in this order: the result does not depend on the bars of the previous paint.
double TDImage::FitZoom() const {
  const double w = width(), h = height();
  const double sw = double(G.SourceWidth), sh = double(G.SourceHeight);
  switch (FDisplayMode) {
    case dmFitImage:
      // Uses the full widget, taking the smaller ratio. For a 800×600 widget and a 1600×600
      // source, min(1, 0.5) = 0.5.
      return sw > 0 && sh > 0 ? std::min(h / sh, w / sw) : 0;
    case dmFitWidth: {
      if (sw <= 0) return 0;
      const double z = w / sw;
      // Example: a width of 800 over a source 400 wide gives z = 2. If the height at zoom 2 needs
      // a vertical bar, the zoom becomes (800 − 16)/400 = 1.96 with a 16-pixel bar.
      return ComputeGeometry(z).VertBar ? (w - FBarWidth) / sw : z;
    }
    case dmFitHeight: {
      if (sh <= 0) return 0;
      const double z = h / sh;
      return ComputeGeometry(z).HorzBar ? (h - FBarHeight) / sh : z;
    }
    default:
      return 0;
  }
}

// Custom mode and disabled zoom keep the current zoom. A fit of 0 means there is no source size.
// ZoomKeepCenter returns early when the zoom is unchanged, so repeated paints at one size do not
// fire OnZoomChange.
void TDImage::ApplyDisplayMode() {
  if (FDisplayMode == dmCustom || !FEnableZoom) return;
  const double z = FitZoom();
  if (z > 0) ZoomKeepCenter(z);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TDImage::ScrollTo(std::int64_t X, std::int64_t Y) {
  // Out-of-range targets are clamped, so callers may overshoot freely. An unchanged position
  // causes no repaint.
  X = std::clamp<std::int64_t>(X, 0, G.MaxOfsX);
  Y = std::clamp<std::int64_t>(Y, 0, G.MaxOfsY);
  if (X == FOfsX && Y == FOfsY) return;
  FOfsX = X;
  FOfsY = Y;
  Repaint();
}

void TDImage::ScrollLines(std::int32_t Count) { ScrollTo(FOfsX, FOfsY + Count * LineStep); }
void TDImage::ScrollColumns(std::int32_t Count) { ScrollTo(FOfsX + Count * LineStep, FOfsY); }
// The page product is taken in 64 bits, since the count times the view height could overflow 32
// bits.
void TDImage::ScrollPages(std::int32_t Count) { ScrollTo(FOfsX, FOfsY + std::int64_t(Count) * G.ViewHeight); }
void TDImage::ScrollPagesHorz(std::int32_t Count) { ScrollTo(FOfsX + std::int64_t(Count) * G.ViewWidth, FOfsY); }
void TDImage::ScrollHome() { ScrollTo(FOfsX, 0); }
void TDImage::ScrollEnd() { ScrollTo(FOfsX, G.MaxOfsY); }

// Scrolls each axis the least amount that shows the inclusive range. If the range is longer than
// the view, the low edge wins because it is checked second. With offset 0, view 100 and range
// 150…170, the offset becomes 71.
void TDImage::MakeVisible(const TContentRect& Rect) {
  auto nearest = [](std::int64_t Ofs, std::int64_t View, std::int64_t Low, std::int64_t High) {
    if (High >= Ofs + View) Ofs = High - View + 1;
    if (Low < Ofs) Ofs = Low;
    return Ofs;
  };
  ScrollTo(nearest(FOfsX, G.ViewWidth, Rect.Left, Rect.Right), nearest(FOfsY, G.ViewHeight, Rect.Top, Rect.Bottom));
}

// Adds the scroll offset, divides by the content zoom and adds the source origin. At zoom 2, FOfsX
// 100 and x 50, the result is 75 + Left. The result is fractional within a picture pixel.
QPointF TDImage::PictureCoords(QPoint Point) const {
  const double z = ContentZoom();
  return {double(Point.x() + FOfsX) / z + FSourceRect.Left, double(Point.y() + FOfsY) / z + FSourceRect.Top};
}

void TDImage::RWOptions(TDIniFile& IniFile, bool Save) {
  const std::string section = FullName();
  // The loaded offsets are applied only at the end, through ScrollTo, so they are clamped to the
  // range of the zoom that was just loaded.
  std::int64_t x = FOfsX, y = FOfsY;
  if (Save)
    IniFile.WriteFloat(section, "Zoom", FZoom);
  else
    SetZoom(double(IniFile.ReadFloat(section, "Zoom", 1)));
  IniFile.RWNum64(section, "OffsetX", x, Save);
  IniFile.RWNum64(section, "OffsetY", y, Save);
  IniFile.RWEnum(section, "TDisplayMode", DisplayModeNames, FDisplayMode, Save);
  IniFile.RWBool(section, "Center", FCenter, Save);
  IniFile.RWBool(section, "Grate", FGrate, Save);
  IniFile.RWNum(section, "GrateColor", FGrateColor, Save);
  if (Save) return;
  ScrollTo(x, y);
  Repaint();
}

// ---------------------------------------------------------------------------------------------
// Scroll bars

// Arrows at both ends, squeezed when the bar is shorter than two of them; the thumb covers the
// view's share of the track, at least half the bar's thickness.
TDImage::TBarLayout TDImage::BarLayout(bool Horizontal) const {
  TBarLayout b;
  b.Length = Horizontal ? G.ViewWidth : G.ViewHeight;
  const std::int32_t thickness = Horizontal ? FBarHeight : FBarWidth;
  const std::int64_t content = Horizontal ? G.ContentWidth : G.ContentHeight;
  const std::int64_t ofs = Horizontal ? FOfsX : FOfsY, maxOfs = Horizontal ? G.MaxOfsX : G.MaxOfsY;
  b.Arrow = std::min(thickness, b.Length / 2);
  const std::int32_t track = b.Track();
  // With no track or no content, the layout is returned before a thumb length or position is set.
  if (track <= 0 || content <= 0) return b;
  b.ThumbLength = std::int32_t(
      std::clamp<std::int64_t>(MulDivRound(b.Length, track, content), std::min(thickness / 2, track), track));
  b.ThumbStart = b.Arrow + (maxOfs > 0 ? std::int32_t(MulDivRound(track - b.ThumbLength, ofs, maxOfs)) : 0);
  return b;
}

TImageZone TDImage::HitZone(QPoint Point) const {
  const auto zoneAlong = [](const TBarLayout& B, std::int32_t Pos, TImageZone First) {
    // First is the thumb, then the two arrows and the two page areas.
    if (Pos < B.Arrow) return TImageZone(First + 1);
    if (Pos >= B.Length - B.Arrow) return TImageZone(First + 2);
    if (Pos < B.ThumbStart) return TImageZone(First + 3);
    if (Pos < B.ThumbStart + B.ThumbLength) return First;
    return TImageZone(First + 4);
  };
  const int x = Point.x(), y = Point.y();
  // Points outside the widget belong to no zone, which is how a pointer leaving during a drag
  // stops matching the pressed zone.
  if (x < 0 || y < 0 || x >= width() || y >= height()) return izNone;
  if (G.VertBar && x >= G.ViewWidth && y < G.ViewHeight) return zoneAlong(BarLayout(false), y, izVertThumb);
  if (G.HorzBar && y >= G.ViewHeight && x < G.ViewWidth) return zoneAlong(BarLayout(true), x, izHorzThumb);
  return izPicture;
}

void TDImage::DrawBars() {
  // The view clip set while drawing the picture would otherwise hide the bars. The square where
  // both bars meet is filled separately.
  Bitmap.ResetClipRect();
  if (G.HorzBar) DrawBar(true);
  if (G.VertBar) DrawBar(false);
  if (G.HorzBar && G.VertBar) Bitmap.Bar(G.ViewWidth, G.ViewHeight, width() - 1, height() - 1, clBtnFace, ef16);
}

void TDImage::DrawBar(bool Horizontal) {
  const TBarLayout b = BarLayout(Horizontal);
  const TImageZone first = Horizontal ? izHorzThumb : izVertThumb;
  // A piece of the bar from From to To along it.
  const auto part = [&](std::int32_t From, std::int32_t To) {
    return Horizontal ? TDRect{From, G.ViewHeight, To, height() - 1} : TDRect{G.ViewWidth, From, width() - 1, To};
  };
  const auto hot = [&](int Offset) { return HotTrack && FHoverZone == first + Offset; };
  const auto pressed = [&](int Offset) { return FPressedZone == first + Offset; };

  // The whole bar, arrows included: their faces blend with what lies beneath, which must not
  // be the last paint's.
  Bitmap.Bar(part(0, b.Length - 1), clScrollBar, ef16);
  if (b.ThumbLength > 0) {
    // A pressed page area is darkened only on its side of the thumb.
    if (pressed(3)) Bitmap.Bar(part(b.Arrow, b.ThumbStart - 1), cl3DDkShadow, ef08);
    if (pressed(4)) Bitmap.Bar(part(b.ThumbStart + b.ThumbLength, b.Length - b.Arrow - 1), cl3DDkShadow, ef08);
  }
  Bitmap.ArrowFace(part(0, b.Arrow - 1), Horizontal ? 1 : 0, pressed(1), hot(1), clBtnHighlight, ef14);
  Bitmap.ArrowFace(part(b.Length - b.Arrow, b.Length - 1), Horizontal ? 3 : 2, pressed(2), hot(2), clBtnHighlight,
                   ef14);
  if (b.ThumbLength <= 0) return;
  const TDRect thumb = part(b.ThumbStart, b.ThumbStart + b.ThumbLength - 1);
  const TColor face = ColorToRGB(clBtnFace);
  if (hot(0))
    Bitmap.GenerateRGB(thumb.Left, thumb.Top, thumb.Right, thumb.Bottom, 12,
                       {LighterColor(face), face, LighterColor(face), face}, ef16, 0);
  else
    Bitmap.Bar(thumb, face, ef16);
  const bool down = pressed(0);
  // A pressed thumb swaps its light and dark edges so it looks sunken.
  Bitmap.Border3D(thumb.Left, thumb.Top, thumb.Right, thumb.Bottom, down ? cl3DDkShadow : cl3DLight,
                  down ? cl3DLight : cl3DDkShadow, 1, ef16);
  Bitmap.Border3D(thumb.Left + 1, thumb.Top + 1, thumb.Right - 1, thumb.Bottom - 1,
                  down ? clBtnShadow : clBtnHighlight, down ? clBtnHighlight : clBtnShadow, 1, ef16);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TDImage::FillBitmap() {
  // Clears Filling in its destructor, so an exception leaving FillBitmap cannot leave Repaint
  // switched off.
  struct TFilling {
    bool& Flag;
    explicit TFilling(bool& Flag) : Flag(Flag) { Flag = true; }
    ~TFilling() { Flag = false; }
  } filling(Filling);
  TDWinControl::FillBitmap();
  if (Bitmap.Empty()) return;
  // Before drawing: a fit that changed the zoom after drawing would show a stale frame.
  ApplyDisplayMode();
  UpdateGeometry();
  DrawPicture();
  try {
    DoFill();
  } catch (const std::exception& E) {
    ErrorMessage(E.what());
  }
  // Computed again so the bars match any geometry change made during the fill.
  UpdateGeometry();
  DrawBars();
  if (FDrawFPS) DrawPaintRate();
  if (OnPaint) OnPaint(*this);
}

void TDImage::DoFill() {
  if (OnFill) OnFill(*this);
}

void TDImage::DrawPicture() {
  if (G.ViewWidth <= 0 || G.ViewHeight <= 0) return;
  const TDRect view{0, 0, G.ViewWidth - 1, G.ViewHeight - 1};
  // The clip keeps picture pixels out of the bar area.
  Bitmap.SetClipRect(view);
  // The picture is drawn only when the whole source rectangle lies inside it, so the row and
  // column reads below stay in bounds.
  const bool shown = FPicture && G.ContentWidth > 0 && G.ContentHeight > 0 && FSourceRect.Left >= 0 &&
                     FSourceRect.Top >= 0 && FSourceRect.Right < FPicture->Width() &&
                     FSourceRect.Bottom < FPicture->Height();
  // Where content pixel (0, 0) lands; a small picture stands in the middle when centred.
  const std::int64_t x0 = FCenter && G.ContentWidth < G.ViewWidth ? (G.ViewWidth - G.ContentWidth) / 2 : -FOfsX;
  const std::int64_t y0 = FCenter && G.ContentHeight < G.ViewHeight ? (G.ViewHeight - G.ContentHeight) / 2 : -FOfsY;
  // When the picture covers the whole view, the background fill is skipped as it would be
  // overdrawn anyway.
  const bool covered = shown && x0 <= 0 && y0 <= 0 && x0 + G.ContentWidth >= G.ViewWidth &&
                       y0 + G.ContentHeight >= G.ViewHeight;
  if (!covered) Bitmap.Bar(view, clAppWorkSpace, ef16);
  if (shown) {
    // A zoom below 1 on either axis takes the averaging path. At zoom 1 or more, replication
    // copies only visible pixels.
    if (G.ContentWidth < G.SourceWidth || G.ContentHeight < G.SourceHeight)
      DrawScaledPicture(std::int32_t(x0), std::int32_t(y0));
    else
      DrawReplicatedPicture(x0, y0);
    // Grid lines need at least 3 content pixels per picture pixel to leave anything between them.
    if (FGrate && ContentZoom() >= 3) DrawGrate(x0, y0);
  }
  Bitmap.ResetClipRect();
}

// Smaller than the picture: the whole source part averaged down once, kept while it fits. Its
// content is then no larger than the picture, so it lies within 32-bit coordinates. Like the
// replicated picture it shows a key colour as it is.
void TDImage::DrawScaledPicture(std::int32_t X0, std::int32_t Y0) {
  // The cache is rebuilt only when the content size changes; the setters drop it when the picture
  // or source rectangle changes.
  if (!ScaledPicture || ScaledPicture->Width() != G.ContentWidth || ScaledPicture->Height() != G.ContentHeight) {
    ScaledPicture = std::make_unique<TDBitmap>();
    const bool whole = G.SourceWidth == FPicture->Width() && G.SourceHeight == FPicture->Height();
    TDBitmap part;
    // A sub-rectangle is first copied row by row into a bitmap with the source's colour order and
    // key settings, so Resize sees exactly the source part.
    if (!whole) {
      part.SwapRB = FPicture->SwapRB;
      part.Transparent = FPicture->Transparent;
      part.TransparentColor = FPicture->TransparentColor;
      part.SetSize(std::int32_t(G.SourceWidth), std::int32_t(G.SourceHeight), clNone);
      for (std::int32_t y = 0; y < part.Height(); ++y)
        std::memcpy(part.GetPixAddr(0, y), FPicture->GetPixAddr(FSourceRect.Left, FSourceRect.Top + y),
                    std::size_t(part.Width()) * sizeof(TPixel));
    }
    ScaledPicture->Resize(std::int32_t(G.ContentWidth), std::int32_t(G.ContentHeight), {}, whole ? FPicture : &part);
    ScaledPicture->Transparent = false;
  }
  Bitmap.Bmp(X0, Y0, *ScaledPicture, ef16);
}

// As large as the picture or larger: each visible pixel copies its source pixel, so only the
// visible part is scaled, whatever the zoom; a bitmap of scale s has s x s pixels per content pixel.
void TDImage::DrawReplicatedPicture(std::int64_t X0, std::int64_t Y0) {
  // Visible spans keep the work to the view however large the content is.
  const auto [firstX, lastX] = VisibleSpan(X0, G.ContentWidth, G.ViewWidth);
  const auto [firstY, lastY] = VisibleSpan(Y0, G.ContentHeight, G.ViewHeight);
  if (firstX >= lastX || firstY >= lastY) return;
  const std::int64_t scale = Bitmap.Scale();
  // ColumnMap holds one source column per device column. With scale 2 and visible columns 10…12,
  // it gets 6 entries, each column's value twice.
  const auto columns = std::size_t((lastX - firstX) * scale);
  ColumnMap.resize(columns);
  auto column = ColumnMap.begin();
  for (std::int64_t cx = firstX; cx < lastX; ++cx)
    column = std::fill_n(column, scale, std::int32_t(FSourceRect.Left + SourceIndex(cx, G.SourceWidth, G.ContentWidth)));
  // At one-to-one, visible columns are consecutive source columns, so a whole row is a single
  // memcpy starting at ColumnMap[0].
  const bool oneToOne = G.ContentWidth == G.SourceWidth && scale == 1;
  const auto destX = std::int32_t((X0 + firstX) * scale);
  std::int32_t lastSourceY = -1;
  TPixel* lastRow = nullptr;
  for (std::int64_t py = firstY * scale; py < lastY * scale; ++py) {
    const auto sy = std::int32_t(FSourceRect.Top + SourceIndex(py / scale, G.SourceHeight, G.ContentHeight));
    TPixel* row = Bitmap.GetPixAddr(destX, std::int32_t(Y0 * scale + py));
    // Consecutive device rows that show the same source row copy the previous output row instead
    // of gathering again. This is the common case when zoomed in.
    if (sy == lastSourceY) {
      std::memcpy(row, lastRow, columns * sizeof(TPixel));
    } else if (oneToOne) {
      std::memcpy(row, FPicture->GetPixAddr(ColumnMap[0], sy), columns * sizeof(TPixel));
    } else {
      const TPixel* source = FPicture->GetPixAddr(0, sy);
      for (std::size_t i = 0; i < columns; ++i) row[i] = source[ColumnMap[i]];
    }
    lastSourceY = sy;
    lastRow = row;
  }
}

// Lines on the first content pixel of every picture pixel.
void TDImage::DrawGrate(std::int64_t X0, std::int64_t Y0) {
  const auto starts = [](std::int64_t Index, std::int64_t Source, std::int64_t Content) {
    // A content index starts a picture pixel when its source index differs from its neighbour's.
    // With source 3 and content 7 this marks 0, 3 and 5.
    return Index == 0 || SourceIndex(Index, Source, Content) != SourceIndex(Index - 1, Source, Content);
  };
  const auto [firstX, lastX] = VisibleSpan(X0, G.ContentWidth, G.ViewWidth);
  const auto [firstY, lastY] = VisibleSpan(Y0, G.ContentHeight, G.ViewHeight);
  if (firstX >= lastX || firstY >= lastY) return;
  const auto top = std::int32_t(Y0 + firstY), bottom = std::int32_t(Y0 + lastY - 1);
  const auto left = std::int32_t(X0 + firstX), right = std::int32_t(X0 + lastX - 1);
  for (std::int64_t cx = firstX; cx < lastX; ++cx)
    if (starts(cx, G.SourceWidth, G.ContentWidth))
      Bitmap.Bar(std::int32_t(X0 + cx), top, std::int32_t(X0 + cx), bottom, FGrateColor, ef12);
  for (std::int64_t cy = firstY; cy < lastY; ++cy)
    if (starts(cy, G.SourceHeight, G.ContentHeight))
      Bitmap.Bar(left, std::int32_t(Y0 + cy), right, std::int32_t(Y0 + cy), FGrateColor, ef12);
}

// Thousandths of paints per second over at least a second, in the top right corner.
void TDImage::DrawPaintRate() {
  ++PaintCount;
  const std::int64_t now = ClockMilliseconds(), elapsed = now - PaintRateStart;
  if (elapsed >= 1000) {
    // Example: 45 paints over 1500 ms give 45·1000000/1500 = 30000 thousandths, that is 30 paints
    // per second.
    FPaintRate = DivRoundS64(PaintCount * 1000000, elapsed);
    PaintCount = 0;
    PaintRateStart = now;
    RateKnown = true;
  }
  if (!RateKnown) return;
  TCanvasFont font = BitmapFont;
  // The text size follows a quarter of the smaller side, kept between 8 and 11 pixels.
  font.Font.setPixelSize(std::clamp(std::min(width(), height()) / 4, 8, 11));
  const TColor text = ColorToRGB(clWindowText);
  font.Color = QColor(GetRValue(text), GetGValue(text), GetBValue(text));
  TBitmapCanvas canvas(Bitmap, font);
  canvas->setBrush(Qt::NoBrush);
  DrawMultiLineText(*canvas, TDRect{2, 2, width() - 2, height() - 2}, taRightJustify, TextShadow(*canvas), true,
                    NumberToText(FPaintRate, 3, 2), tlTop);
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys

void TDImage::mousePressEvent(QMouseEvent* Event) {
  // Press and last positions are recorded for every button; only the left button goes on to act.
  setFocus(Qt::MouseFocusReason);
  const QPoint p = Event->position().toPoint();
  MouseDownPos = LastMousePos = p;
  Moved = false;
  if (Event->button() != Qt::LeftButton) return;
  const TImageZone zone = HitZone(p);
  const bool shift = Event->modifiers() & Qt::ShiftModifier;
  // Shift on a thumb or page area jumps instead of starting a drag or repeat.
  if (shift && (IsPageArea(zone) || IsThumb(zone))) {
    JumpTo(zone, p);
    return;
  }
  FPressedZone = zone;
  if (zone == izPicture) {
    HandScrolling = CanScroll() && (HandScroll || shift);
    // The anchor is the content point under the pointer. Moving then scrolls to anchor − pointer,
    // which keeps that point under the pointer.
    HandAnchorX = p.x() + FOfsX;
    HandAnchorY = p.y() + FOfsY;
  } else if (IsThumb(zone)) {
    // Thumb drags are measured from this start offset, so rounding never builds up over many
    // moves.
    ThumbStartOfs = zone == izHorzThumb ? FOfsX : FOfsY;
  } else {
    StartRepeat();
  }
  UpdateCursor();
  Repaint();
}

// Shift on a bar: the thumb jumps to the point.
void TDImage::JumpTo(TImageZone Zone, QPoint Point) {
  const bool horizontal = IsHorzZone(Zone);
  const TBarLayout b = BarLayout(horizontal);
  if (b.Track() <= 0) return;
  // Example: with a 168-pixel track and MaxOfsX 600, a click 84 pixels past the arrow scrolls to
  // 300. Clicks on the arrows give values outside the range, which ScrollTo clamps.
  const std::int64_t pos = (horizontal ? Point.x() : Point.y()) - b.Arrow;
  const std::int64_t ofs = MulDivRound(pos, horizontal ? G.MaxOfsX : G.MaxOfsY, b.Track());
  ScrollAlong(horizontal, ofs);
}

// The thumb moves with the pointer: the content moves by the same share of its length.
void TDImage::DragThumb(QPoint Point) {
  const bool horizontal = FPressedZone == izHorzThumb;
  const TBarLayout b = BarLayout(horizontal);
  if (b.Track() <= 0) return;
  const std::int64_t moved = horizontal ? Point.x() - MouseDownPos.x() : Point.y() - MouseDownPos.y();
  const std::int64_t maxOfs = horizontal ? G.MaxOfsX : G.MaxOfsY;
  // No step needs to be longer than the whole scroll range; so the sum cannot overflow.
  const std::int64_t step =
      std::clamp(MulDivRound(horizontal ? G.ContentWidth : G.ContentHeight, moved, b.Track()), -maxOfs, maxOfs);
  ScrollAlong(horizontal, ThumbStartOfs + step);
}

void TDImage::ScrollAlong(bool Horizontal, std::int64_t Offset) {
  if (Horizontal)
    ScrollTo(Offset, FOfsY);
  else
    ScrollTo(FOfsX, Offset);
}

void TDImage::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint p = Event->position().toPoint();
  LastMousePos = p;
  const bool dragging = (Event->buttons() & Qt::LeftButton) && (HandScrolling || IsThumb(FPressedZone));
  if (dragging && !Moved) {
    const QPoint d = p - MouseDownPos;
    // Moved latches once either axis passes the threshold, so small jitter at a press never
    // scrolls.
    Moved = std::abs(d.x()) >= DragThreshold || std::abs(d.y()) >= DragThreshold;
  }
  if (dragging && Moved) {
    if (HandScrolling)
      ScrollTo(HandAnchorX - p.x(), HandAnchorY - p.y());
    else
      DragThumb(p);
  }
  UpdateHover(p);
  // The picture position is not updated while a thumb is dragged.
  if (FEnableZoom && !IsThumb(FPressedZone)) FMousePicturePos = PictureCoords(p);
}

void TDImage::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  HandScrolling = false;
  FPressedZone = izNone;
  // FPressedZone is set to none first, so a RepeatStep that is already due no longer re-arms.
  if (RepeatTimer) RepeatTimer->Stop();
  UpdateCursor();
  Repaint();
}

void TDImage::UpdateHover(QPoint Point) {
  const TImageZone zone = HitZone(Point);
  if (zone != FHoverZone) {
    FHoverZone = zone;
    // Hover changes the drawing only with HotTrack on.
    if (HotTrack) Repaint();
  }
  UpdateCursor();
}

void TDImage::UpdateCursor() {
  if (HandScrolling)
    setCursor(Qt::ClosedHandCursor);
  else if (FHoverZone == izPicture && HandScroll && CanScroll())
    setCursor(Qt::OpenHandCursor);
  else
    unsetCursor();
}

void TDImage::enterEvent(QEnterEvent* Event) {
  TDWinControl::enterEvent(Event);
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TDImage::leaveEvent(QEvent* Event) {
  TDWinControl::leaveEvent(Event);
  // Without this the last hovered part would stay highlighted after the pointer leaves.
  if (FHoverZone != izNone) {
    FHoverZone = izNone;
    if (HotTrack) Repaint();
  }
  if (OnMouseLeave) OnMouseLeave(*this);
}

// Deltas below a notch, as touchpads send them, add up until they make a step.
void TDImage::wheelEvent(QWheelEvent* Event) {
  // The event is always accepted, so a parent never scrolls as well. Alt without Ctrl is ignored.
  Event->accept();
  const Qt::KeyboardModifiers mods = Event->modifiers();
  if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) return;
  const QPoint angle = Event->angleDelta();
  // A horizontal wheel is used only when there is no vertical delta.
  const std::int32_t delta = angle.y() != 0 ? angle.y() : angle.x();
  const bool overHorzBar = IsHorzZone(HitZone(Event->position().toPoint()));
  const bool zoom = (mods & Qt::ControlModifier) && FEnableZoom;
  const TWheelKind kind = zoom ? wkZoom : (mods & Qt::ShiftModifier) ? wkPages : wkLines;
  if (kind != WheelKind) WheelRest = 0;
  WheelKind = kind;
  // Line mode is scaled by the system's lines per notch. With 3 lines, a 60 touchpad delta adds
  // 180: one step, with 60 left over. Truncating division keeps the sign of negative remainders.
  WheelRest += kind == wkLines ? delta * QApplication::wheelScrollLines() : delta;
  const std::int32_t steps = WheelRest / WheelNotch;
  WheelRest -= steps * WheelNotch;
  if (steps == 0) return;
  switch (kind) {
    case wkZoom: {
      // Zooming by wheel switches to custom mode; otherwise the next paint's fit would undo it.
      // Four notches double the zoom.
      FDisplayMode = dmCustom;
      double z = FZoom;
      for (std::int32_t i = 0; i < std::abs(steps); ++i) z = steps > 0 ? z * ZoomStep : z / ZoomStep;
      ZoomKeepCenter(z);
      break;
    }
    case wkPages:
      // A positive delta moves toward the start, hence −steps. Over the horizontal bar the same
      // wheel scrolls sideways.
      if (overHorzBar)
        ScrollPagesHorz(-steps);
      else
        ScrollPages(-steps);
      break;
    case wkLines:
      if (overHorzBar)
        ScrollColumns(-steps);
      else
        ScrollLines(-steps);
      break;
  }
}

void TDImage::keyPressEvent(QKeyEvent* Event) {
  // The keypad flag is removed so keypad navigation keys act like the main ones.
  const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::ControlModifier && Event->key() == Qt::Key_C) {
    // Copies the widget's whole painted bitmap, bars included, as a detached image.
    QApplication::clipboard()->setImage(Bitmap.Image().copy());
    return;
  }
  if (mods != Qt::NoModifier) {
    TDWinControl::keyPressEvent(Event);
    return;
  }
  switch (Event->key()) {
    case Qt::Key_PageUp: ScrollPages(-1); break;
    case Qt::Key_PageDown: ScrollPages(1); break;
    case Qt::Key_Home: ScrollHome(); break;
    case Qt::Key_End: ScrollEnd(); break;
    case Qt::Key_Left: ScrollColumns(-1); break;
    case Qt::Key_Right: ScrollColumns(1); break;
    case Qt::Key_Up: ScrollLines(-1); break;
    case Qt::Key_Down: ScrollLines(1); break;
    default: TDWinControl::keyPressEvent(Event); break;
  }
}

// ---------------------------------------------------------------------------------------------
// Auto-repeat of the arrows and page areas: a step at the press, after 400 ms, then every 40 ms,
// on the idle loop's clock. Off its zone the repeat pauses; a page area ends where the thumb
// reaches the pointer, since the pointer is then on the thumb.

void TDImage::StartRepeat() {
  // The first step happens at once on the press; the timer is created on first use and kept for
  // later presses.
  StepZone(FPressedZone);
  const std::int64_t now = ClockMilliseconds();
  NextRepeatMs = now + FirstRepeatMs;
  if (!RepeatTimer) {
    RepeatTimer = std::make_unique<TDTimer>("RepeatTimer", nullptr);
    RepeatTimer->OnTimer = [this](TDTimer*) { RepeatStep(); };
  }
  ArmRepeat(now);
}

// The timer may come early by its tolerance: ask for that much later.
void TDImage::ArmRepeat(std::int64_t Now) {
  // Example: a step due in 400 ms arms the timer for 420 ms. An early firing is tolerated because
  // RepeatStep compares against NextRepeatMs.
  RepeatTimer->SetInterval(std::uint32_t(std::max<std::int64_t>(0, NextRepeatMs - Now) + TimerEarlyMs));
  RepeatTimer->Start();
}

void TDImage::RepeatStep() {
  const std::int64_t now = ClockMilliseconds();
  if (now >= NextRepeatMs) {
    // Steps only while the pointer is on the pressed zone. When a page area scrolls the thumb
    // under the pointer, the zone becomes the thumb and stepping stops.
    if (HitZone(LastMousePos) == FPressedZone) StepZone(FPressedZone);
    NextRepeatMs += RepeatMs;
    // After a long stall the schedule restarts from now, rather than firing a burst of missed
    // steps.
    if (NextRepeatMs <= now) NextRepeatMs = now + RepeatMs;
  }
  // Re-armed only while a zone is pressed; a release leaves the timer stopped.
  if (FPressedZone != izNone) ArmRepeat(now);
}

void TDImage::StepZone(TImageZone Zone) {
  switch (Zone) {
    case izLeftArrow: ScrollTo(FOfsX - LineStep, FOfsY); break;
    case izRightArrow: ScrollTo(FOfsX + LineStep, FOfsY); break;
    case izPageLeft: ScrollTo(FOfsX - G.ViewWidth, FOfsY); break;
    case izPageRight: ScrollTo(FOfsX + G.ViewWidth, FOfsY); break;
    case izUpArrow: ScrollLines(-1); break;
    case izDownArrow: ScrollLines(1); break;
    case izPageUp: ScrollPages(-1); break;
    case izPageDown: ScrollPages(1); break;
    default: break;
  }
}

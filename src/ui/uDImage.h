// A painted control that shows a picture larger or smaller than itself: zoom, its own drawn
// scroll bars with hot tracking and auto-repeat, dragging the picture by hand, Ctrl+wheel zoom,
// fitting to width or height, a pixel grid at high zoom and a paint-rate display. Owners and
// derived controls may draw on it through the fill event; the grid view scrolls through it.
#pragma once

#include <QPoint>
#include <QPointF>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/uDWinControl.h"

class TDIniFile;
class TDTimer;

enum TDisplayMode : std::uint8_t { dmCustom, dmFitImage, dmFitWidth, dmFitHeight };
inline constexpr std::array<const char*, dmFitHeight + 1> DisplayModeNames = {"dmCustom", "dmFitImage", "dmFitWidth",
                                                                             "dmFitHeight"};

// Hit zones of a point of the control.
enum TImageZone : std::uint8_t {
  izNone, izPicture, izHorzThumb, izLeftArrow, izRightArrow, izPageLeft, izPageRight,
  izVertThumb, izUpArrow, izDownArrow, izPageUp, izPageDown
};

// A rectangle of content pixels, inclusive on all four sides.
struct TContentRect {
  std::int64_t Left = 0, Top = 0, Right = -1, Bottom = -1;
};

class TDImage : public TDWinControl {
 public:
  using TImageEvent = std::function<void(TDImage& Sender)>;
  // Content pixels the arrows and ScrollLines move by.
  static constexpr std::int64_t LineStep = 24;
  // The mouse must move this far from the press before a drag counts.
  static constexpr std::int32_t DragThreshold = 8;

  TDImage(const std::string& Name, QWidget* Parent);
  ~TDImage() override;

  // The picture shown, not owned; null for none.
  const TDBitmap* Picture() const { return FPicture; }
  // Shows the whole of another picture and repaints.
  void SetPicture(const TDBitmap* Value);
  // The part of the picture shown, in picture pixels, inclusive.
  const TDRect& SourceRect() const { return FSourceRect; }
  void SetSourceRect(const TDRect& Value);

  double Zoom() const { return FZoom; }
  // Not finite, zero or negative gives 1; stores the zoom, recomputes the geometry, repaints.
  virtual void SetZoom(double Value);
  // Keeps the picture point at the centre of the view in place; 0 gives 1.
  void ZoomKeepCenter(double Value);
  bool EnableZoom() const { return FEnableZoom; }
  void SetEnableZoom(bool Value);
  TDisplayMode DisplayMode() const { return FDisplayMode; }
  void SetDisplayMode(TDisplayMode Value);
  bool DrawFPS() const { return FDrawFPS; }
  void SetDrawFPS(bool Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  bool Grate() const { return FGrate; }
  void SetGrate(bool Value);
  TColor GrateColor() const { return FGrateColor; }
  void SetGrateColor(TColor Value);
  // The left button drags the picture without Shift.
  bool HandScroll = false;
  bool HotTrack = true;

  // After the picture is drawn, to draw on Bitmap.
  TImageEvent OnFill;
  // After the whole control is drawn.
  TImageEvent OnPaint;
  TImageEvent OnMouseEnter;
  TImageEvent OnMouseLeave;
  TImageEvent OnZoomChange;

  // Clamped to the content; repaints when the position changed.
  void ScrollTo(std::int64_t X, std::int64_t Y);
  virtual void ScrollLines(std::int32_t Count);
  virtual void ScrollColumns(std::int32_t Count);
  virtual void ScrollPages(std::int32_t Count);
  virtual void ScrollPagesHorz(std::int32_t Count);
  virtual void ScrollHome();
  virtual void ScrollEnd();
  // Scrolls the least distance that brings the content rectangle into view.
  void MakeVisible(const TContentRect& Rect);

  // Picture coordinates of a point of the control.
  QPointF PictureCoords(QPoint Point) const;
  // The picture coordinates under the mouse, kept while EnableZoom is on.
  QPointF MousePicturePos() const { return FMousePicturePos; }

  // Section FullName(): the zoom, the offsets, the display mode, Center, Grate and GrateColor.
  void RWOptions(TDIniFile& IniFile, bool Save);

  // The geometry, as of the last change of size, zoom or source.
  std::int64_t SourceWidth() const { return G.SourceWidth; }
  std::int64_t SourceHeight() const { return G.SourceHeight; }
  std::int64_t ContentWidth() const { return G.ContentWidth; }
  std::int64_t ContentHeight() const { return G.ContentHeight; }
  std::int64_t OfsX() const { return FOfsX; }
  std::int64_t OfsY() const { return FOfsY; }
  std::int32_t ViewWidth() const { return G.ViewWidth; }
  std::int32_t ViewHeight() const { return G.ViewHeight; }
  std::int64_t MaxOfsX() const { return G.MaxOfsX; }
  std::int64_t MaxOfsY() const { return G.MaxOfsY; }
  bool HorzBarShown() const { return G.HorzBar; }
  bool VertBarShown() const { return G.VertBar; }
  // The system's scroll-bar thickness: the vertical bar's width, the horizontal bar's height.
  std::int32_t BarWidth() const { return FBarWidth; }
  std::int32_t BarHeight() const { return FBarHeight; }

  TImageZone HitZone(QPoint Point) const;
  TImageZone HoverZone() const { return FHoverZone; }
  TImageZone PressedZone() const { return FPressedZone; }
  // Thousandths of paints per second, 0 before the first whole second.
  std::int64_t PaintRate() const { return FPaintRate; }

 protected:
  // Recomputes the geometry from the size, zoom and source rectangle.
  void UpdateGeometry();
  // The scale from source to content pixels: the zoom while EnableZoom is on, else 1. The grid,
  // whose source is already measured in screen pixels, answers 1.
  virtual double ContentZoom() const;
  // Calls OnFill; the grid paints here.
  virtual void DoFill();

  void FillBitmap() override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  struct TGeometry {
    std::int64_t SourceWidth = 0, SourceHeight = 0, ContentWidth = 0, ContentHeight = 0;
    std::int32_t ViewWidth = 0, ViewHeight = 0;
    std::int64_t MaxOfsX = 0, MaxOfsY = 0;
    bool HorzBar = false, VertBar = false;
  };
  // One scroll bar along its length: the arrows, the track and the thumb, in control pixels
  // from the bar's start.
  struct TBarLayout {
    std::int32_t Length = 0, Arrow = 0, ThumbStart = 0, ThumbLength = 0;
    std::int32_t Track() const { return Length - 2 * Arrow; }
  };

  const TDBitmap* FPicture = nullptr;
  std::unique_ptr<TDBitmap> ScaledPicture;
  TDRect FSourceRect;
  double FZoom = 1;
  bool FEnableZoom = false;
  TDisplayMode FDisplayMode = dmCustom;
  bool FDrawFPS = false;
  bool FCenter = true;
  bool FGrate = false;
  TColor FGrateColor = clGray;
  std::int32_t FBarWidth = 16, FBarHeight = 16;
  TGeometry G;
  std::int64_t FOfsX = 0, FOfsY = 0;

  TImageZone FHoverZone = izNone, FPressedZone = izNone;
  QPoint MouseDownPos, LastMousePos;
  bool Moved = false;
  bool HandScrolling = false;
  // The content point under the mouse when hand scrolling began.
  std::int64_t HandAnchorX = 0, HandAnchorY = 0;
  std::int64_t ThumbStartOfs = 0;
  QPointF FMousePicturePos;
  // Wheel deltas not yet turned into steps, and the kind of step they are for.
  std::int32_t WheelRest = 0;
  int WheelKind = -1;

  std::unique_ptr<TDTimer> RepeatTimer;
  std::int64_t NextRepeatMs = 0;

  std::int64_t PaintCount = 0, PaintRateStart = 0, FPaintRate = 0;
  bool RateKnown = false;
  // Set while painting: changes then only update the geometry, so that a paint never asks for
  // another.
  bool Filling = false;
  // Source columns of the visible content columns, reused between paints.
  std::vector<std::int32_t> ColumnMap;

  TGeometry ComputeGeometry(double Zoom) const;
  void Repaint();
  template <typename T>
  void SetAndRepaint(T& Field, const T& Value);
  void ClampOffsets();
  void ApplyDisplayMode();
  double FitZoom() const;
  void DropScaledPicture();

  TBarLayout BarLayout(bool Horizontal) const;
  void DrawPicture();
  void DrawScaledPicture(std::int32_t X0, std::int32_t Y0);
  void DrawReplicatedPicture(std::int64_t X0, std::int64_t Y0);
  void DrawGrate(std::int64_t X0, std::int64_t Y0);
  void DrawBars();
  void DrawBar(bool Horizontal);
  void DrawPaintRate();

  void StartRepeat();
  void ArmRepeat(std::int64_t Now);
  void RepeatStep();
  void StepZone(TImageZone Zone);
  void JumpTo(TImageZone Zone, QPoint Point);
  void DragThumb(QPoint Point);
  void ScrollAlong(bool Horizontal, std::int64_t Offset);
  void UpdateHover(QPoint Point);
  void UpdateCursor();
  bool CanScroll() const { return G.MaxOfsX > 0 || G.MaxOfsY > 0; }
};

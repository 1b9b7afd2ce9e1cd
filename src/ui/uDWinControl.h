// The base of the framework's painted controls: the control shows only its own bitmap, which
// FillBitmap prepares whenever the control was invalidated or resized.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <string>

#include "gfx/uDBitmap.h"
#include "gfx/uGraph.h"

// A canvas on a bitmap's pixels with a font; the image view lives as long as the painter.
class TBitmapCanvas {
 public:
  TBitmapCanvas(const TDBitmap& Bitmap, const TCanvasFont& Font);
  QPainter& operator*() { return Painter; }
  QPainter* operator->() { return &Painter; }

 private:
  QImage Image;
  QPainter Painter;
};

// Pixels per unit of a widget's bitmap: its device pixel ratio to the nearest whole number, so
// that bevels stay whole pixels while text and gradients are drawn at device resolution.
std::int32_t BitmapScale(const QWidget& Widget);

class TDWinControl : public QWidget {
 public:
  TDWinControl(const std::string& Name, QWidget* Parent);

  TDBitmap Bitmap;
  bool IsFocused = false;
  TColor Color = clBtnFace;

  void Invalidate();
  // Parent's name + "." + own name, an unnamed parent (a form's client area) passed over; the own
  // name alone without a parent.
  std::string FullName() const;

 protected:
  bool NeedFill = true;
  // The font of the bitmap's canvas, the control's own as of the last fill.
  TCanvasFont BitmapFont;
  // Sizes the bitmap to the control with its colour and gives its canvas the control's font;
  // derived controls draw their content.
  virtual void FillBitmap();
  TBitmapCanvas BitmapCanvas() const { return TBitmapCanvas(Bitmap, BitmapFont); }

  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
};

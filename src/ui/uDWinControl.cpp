/*
 * Base of the painted controls: each control shows only its bitmap, rebuilt on demand. Invalidate
 * and resizeEvent set NeedFill, and the next paintEvent calls FillBitmap before drawing. An empty
 * bitmap is shown as the workspace colour. Focus changes record IsFocused and repaint.
 */
#include "ui/uDWinControl.h"

#include <algorithm>

#include "ui/uDForm.h"

// Image is declared before Painter, so it is built first and the painter opens on it.
TBitmapCanvas::TBitmapCanvas(const TDBitmap& Bitmap, const TCanvasFont& Font)
    : Image(Bitmap.Image()), Painter(&Image) {
  SetCanvasFont(Painter, Font);
}

std::int32_t BitmapScale(const QWidget& Widget) {
  // Rounds the ratio and never goes below 1: 1.5 gives 2, 0.75 gives 1.
  return std::max(1, qRound(Widget.devicePixelRatioF()));
}

TDWinControl::TDWinControl(const std::string& Name, QWidget* Parent) : QWidget(Parent) {
  setObjectName(QString::fromStdString(Name));
  // Qt skips erasing the background because paintEvent paints the whole area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDWinControl::Invalidate() {
  NeedFill = true;
  update();
}

std::string TDWinControl::FullName() const {
  const std::string own = objectName().toStdString();
  const QWidget* parent = parentWidget();
  if (!parent) return own;
  // Controls of a form stand on its unnamed client area: they take the form's name.
  if (const auto* form = dynamic_cast<const TDForm*>(parent->parentWidget()); form && form->Client() == parent)
    parent = form;
  return parent->objectName().toStdString() + "." + own;
}

void TDWinControl::FillBitmap() {
  Bitmap.SetSize(width(), height(), Color, BitmapScale(*this));
  BitmapFont = {font(), palette().color(foregroundRole())};
  NeedFill = false;
}

void TDWinControl::paintEvent(QPaintEvent*) {
  if (NeedFill) FillBitmap();
  QPainter canvas(this);
  if (Bitmap.Empty()) {
    const TColor c = ColorToRGB(clAppWorkSpace);
    canvas.fillRect(rect(), QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
  } else {
    Bitmap.DrawTo(canvas, 0, 0);
  }
}

void TDWinControl::resizeEvent(QResizeEvent* Event) {
  // Only marks the bitmap; it is resized at the next paint.
  NeedFill = true;
  QWidget::resizeEvent(Event);
}

void TDWinControl::focusInEvent(QFocusEvent* Event) {
  // update repaints the existing bitmap; NeedFill is left as it was, so no refill is forced.
  IsFocused = true;
  update();
  QWidget::focusInEvent(Event);
}

void TDWinControl::focusOutEvent(QFocusEvent* Event) {
  IsFocused = false;
  update();
  QWidget::focusOutEvent(Event);
}

#include "ui/uDWinControl.h"

TBitmapCanvas::TBitmapCanvas(const TDBitmap& Bitmap, const TCanvasFont& Font)
    : Image(Bitmap.Image()), Painter(&Image) {
  SetCanvasFont(Painter, Font);
}

TDWinControl::TDWinControl(const std::string& Name, QWidget* Parent) : QWidget(Parent) {
  setObjectName(QString::fromStdString(Name));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDWinControl::Invalidate() {
  NeedFill = true;
  update();
}

std::string TDWinControl::FullName() const {
  const std::string own = objectName().toStdString();
  // A form's client area has no name: the form's stands for it.
  const QWidget* parent = parentWidget();
  while (parent && parent->objectName().isEmpty() && parent->parentWidget()) parent = parent->parentWidget();
  return parent ? parent->objectName().toStdString() + "." + own : own;
}

void TDWinControl::FillBitmap() {
  Bitmap.SetSize(width(), height(), Color);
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
  NeedFill = true;
  QWidget::resizeEvent(Event);
}

void TDWinControl::focusInEvent(QFocusEvent* Event) {
  IsFocused = true;
  update();
  QWidget::focusInEvent(Event);
}

void TDWinControl::focusOutEvent(QFocusEvent* Event) {
  IsFocused = false;
  update();
  QWidget::focusOutEvent(Event);
}

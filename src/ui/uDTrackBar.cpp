/*
 * Draws a horizontal slider with ticks below and, when a selection inside the range is set, a
 * highlight-coloured triangle under the groove at that value. Changing the selection repaints the
 * slider.
 */
#include "ui/uDTrackBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

TDTrackBar::TDTrackBar(const std::string& Name, QWidget* Parent) : QSlider(Qt::Horizontal, Parent) {
  setObjectName(QString::fromStdString(Name));
  setTickPosition(QSlider::TicksBelow);
}

void TDTrackBar::SetSelection(std::optional<int> Value) {
  if (Value == FSelection) return;
  FSelection = Value;
  update();
}

// A small triangle under the groove, pointing up at the selected position.
void TDTrackBar::paintEvent(QPaintEvent* Event) {
  QSlider::paintEvent(Event);
  // A selection outside the range is kept but not drawn.
  if (!FSelection || *FSelection < minimum() || *FSelection > maximum()) return;
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  const int span = groove.width() - handle.width();
  // The handle's centre travels over the groove width minus the handle width, so the mark sits
  // under the handle's centre at that value.
  const int x = groove.x() + handle.width() / 2 +
                QStyle::sliderPositionFromValue(minimum(), maximum(), *FSelection, span, option.upsideDown);
  const int top = groove.center().y() + 3;
  const QPoint mark[] = {{x, top}, {x - 3, top + 4}, {x + 3, top + 4}};
  QPainter canvas(this);
  canvas.setPen(palette().color(QPalette::Highlight));
  canvas.setBrush(palette().color(QPalette::Highlight));
  canvas.drawPolygon(mark, 3);
}

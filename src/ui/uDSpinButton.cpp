/*
 * Builds two auto-repeating arrow buttons that never take focus and passes their clicks on to
 * OnUpClick and OnDownClick. resizeEvent stacks the two buttons over the whole widget, with the
 * upper one getting half the height, rounded down.
 */
#include "ui/uDSpinButton.h"

#include "ui/uDButton.h"

namespace {
// The platform's usual pace of a held arrow.
constexpr int RepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 50;

TDButton* CreateArrow(const std::string& Name, const char* Direction, QWidget* Parent) {
  auto* arrow = new TDButton(Name, Parent, Direction);
  arrow->setFocusPolicy(Qt::NoFocus);
  arrow->setAutoRepeat(true);
  arrow->setAutoRepeatDelay(RepeatDelayMs);
  arrow->setAutoRepeatInterval(RepeatIntervalMs);
  return arrow;
}
}  // namespace

TDSpinButton::TDSpinButton(const std::string& Name, QWidget* Parent)
    : QWidget(Parent),
      UpButton(CreateArrow(Name + "Up", "Up", this)),
      DownButton(CreateArrow(Name + "Down", "Down", this)) {
  setObjectName(QString::fromStdString(Name));
  connect(UpButton, &QPushButton::clicked, this, [this] {
    if (OnUpClick) OnUpClick(*this);
  });
  connect(DownButton, &QPushButton::clicked, this, [this] {
    if (OnDownClick) OnDownClick(*this);
  });
  resize(16, 24);
}

void TDSpinButton::resizeEvent(QResizeEvent* /*Event*/) {
  // A height of 25 gives the up arrow 12 pixels and the down arrow 13.
  const int upper = height() / 2;
  UpButton->setGeometry(0, 0, width(), upper);
  DownButton->setGeometry(0, upper, width(), height() - upper);
}

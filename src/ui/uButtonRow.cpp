/*
 * Lays out a dialog's button row from the right edge leftwards.
 */
#include "ui/uButtonRow.h"

#include <QWidget>

namespace {
constexpr int ButtonWidth = 76;
constexpr int ButtonHeight = 24;
constexpr int ButtonPitch = 84;
constexpr int BottomGap = 32;
}  // namespace

void PlaceButtonRow(std::span<QWidget* const> Buttons, int ClientWidth, int ClientHeight, QSizeF Scale) {
  const auto x = [&](int Value) { return qRound(Value * Scale.width()); };
  const auto y = [&](int Value) { return qRound(Value * Scale.height()); };
  int pitches = 0;
  // Walking from the last button, pitches counts only the visible ones, so at Scale 1 with
  // ClientWidth 300 three visible buttons get left 216, 132 and 48.
  for (auto It = Buttons.rbegin(); It != Buttons.rend(); ++It) {
    QWidget* Button = *It;
    if (Button == nullptr || Button->isHidden()) continue;
    const int left = ClientWidth - x(++pitches * ButtonPitch);
    Button->setGeometry(left, ClientHeight - y(BottomGap), x(ButtonWidth), y(ButtonHeight));
  }
}

#include "ui/uButtonRow.h"

#include <QWidget>

namespace {
constexpr int ButtonWidth = 76;
constexpr int ButtonHeight = 24;
constexpr int ButtonPitch = 84;
constexpr int BottomGap = 32;
}  // namespace

void PlaceButtonRow(std::span<QWidget* const> Buttons, int ClientWidth, int ClientHeight) {
  int X = ClientWidth;
  for (auto It = Buttons.rbegin(); It != Buttons.rend(); ++It) {
    QWidget* Button = *It;
    if (Button == nullptr || Button->isHidden()) continue;
    X -= ButtonPitch;
    Button->setGeometry(X, ClientHeight - BottomGap, ButtonWidth, ButtonHeight);
  }
}

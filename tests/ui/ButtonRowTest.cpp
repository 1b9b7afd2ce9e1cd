/*
 * Tests PlaceButtonRow, which lines up the visible buttons at the bottom right of a client area
 * and leaves hidden ones untouched. At scale 1 each button is 76 by 24, they step 84 pixels apart
 * from the right edge, and each top sits 32 above the bottom.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <array>
#include <vector>

#include "ui/uButtonRow.h"

namespace {
struct RowCase {
  std::array<bool, 3> Visible;
  std::array<int, 3> ExpectedX;  // -1: left where it was
};
}  // namespace

TEST(ButtonRow, VisibleButtonsStandFromTheRightHiddenOnesTakeNoPlace) {
  const std::vector<RowCase> cases = {
      {{true, true, true}, {400 - 3 * 84, 400 - 2 * 84, 400 - 84}},
      {{true, true, false}, {400 - 2 * 84, 400 - 84, -1}},
      {{true, false, true}, {400 - 2 * 84, -1, 400 - 84}},
      {{false, false, true}, {-1, -1, 400 - 84}},
  };
  for (const RowCase& c : cases) {
    QWidget client;
    std::array<QWidget*, 3> buttons{};
    for (int i = 0; i < 3; ++i) {
      buttons[i] = new QWidget(&client);
      // No placement gives this geometry, so an unmoved hidden button can be recognized.
      buttons[i]->setGeometry(-1, -1, 1, 1);
      buttons[i]->setVisible(c.Visible[i]);
    }
    PlaceButtonRow(buttons, 400, 300, QSizeF(1, 1));
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      if (c.ExpectedX[i] < 0) {
        EXPECT_EQ(buttons[i]->geometry(), QRect(-1, -1, 1, 1));
      } else {
        EXPECT_EQ(buttons[i]->geometry(), QRect(c.ExpectedX[i], 300 - 32, 76, 24));
      }
    }
  }
}

TEST(ButtonRow, TheDesignedPixelsAreDrawnAtTheGivenScale) {
  QWidget client;
  std::array<QWidget*, 2> buttons{new QWidget(&client), new QWidget(&client)};
  PlaceButtonRow(buttons, 800, 600, QSizeF(2, 1.5));
  // Horizontal and vertical sizes are scaled apart. The step is 84 * 2 = 168, the width 76 * 2 =
  // 152, the offset up 32 * 1.5 = 48 and the height 24 * 1.5 = 36.
  EXPECT_EQ(buttons[0]->geometry(), QRect(800 - 2 * 168, 600 - 48, 152, 36));
  EXPECT_EQ(buttons[1]->geometry(), QRect(800 - 168, 600 - 48, 152, 36));
}

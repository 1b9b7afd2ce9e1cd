/*
 * Checks that TDMemo adds lines and handles Ctrl+A, and checks two things about TDWinControl: its
 * dotted full name and when it refills its bitmap. TCounting counts FillBitmap calls to show that
 * a repaint alone does not refill the bitmap, while Invalidate or a resize does. TWriting draws a
 * "W" during its fill to show that the bitmap canvas uses the control's font and text colour.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "gfx/uGraph.h"
#include "ui/uDMemo.h"
#include "ui/uDForm.h"
#include "ui/uDWinControl.h"

// AddLines appends after a newline, so two calls give three lines. The selection reports line
// breaks as U+2029, the way QTextCursor does. Ctrl+End followed by A types at the very end.
TEST(Memo, CtrlASelectsEverythingOtherKeysTypeAsUsual) {
  TDMemo memo("MemoText", nullptr);
  memo.show();
  memo.AddLines("first\nsecond");
  memo.AddLines("third");
  EXPECT_EQ(memo.Text(), "first\nsecond\nthird");
  QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(memo.textCursor().selectedText().toStdString(), "first\u2029second\u2029third");
  QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(&memo, Qt::Key_A);
  EXPECT_EQ(memo.Text(), "first\nsecond\nthirda");
}

namespace {
// Counts bitmap fills and otherwise keeps the base behaviour.
class TCounting : public TDWinControl {
 public:
  using TDWinControl::TDWinControl;
  int Fills = 0;

 protected:
  void FillBitmap() override {
    ++Fills;
    TDWinControl::FillBitmap();
  }
};
}  // namespace

// A full name is the parent's object name, a dot and the control's own name. With no parent it is
// just the control's name, and on a form's client area the form's name is used.
TEST(WinControl, FillsItsBitmapOnlyAfterInvalidateOrResize) {
  QWidget parent;
  parent.setObjectName("Panel");
  TCounting control("Picture", &parent);
  EXPECT_EQ(control.FullName(), "Panel.Picture");
  TDWinControl alone("Alone", nullptr);
  EXPECT_EQ(alone.FullName(), "Alone");
  TDForm form("fForm");
  TDWinControl onForm("Picture", form.Client());
  EXPECT_EQ(onForm.FullName(), "fForm.Picture");

  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  control.resize(30, 20);
  control.repaint();
  EXPECT_EQ(control.Bitmap.Width(), 30);
  // The count after the first fill is the baseline; later steps are measured from it.
  const int fills = control.Fills;
  control.repaint();
  EXPECT_EQ(control.Fills, fills);
  control.Invalidate();
  control.repaint();
  EXPECT_EQ(control.Fills, fills + 1);
  // A resize refills the bitmap too, and the new bitmap takes the new height of 10.
  control.resize(40, 10);
  control.repaint();
  EXPECT_EQ(control.Fills, fills + 2);
  EXPECT_EQ(control.Bitmap.Height(), 10);
}

namespace {
// Writes "W" on a white bitmap with whatever font the fill gave the canvas.
class TWriting : public TDWinControl {
 public:
  using TDWinControl::TDWinControl;

 protected:
  void FillBitmap() override {
    // The base fill comes first because it gives the canvas its font and colour. Bar then clears
    // the bitmap to white before the letter is drawn.
    TDWinControl::FillBitmap();
    Bitmap.Bar(clWhite, ef16);
    auto canvas = BitmapCanvas();
    DrawTextLine(*canvas, {0, 0, width(), height()}, "W", taLeftJustify, 0);
  }
};
}  // namespace

// Blue ink can only come from the palette's WindowText. Its extent, more than 25 high and 30 wide,
// only arises if the 40-pixel font reached the canvas.
TEST(WinControl, FillGivesTheBitmapCanvasTheControlsFontAndColour) {
  TWriting control("Writing", nullptr);
  control.resize(100, 60);
  QFont font("DejaVu Sans");
  font.setPixelSize(40);
  font.setStyleStrategy(QFont::NoAntialias);
  control.setFont(font);
  QPalette palette = control.palette();
  palette.setColor(QPalette::WindowText, Qt::blue);
  control.setPalette(palette);
  const QImage image = control.grab().toImage();
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == Qt::blue) ink |= QRect(x, y, 1, 1);
  EXPECT_GT(ink.height(), 25);
  EXPECT_GT(ink.width(), 30);
}

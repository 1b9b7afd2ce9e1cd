/*
 * Drives a TDImage viewer of 100 x 80 pixels through its painting, scroll bars, zoom and fit
 * modes, input handling, timed auto repeat and settings. Each test builds the fixture's viewer,
 * shown at once, then gives it a bitmap with Show, which keeps the picture in Shown and passes the
 * viewer its raw pointer. The helpers send synthetic Qt wheel and mouse events straight to the
 * widget and grab its painted pixels, so every effect can be read back at once through the
 * viewer's offsets, zoom and hit zones. Timed behaviour runs under TFakeClock, with the idle timer
 * advanced by hand through Pass.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <limits>
#include <memory>

#include "FakeClock.h"
#include "files/uDIniFile.h"
#include "ui/uDImage.h"
#include "ui/uDTimer.h"

namespace {
constexpr TColor PictureColor = RGBColor(10, 200, 30);

// A picture of one colour, with an optional different pixel at (0, 0).
std::unique_ptr<TDBitmap> Picture(std::int32_t Width, std::int32_t Height, TColor Color = PictureColor) {
  // SetSize gives every pixel Color. The caller owns the result and must keep it alive while a
  // viewer shows it.
  auto picture = std::make_unique<TDBitmap>();
  picture->SetSize(Width, Height, Color);
  return picture;
}

TColor At(const QImage& Image, int X, int Y) {
  // Turns a grabbed pixel back into a TColor, so it can be compared with colour constants; system
  // colours still need ColorToRGB first.
  const QRgb p = Image.pixel(X, Y);
  return RGBColor(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)));
}

// Grabbing forces a full paint, so tests also call this just to run the paint, for example before
// reading a zoom that a fit mode settles.
QImage Painted(TDImage& Image) { return Image.grab().toImage().convertToFormat(QImage::Format_RGB32); }

void Wheel(TDImage& Image, QPoint At, int Delta, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  // A vertical angle delta; 120 is one notch, and a negative delta scrolls down. The event is sent
  // directly, so its effect is visible once this returns.
  QWheelEvent event(QPointF(At), QPointF(Image.mapToGlobal(At)), QPoint(), QPoint(0, Delta), Qt::NoButton, Modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&Image, &event);
}

void Move(TDImage& Image, QPoint To, Qt::MouseButtons Buttons) {
  // A move has no triggering button; Buttons is the set held during it, which makes it a drag or a
  // hover.
  QMouseEvent event(QEvent::MouseMove, QPointF(To), QPointF(Image.mapToGlobal(To)), Qt::NoButton, Buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(&Image, &event);
}

class Image : public ::testing::Test {
 protected:
  Image() : Viewer("ImageTest", nullptr) {
    // All the expected numbers in the tests assume this 100 x 80 size.
    Viewer.resize(100, 80);
    Viewer.show();
  }

  void Show(std::int32_t Width, std::int32_t Height) {
    Shown = Picture(Width, Height);
    Viewer.SetPicture(Shown.get());
  }

  TDImage Viewer;
  std::unique_ptr<TDBitmap> Shown;
};
}  // namespace

TEST_F(Image, NewViewerDefaults) {
  EXPECT_EQ(Viewer.Zoom(), 1);
  EXPECT_FALSE(Viewer.EnableZoom());
  EXPECT_EQ(Viewer.DisplayMode(), dmCustom);
  EXPECT_FALSE(Viewer.DrawFPS());
  EXPECT_FALSE(Viewer.HandScroll);
  EXPECT_TRUE(Viewer.HotTrack);
  EXPECT_TRUE(Viewer.Center());
  EXPECT_FALSE(Viewer.Grate());
  EXPECT_EQ(Viewer.Color, clAppWorkSpace);
  EXPECT_EQ(Viewer.focusPolicy(), Qt::StrongFocus);
}

TEST_F(Image, BarsOverATableOfSizes) {
  const std::int32_t b = Viewer.BarWidth();
  ASSERT_EQ(Viewer.BarHeight(), b);
  // Keeps 100 - b and 80 - b positive, so every row of the table is a real size.
  ASSERT_LT(b, 30);
  // A picture smaller than the view then starts at the top left, so the edge checks always test
  // the same places.
  Viewer.SetCenter(false);
  const struct {
    std::int32_t W, H;
    bool Horz, Vert;
  } cases[] = {
      {0, 0, false, false},
      {100, 80, false, false},
      // One pixel wider: the horizontal bar then hides the last row, so both show.
      {101, 80, true, true},
      {100, 81, true, true},
      {50, 200, false, true},
      {200, 50, true, false},
      {1, 100000, false, true},
      {100000, 1, true, false},
      {100 - b, 200, false, true},
      {100 - b + 1, 200, true, true},
      {200, 80 - b, true, false},
      {200, 80 - b + 1, true, true},
  };
  for (const auto& c : cases) {
    Show(c.W, c.H);
    const QImage painted = Painted(Viewer);
    SCOPED_TRACE(testing::Message() << c.W << " x " << c.H);
    EXPECT_EQ(Viewer.HorzBarShown(), c.Horz);
    EXPECT_EQ(Viewer.VertBarShown(), c.Vert);
    EXPECT_EQ(Viewer.ViewWidth(), 100 - (c.Vert ? b : 0));
    EXPECT_EQ(Viewer.ViewHeight(), 80 - (c.Horz ? b : 0));
    EXPECT_EQ(Viewer.MaxOfsX(), std::max(0, c.W - Viewer.ViewWidth()));
    EXPECT_EQ(Viewer.MaxOfsY(), std::max(0, c.H - Viewer.ViewHeight()));
    // The last column and row show the picture unless a bar covers them.
    const bool wide = c.W >= 100, tall = c.H >= 80;
    EXPECT_EQ(At(painted, 99, 0) == PictureColor, wide && !c.Vert) << "right edge";
    EXPECT_EQ(At(painted, 0, 79) == PictureColor, tall && !c.Horz) << "bottom edge";
    // The largest offset checks that scrolling clamps to MaxOfs with no overflow.
    Viewer.ScrollTo(std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Viewer.OfsX(), Viewer.MaxOfsX());
    EXPECT_EQ(Viewer.OfsY(), Viewer.MaxOfsY());
  }
}

TEST_F(Image, ThumbFollowsTheOffset) {
  Show(1000, 60);
  // y is the middle of the horizontal bar, along the bottom of the control.
  const std::int32_t b = Viewer.BarHeight(), y = 79 - b / 2;
  EXPECT_EQ(Viewer.HitZone({2, y}), izLeftArrow);
  EXPECT_EQ(Viewer.HitZone({97, y}), izRightArrow);
  // The view is a tenth of the content: so is the thumb of the track.
  const std::int32_t track = 100 - 2 * b, thumb = (100 * track + 500) / 1000;
  EXPECT_EQ(Viewer.HitZone({b, y}), izHorzThumb);
  EXPECT_EQ(Viewer.HitZone({b + thumb - 1, y}), izHorzThumb);
  EXPECT_EQ(Viewer.HitZone({b + thumb, y}), izPageRight);
  Viewer.ScrollTo(900, 0);
  // At offset 900 the thumb reaches the end of the track, and the space before it becomes the page
  // left zone.
  EXPECT_EQ(Viewer.HitZone({99 - b, y}), izHorzThumb);
  EXPECT_EQ(Viewer.HitZone({b, y}), izPageLeft);
  EXPECT_EQ(Viewer.HitZone({50, 10}), izPicture);
}

TEST_F(Image, ShiftClickJumpsToThePoint) {
  Show(1000, 60);
  const std::int32_t y = 79 - Viewer.BarHeight() / 2;
  // Shift makes a click on the track jump there; 50 is near the middle of the track, so the offset
  // is about half its maximum, within the thumb's rounding.
  QTest::mouseClick(&Viewer, Qt::LeftButton, Qt::ShiftModifier, {50, y});
  EXPECT_NEAR(Viewer.OfsX(), Viewer.MaxOfsX() / 2, 20);
}

TEST_F(Image, DragsUnderEightPixelsAreIgnored) {
  Show(1000, 1000);
  Viewer.HandScroll = true;
  Viewer.ScrollTo(300, 300);
  QTest::mousePress(&Viewer, Qt::LeftButton, {}, {40, 40});
  // A move of 7 pixels in x and -7 in y stays under the threshold on each axis: nothing scrolls,
  // yet the cursor already shows the closed hand.
  Move(Viewer, {47, 33}, Qt::LeftButton);
  EXPECT_EQ(Viewer.OfsX(), 300);
  EXPECT_EQ(Viewer.OfsY(), 300);
  EXPECT_EQ(Viewer.cursor().shape(), Qt::ClosedHandCursor);
  // Past the threshold the picture follows the whole way from the press.
  Move(Viewer, {48, 40}, Qt::LeftButton);
  // Once the 8-pixel threshold is reached, the offset follows the whole way from the press: 300 -
  // (48 - 40) = 292.
  EXPECT_EQ(Viewer.OfsX(), 292);
  Move(Viewer, {30, 50}, Qt::LeftButton);
  // From the press at (40, 40) to (30, 50) the picture moves by (-10, 10): offsets 310 and 290.
  EXPECT_EQ(Viewer.OfsX(), 310);
  EXPECT_EQ(Viewer.OfsY(), 290);
  QTest::mouseRelease(&Viewer, Qt::LeftButton, {}, {30, 50});
  Move(Viewer, {31, 50}, Qt::NoButton);
  EXPECT_EQ(Viewer.cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(Image, WithoutHandScrollOnlyShiftDrags) {
  Show(1000, 1000);
  // Without HandScroll a plain drag scrolls nothing; with Shift held the same drag moves the
  // offset by 30.
  QTest::mousePress(&Viewer, Qt::LeftButton, {}, {40, 40});
  Move(Viewer, {10, 10}, Qt::LeftButton);
  QTest::mouseRelease(&Viewer, Qt::LeftButton, {}, {10, 10});
  EXPECT_EQ(Viewer.OfsX(), 0);
  QTest::mousePress(&Viewer, Qt::LeftButton, Qt::ShiftModifier, {40, 40});
  Move(Viewer, {10, 10}, Qt::LeftButton);
  EXPECT_EQ(Viewer.OfsX(), 30);
}

TEST_F(Image, ThumbDragMovesByTheContentShare) {
  Show(1000, 60);
  const std::int32_t b = Viewer.BarHeight(), y = 79 - b / 2, track = 100 - 2 * b;
  QTest::mousePress(&Viewer, Qt::LeftButton, {}, {b + 1, y});
  // A 5-pixel move of the thumb leaves the offset at 0.
  Move(Viewer, {b + 1 + 5, y}, Qt::LeftButton);
  EXPECT_EQ(Viewer.OfsX(), 0);
  Move(Viewer, {b + 1 + 10, y}, Qt::LeftButton);
  // Each track pixel is worth 1000 / track pixels of content, rounded: with track 68, 10 pixels
  // give (10000 + 34) / 68 = 147.
  EXPECT_EQ(Viewer.OfsX(), (1000 * 10 + track / 2) / track);
}

TEST_F(Image, FourCtrlWheelNotchesDoubleTheZoomAboutTheCentre) {
  Show(400, 400);
  Viewer.SetEnableZoom(true);
  Viewer.ScrollTo(100, 150);
  const QPoint centre(Viewer.ViewWidth() / 2, Viewer.ViewHeight() / 2);
  const QPointF before = Viewer.PictureCoords(centre);
  int changes = 0;
  // Counts the calls; one call is expected for each notch.
  Viewer.OnZoomChange = [&](TDImage&) { ++changes; };
  // Each notch multiplies the zoom by the fourth root of 2, so four notches make 2. The zoom keeps
  // the view's centre in place, not the pointer at (20, 20).
  for (int i = 0; i < 4; ++i) Wheel(Viewer, {20, 20}, 120, Qt::ControlModifier);
  EXPECT_NEAR(Viewer.Zoom(), 2, 1e-12);
  EXPECT_EQ(changes, 4);
  const QPointF after = Viewer.PictureCoords(centre);
  EXPECT_NEAR(after.x(), before.x(), 0.5);
  EXPECT_NEAR(after.y(), before.y(), 0.5);
  // Four notches back return the zoom to 1 within rounding.
  for (int i = 0; i < 4; ++i) Wheel(Viewer, {20, 20}, -120, Qt::ControlModifier);
  EXPECT_NEAR(Viewer.Zoom(), 1, 1e-12);
}

TEST_F(Image, SmallWheelDeltasAddUp) {
  Show(100, 1000);
  const std::int32_t lines = QApplication::wheelScrollLines();
  // Three deltas of -40 add up to one notch of 120: one scroll of lines * LineStep.
  for (int i = 0; i < 3; ++i) Wheel(Viewer, {20, 20}, -40);
  EXPECT_EQ(Viewer.OfsY(), lines * TDImage::LineStep);
  // A turn back starts from the rest of the earlier ones, not from zero.
  Wheel(Viewer, {20, 20}, -60);
  Wheel(Viewer, {20, 20}, 120);
  // The -60 leaves half a notch waiting, and +120 then counts as half a notch up. With lines = 3
  // the offset is 3 * LineStep - (180 / 120) * LineStep = 2 * LineStep.
  EXPECT_EQ(Viewer.OfsY(), std::max<std::int64_t>(0, lines * TDImage::LineStep - (lines * 60 / 120) * TDImage::LineStep));
}

TEST_F(Image, CtrlWheelWithoutEnableZoomScrolls) {
  Show(100, 1000);
  // Without EnableZoom, Ctrl with the wheel scrolls instead of zooming; Alt then does nothing, and
  // Shift pages by the view height.
  Wheel(Viewer, {20, 20}, -120, Qt::ControlModifier);
  EXPECT_EQ(Viewer.Zoom(), 1);
  EXPECT_GT(Viewer.OfsY(), 0);
  const std::int64_t ofs = Viewer.OfsY();
  Wheel(Viewer, {20, 20}, -120, Qt::AltModifier);
  EXPECT_EQ(Viewer.OfsY(), ofs);
  Wheel(Viewer, {20, 20}, -120, Qt::ShiftModifier);
  EXPECT_EQ(Viewer.OfsY(), ofs + Viewer.ViewHeight());
}

TEST_F(Image, KeysScroll) {
  Show(1000, 1000);
  const struct {
    Qt::Key Key;
    std::int64_t X, Y;
  } steps[] = {
      {Qt::Key_Down, 0, 24},           {Qt::Key_Right, 24, 24},
      {Qt::Key_PageDown, 24, 24 + Viewer.ViewHeight()}, {Qt::Key_Up, 24, Viewer.ViewHeight()},
      {Qt::Key_End, 24, Viewer.MaxOfsY()}, {Qt::Key_Home, 24, 0},
      {Qt::Key_Left, 0, 0},             {Qt::Key_PageUp, 0, 0},
  };
  for (const auto& s : steps) {
    QTest::keyClick(&Viewer, s.Key);
    EXPECT_EQ(Viewer.OfsX(), s.X) << s.Key;
    EXPECT_EQ(Viewer.OfsY(), s.Y) << s.Key;
  }
}

TEST_F(Image, AutoRepeatStepsAtPress400And440And480Ms) {
  TFakeClock clock;
  TDIdleTimer::ApplicationActivation(true);
  Show(100, 100000);
  // The middle of the vertical bar, two pixels above the bottom of the view: the down arrow.
  const QPoint downArrow(99 - Viewer.BarWidth() / 2, Viewer.ViewHeight() - 2);
  ASSERT_EQ(Viewer.HitZone(downArrow), izDownArrow);
  const auto steps = [&] { return Viewer.OfsY() / TDImage::LineStep; };
  const auto pass = [] { TDIdleTimer::Instance()->Pass(); };
  QTest::mousePress(&Viewer, Qt::LeftButton, {}, downArrow);
  // The press itself makes the first step; repeats come only from the idle timer's Pass.
  EXPECT_EQ(steps(), 1);
  const struct {
    std::int64_t AdvanceMs, Steps;
  } timeline[] = {{399, 1}, {1, 2}, {39, 2}, {1, 3}, {40, 4}};
  for (const auto& t : timeline) {
    TFakeClock::Advance(t.AdvanceMs);
    pass();
    EXPECT_EQ(steps(), t.Steps) << "after " << t.AdvanceMs;
  }
  // Off its zone the repeat pauses, and goes on when the pointer comes back.
  Move(Viewer, {10, 10}, Qt::LeftButton);
  // Off the arrow the repeat pauses; back on it, the next tick steps again.
  TFakeClock::Advance(40);
  pass();
  EXPECT_EQ(steps(), 4);
  Move(Viewer, downArrow, Qt::LeftButton);
  TFakeClock::Advance(40);
  pass();
  EXPECT_EQ(steps(), 5);
  QTest::mouseRelease(&Viewer, Qt::LeftButton, {}, downArrow);
  // After the release no more steps come, however long the wait.
  TFakeClock::Advance(400);
  pass();
  EXPECT_EQ(steps(), 5);
}

TEST_F(Image, PageAreaRepeatStopsWhereTheThumbReachesThePointer) {
  TFakeClock clock;
  TDIdleTimer::ApplicationActivation(true);
  Show(100, 2000);
  const QPoint page(99 - Viewer.BarWidth() / 2, Viewer.ViewHeight() / 2);
  ASSERT_EQ(Viewer.HitZone(page), izPageDown);
  QTest::mousePress(&Viewer, Qt::LeftButton, {}, page);
  // 100 repeats of 40 ms each are far more than the page steps needed to bring the thumb under the
  // pointer.
  for (int i = 0; i < 100; ++i) {
    TFakeClock::Advance(40);
    TDIdleTimer::Instance()->Pass();
  }
  EXPECT_EQ(Viewer.HitZone(page), izVertThumb);
  // The repeat stopped when the thumb reached the pointer, short of the end.
  EXPECT_LT(Viewer.OfsY(), Viewer.MaxOfsY());
  QTest::mouseRelease(&Viewer, Qt::LeftButton, {}, page);
}

TEST_F(Image, FitModes) {
  Viewer.SetEnableZoom(true);
  const std::int32_t b = Viewer.BarWidth();
  const struct {
    TDisplayMode Mode;
    std::int32_t W, H;
    double Zoom;
  } cases[] = {
      {dmFitImage, 200, 40, 0.5},
      {dmFitImage, 50, 400, 0.2},
      {dmFitImage, 25, 10, 4},
      // Fitted to the width the picture is taller than the control: the bar's width is left out.
      {dmFitWidth, 50, 100, double(100 - b) / 50},
      {dmFitWidth, 50, 20, 2},
      {dmFitHeight, 20, 40, 2},
      {dmFitHeight, 100, 40, double(80 - b) / 40},
      {dmFitHeight, 100, 20, double(80 - b) / 20},
  };
  for (const auto& c : cases) {
    Show(c.W, c.H);
    Viewer.SetDisplayMode(c.Mode);
    // The zoom is read after a paint.
    Painted(Viewer);
    EXPECT_DOUBLE_EQ(Viewer.Zoom(), c.Zoom) << int(c.Mode) << " " << c.W << " x " << c.H;
    // Settled: another paint changes nothing.
    Viewer.Invalidate();
    Painted(Viewer);
    EXPECT_DOUBLE_EQ(Viewer.Zoom(), c.Zoom);
    Viewer.SetDisplayMode(dmCustom);
  }
}

TEST_F(Image, ReplicatesUpAndAveragesDown) {
  Viewer.SetEnableZoom(true);
  Viewer.SetCenter(false);
  auto picture = Picture(2, 1, clBlack);
  // Black at column 0, white at column 1.
  picture->Pix(1, 0, clWhite, ef16);
  Viewer.SetPicture(picture.get());
  Viewer.SetZoom(3);
  QImage painted = Painted(Viewer);
  // Zoom 3 replicates each pixel into a 3 x 3 block: columns 0 to 2 black, 3 to 5 white, and
  // column 6 already background.
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 3; ++y) EXPECT_EQ(At(painted, x, y), x < 3 ? clBlack : clWhite) << x << "," << y;
  EXPECT_EQ(At(painted, 6, 0), ColorToRGB(clAppWorkSpace));
  // At 0.5 both pixels average into one grey of about 128, one pixel wide.
  Viewer.SetZoom(0.5);
  painted = Painted(Viewer);
  EXPECT_NEAR(GetRValue(At(painted, 0, 0)), 128, 1);
  EXPECT_EQ(Viewer.ContentWidth(), 1);
}

TEST_F(Image, GrateLinesOnPicturePixels) {
  Viewer.SetEnableZoom(true);
  Viewer.SetCenter(false);
  Show(10, 10);
  Viewer.SetZoom(4);
  Viewer.SetGrate(true);
  Viewer.SetGrateColor(clBlack);
  QImage painted = Painted(Viewer);
  // 75 % black over the picture colour.
  const TColor line = At(painted, 4, 1);
  EXPECT_NE(line, PictureColor);
  EXPECT_NEAR(GetGValue(line), 200 / 4, 2);
  EXPECT_EQ(At(painted, 5, 1), PictureColor);
  EXPECT_EQ(At(painted, 1, 8), line);
  EXPECT_EQ(At(painted, 1, 9), PictureColor);
  // Below zoom 3 no grid.
  Viewer.SetZoom(2);
  painted = Painted(Viewer);
  EXPECT_EQ(At(painted, 4, 1), PictureColor);
}

TEST_F(Image, CenterPlacesASmallPicture) {
  Show(20, 10);
  QImage painted = Painted(Viewer);
  // The 20 x 10 picture is centred at ((100 - 20) / 2, (80 - 10) / 2) = (40, 35), so it ends at
  // (59, 44).
  EXPECT_EQ(At(painted, 40, 35), PictureColor);
  EXPECT_EQ(At(painted, 39, 35), ColorToRGB(clAppWorkSpace));
  EXPECT_EQ(At(painted, 59, 44), PictureColor);
  Viewer.SetCenter(false);
  painted = Painted(Viewer);
  EXPECT_EQ(At(painted, 0, 0), PictureColor);
  EXPECT_EQ(At(painted, 40, 35), ColorToRGB(clAppWorkSpace));
}

TEST_F(Image, BadZoomReadsOne) {
  for (double z : {0.0, -2.0, std::nan(""), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()}) {
    // Zoom 3 first, so reading 1 proves the bad value was replaced, not ignored.
    Viewer.SetZoom(3);
    Viewer.SetZoom(z);
    EXPECT_EQ(Viewer.Zoom(), 1) << z;
    Viewer.SetZoom(3);
    Viewer.ZoomKeepCenter(z);
    EXPECT_EQ(Viewer.Zoom(), 1) << z;
  }
}

TEST_F(Image, OddPicturesAndControlsInEveryMode) {
  const QSize controls[] = {{100, 80}, {20, 20}, {10, 100}, {1, 1}, {0, 0}};
  // Empty, one-pixel, very long and just-too-large pictures meet tiny and empty controls in each
  // display mode, with and without zoom. For a 0 x 0 control the hit-zone loops do not run.
  const QSize pictures[] = {{0, 0}, {1, 100000}, {100000, 1}, {100, 80}, {101, 81}, {1, 1}};
  for (const QSize control : controls) {
    Viewer.resize(control);
    for (const QSize picture : pictures) {
      Show(picture.width(), picture.height());
      for (int mode = dmCustom; mode <= dmFitHeight; ++mode)
        for (bool zoom : {false, true}) {
          Viewer.SetEnableZoom(zoom);
          Viewer.SetDisplayMode(TDisplayMode(mode));
          Viewer.SetGrate(true);
          Viewer.SetZoom(5);
          Painted(Viewer);
          SCOPED_TRACE(testing::Message() << control.width() << "x" << control.height() << " picture "
                                          << picture.width() << "x" << picture.height() << " mode " << mode);
          // Whatever the sizes, view sizes stay non-negative and the offset stays between 0 and
          // its maximum.
          EXPECT_GE(Viewer.ViewWidth(), 0);
          EXPECT_GE(Viewer.ViewHeight(), 0);
          EXPECT_GE(Viewer.OfsX(), 0);
          EXPECT_LE(Viewer.OfsX(), Viewer.MaxOfsX());
          // Every point of the control has a zone, the bars' parts included.
          for (int x = 0; x < control.width(); x += 3)
            for (int y = 0; y < control.height(); y += 3) EXPECT_NE(Viewer.HitZone({x, y}), izNone);
        }
    }
  }
}

TEST_F(Image, NarrowControlSqueezesTheArrows) {
  Viewer.resize(20, 200);
  Show(1000, 1000);
  Painted(Viewer);
  ASSERT_TRUE(Viewer.HorzBarShown());
  const std::int32_t y = 199 - Viewer.BarHeight() / 2;
  const std::int32_t view = Viewer.ViewWidth();
  // The view is narrower than two full arrows, so the arrows share it: the left at 0, the right
  // ending at view - 1.
  ASSERT_LT(view, 2 * Viewer.BarHeight());
  EXPECT_EQ(Viewer.HitZone({0, y}), izLeftArrow);
  EXPECT_EQ(Viewer.HitZone({view - 1, y}), izRightArrow);
  QTest::mouseClick(&Viewer, Qt::LeftButton, {}, {view - 1, y});
  // A click on the squeezed right arrow still steps one LineStep.
  EXPECT_EQ(Viewer.OfsX(), TDImage::LineStep);
}

TEST_F(Image, CtrlCCopiesTheBitmap) {
  Show(30, 30);
  const QImage painted = Painted(Viewer);
  // Cleared first, so the check cannot pass on an older image.
  QApplication::clipboard()->clear();
  QTest::keyClick(&Viewer, Qt::Key_C, Qt::ControlModifier);
  const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  // The copy is the whole control as painted, not only the picture: the centred 30 x 30 picture
  // covers (50, 40), and the corner shows the same background.
  ASSERT_EQ(copied.size(), painted.size());
  EXPECT_EQ(At(copied, 50, 40), PictureColor);
  EXPECT_EQ(At(copied, 0, 0), At(painted, 0, 0));
}

TEST_F(Image, FillEventDrawsOnTheBitmapAndItsErrorsDoNotStopThePaint) {
  Show(30, 30);
  // OnFill draws on the viewer's Bitmap, whose (2, 2) is the control's (2, 2): the bitmap lines up
  // with the control.
  Viewer.OnFill = [](TDImage& Sender) { Sender.Bitmap.Bar(0, 0, 4, 4, clRed, ef16); };
  QImage painted = Painted(Viewer);
  EXPECT_EQ(At(painted, 2, 2), clRed);
  int paints = 0;
  // An exception from OnFill does not stop the paint: OnPaint still runs once and the picture is
  // still drawn.
  Viewer.OnFill = [](TDImage&) { throw std::runtime_error("fill failed"); };
  Viewer.OnPaint = [&](TDImage&) { ++paints; };
  Viewer.Invalidate();
  painted = Painted(Viewer);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(At(painted, 50, 40), PictureColor);
}

TEST_F(Image, MakeVisibleScrollsTheLeastDistance) {
  Show(1000, 1000);
  // The rectangle's edges are inclusive, so its right edge 509 becomes the last visible column:
  // offset 510 - ViewWidth.
  Viewer.MakeVisible({500, 500, 509, 509});
  EXPECT_EQ(Viewer.OfsX(), 510 - Viewer.ViewWidth());
  EXPECT_EQ(Viewer.OfsY(), 510 - Viewer.ViewHeight());
  // x 300 lies left of the view, so the view moves only as far as 300. Rows 480 to 490 remain in
  // view, so y stays.
  Viewer.MakeVisible({300, 480, 310, 490});
  EXPECT_EQ(Viewer.OfsX(), 300);
  EXPECT_EQ(Viewer.OfsY(), 510 - Viewer.ViewHeight());
}

TEST_F(Image, PictureCoordsCountZoomOffsetAndSource) {
  Show(1000, 1000);
  Viewer.SetEnableZoom(true);
  Viewer.SetSourceRect({100, 200, 899, 999});
  Viewer.SetZoom(2);
  Viewer.ScrollTo(40, 60);
  const QPointF p = Viewer.PictureCoords({10, 20});
  // (offset + point) / zoom, plus the source's corner: (40 + 10) / 2 + 100 = 125 and (60 + 20) / 2
  // + 200 = 240.
  EXPECT_DOUBLE_EQ(p.x(), 100 + 50 / 2.0);
  EXPECT_DOUBLE_EQ(p.y(), 200 + 80 / 2.0);
}

TEST_F(Image, PaintRateAppearsAfterASecond) {
  TFakeClock clock;
  Show(30, 30);
  Viewer.SetDrawFPS(true);
  const QImage plain = Painted(Viewer);
  for (int i = 0; i < 9; ++i) {
    TFakeClock::Advance(100);
    Viewer.Invalidate();
    // Within the first second nothing about the rate is drawn.
    EXPECT_EQ(Painted(Viewer), plain);
  }
  TFakeClock::Advance(250);
  Viewer.Invalidate();
  const QImage rate = Painted(Viewer);
  // Eleven paints in 1.15 s.
  EXPECT_EQ(Viewer.PaintRate(), 9565);
  EXPECT_NE(rate, plain);
}

namespace {
// A settings file that exists only in memory: it loads from a missing file and is never saved.
class TMemoryIni : public TDIniFile {
 public:
  // LoadFromFile on a file that does not exist leaves the settings to the given text alone.
  explicit TMemoryIni(std::string_view Text) : TDIniFile("/nonexistent/ImageTest.ini") {
    LoadFromFile();
    AddText(Text);
  }
  ~TMemoryIni() override { FreeData(); }
};
}  // namespace

TEST_F(Image, SettingsRoundTrip) {
  Show(1000, 1000);
  Viewer.SetEnableZoom(true);
  Viewer.SetZoom(2.5);
  Viewer.ScrollTo(123, 456);
  Viewer.SetDisplayMode(dmFitHeight);
  Viewer.SetCenter(false);
  Viewer.SetGrate(true);
  Viewer.SetGrateColor(clRed);
  TMemoryIni ini("");
  // The mode is written as its name, not as a number.
  Viewer.RWOptions(ini, true);
  EXPECT_EQ(ini.ReadString("ImageTest", "DisplayMode", ""), "dmFitHeight");

  // The same name reads the same section. Zoom is enabled and the same picture set first, so zoom
  // 2.5 and offsets 123 and 456 can be restored within range.
  TDImage other("ImageTest", nullptr);
  other.resize(100, 80);
  other.SetEnableZoom(true);
  other.SetPicture(Shown.get());
  other.RWOptions(ini, false);
  EXPECT_EQ(other.Zoom(), 2.5);
  EXPECT_EQ(other.OfsX(), 123);
  EXPECT_EQ(other.OfsY(), 456);
  EXPECT_EQ(other.DisplayMode(), dmFitHeight);
  EXPECT_FALSE(other.Center());
  EXPECT_TRUE(other.Grate());
  EXPECT_EQ(other.GrateColor(), clRed);
}

TEST_F(Image, SettingsWithABadZoomReadOne) {
  Show(1000, 1000);
  for (const char* zoom : {"0", "-3", "nan", "inf", "-inf", "abc", "", "1e5000", "-1e5000"}) {
    // Besides the zoom, each file holds an offset below zero, one past the end and a mode number
    // out of range; all must be brought back into range.
    TMemoryIni ini(std::string("[ImageTest]\nZoom=") + zoom + "\nOffsetX=-5\nOffsetY=99999999999\nDisplayMode=9\n");
    Viewer.SetZoom(3);
    Viewer.RWOptions(ini, false);
    // 1e5000 overflows when read, so it may give some other zoom, but it must still be finite and
    // positive.
    EXPECT_TRUE(Viewer.Zoom() == 1 || std::string(zoom) == "1e5000") << zoom;
    EXPECT_TRUE(std::isfinite(Viewer.Zoom()) && Viewer.Zoom() > 0) << zoom;
    EXPECT_EQ(Viewer.OfsX(), 0);
    EXPECT_LE(Viewer.OfsY(), Viewer.MaxOfsY());
    EXPECT_LE(Viewer.DisplayMode(), dmFitHeight);
  }
}

TEST_F(Image, SourceRectShowsItsPartAtEveryScale) {
  Viewer.SetEnableZoom(true);
  Viewer.SetCenter(false);
  // Four columns: black, black, white, red.
  auto picture = Picture(4, 2, clBlack);
  picture->Bar(2, 0, 2, 1, clWhite, ef16);
  picture->Bar(3, 0, 3, 1, clRed, ef16);
  Viewer.SetPicture(picture.get());
  // Columns 2 and 3, edges inclusive: white then red.
  Viewer.SetSourceRect({2, 0, 3, 1});
  EXPECT_EQ(Viewer.SourceWidth(), 2);
  Viewer.SetZoom(2);
  QImage painted = Painted(Viewer);
  // At zoom 2 white covers x 0 to 1 and red 2 to 3; x 4 is already background.
  EXPECT_EQ(At(painted, 1, 3), clWhite);
  EXPECT_EQ(At(painted, 2, 0), clRed);
  EXPECT_EQ(At(painted, 4, 0), ColorToRGB(clAppWorkSpace));
  // Averaged down, only the part's own pixels count: white and red, no black.
  Viewer.SetZoom(0.5);
  painted = Painted(Viewer);
  const TColor mixed = At(painted, 0, 0);
  // Averaging white and red gives red 255 and green about 128.
  EXPECT_NEAR(GetRValue(mixed), 255, 1);
  EXPECT_NEAR(GetGValue(mixed), 128, 1);
  EXPECT_EQ(Viewer.ContentWidth(), 1);
  // A part outside the picture shows nothing rather than memory beyond it.
  Viewer.SetSourceRect({2, 0, 9, 1});
  Viewer.SetZoom(1);
  painted = Painted(Viewer);
  EXPECT_EQ(At(painted, 0, 0), ColorToRGB(clAppWorkSpace));
}

TEST_F(Image, WheelStepsByKindAndPlace) {
  Show(1000, 1000);
  const std::int32_t lines = QApplication::wheelScrollLines();
  // A point on the picture, and the middle of the horizontal bar.
  const QPoint picture(20, 20), horzBar(50, 79 - Viewer.BarHeight() / 2);
  const struct {
    QPoint At;
    Qt::KeyboardModifiers Modifiers;
    std::int64_t X, Y;
  } cases[] = {
      {picture, Qt::NoModifier, 0, lines * TDImage::LineStep},
      {horzBar, Qt::NoModifier, lines * TDImage::LineStep, 0},
      {picture, Qt::ShiftModifier, 0, Viewer.ViewHeight()},
      {horzBar, Qt::ShiftModifier, Viewer.ViewWidth(), 0},
      {picture, Qt::AltModifier, 0, 0},
  };
  for (const auto& c : cases) {
    Viewer.ScrollTo(0, 0);
    Wheel(Viewer, c.At, -120, c.Modifiers);
    EXPECT_EQ(Viewer.OfsX(), c.X) << c.At.y() << " " << c.Modifiers;
    EXPECT_EQ(Viewer.OfsY(), c.Y) << c.At.y() << " " << c.Modifiers;
  }
}

TEST_F(Image, HotTrackingAndPressingChangeTheArrow) {
  TFakeClock clock;
  Show(100, 1000);
  const QPoint arrow(99 - Viewer.BarWidth() / 2, Viewer.ViewHeight() - 3);
  // The down arrow's square, at the bottom of the vertical bar.
  const QRect face(Viewer.ViewWidth(), Viewer.ViewHeight() - Viewer.BarWidth(), Viewer.BarWidth(), Viewer.BarWidth());
  const QImage plain = Painted(Viewer).copy(face);
  Move(Viewer, arrow, Qt::NoButton);
  EXPECT_EQ(Viewer.HoverZone(), izDownArrow);
  const QImage hot = Painted(Viewer).copy(face);
  // Hovering over the arrow repaints it, and pressing repaints it again.
  EXPECT_NE(hot, plain);
  QTest::mousePress(&Viewer, Qt::LeftButton, {}, arrow);
  const QImage pressed = Painted(Viewer).copy(face);
  EXPECT_NE(pressed, hot);
  QTest::mouseRelease(&Viewer, Qt::LeftButton, {}, arrow);
  Viewer.HotTrack = false;
  Viewer.Invalidate();
  // Once released, with HotTrack off, the arrow looks as before although the pointer is still on
  // it.
  EXPECT_EQ(Painted(Viewer).copy(face), plain);
}

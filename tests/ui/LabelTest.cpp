/*
 * Checks how TDLabel paints and how it handles its keyboard accelerator, and also Ctrl+A in
 * TDEdit. NewLabel builds a label with an unsmoothed 20-pixel font and black text, so text pixels
 * can be found by exact colour. Painted grabs a label into an RGB32 image. At, PixelsOf, Bounds,
 * Near, SameFace and Lightness turn that image into colours, point lists and comparisons. The
 * paint tests cover the bevel, the gradient face, caption placement, font effect, shadow and
 * repaint triggers. The accelerator tests check when Alt plus the marked letter moves the focus
 * and when the key is left to other shortcuts.
 */
#include <gtest/gtest.h>

#include <QShortcut>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "ui/uDEdit.h"
#include "ui/uDLabel.h"

namespace {
// A large font without smoothing, so that text pixels are exactly the text colour.
QFont CrispFont() {
  QFont font("DejaVu Sans");
  font.setPixelSize(20);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// The caller owns the label. Black WindowText is what lets PixelsOf(clBlack) find the caption.
std::unique_ptr<TDLabel> NewLabel(const char* Caption, QSize Size) {
  auto label = std::make_unique<TDLabel>("LabelTest", nullptr);
  label->setFont(CrispFont());
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  label->SetCaption(Caption);
  label->resize(Size);
  return label;
}

// Converting to RGB32 makes pixel() return plain opaque RGB whatever format the grab used.
QImage Painted(TDLabel& Label) { return Label.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Builds a TColor so the pixel can be compared with ColorToRGB results, including system colours
// such as clBtnShadow.
TColor At(const QImage& Image, int X, int Y) {
  const QRgb p = Image.pixel(X, Y);
  return RGBColor(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)));
}

// Colours are resolved through ColorToRGB before comparing. Points are collected row by row, so
// two lists are equal only when they hold the same pixels.
std::vector<QPoint> PixelsOf(const QImage& Image, TColor Color) {
  std::vector<QPoint> found;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (At(Image, x, y) == ColorToRGB(Color)) found.emplace_back(x, y);
  return found;
}

// Joins one-pixel rectangles; an empty list gives an empty QRect, which the tests check before
// using it.
QRect Bounds(const std::vector<QPoint>& Points) {
  QRect bounds;
  for (const QPoint& p : Points) bounds |= QRect(p, QSize(1, 1));
  return bounds;
}

// Each channel may differ by at most Tolerance; with 1, (10,20,30) matches (11,19,30) but not
// (12,20,30).
bool Near(TColor A, TColor B, int Tolerance) {
  return std::abs(GetRValue(A) - GetRValue(B)) <= Tolerance && std::abs(GetGValue(A) - GetGValue(B)) <= Tolerance &&
         std::abs(GetBValue(A) - GetBValue(B)) <= Tolerance;
}

// Gradients round at random, by one step at most.
bool SameFace(const QImage& A, const QImage& B) {
  // Reads B with A's coordinates, so both images must be the same size.
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x)
      if (!Near(At(A, x, y), At(B, x, y), 1)) return false;
  return true;
}

// A sum from 0 to 765, used only to rank shades as lighter or darker.
int Lightness(TColor C) { return GetRValue(C) + GetGValue(C) + GetBValue(C); }
}  // namespace

// On a 120x40 label, the top and left edges show the highlight and the right and bottom edges show
// the shadow. Inside, the face runs from near LighterColor at (1,1) to near DarkerColor at
// (118,38) and gets darker in between. The caption starts 2 to 6 pixels from the left, with its
// vertical centre within 3 pixels of row 20.
TEST(LabelPaint, DefaultsShowARaisedBevelAGradientFaceAndTheCaptionLeftAndCentred) {
  const auto label = std::make_unique<TDLabel>("LabelNew", nullptr);
  EXPECT_EQ(label->size(), QSize(64, 64));

  const auto plain = NewLabel("", {120, 40});
  const QImage face = Painted(*plain);
  const TColor highlight = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
  EXPECT_EQ(At(face, 0, 0), highlight);
  EXPECT_EQ(At(face, 60, 0), highlight);
  EXPECT_EQ(At(face, 0, 20), highlight);
  EXPECT_EQ(At(face, 119, 20), shadow);
  EXPECT_EQ(At(face, 60, 39), shadow);
  const TColor button = ColorToRGB(clBtnFace);
  EXPECT_TRUE(Near(At(face, 1, 1), LighterColor(button), 4));
  EXPECT_TRUE(Near(At(face, 118, 38), DarkerColor(button), 4));
  EXPECT_GT(Lightness(At(face, 1, 1)), Lightness(At(face, 60, 20)));
  EXPECT_GT(Lightness(At(face, 60, 20)), Lightness(At(face, 118, 38)));

  const auto named = NewLabel("Name", {120, 40});
  const QRect text = Bounds(PixelsOf(Painted(*named), clBlack));
  ASSERT_FALSE(text.isEmpty());
  EXPECT_GE(text.left(), 2);
  EXPECT_LE(text.left(), 6);
  EXPECT_LE(std::abs(text.center().y() - 20), 3) << text.top() << ".." << text.bottom();
}

// With border width 3 and clRed, the three pixels inside the bevel on the middle row are red. With
// clNone they are not, and the face is the same colour at both sampled points.
TEST(LabelPaint, FaceFrameAndGradientOnlyWithAColour) {
  struct Case {
    TColor Color;
    bool Framed;
  };
  for (const Case c : {Case{clRed, true}, Case{clNone, false}}) {
    const auto label = NewLabel("", {50, 30});
    label->SetBorderWidth(3);
    label->SetColor(c.Color);
    const QImage image = Painted(*label);
    EXPECT_EQ(At(image, 0, 0), ColorToRGB(clBtnHighlight)) << "bevel drawn either way";
    EXPECT_EQ(At(image, 49, 29), ColorToRGB(clBtnShadow));
    for (const int i : {1, 2, 3}) EXPECT_EQ(At(image, i, 15) == clRed, c.Framed) << i;
    // Without a colour the face keeps the bitmap's first fill, the same everywhere.
    EXPECT_EQ(At(image, 4, 4) == At(image, 45, 25), !c.Framed);
  }
}

// ef00 leaves the label looking exactly like one with no caption. ef08 changes the face but leaves
// no pure black pixel, which shows the text is blended. A pixel at (110,5), away from the text,
// keeps its gradient shade.
TEST(LabelPaint, FontEffectBlendsTheTextAndEf00HidesIt) {
  const QImage blank = Painted(*NewLabel("", {120, 40}));
  const QImage solid = Painted(*NewLabel("Name", {120, 40}));
  ASSERT_FALSE(SameFace(blank, solid));

  const auto hidden = NewLabel("Name", {120, 40});
  hidden->SetFontEffect(ef00);
  EXPECT_TRUE(SameFace(Painted(*hidden), blank));

  const auto half = NewLabel("Name", {120, 40});
  half->SetFontEffect(ef08);
  const QImage blended = Painted(*half);
  EXPECT_FALSE(SameFace(blended, blank));
  EXPECT_TRUE(PixelsOf(blended, clBlack).empty());
  // Around the text the gradient stays as it was.
  EXPECT_TRUE(Near(At(blended, 110, 5), At(blank, 110, 5), 1));
}

// After painting "Wide caption" and switching to "I", the label must look like a fresh "I" label,
// so the earlier text is not left on the bitmap.
TEST(LabelPaint, BlendedTextOfAnEarlierCaptionDoesNotStay) {
  const auto fresh = NewLabel("I", {120, 40});
  fresh->SetFontEffect(ef08);
  const auto reused = NewLabel("Wide caption", {120, 40});
  reused->SetFontEffect(ef08);
  Painted(*reused);
  reused->SetCaption("I");
  EXPECT_TRUE(SameFace(Painted(*reused), Painted(*fresh)));
}

// The black pixels stay where they were. Every grey pixel has black at x-1, y-1, which places the
// shadow one pixel right of and below the text.
TEST(LabelPaint, FontShadowOneDrawsGreyOnePixelDownAndRightUnderTheText) {
  const QImage flat = Painted(*NewLabel("Name", {120, 40}));
  const auto shadowed = NewLabel("Name", {120, 40});
  shadowed->SetFontShadow(1);
  const QImage image = Painted(*shadowed);

  EXPECT_EQ(PixelsOf(image, clBlack), PixelsOf(flat, clBlack));
  const std::vector<QPoint> grey = PixelsOf(image, clGray);
  ASSERT_FALSE(grey.empty());
  for (const QPoint& p : grey) EXPECT_EQ(At(flat, p.x() - 1, p.y() - 1), clBlack) << p.x() << "," << p.y();
}

// Invalidate is called after setFont, and doubling the pixel size from 20 to 40 must make the ink
// of "W" more than 8 pixels taller.
TEST(LabelPaint, SetFontMakesTheCanvasDrawLarger) {
  const auto label = NewLabel("W", {120, 60});
  const int small = Bounds(PixelsOf(Painted(*label), clBlack)).height();
  QFont large = CrispFont();
  large.setPixelSize(40);
  label->setFont(large);
  label->Invalidate();
  EXPECT_GT(Bounds(PixelsOf(Painted(*label), clBlack)).height(), small + 8);
}

// Each setter is given a value the label already has, except the last case. An OnPaint call during
// the second repaint is taken as the sign that the setter asked for redrawing. The caption, wrap,
// shadow, angle, effect, border style, layout and alignment setters skip equal values; the bevel
// and border-width setters redraw anyway.
TEST(LabelPaint, SettersRepaintUnlessTheyKeepAnEqualValue) {
  struct Case {
    const char* Name;
    std::function<void(TDLabel&)> SetSame;
    bool Repaints;
  };
  const std::vector<Case> cases = {
      {"Caption", [](TDLabel& l) { l.SetCaption(l.Caption()); }, false},
      {"WordWrap", [](TDLabel& l) { l.SetWordWrap(false); }, false},
      {"FontShadow", [](TDLabel& l) { l.SetFontShadow(0); }, false},
      {"FontAngle", [](TDLabel& l) { l.SetFontAngle(0); }, false},
      {"FontEffect", [](TDLabel& l) { l.SetFontEffect(ef16); }, false},
      {"BorderStyle", [](TDLabel& l) { l.SetBorderStyle(bsNone); }, false},
      {"Layout", [](TDLabel& l) { l.SetLayout(tlCenter); }, false},
      {"Alignment", [](TDLabel& l) { l.SetAlignment(taLeftJustify); }, false},
      {"BevelInner", [](TDLabel& l) { l.SetBevelInner(bvNone); }, true},
      {"BevelOuter", [](TDLabel& l) { l.SetBevelOuter(bvRaised); }, true},
      {"BevelWidth", [](TDLabel& l) { l.SetBevelWidth(1); }, true},
      {"BorderWidth", [](TDLabel& l) { l.SetBorderWidth(0); }, true},
      {"Caption changed", [](TDLabel& l) { l.SetCaption("Other"); }, true},
  };
  for (const Case& c : cases) {
    const auto label = NewLabel("Name", {60, 30});
    int paints = 0;
    label->OnPaint = [&](TDLabel&) { ++paints; };
    label->show();
    // Showing the label and waiting makes repaint reach a visible widget; the first repaint gives
    // the baseline count.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(label.get()));
    label->repaint();
    const int before = paints;
    ASSERT_GE(before, 1);
    c.SetSame(*label);
    label->repaint();
    EXPECT_EQ(paints - before, c.Repaints ? 1 : 0) << c.Name;
  }
}

// Alt+N moves the focus from the other edit to the target only when both the label and the target
// are enabled. Otherwise the focus stays where it was.
TEST(LabelAccelerator, AltGivesTheFocusOnlyToAControlThatCanTakeIt) {
  struct Case {
    const char* Name;
    bool LabelEnabled, EditEnabled;
    bool Focused;
  };
  for (const Case c : {Case{"both enabled", true, true, true}, Case{"disabled edit", true, false, false},
                       Case{"disabled label", false, true, false}}) {
    QWidget window;
    TDLabel label("LabelName", &window);
    label.SetCaption("&Name");
    TDEdit target("EditName", &window);
    TDEdit other("EditOther", &window);
    other.move(0, 40);
    label.SetFocusControl(&target);
    label.setEnabled(c.LabelEnabled);
    target.setEnabled(c.EditEnabled);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus starts on a third control so that any move to the target can be seen.
    other.setFocus();
    ASSERT_TRUE(other.hasFocus());
    QTest::keyClick(&other, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(target.hasFocus(), c.Focused) << c.Name;
    EXPECT_EQ(other.hasFocus(), !c.Focused) << c.Name;
  }
}

// Only the letter after "&" works: Alt+V, the caption's first letter, does nothing, and Alt+L
// moves the focus.
TEST(LabelAccelerator, OnlyTheMarkedCharacterMovesTheFocus) {
  QWidget window;
  TDLabel label("LabelValue", &window);
  label.SetCaption("Va&lue");
  TDEdit target("EditValue", &window);
  TDEdit other("EditOther", &window);
  label.SetFocusControl(&target);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  other.setFocus();
  QTest::keyClick(&other, Qt::Key_V, Qt::AltModifier);
  EXPECT_TRUE(other.hasFocus());
  QTest::keyClick(&other, Qt::Key_L, Qt::AltModifier);
  EXPECT_TRUE(target.hasFocus());
}

// With no focus control, Alt+N reaches the window's QShortcut. It still does after the focus
// control has been set and then deleted, so the count reaches 2.
TEST(LabelAccelerator, WithoutAFocusControlTheKeyStaysFreeForOthers) {
  QWidget window;
  TDLabel label("LabelName", &window);
  label.SetCaption("&Name");
  QShortcut button(QKeySequence(Qt::ALT | Qt::Key_N), &window);
  int pressed = 0;
  QObject::connect(&button, &QShortcut::activated, [&] { ++pressed; });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(pressed, 1);

  auto* target = new TDEdit("EditName", &window);
  label.SetFocusControl(target);
  delete target;
  QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(pressed, 2);
}

// Ctrl+Shift+A changes neither the text nor the selection, Ctrl+A selects everything, and a plain
// A typed after End is added as usual.
TEST(Edit, CtrlASelectsAllButCtrlShiftADoesNot) {
  TDEdit edit("EditText", nullptr);
  edit.show();
  edit.SetText("several words");
  edit.setCursorPosition(3);
  QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(edit.hasSelectedText());
  EXPECT_EQ(edit.Text(), "several words");
  QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(edit.selectedText().toStdString(), "several words");
  QTest::keyClick(&edit, Qt::Key_End);
  QTest::keyClick(&edit, Qt::Key_A);
  EXPECT_EQ(edit.Text(), "several wordsa");
}

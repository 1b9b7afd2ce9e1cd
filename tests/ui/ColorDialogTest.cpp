#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/uOutputFormat.h"
#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "gfx/uGraph.h"
#include "ui/uDButton.h"
#include "ui/uDEdit.h"
#include "ui/uDImage.h"
#include "ui/uDLabel.h"
#include "ui/uGColor.h"

namespace {
enum { R, G, B, H, L, S };

// The dialog belongs to a main form that each test creates and frees, so every test starts
// with a new dialog and US number settings.
class ColorDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    SavedRegional = RegionalSettings;
    RegionalSettings = TRegionalSettings{};
    RegionalSettings.IntegerGroupSize = 3;
    NewMain();
  }
  void TearDown() override {
    IniFile = nullptr;
    Main.reset();
    RegionalSettings = SavedRegional;
  }

  // The program's main window, owner of the dialog.
  void NewMain() {
    Main = std::make_unique<TDForm>("fMain");
    MainForm = Main.get();
  }
  // Opens without waiting, the applied colours collected.
  TfGColor& OpenPreviewing(TColor Color, TColor Default = clWhite) {
    EXPECT_TRUE(GetColor("Pick", Color, Default, [this](TColor C) { Applied.push_back(C); }));
    TfGColor* dialog = GColorDialog();
    EXPECT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    return *dialog;
  }
  // Runs GetColor modally; Actions run inside the loop, a watchdog ends a loop they do not end.
  bool RunModal(TColor& Color, const std::function<void(TfGColor&)>& Actions) {
    bool watchdogFired = false;
    QTimer::singleShot(0, Main.get(), [&] { Actions(*GColorDialog()); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      watchdogFired = true;
      GColorDialog()->SetModalResult(mrAbort);
    });
    watchdog.start(5000);
    const bool result = GetColor("Pick", Color, clWhite);
    EXPECT_FALSE(watchdogFired);
    return result;
  }
  static void Type(TDEdit& Edit, const std::string& Text) {
    Edit.selectAll();
    QTest::keyClicks(&Edit, QString::fromStdString(Text));
  }
  static std::string Text(const TDEdit& Edit) { return Edit.Text(); }
  // The strip's bitmap as its window shows it.
  static const TDBitmap& Painted(TDImage& Strip) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Strip.window()));
    Strip.repaint();
    return Strip.Bitmap;
  }
  static TColor PixelAt(const TDBitmap& Bitmap, int X, int Y) { return Bitmap.PixelToColor(*Bitmap.GetPixAddr(X, Y)); }

  std::unique_ptr<TDForm> Main;
  std::vector<TColor> Applied;
  TRegionalSettings SavedRegional;
};

TEST(ReduceColorTest, EachDepthAsTheDisplayWouldShowIt) {
  struct Case {
    TColor Color;
    int Bits;
    TColor Reduced;
  };
  const Case cases[] = {
      {0xC0C0C0, 1, clWhite},
      {0x404040, 1, clBlack},
      {0x808080, 1, clWhite},  // lightness 128
      {0x7F7F7F, 1, clBlack},
      {RGBColor(0xFF, 0x80, 0x00), 4, RGBColor(0xFF, 0xFF, 0x00)},  // tied with 808000: the later wins
      {RGBColor(0x10, 0x10, 0xF0), 4, RGBColor(0x00, 0x00, 0xFF)},
      {RGBColor(0x70, 0x70, 0x70), 4, RGBColor(0x80, 0x80, 0x80)},
      {RGBColor(255, 7, 8), 15, RGBColor(255, 0, 8)},
      {RGBColor(100, 3, 4), 18, RGBColor(101, 0, 4)},
      {TColor(0xFF00000F), 24, 0x0F},
      {TColor(0xFF00000F), 32, TColor(0xFF00000F)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReduceColor(c.Color, c.Bits), c.Reduced) << std::hex << c.Color << " " << std::dec << c.Bits;
}

TEST(BasicColorTest, ColoursAndPlaces) {
  struct Case {
    int Index;
    TColor Color;
    QPoint Pos;
  };
  const Case cases[] = {
      {0, clRed, {8, 8}},
      {4, clLime, {88, 8}},
      {11, RGBColor(255, 0, 128), {228, 8}},
      {12, RGBColor(128, 0, 0), {8, 28}},
      {16, RGBColor(0, 128, 0), {88, 28}},
      {24, clBlack, {8, 56}},
      {25, RGBColor(64, 64, 64), {28, 56}},
      {31, clWhite, {148, 56}},
      {32, 0xC0DCC0, {168, 56}},
      {33, 0xF0CAA6, {188, 56}},
      {35, 0xA4A0A0, {228, 56}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BasicColor(c.Index), c.Color) << c.Index;
    EXPECT_EQ(BasicColorPos(c.Index), c.Pos) << c.Index;
  }
}

TEST_F(ColorDialog, ComponentsAndTheirPlaces) {
  TfGColor& dialog = OpenPreviewing(clRed);
  EXPECT_EQ(dialog.windowTitle(), "Pick");
  const QSizeF scale = dialog.LayoutScale();
  const auto designed = [&](QRect Place) { return TDForm::ScaleRect(Place, scale); };
  EXPECT_EQ(dialog.Client()->size(), designed({0, 0, 489, 314}).size());
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
  const char* strips[] = {"ImageR", "ImageG", "ImageB", "ImageH", "ImageL", "ImageS"};
  for (int i = 0; i < TfGColor::StripCount; ++i) {
    EXPECT_EQ(dialog.Images[i]->objectName(), strips[i]);
    // Its edges are scaled where they stand, which may round one pixel either way.
    EXPECT_NEAR(dialog.Images[i]->width(), designed({0, 0, i == H ? 306 : 256, 16}).width(), 1) << strips[i];
  }
  EXPECT_EQ(dialog.Labels[R]->Caption(), "&Red");
  EXPECT_EQ(dialog.Labels[S]->Caption(), "&Saturation");
  EXPECT_EQ(dialog.InvertButtons[B]->objectName(), "ButtonB");
  EXPECT_EQ(dialog.InvertButtons[B]->Tag, 2);
  // The button row: 84 designed pixels apart from the right edge, 32 above the bottom.
  const auto inRow = [&](int Pitches) {
    const QRect place = designed({84 * Pitches, 32, 76, 24});
    return QRect(dialog.ClientWidth() - place.x(), dialog.ClientHeight() - place.y(), place.width(), place.height());
  };
  EXPECT_EQ(dialog.ButtonOk->geometry(), inRow(2));
  EXPECT_EQ(dialog.ButtonCancel->geometry(), inRow(1));
  EXPECT_FALSE(dialog.ButtonApply->isVisible());
  EXPECT_EQ(dialog.ComboBoxBitDepth->itemText(0), "1 bit");
  EXPECT_EQ(dialog.ComboBoxBitDepth->currentText(), "32 bit");
  EXPECT_EQ(dialog.ComboBoxNF->currentText(), "Decadic");
  for (int i = 0; i < BasicColorCount; ++i) {
    const TDLabel& swatch = *dialog.BasicSwatches[std::size_t(i)];
    EXPECT_EQ(swatch.parentWidget(), dialog.PanelBasicColors);
    EXPECT_EQ(swatch.geometry(), QRect(BasicColorPos(i), QSize(16, 16)));
    EXPECT_EQ(swatch.Color, BasicColor(i));
  }
}

TEST_F(ColorDialog, OpeningWithASystemColourShowsItsValueAndItsResolvedChannels) {
  TfGColor& dialog = OpenPreviewing(clBtnFace);
  const TColor face = ColorToRGB(clBtnFace);
  EXPECT_EQ(Text(*dialog.EditRGBA), "4,278,190,095");
  EXPECT_EQ(Text(*dialog.Edits[R]), std::to_string(GetRValue(face)));
  EXPECT_EQ(Text(*dialog.Edits[G]), std::to_string(GetGValue(face)));
  EXPECT_EQ(Text(*dialog.Edits[B]), std::to_string(GetBValue(face)));
  EXPECT_EQ(dialog.PanelPrevious->Caption(), "clBtnFace");
  EXPECT_EQ(dialog.PanelCurrent->Caption(), "clBtnFace");
  EXPECT_EQ(dialog.PanelDefaultColor->Caption(), "clWhite");
  EXPECT_EQ(dialog.PanelDefaultColor->FontColor(), clBlack);
  EXPECT_EQ(dialog.RGB, face);
  EXPECT_EQ(Applied, std::vector<TColor>{clBtnFace});
}

TEST_F(ColorDialog, TypingInEachEditFollowsItsRule) {
  struct Case {
    TColor Start;
    int Edit;  // -1: EditRGBA
    const char* Typed;
    TColor Current;
    bool Message;
  };
  const Case cases[] = {
      {clBlack, R, "255", clRed, false},
      {clBlack, R, "300", clRed, true},
      {clBlack, G, "2*64", RGBColor(0, 128, 0), false},
      {clRed, R, "nonsense", clRed, true},
      {clGray, L, "255", clWhite, false},
      {clRed, H, "510", clLime, false},
      {clRed, S, "0", RGBColor(127, 127, 127), false},
      {clBlack, -1, "255", clRed, false},
      {clBlack, -1, "$FF000005", clWindow, false},
      {clBlack, -1, "-16777201", clBtnFace, false},
  };
  for (const Case& c : cases) {
    TfGColor& dialog = OpenPreviewing(c.Start);
    TDEdit& edit = c.Edit < 0 ? *dialog.EditRGBA : *dialog.Edits[c.Edit];
    Type(edit, c.Typed);
    EXPECT_EQ(dialog.CurrentColor, c.Current) << c.Typed;
    EXPECT_EQ(dialog.RGB, ColorToRGB(c.Current)) << c.Typed;
    EXPECT_EQ(edit.toolTip().isEmpty(), !c.Message) << c.Typed << ": " << edit.toolTip().toStdString();
    EXPECT_EQ(Text(edit), c.Typed) << "the edit being typed in is not rewritten";
  }
}

TEST_F(ColorDialog, AChangeRewritesTheOtherEditsTheSwatchesAndTellsTheCaller) {
  TfGColor& dialog = OpenPreviewing(clBlack);
  Type(*dialog.Edits[R], "255");
  EXPECT_EQ(Text(*dialog.EditRGBA), "255");
  EXPECT_EQ(Text(*dialog.Edits[H]), "0");
  EXPECT_EQ(Text(*dialog.Edits[L]), "127");
  EXPECT_EQ(Text(*dialog.Edits[S]), "255");
  EXPECT_EQ(dialog.PanelCurrent->Caption(), "clRed");
  // Every keystroke is previewed.
  EXPECT_EQ(Applied, (std::vector<TColor>{clBlack, RGBColor(2, 0, 0), RGBColor(25, 0, 0), clRed}));
  dialog.ComboBoxBitDepth->setCurrentIndex(0);
  EXPECT_EQ(dialog.PanelNowBitColor->Caption(), "clBlack");
}

TEST_F(ColorDialog, HueOfAGreyIsMinusOneAndCanBeTypedAsMinusOne) {
  TfGColor& dialog = OpenPreviewing(clGray);
  EXPECT_EQ(Text(*dialog.Edits[H]), "-1");
  Type(*dialog.Edits[H], "x");
  EXPECT_EQ(dialog.HLS & 0xFFFF, 0xFFFFu) << "unreadable text keeps no hue";
  Type(*dialog.Edits[H], "1529");
  EXPECT_EQ(dialog.HLS & 0xFFFF, 1529u);
  EXPECT_EQ(dialog.CurrentColor, clGray) << "a hue without saturation stays grey";
  Type(*dialog.Edits[H], "-1");
  EXPECT_EQ(dialog.HLS & 0xFFFF, 0xFFFFu);
}

TEST_F(ColorDialog, HexadecimalFormatWritesDollarNumbersAndLeavesTheNumberFormatAlone) {
  TfGColor& dialog = OpenPreviewing(RGBColor(255, 0, 10));
  dialog.ComboBoxNF->setCurrentIndex(1);
  EXPECT_EQ(Text(*dialog.Edits[R]), "$FF");
  EXPECT_EQ(Text(*dialog.Edits[B]), "$A");
  EXPECT_EQ(Text(*dialog.EditRGBA), "$A00FF");
  EXPECT_EQ(DigitBase, 10);
  EXPECT_TRUE(GroupDigits);
  Type(*dialog.Edits[G], "$80");
  EXPECT_EQ(dialog.CurrentColor, RGBColor(255, 128, 10));
  dialog.SetColor(clGray);
  dialog.Refresh();
  EXPECT_EQ(Text(*dialog.Edits[H]), "-$1");
  dialog.ComboBoxNF->setCurrentIndex(0);
  EXPECT_EQ(Text(*dialog.Edits[G]), "128");
}

TEST_F(ColorDialog, InvertTurnsOneChannelOver) {
  TfGColor& dialog = OpenPreviewing(RGBColor(0, 10, 20));
  QTest::mouseClick(dialog.InvertButtons[R], Qt::LeftButton);
  EXPECT_EQ(dialog.CurrentColor, RGBColor(255, 10, 20));
  QTest::mouseClick(dialog.InvertButtons[B], Qt::LeftButton);
  EXPECT_EQ(dialog.CurrentColor, RGBColor(255, 10, 235));
}

// The strips are drawn at the form's scale: a column stands for a share of the range.
// The column a click picks Value of Range in: values fall to columns by width / Range.
int PickColumn(const TDImage& Strip, int Value, int Range) { return (2 * Value * Strip.width() + Range) / (2 * Range); }
// The column that shows Value of 0..255: the first and last columns show the ends of the range.
int ShownColumn(int Width, int Value) { return (2 * Value * (Width - 1) + 255) / 510; }

TEST_F(ColorDialog, PickingOnAStripSetsItsValue) {
  struct Case {
    int Strip;
    // A value of the strip's range, or left or right of the strip.
    int Value;
    TColor Start;
    TColor Current;
  };
  constexpr int LeftOf = -1, RightOf = 1000;
  const Case cases[] = {
      {R, 100, clBlack, RGBColor(100, 0, 0)},
      {G, LeftOf, clWhite, RGBColor(255, 0, 255)},
      {B, RightOf, clBlack, RGBColor(0, 0, 255)},
      {L, 200, clGray, RGBColor(200, 200, 200)},
      {S, 0, clRed, RGBColor(127, 127, 127)},
  };
  for (const Case& c : cases) {
    TfGColor& dialog = OpenPreviewing(c.Start);
    TDImage& strip = *dialog.Images[c.Strip];
    const int x = c.Value == LeftOf ? -30 : c.Value == RightOf ? strip.width() + 100 : PickColumn(strip, c.Value, 256);
    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(x, 8));
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(x, 8));
    EXPECT_EQ(dialog.CurrentColor, c.Current) << c.Strip << " at " << x;
  }
  // A third of the hue strip is green, within the hue one column covers.
  TfGColor& dialog = OpenPreviewing(clRed);
  TDImage& hue = *dialog.Images[H];
  const int x = PickColumn(hue, 510, 1530);
  QTest::mousePress(&hue, Qt::LeftButton, {}, QPoint(x, 8));
  QTest::mouseRelease(&hue, Qt::LeftButton, {}, QPoint(x, 8));
  EXPECT_NEAR(int(dialog.HLS & 0xFFFF), 510, 1530 / hue.width() / 2 + 1) << "at " << x;
  EXPECT_EQ(GetGValue(dialog.CurrentColor), 255);
}

TEST_F(ColorDialog, DraggingTheHueOfAGreyChangesNothingVisibleUntilSaturationIsRaised) {
  TfGColor& dialog = OpenPreviewing(clGray);
  TDImage& hue = *dialog.Images[H];
  const int x = PickColumn(hue, 510, 1530);
  QTest::mousePress(&hue, Qt::LeftButton, {}, QPoint(10, 8));
  QMouseEvent move(QEvent::MouseMove, QPointF(x, 8), hue.mapToGlobal(QPointF(x, 8)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&hue, &move);
  QTest::mouseRelease(&hue, Qt::LeftButton, {}, QPoint(x, 8));
  EXPECT_EQ(dialog.CurrentColor, clGray);
  EXPECT_NEAR(int(dialog.HLS & 0xFFFF), 510, 1530 / hue.width() / 2 + 1);
  const TDBitmap& strip = Painted(hue);
  ASSERT_EQ(strip.Width(), hue.width());
  EXPECT_EQ(PixelAt(strip, 2 * strip.Width() / 3, 8), clGray) << "the hue strip draws grey";
  Type(*dialog.Edits[S], "255");
  // Green, within the hue one column covers.
  EXPECT_EQ(GetGValue(dialog.CurrentColor), 255);
  EXPECT_NEAR(GetRValue(dialog.CurrentColor), GetBValue(dialog.CurrentColor), 8);
}

TEST_F(ColorDialog, StripsShowTheirRangeWithAMarkerAtTheValue) {
  TfGColor& dialog = OpenPreviewing(RGBColor(10, 200, 30));
  const TDBitmap& red = Painted(*dialog.Images[R]);
  const int w = red.Width();
  ASSERT_EQ(w, dialog.Images[R]->width());
  const auto at = [&](int X) { return PixelAt(red, X, 5); };
  EXPECT_EQ(at(0), RGBColor(0, 200, 30));
  EXPECT_EQ(at(w - 1), RGBColor(255, 200, 30));
  EXPECT_EQ(at(ShownColumn(w, 128)), RGBColor(128, 200, 30));
  EXPECT_EQ(at(ShownColumn(w, 10)), ContrastColor(dialog.CurrentColor)) << "the marker";
  const TDBitmap& lightness = Painted(*dialog.Images[L]);
  ASSERT_EQ(lightness.Width(), dialog.Images[L]->width());
  const auto lightnessAt = [&](int X) { return int(RGBToHLS(PixelAt(lightness, X, 15)) >> 16 & 0xFF); };
  EXPECT_LT(lightnessAt(0), 8);
  EXPECT_GT(lightnessAt(lightness.Width() - 1), 247);
}

TEST_F(ColorDialog, SwatchClicksChooseTheirColourAndTheBorderMarksAMatch) {
  TfGColor& dialog = OpenPreviewing(RGBColor(1, 2, 3), clYellow);
  EXPECT_TRUE(dialog.ShapeBorder->isHidden());
  QTest::mouseClick(dialog.BasicSwatches[33], Qt::LeftButton);
  EXPECT_EQ(dialog.CurrentColor, clSkyBlue);
  EXPECT_FALSE(dialog.ShapeBorder->isHidden());
  EXPECT_EQ(dialog.ShapeBorder->geometry(), QRect(BasicColorPos(33) - QPoint(2, 2), QSize(20, 20)));
  QTest::mouseClick(dialog.PanelDefaultColor, Qt::LeftButton);
  EXPECT_EQ(dialog.CurrentColor, clYellow);
  EXPECT_EQ(dialog.ShapeBorder->pos(), BasicColorPos(2) - QPoint(2, 2));
  QTest::mouseClick(dialog.PanelPrevious, Qt::LeftButton);
  EXPECT_EQ(dialog.CurrentColor, RGBColor(1, 2, 3));
  EXPECT_TRUE(dialog.ShapeBorder->isHidden());
  dialog.ComboBoxBitDepth->setCurrentIndex(0);
  QTest::mouseClick(dialog.PanelNowBitColor, Qt::LeftButton);
  EXPECT_EQ(dialog.CurrentColor, clBlack);
}

TEST_F(ColorDialog, TheSystemColourMenuListsEveryColourWithAFramedSwatch) {
  TfGColor& dialog = OpenPreviewing(clRed);
  const QList<QAction*> items = dialog.PopupMenu1->actions();
  ASSERT_EQ(items.size(), 26);
  EXPECT_EQ(items[0]->text(), "ScrollBar");
  EXPECT_EQ(items[15]->text(), "BtnFace");
  EXPECT_EQ(items[21]->text(), "3DDkShadow");
  EXPECT_EQ(items[25]->text(), "None");
  dialog.PopupMenu1->popup(QPoint(0, 0));
  const QImage face = items[15]->icon().pixmap(16, 16).toImage();
  EXPECT_EQ(face.size(), QSize(16, 16));
  EXPECT_EQ(face.pixelColor(8, 8), ToQColor(clBtnFace));
  EXPECT_EQ(face.pixelColor(0, 0), ToQColor(ContrastColor(clBtnFace)));
  dialog.PopupMenu1->close();
  items[15]->trigger();
  EXPECT_EQ(dialog.CurrentColor, clBtnFace);
  EXPECT_EQ(dialog.PanelCurrent->Caption(), "clBtnFace");
  items[25]->trigger();
  EXPECT_EQ(dialog.CurrentColor, clNone);
  EXPECT_EQ(dialog.PanelCurrent->Caption(), "clNone");
  EXPECT_EQ(dialog.PanelCurrent->FontColor(), clWindowText);
}

TEST_F(ColorDialog, ClosingAPreviewOtherThanByOkGivesTheOpeningColourBack) {
  struct Case {
    const char* Name;
    std::function<void(TfGColor&)> Close;
    bool Changed;
    std::vector<TColor> Applied;
  };
  const Case cases[] = {
      {"Cancel after a change", [](TfGColor& D) { QTest::mouseClick(D.ButtonCancel, Qt::LeftButton); }, true,
       {clBlack, clRed, clBlack}},
      {"Escape after a change", [](TfGColor& D) { QTest::keyClick(D.Edits[G], Qt::Key_Escape); }, true,
       {clBlack, clRed, clBlack}},
      {"close box after a change", [](TfGColor& D) { D.close(); }, true, {clBlack, clRed, clBlack}},
      {"Cancel without a change", [](TfGColor& D) { QTest::mouseClick(D.ButtonCancel, Qt::LeftButton); }, false,
       {clBlack}},
      {"OK after a change", [](TfGColor& D) { QTest::mouseClick(D.ButtonOk, Qt::LeftButton); }, true,
       {clBlack, clRed, clRed}},
      {"Enter after a change", [](TfGColor& D) { QTest::keyClick(D.Edits[G], Qt::Key_Return); }, true,
       {clBlack, clRed, clRed}},
      {"a second call", [](TfGColor&) { TColor c = clLime; GetColor("Again", c, clWhite, [](TColor) {}); }, true,
       {clBlack, clRed, clBlack}},
  };
  for (const Case& c : cases) {
    Applied.clear();
    TfGColor& dialog = OpenPreviewing(clBlack);
    if (c.Changed) QTest::mouseClick(dialog.InvertButtons[R], Qt::LeftButton);
    c.Close(dialog);
    EXPECT_EQ(Applied, c.Applied) << c.Name;
    if (GColorDialog()->isVisible()) GColorDialog()->close();
  }
}

// Set while a preview function runs: its end then would leave it running on freed memory.
bool ApplyRunning = false, EndedWhileRunning = false;
struct TApplyProbe {
  ~TApplyProbe() {
    if (ApplyRunning) EndedWhileRunning = true;
  }
};

TEST_F(ColorDialog, APreviewFunctionThatOpensTheDialogAgainOutlivesItsCall) {
  EndedWhileRunning = false;
  int calls = 0;
  auto probe = std::make_shared<TApplyProbe>();
  TColor color = clBlack;
  GetColor("Pick", color, clWhite, [probe, &calls](TColor) {
    // The ending use gives its colour back from inside.
    if (ApplyRunning) return;
    ApplyRunning = true;
    if (++calls == 2) {
      TColor again = clLime;
      GetColor("Again", again, clWhite, [](TColor) {});
    }
    ApplyRunning = false;
  });
  probe.reset();
  QTest::mouseClick(GColorDialog()->InvertButtons[R], Qt::LeftButton);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(EndedWhileRunning);
  GColorDialog()->close();
}

TEST_F(ColorDialog, ModalUseGivesTheColourOnlyThroughOk) {
  TColor color = clBlack;
  EXPECT_TRUE(RunModal(color, [&](TfGColor& D) {
    EXPECT_FALSE(D.windowFlags() & Qt::WindowStaysOnTopHint);
    Type(*D.Edits[B], "255");
    QTest::keyClick(D.Edits[B], Qt::Key_Enter);
  }));
  EXPECT_EQ(color, clBlue);
  EXPECT_FALSE(RunModal(color, [&](TfGColor& D) {
    Type(*D.Edits[R], "255");
    QTest::keyClick(D.Edits[R], Qt::Key_Escape);
  }));
  EXPECT_EQ(color, clBlue);
  EXPECT_FALSE(RunModal(color, [&](TfGColor& D) {
    Type(*D.Edits[R], "255");
    D.close();
  }));
  EXPECT_EQ(color, clBlue);
}

TEST_F(ColorDialog, AltWithALabelsLetterFocusesItsEdit) {
  TColor color = clBlack;
  std::vector<std::string> focused;
  RunModal(color, [&](TfGColor& D) {
    D.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&D));
    for (const Qt::Key key : {Qt::Key_G, Qt::Key_S, Qt::Key_B, Qt::Key_F}) {
      QWidget* target = QApplication::focusWidget();
      QTest::keyClick(target ? target : &D, key, Qt::AltModifier);
      QWidget* focus = QApplication::focusWidget();
      focused.push_back(focus ? focus->objectName().toStdString() : "");
    }
    D.SetModalResult(mrCancel);
  });
  EXPECT_EQ(focused, (std::vector<std::string>{"EditG", "EditS", "EditB", "ComboBoxNF"}));
}

TEST_F(ColorDialog, TheWindowDiesWithItsOwnerAndTheReferenceIsCleared) {
  OpenPreviewing(clRed);
  ASSERT_NE(GColorDialog(), nullptr);
  Main.reset();
  EXPECT_EQ(GColorDialog(), nullptr);
  NewMain();
  TfGColor& again = OpenPreviewing(clLime);
  EXPECT_EQ(again.CurrentColor, clLime);
}

// The choices of both lists are kept in the settings file; an index the list does not have
// keeps 32 bit and Decadic.
TEST_F(ColorDialog, SettingsKeepTheListChoices) {
  struct Case {
    const char* BitDepth;
    const char* NF;
    int BitIndex, NFIndex;
  };
  const Case cases[] = {{"0", "1", 0, 1}, {"6", "2", 5, 0}, {"-1", "-1", 5, 0}, {"", "", 5, 0}};
  const std::string fileName = UserDir + "color-dialog.ini";
  for (const Case& c : cases) {
    const std::string stored = std::string("[ColorDialog]\nBitDepth=") + c.BitDepth + "\nNF=" + c.NF + "\n";
    ASSERT_TRUE(WriteBlockToFile(fileName, stored.data(), stored.size()));
    TDIniFile ini(fileName);
    ini.LoadFromFile();
    IniFile = &ini;
    TfGColor& dialog = OpenPreviewing(clRed);
    EXPECT_EQ(dialog.ComboBoxBitDepth->currentIndex(), c.BitIndex) << c.BitDepth;
    EXPECT_EQ(dialog.ComboBoxNF->currentIndex(), c.NFIndex) << c.NF;
    dialog.ComboBoxBitDepth->setCurrentIndex(2);
    dialog.close();
    ASSERT_TRUE(ini.Save());
    std::string saved;
    ASSERT_TRUE(ReadStringFromFile(fileName, saved));
    EXPECT_NE(saved.find("BitDepth=2"), std::string::npos) << saved;
    EXPECT_NE(saved.find("NF=" + std::to_string(c.NFIndex)), std::string::npos) << saved;
    Main.reset();  // a new dialog reads the next case
    NewMain();
    IniFile = nullptr;
  }
}
}  // namespace

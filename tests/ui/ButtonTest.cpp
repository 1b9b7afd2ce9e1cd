#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "files/uFiles.h"
#include "gfx/uPng.h"
#include "ui/uDButton.h"

namespace {
std::unique_ptr<TDButton> PaintedButton(const char* Name, const char* Caption, QSize Size) {
  auto button = std::make_unique<TDButton>(Name, nullptr);
  button->SetCaption(Caption);
  button->resize(Size);
  button->ensurePolished();
  button->grab();
  return button;
}

void WritePng(const std::string& FileName, int Width, int Height) {
  TDBitmap picture;
  picture.SetSize(Width, Height, clRed);
  std::string data;
  ASSERT_EQ(EncodePng(picture, data), "");
  ASSERT_TRUE(WriteBlockToFile(FileName, data.data(), data.size()));
}
}  // namespace

TEST(ButtonShape, SmallButtonsAreRectangularOthersRounded) {
  const auto small = PaintedButton("ButtonSmall", "", {20, 20});
  EXPECT_TRUE(small->Small());
  EXPECT_TRUE(small->mask().contains(QPoint(0, 0)));

  const auto normal = PaintedButton("ButtonNormal", "", {75, 25});
  EXPECT_FALSE(normal->Small());
  EXPECT_EQ(normal->Corner(), 12);
  EXPECT_FALSE(normal->mask().contains(QPoint(0, 0)));
  EXPECT_FALSE(normal->mask().contains(QPoint(74, 24)));
  EXPECT_TRUE(normal->mask().contains(QPoint(37, 0)));
  EXPECT_TRUE(normal->mask().contains(QPoint(0, 12)));
}

TEST(ButtonCaption, SlashAndAcceleratorRules) {
  struct Case {
    const char* Name;
    const char* Caption;
    const char* Shown;
  };
  for (const Case& c : {Case{"ButtonReadTree", "/", "&Read Tree"}, Case{"ButtonOk", "Ok", "&Ok"},
                        Case{"ButtonYes", "&Yes", "&Yes"}, Case{"ButtonNone", "", ""},
                        Case{"ButtonSaveAll", "/...", "&Save All..."}, Case{"ButtonMax", "M&ax", "M&ax"},
                        Case{"ButtonUp", "Up", "Up"}, Case{"ButtonRight", "Right", "Right"}}) {
    TDButton button(c.Name, nullptr);
    button.SetCaption(c.Caption);
    button.ensurePolished();
    EXPECT_EQ(button.Caption(), c.Shown) << c.Name;
  }
}

TEST(ButtonToggle, EveryClickFlipsDownBeforeTheHandlerRuns) {
  TDButton button("ButtonToggle", nullptr);
  button.AutoChange = true;
  button.show();
  std::vector<bool> seen;
  QObject::connect(&button, &QPushButton::clicked, [&] { seen.push_back(button.Down()); });
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST(ButtonToggle, PlainButtonStaysUpAndDisabledIgnoresClicks) {
  TDButton plain("ButtonPlain", nullptr);
  plain.show();
  QTest::mouseClick(&plain, Qt::LeftButton);
  EXPECT_FALSE(plain.Down());

  TDButton disabled("ButtonOff", nullptr);
  disabled.AutoChange = true;
  disabled.SetEnabled(false);
  disabled.show();
  QSignalSpy clicks(&disabled, &QPushButton::clicked);
  QTest::mouseClick(&disabled, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_FALSE(disabled.Down());
}

TEST(ButtonFace, DownToggleIsDrawnDifferentlyFromUp) {
  const auto button = PaintedButton("ButtonFaceA", "Output", {65, 17});
  button->AutoChange = true;
  button->SetDown(true);
  const QImage down = button->grab().toImage();
  button->SetDown(false);
  const QImage up = button->grab().toImage();
  EXPECT_NE(down, up);
}

TEST(ButtonGlyph, TallGlyphIsResampledToTheButtonHeightLessSix) {
  WritePng(GraphDir + "Images/Tall.png", 16, 32);
  const auto button = PaintedButton("ButtonTall", "Tall", {75, 25});
  EXPECT_EQ(button->Glyph().Height(), 19);
  EXPECT_EQ(button->Glyph().Width(), 10);

  WritePng(GraphDir + "Images/Low.png", 12, 12);
  const auto low = PaintedButton("ButtonLow", "Low", {75, 25});
  EXPECT_EQ(low->Glyph().Height(), 12);

  const auto none = PaintedButton("ButtonMissing", "Missing", {75, 25});
  EXPECT_TRUE(none->Glyph().Empty());
}

TEST(ButtonGlyph, GlyphMovesTheMarginsAndSpacing) {
  WritePng(GraphDir + "Images/Marked.png", 8, 8);
  const auto button = PaintedButton("ButtonMarked", "Marked", {75, 25});
  EXPECT_EQ(button->Margin(), 6);
  EXPECT_EQ(button->Spacing(), 2);
  const auto plain = PaintedButton("ButtonUnmarked", "Unmarked", {75, 25});
  EXPECT_EQ(plain->Margin(), -1);
  EXPECT_EQ(plain->Spacing(), 4);
}

TEST(ButtonProperties, MarginBelowMinusOneIsIgnored) {
  TDButton button("ButtonMargin", nullptr);
  button.SetMargin(3);
  button.SetMargin(-5);
  EXPECT_EQ(button.Margin(), 3);
  button.SetMargin(-1);
  EXPECT_EQ(button.Margin(), -1);
}

TEST(ButtonCaption, AShortenedCaptionIsTheHintOnlyWhileShortened) {
  const auto button = PaintedButton("ButtonLong", "A caption far too long", {40, 25});
  EXPECT_EQ(button->toolTip(), "A caption far too long");
  button->resize(300, 25);
  button->grab();
  EXPECT_EQ(button->toolTip(), "");
  // A hint the owner gave stays whatever the caption needs.
  const auto hinted = PaintedButton("ButtonHinted", "...", {20, 20});
  hinted->setToolTip("Default: 14");
  hinted->grab();
  EXPECT_EQ(hinted->toolTip(), "Default: 14");
}

/*
 * Tests TDButton: its mask, the caption shown for a name and caption text, toggling through
 * AutoChange, the focus and down faces, the glyph taken from an image in GraphDir's Images folder,
 * margins, the tooltip for a shortened caption, and click sounds. PaintedButton builds a button
 * and renders it once, so state that painting sets up can be read. WritePng writes a red image of
 * a given size where a button looks for its glyph. The sound test swaps the global
 * MessagePresenter for a recorder and restores it, along with the sound settings, before its
 * checks.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include "files/uFiles.h"
#include "gfx/uPng.h"
#include "shell/RecordingOutput.h"
#include "shell/WaveBytes.h"
#include "core/uMsg.h"
#include "shell/uSounds.h"
#include "ui/uDButton.h"

namespace {
std::unique_ptr<TDButton> PaintedButton(const char* Name, const char* Caption, QSize Size) {
  auto button = std::make_unique<TDButton>(Name, nullptr);
  button->SetCaption(Caption);
  button->resize(Size);
  button->ensurePolished();
  // grab renders the widget offscreen, which runs the painting that sets up the mask, glyph and
  // tooltip that the tests read.
  button->grab();
  return button;
}

void WritePng(const std::string& FileName, int Width, int Height) {
  TDBitmap picture;
  picture.SetSize(Width, Height, clRed);
  std::string data;
  // An empty string from EncodePng means success. ASSERT in a void helper ends only the helper,
  // not the calling test.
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
  // With corner 12, both corner pixels fall outside the mask, while the top middle and the left
  // edge at y = 12 stay inside.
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
  // "/" stands for a caption built from the name: ButtonReadTree gives "Read Tree", and "/..." on
  // ButtonSaveAll gives "Save All...". An unmarked caption such as Ok gets a key on its first
  // letter, a marked one is kept as given, and Up and Right get no key.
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

// Buttons alike in one window ("Invert" thrice, "..." on every row) would share their key.
TEST(ButtonCaption, WithoutAutoKeyAnUnmarkedCaptionGetsNoKey) {
  TDButton button("ButtonInvert", nullptr);
  button.AutoKey = false;
  button.SetCaption("Invert");
  button.ensurePolished();
  EXPECT_EQ(button.Caption(), "Invert");
}

TEST(ButtonToggle, EveryClickFlipsDownBeforeTheHandlerRuns) {
  TDButton button("ButtonToggle", nullptr);
  button.AutoChange = true;
  button.show();
  std::vector<bool> seen;
  // The handler records Down at the time clicked fires. The flip has already happened by then, so
  // three clicks give true, false, true.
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
  // A disabled button emits no clicked and its down state does not change.
  disabled.SetEnabled(false);
  disabled.show();
  QSignalSpy clicks(&disabled, &QPushButton::clicked);
  QTest::mouseClick(&disabled, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_FALSE(disabled.Down());
}

// Not the default button alone: the keyboard's place shows on any button.
TEST(ButtonFace, TheFocusIsDrawnOnEveryButton) {
  QWidget window;
  auto* plain = new TDButton("ButtonPlainFocus", &window, "Plain");
  auto* other = new TDButton("ButtonOtherFocus", &window, "Other");
  plain->setGeometry(0, 0, 75, 25);
  other->setGeometry(0, 30, 75, 25);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  other->setFocus();
  const QImage unfocused = plain->grab().toImage();
  plain->setFocus();
  ASSERT_TRUE(plain->hasFocus());
  // The face must differ once focus moves onto this button, even though it is not the default
  // button.
  EXPECT_NE(plain->grab().toImage(), unfocused);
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
  // 25 - 6 = 19 is the glyph height. The 16 by 32 image keeps its ratio, so its width is 16 * 19 /
  // 32 = 9.5, which comes out as 10.
  EXPECT_EQ(button->Glyph().Height(), 19);
  EXPECT_EQ(button->Glyph().Width(), 10);

  WritePng(GraphDir + "Images/Low.png", 12, 12);
  const auto low = PaintedButton("ButtonLow", "Low", {75, 25});
  // A 12-pixel image already fits under 19 and is not enlarged.
  EXPECT_EQ(low->Glyph().Height(), 12);

  const auto none = PaintedButton("ButtonMissing", "Missing", {75, 25});
  // With no image for this button the glyph stays empty.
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
  // At 300 wide the caption fits, and the next paint clears the tooltip that the shortened caption
  // had set.
  button->resize(300, 25);
  button->grab();
  EXPECT_EQ(button->toolTip(), "");
  // A hint the owner gave stays whatever the caption needs.
  const auto hinted = PaintedButton("ButtonHinted", "...", {20, 20});
  // A tooltip the owner sets is kept even when the caption "..." needs shortening at 20 wide.
  hinted->setToolTip("Default: 14");
  hinted->grab();
  EXPECT_EQ(hinted->toolTip(), "Default: 14");
}

namespace {
// Records whether a message came while a mouse button was held, which in the real dialog's
// modal loop would take the button's release, and with it the click, away.
class THeldButtonPresenter : public TMessagePresenter {
 public:
  bool Showing() const override { return false; }
  // Records the message text and whether a mouse button was held at that moment. It answers with
  // Result 0 at once instead of waiting as a modal dialog would.
  void Show(std::size_t Index) override {
    Shown.push_back(ReplaceParam(Ignores[Index].Msg, Ignores[Index].Params));
    // |= keeps the flag set once any message arrives while a button is held.
    HeldWhenShown |= QGuiApplication::mouseButtons() != Qt::NoButton;
    Ignores[Index].Result = 0;
  }
  std::vector<std::string> Shown;
  bool HeldWhenShown = false;
};

TEST(ButtonSound, ASoundThatCannotPlayTakesNoClickAway) {
  std::filesystem::create_directories(SoundsDir);
  for (const char* name : {"BDown", "BUp"})
    std::ofstream(SoundsDir + name + ".wav", std::ios::binary) << MonoPcm16Wave({1, 2});
  TInstalledRecorders recorders;
  // The recorded output fails to open, so each attempt to play a sound raises a message.
  recorders.Output->Error = "Audio device cannot be opened: none";
  TDButton button("ButtonSounding", nullptr);
  for (TSound& sound : Sounds) sound.Enabled = true;
  THeldButtonPresenter presenter;
  // The real presenter is kept and put back after the clicks.
  TMessagePresenter* saved = std::exchange(MessagePresenter, &presenter);
  button.show();
  QSignalSpy clicks(&button, &QPushButton::clicked);
  for (int click = 0; click < 2; ++click) {
    QTest::mousePress(&button, Qt::LeftButton);
    ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::LeftButton);
    // The pressed face is drawn, and its sound played, while the button is held.
    button.repaint();
    QTest::mouseRelease(&button, Qt::LeftButton);
    button.repaint();
    // qWait processes pending events, so messages queued by the sounds arrive before the next
    // press.
    QTest::qWait(120);
  }
  MessagePresenter = saved;
  for (TSound& sound : Sounds) {
    sound.Enabled = false;
    // The loaded waves are dropped along with the enabled flags, so later tests start without
    // sounds.
    sound.Wave.reset();
  }
  std::filesystem::remove_all(SoundsDir);
  EXPECT_EQ(clicks.count(), 2);
  // No message arrived while the button was held, so the release and both clicks were kept.
  EXPECT_FALSE(presenter.HeldWhenShown);
  // Once for each of the two files in the run.
  ASSERT_EQ(presenter.Shown.size(), 2u) << ::testing::PrintToString(presenter.Shown);
  EXPECT_NE(presenter.Shown[0].find("Audio device cannot be opened"), std::string::npos) << presenter.Shown[0];
}
}  // namespace

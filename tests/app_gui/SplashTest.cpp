// The splash screen on the fake clock: its picture, the busy cursor, when it fades and how fast.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <filesystem>
#include <fstream>
#include <string>

#include "FakeClock.h"
#include "files/uFiles.h"
#include "shellui/uSplash.h"
#include "ui/uDTimer.h"

namespace {
namespace fs = std::filesystem;

// Gives the idle timer one pass when it exists, then delivers pending DeferredDelete events so
// widgets queued with deleteLater are destroyed before the next check reads fSplash.
void RunTimers() {
  if (TDIdleTimer* idle = TDIdleTimer::Instance()) idle->Pass();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Splash : public ::testing::Test {
 protected:
  Splash() { TDIdleTimer::ApplicationActivation(true); }
  // Deletes any splash a test left, pops every override cursor (the tests' own and the splash's
  // wait cursor), then runs timers so deferred deletions finish before the next test starts.
  ~Splash() override {
    delete fSplash;
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    RunTimers();
  }
  // Kept for the fixture's lifetime; the tests move time only through the static
  // TFakeClock::Advance.
  TFakeClock Clock;
};

// Pictures in a graphics folder of the test's own.
class SplashPicture : public Splash {
 protected:
  // Saves GraphDir and points it at a freshly emptied folder, with a trailing slash because file
  // names are appended to it by plain concatenation.
  SplashPicture() : SavedGraphDir(GraphDir), Dir(fs::temp_directory_path() / "splash-graphics") {
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    GraphDir = Dir.string() + "/";
  }
  // GraphDir is restored before the folder goes, so later tests never see the deleted path.
  ~SplashPicture() override {
    GraphDir = SavedGraphDir;
    fs::remove_all(Dir);
  }
  // Writes a solid image of the given size; Qt picks the file format from the name's extension.
  void Picture(const char* Name, int Width, int Height) {
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString(GraphDir + Name)));
  }
  std::string SavedGraphDir;
  fs::path Dir;
};

// The last case is a logo twice as wide as the screen, expected at 3/4 of the width with its
// proportions kept: on a 1920x1080 area, 3840x1080 becomes 1440x405. Sizes are compared within 1
// pixel to allow for rounding.
TEST_F(SplashPicture, TheFirstLogoThatLoadsElseTheGeneratedPicture) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct {
    const char* Name;
    const char* Broken;
    QSize Logo;
    QSize Expected;
    bool FromFile;
  } cases[] = {
      {"no logo", nullptr, {}, {GeneratedSplashWidth, GeneratedSplashHeight}, false},
      {"Logo.png", nullptr, {40, 30}, {40, 30}, true},
      {"Logo.png", "Logo.tga", {40, 30}, {GeneratedSplashWidth, GeneratedSplashHeight}, false},
      {"Logo.bmp", "Logo.png", {40, 30}, {GeneratedSplashWidth, GeneratedSplashHeight}, false},
      {"Logo.png", nullptr, {area.width() * 2, area.height()}, {area.width() * 3 / 4, area.height() * 3 / 8}, true},
  };
  for (const auto& c : cases) {
    // The folder is emptied per case so each splash sees only that case's files.
    for (const auto& entry : fs::directory_iterator(Dir)) fs::remove(entry);
    if (c.Logo.isValid()) Picture(c.Name, c.Logo.width(), c.Logo.height());
    // A file the readers refuse, earlier in the order than the good one or later.
    if (c.Broken) std::ofstream(GraphDir + c.Broken) << "not a picture";
    TfSplash splash;
    EXPECT_NEAR(splash.Client()->width(), c.Expected.width(), 1) << c.Name;
    EXPECT_NEAR(splash.Client()->height(), c.Expected.height(), 1) << c.Name;
    // An empty LogoFile is expected exactly when the generated picture is used, including when an
    // unreadable file sits beside a good one.
    EXPECT_EQ(!splash.LogoFile().empty(), c.FromFile) << c.Name;
  }
}

// The second hide, asked for immediately, must not pop a second cursor; only the splash's wait
// cursor comes off.
TEST_F(Splash, TheBusyCursorIsSetOnceAndRestoredOnce) {
  // The test's own cursor underneath must survive two hides.
  QApplication::setOverrideCursor(Qt::CrossCursor);
  ShowSplashScreen();
  ASSERT_NE(fSplash, nullptr);
  EXPECT_TRUE(fSplash->isVisible());
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  HideSplashScreen(false);
  HideSplashScreen(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
}

// Expected timing: the splash stays at full alpha until 2000 ms after opening, or until the hide
// if that comes later, then fades over 1500 ms. For example, a hide at 3000 gives half alpha at
// 3750. An immediate hide fades from the hide itself, so a hide at 100 gives half alpha at 850.
TEST_F(Splash, FadeTimesOnTheClock) {
  const struct {
    const char* Name;
    bool Immediately;
    std::int64_t HideAt, Check;
    int Alpha;
    bool Open;
  } cases[] = {
      {"normal: stays 2 s after opening", false, 100, 1999, SplashMaxAlpha, true},
      {"normal: half-way", false, 100, 2750, SplashMaxAlpha / 2, true},
      {"normal: asked late, fades from then", false, 3000, 3750, SplashMaxAlpha / 2, true},
      {"normal: gone after the fade", false, 100, 3500, 0, false},
      {"immediately: half-way", true, 100, 850, SplashMaxAlpha / 2, true},
      {"immediately: gone", true, 100, 1600, 0, false},
  };
  for (const auto& c : cases) {
    // Now is in ticks, so it is divided down to milliseconds.
    const std::int64_t opened = TFakeClock::Now() / TFakeClock::TicksPerMs;
    ShowSplashScreen();
    ASSERT_NE(fSplash, nullptr);
    TFakeClock::Advance(c.HideAt);
    // Timers due by HideAt fire before the hide is asked for.
    RunTimers();
    HideSplashScreen(c.Immediately);
    // Advances to Check ms after opening, whatever HideAt was: for HideAt 3000 and Check 3750 this
    // is 750 more ms.
    TFakeClock::Advance(opened + c.Check - TFakeClock::Now() / TFakeClock::TicksPerMs);
    RunTimers();
    EXPECT_EQ(fSplash != nullptr, c.Open) << c.Name;
    if (fSplash) {
      EXPECT_EQ(fSplash->Alpha(), c.Alpha) << c.Name;
    }
    // Each case must start from a fresh ShowSplashScreen.
    delete fSplash;
  }
}

// The first move fixes where the pointer was first seen. Moves count per axis: 15 up and 15 left,
// about 21 pixels diagonally, still does not fade, while 16 on one axis does.
TEST_F(Splash, AClickOrAMoveOf16PixelsStartsTheFade) {
  const struct {
    const char* Name;
    QEvent::Type Type;
    QPoint To;
    bool Fades;
  } cases[] = {
      {"move 15 right", QEvent::MouseMove, {115, 100}, false},
      {"move 15 up and left", QEvent::MouseMove, {85, 85}, false},
      {"move 16 down", QEvent::MouseMove, {100, 116}, true},
      {"move 16 left", QEvent::MouseMove, {84, 100}, true},
      {"click where first seen", QEvent::MouseButtonPress, {100, 100}, true},
  };
  for (const auto& c : cases) {
    ShowSplashScreen();
    QWidget* client = fSplash->Client();
    const auto send = [&](QEvent::Type Type, QPoint At) {
      // Moves carry no buttons and presses carry the left button in both the button and buttons
      // fields.
      QMouseEvent event(Type, At, client->mapToGlobal(At), Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                        Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(client, &event);
    };
    send(QEvent::MouseMove, {100, 100});
    send(c.Type, c.To);
    // 750 ms is well inside the 2 s stay, so any alpha below the maximum comes from the mouse
    // alone.
    TFakeClock::Advance(750);
    RunTimers();
    ASSERT_NE(fSplash, nullptr) << c.Name;
    EXPECT_EQ(fSplash->Alpha() < SplashMaxAlpha, c.Fades) << c.Name;
    delete fSplash;
  }
}
}  // namespace

// Start-up's steps around the settings file: the keys of older versions, the splash screen and
// the update check, which must find the splash already on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/uMain.h"
#include "core/uMsg.h"
#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "platform/LocalTime.h"
#include "shell/uDesktopEntries.h"
#include "shell/uWebUpdate.h"
#include "shellui/uCommon.h"
#include "shellui/uSplash.h"

namespace {
// Filled in by the stub update check to record what it observed.
struct TCheckSeen {
  bool Ran = false;
  bool SplashOnScreen = false;
};
TCheckSeen Seen;

// Counts the splash as on screen only when it is visible and its native window exists and is
// exposed; the bool argument is ignored.
void RecordCheck(bool) {
  Seen.Ran = true;
  Seen.SplashOnScreen = fSplash && fSplash->isVisible() && fSplash->windowHandle() &&
                        fSplash->windowHandle()->isExposed();
}

// One start and end of the shell over the given settings text; what start-up did is kept.
class StartUp : public ::testing::Test {
 protected:
  // The settings text is written in binary so it reaches the file byte for byte. Seen, LastUpdate
  // and GlobalOptions are reset so no earlier run leaks in. SplashShown is read right after
  // CreateMainForm, before CommonFree tears the shell down. MessagePresenter and the real
  // CheckForUpdate are put back afterwards.
  void Run(const std::string& Settings) {
    std::filesystem::create_directories(UserDir);
    std::ofstream(MainIniFile, std::ios::binary) << Settings;
    Seen = {};
    LastUpdate = 0;
    GlobalOptions = Pristine;
    StartUpdateCheck = RecordCheck;
    TMessagePresenter* answering = MessagePresenter;
    CreateMainForm();
    SplashShown = fSplash != nullptr;
    CommonFree();
    MessagePresenter = answering;
    StartUpdateCheck = CheckForUpdate;
  }
  ~StartUp() override { std::filesystem::remove(MainIniFile); }

  // As the program started: a test before may have moved the defaults.
  const std::array<TOption, GlobalOptionCount>& Pristine = []() -> const auto& {
    static const std::array<TOption, GlobalOptionCount> first = GlobalOptions;
    return first;
  }();
  bool SplashShown = false;
};

// AutomaticallyCheckForUpdate=0 keeps the check from running. In every case the older keys must be
// gone and the new key must be written with the value that took effect.
TEST_F(StartUp, OlderKeysGiveTheDefaultsOnceAndAreRemoved) {
  const struct {
    const char* Name;
    const char* Settings;
    bool Splash;
  } cases[] = {
      {"nothing stored", "[Global Options]\nAutomaticallyCheckForUpdate=0\n", true},
      {"older key off", "[Options]\nViewSplashScreen=0\nAutomaticallyCheckForUpdate=0\n", false},
      {"older key off, option on", "[Options]\nViewSplashScreen=0\nAutomaticallyCheckForUpdate=0\n"
                                   "[Global Options]\nShowSplashScreenWhenApplicationStarts=1\n", true},
  };
  for (const auto& c : cases) {
    Run(c.Settings);
    EXPECT_EQ(SplashShown, c.Splash) << c.Name;
    EXPECT_FALSE(Seen.Ran) << c.Name;
    TDIniFile saved(MainIniFile);
    EXPECT_FALSE(saved.ValueExists("Options", "ViewSplashScreen")) << c.Name;
    EXPECT_FALSE(saved.ValueExists("Options", "AutomaticallyCheckForUpdate")) << c.Name;
    EXPECT_TRUE(saved.ValueExists("Global Options", "ShowSplashScreenWhenApplicationStarts")) << c.Name;
    // The default is the opposite of the expected value, so a missing key fails the check.
    EXPECT_EQ(saved.ReadBool("Global Options", "ShowSplashScreenWhenApplicationStarts", !c.Splash), c.Splash)
        << c.Name;
  }
}

// With a 14-day period, 15 days is due and 13 is not. The third case turns the splash off through
// the older key, so a due check must see no splash.
TEST_F(StartUp, ADueCheckRunsWithTheSplashOnTheScreenAndIsRemembered) {
  const struct {
    double DaysAgo;
    bool Runs;
    bool Splash;
  } cases[] = {
      {15, true, true},
      {13, false, true},
      {15, true, false},
  };
  for (const auto& c : cases) {
    // Now counts days, which is why DaysAgo and 1.0/24, one hour, are added to it directly.
    const double last = Now() - c.DaysAgo;
    std::filesystem::remove(MainIniFile);
    {
      TDIniFile settings(MainIniFile);
      settings.WriteBool("Global Options", "AutomaticallyCheckForUpdate", true);
      settings.WriteNum("Global Options", "CheckForUpdateDaysPeriod", 14);
      settings.WriteDateTime("Options", "LastUpdate", last);
      if (!c.Splash) settings.WriteBool("Options", "ViewSplashScreen", false);
      settings.Save();
    }
    std::ifstream in(MainIniFile, std::ios::binary);
    Run(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(Seen.Ran, c.Runs) << c.DaysAgo;
    EXPECT_EQ(Seen.SplashOnScreen, c.Runs && c.Splash) << c.DaysAgo;
    TDIniFile saved(MainIniFile);
    const double stored = saved.ReadDateTime("Options", "LastUpdate", 0);
    // last + DaysAgo is the time the case started, so a check that ran must have stored a time
    // less than one hour before that. A check that did not run must leave the stored value
    // unchanged within 1e-6 days.
    if (c.Runs)
      EXPECT_GT(stored, last + c.DaysAgo - 1.0 / 24) << c.DaysAgo;
    else
      EXPECT_NEAR(stored, last, 1e-6) << c.DaysAgo;
  }
}

// The second run starts from the file the first run wrote, so the count must carry on to 2; the
// file text is printed on failure.
TEST_F(StartUp, AnEmptySettingsFileCountsTheFirstRunAndTheNextOneCountsOn) {
  Run("");
  TDIniFile first(MainIniFile);
  EXPECT_EQ(first.ReadNum("Statistics", "RunCount", 0), 1) << first.Text();
  EXPECT_EQ(first.ReadString("Statistics", "Version", ""), "1.0.0.0");
  EXPECT_GE(first.ReadNum64("Statistics", "RunTime", -1), 0);
  std::ifstream in(MainIniFile, std::ios::binary);
  Run(std::string(std::istreambuf_iterator<char>(in), {}));
  TDIniFile second(MainIniFile);
  EXPECT_EQ(second.ReadNum("Statistics", "RunCount", 0), 2) << second.Text();
}

TEST_F(StartUp, TheFirstRunAddsTheStartMenuEntry) {
  const std::string entry = DesktopEntryFile(dpStartMenu);
  std::filesystem::remove(entry);
  // UserDirExisted is cleared for this run and set back afterwards.
  UserDirExisted = false;
  // The Global Options window may open before the main window shows: it is closed at once.
  std::vector<bool> mainShownUnderModal;
  // A zero-interval timer fires whenever the event loop turns. It closes any modal window and
  // records whether the main window was already visible under it.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      mainShownUnderModal.push_back(fMain && fMain->isVisible());
      modal->close();
    }
  });
  closer.start(0);
  Run("[Global Options]\nAutomaticallyCheckForUpdate=0\nStartMenuIcon=0\n");
  closer.stop();
  UserDirExisted = true;
  EXPECT_TRUE(std::filesystem::exists(entry));
  // Every recorded value must be false: the main window never shows while a modal is open.
  EXPECT_EQ(mainShownUnderModal, std::vector<bool>(mainShownUnderModal.size(), false));
  TDIniFile saved(MainIniFile);
  // The stored StartMenuIcon=0 is overwritten with true once the entry exists.
  EXPECT_TRUE(saved.ReadBool("Global Options", "StartMenuIcon", false));
  std::filesystem::remove(entry);
}

TEST_F(StartUp, ALaterRunLeavesTheStartMenuAlone) {
  const std::string entry = DesktopEntryFile(dpStartMenu);
  std::filesystem::remove(entry);
  // The stored StartMenuIcon=1 does not recreate the missing entry on a later run.
  Run("[Global Options]\nAutomaticallyCheckForUpdate=0\nStartMenuIcon=1\n");
  EXPECT_FALSE(std::filesystem::exists(entry));
  // The stored value gives way to the disk.
  TDIniFile saved(MainIniFile);
  EXPECT_FALSE(saved.ReadBool("Global Options", "StartMenuIcon", true));
}
}  // namespace

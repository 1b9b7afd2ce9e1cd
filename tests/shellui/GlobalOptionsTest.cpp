/*
 * Checks that changing a global option takes effect at once: launcher options create or delete
 * desktop entries, the splash option calls a hider, and colour and texture options reach forms. It
 * also checks that options come back from desktop entries on disk or from an ini file. Each change
 * goes through Set, which writes GlobalParams[Option].Num and then calls GlobalOptionChanged, in
 * that order. Here -1 is on and 0 is off. The fixture deletes every desktop entry before and after
 * each test, and afterwards restores default options and clears the splash hider.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "shell/uDesktopEntries.h"
#include "shellui/uCommon.h"
#include "ui/uDForm.h"

namespace {
// The test program's HOME and XDG folders are private; each test starts without entries.
class GlobalOptionsTest : public testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override {
    Clear();
    // Restores defaults so option values from one test do not carry into the next.
    DefaultOptions(GlobalOptions, GlobalParams);
    SetSplashHider(nullptr);
  }
  static void Clear() {
    for (TDesktopPlace place : {dpStartMenu, dpDesktop, dpQuickLaunch, dpAutostart}) DeleteDesktopEntry(place);
  }
  // GlobalOptionChanged acts on the value already stored, so the write must come first; Bool()
  // later reads -1 as true and 0 as false.
  static void Set(TGlobalOption Option, std::int32_t Value) {
    GlobalParams[Option].Num = Value;
    GlobalOptionChanged(Option);
  }
};

TEST_F(GlobalOptionsTest, LauncherOptionsCreateAndDeleteTheirEntriesAtOnce) {
  struct Case {
    TGlobalOption Option;
    TDesktopPlace Place;
  } cases[] = {{goStartMenuIcon, dpStartMenu}, {goDesktopIcon, dpDesktop}, {goRunAfterStartUp, dpAutostart}};
  for (const Case& c : cases) {
    // Tags each failure with the option's name, since the loop runs three options through the same
    // checks.
    SCOPED_TRACE(GlobalOptions[c.Option].Name);
    Set(c.Option, -1);
    EXPECT_TRUE(DesktopEntryExists(c.Place));
    Set(c.Option, 0);
    EXPECT_FALSE(DesktopEntryExists(c.Place));
  }
}

// No Linux desktop reads a Quick Launch folder: the option writes nothing there.
TEST_F(GlobalOptionsTest, QuickLaunchWritesNoEntry) {
  // Turning Quick Launch on creates no entry, and the option carries a non-empty Unavailable text.
  Set(goQuickLaunchIcon, -1);
  EXPECT_FALSE(DesktopEntryExists(dpQuickLaunch));
  EXPECT_FALSE(GlobalOptions[goQuickLaunchIcon].Unavailable.empty());
}

TEST_F(GlobalOptionsTest, TheAutostartEntryStartsMinimized) {
  Set(goRunAfterStartUp, -1);
  std::ifstream file(DesktopEntryFile(dpAutostart));
  std::string line, exec;
  // rfind with position 0 only matches at the start of the line, so this keeps the last line that
  // begins with "Exec=".
  while (std::getline(file, line))
    if (line.rfind("Exec=", 0) == 0) exec = line;
  // The program path and -Minimized are each quoted.
  EXPECT_EQ(exec, "Exec=\"" + ExeFileName + "\" \"-Minimized\"");
}

TEST_F(GlobalOptionsTest, SwitchingTheSplashOffHidesItOnlyThen) {
  int hidden = 0;
  SetSplashHider([&] { ++hidden; });
  Set(goShowSplashScreenWhenApplicationStarts, -1);
  EXPECT_EQ(hidden, 0);
  // The hider runs only when the option is switched off; switching it on leaves the count at 0.
  Set(goShowSplashScreenWhenApplicationStarts, 0);
  EXPECT_EQ(hidden, 1);
}

TEST_F(GlobalOptionsTest, ColourReachesEveryFormTextureOnlyTheOwnedOnes) {
  auto owner = std::make_unique<TDForm>("fOwner");
  auto* owned = new TDForm("fOwned", owner.get());
  owner->SetColor(clRed);
  owned->SetColor(clRed);
  // Turning the texture off replaces only the owned form's red with BackgroundColor(); a colour
  // change then reaches both forms.
  Set(goWindowBackgroundTexture, 0);
  EXPECT_EQ(owner->Color(), clRed);
  EXPECT_EQ(owned->Color(), BackgroundColor());
  Set(goWindowBackgroundColor, clNavy);
  EXPECT_EQ(owner->Color(), clNavy);
  EXPECT_EQ(owned->Color(), clNavy);
}

// A shown window changes its background at once, not at its next resize.
TEST_F(GlobalOptionsTest, TheTextureOptionRedrawsAShownWindowAtOnce) {
  TDForm form("fTextured");
  form.SetBackground(baGradient);
  form.SetClientSize(120, 80);
  form.show();
  // The client area is grabbed before and after each switch; the images must differ both ways,
  // which shows a repaint with no resize.
  const QImage textured = form.Client()->grab().toImage();
  Set(goWindowBackgroundTexture, 0);
  const QImage plain = form.Client()->grab().toImage();
  EXPECT_NE(plain, textured);
  Set(goWindowBackgroundTexture, -1);
  EXPECT_NE(form.Client()->grab().toImage(), plain);
}

TEST_F(GlobalOptionsTest, LauncherOptionsFollowTheDiskAndTheFirstRunAddsTheStartMenuEntry) {
  // All three start on, so any that the read leaves off must have been turned off by the state on
  // disk.
  for (TGlobalOption option : {goStartMenuIcon, goDesktopIcon, goQuickLaunchIcon}) GlobalParams[option].Num = -1;
  CreateDesktopEntry(dpAutostart);
  // The false argument reads only what is on disk: just the autostart entry exists, so Start Menu
  // and Desktop come back off.
  ReadDesktopState(false);
  EXPECT_FALSE(GlobalParams[goStartMenuIcon].Bool());
  EXPECT_FALSE(GlobalParams[goDesktopIcon].Bool());
  EXPECT_TRUE(GlobalParams[goRunAfterStartUp].Bool());
  // The true argument also adds the Start Menu entry, while Quick Launch stays off even though it
  // was set on earlier.
  ReadDesktopState(true);
  EXPECT_TRUE(GlobalParams[goStartMenuIcon].Bool());
  EXPECT_FALSE(GlobalParams[goQuickLaunchIcon].Bool());
}

TEST_F(GlobalOptionsTest, StoredInTheirOwnSectionWithDefaultsForMissingKeys) {
  const std::string name = TempDir + "global.ini";
  // 999 comes back as 365, and keys missing from the section fall back to defaults: checking for
  // updates is on and the colour is clBtnFace.
  std::ofstream(name) << "[Global Options]\nCheckForUpdateDaysPeriod=999\nWindowBackgroundTexture=0\n";
  {
    // The inner scope closes the ini object before the file is removed.
    TDIniFile ini(name);
    RWGlobalOptions(ini, false);
  }
  EXPECT_EQ(GlobalParams[goCheckForUpdateDaysPeriod].Num, 365);
  EXPECT_FALSE(BackgroundTexture());
  EXPECT_TRUE(GlobalParams[goAutomaticallyCheckForUpdate].Bool());
  EXPECT_EQ(BackgroundColor(), clBtnFace);
  std::filesystem::remove(name);
}
}  // namespace

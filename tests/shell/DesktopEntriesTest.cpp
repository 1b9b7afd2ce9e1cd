#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "../files/FilesFixture.h"
#include "shell/uDesktopEntries.h"

namespace {
class DesktopEntriesTest : public FilesFixture {
 protected:
  void SetUp() override {
    FilesFixture::SetUp();
    setenv("XDG_CONFIG_HOME", (Root + "config").c_str(), 1);
    // A program folder with a blank, with the icon the entries name.
    std::filesystem::create_directories(Root + "my apps/Graphics");
    Put(Root + "my apps/Graphics/treelevels.png", "png");
    Restart(Root + "my apps/treelevels");
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    FilesFixture::TearDown();
  }
  static std::string Line(const std::string& Text, const std::string& Key) {
    std::size_t at = Text.find("\n" + Key + "=");
    if (at == std::string::npos) return "";
    return Text.substr(at + 1, Text.find('\n', at + 1) - at - 1);
  }
};

TEST_F(DesktopEntriesTest, EachPlaceIsCreatedAndDeletedOnDisk) {
  struct Case {
    TDesktopPlace Place;
    std::string File, Exec;
    unsigned Mode;
  } cases[] = {
      {dpStartMenu, Root + "data/applications/treelevels.desktop", "Exec=\"" + Root + "my apps/treelevels\"", 0644},
      {dpDesktop, Root + "home/Desktop/treelevels.desktop", "Exec=\"" + Root + "my apps/treelevels\"", 0755},
      {dpQuickLaunch, Root + "data/Quick Launch/treelevels.desktop", "Exec=\"" + Root + "my apps/treelevels\"",
       0644},
      {dpAutostart, Root + "config/autostart/treelevels.desktop",
       "Exec=\"" + Root + "my apps/treelevels\" \"-Minimized\"", 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    EXPECT_EQ(DesktopEntryFile(c.Place), c.File);
    EXPECT_FALSE(DesktopEntryExists(c.Place));
    CreateDesktopEntry(c.Place);
    ASSERT_TRUE(DesktopEntryExists(c.Place));
    const std::string text = Get(c.File);
    EXPECT_EQ(Line(text, "Exec"), c.Exec);
    EXPECT_EQ(Line(text, "Path"), "Path=" + Root + "my apps/");
    EXPECT_EQ(Line(text, "Icon"), "Icon=treelevels");
    struct stat info {};
    ASSERT_EQ(stat(c.File.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, c.Mode);
    DeleteDesktopEntry(c.Place);
    EXPECT_FALSE(DesktopEntryExists(c.Place));
  }
  EXPECT_EQ(Get(Root + "data/icons/hicolor/48x48/apps/treelevels.png"), "png");
}

TEST_F(DesktopEntriesTest, AnUnwritableFolderIsLoggedNotThrown) {
  std::filesystem::create_directories(Root + "data");
  Put(Root + "data/applications", "a file where the folder should be");
  CreateDesktopEntry(dpStartMenu);
  EXPECT_FALSE(DesktopEntryExists(dpStartMenu));
  bool warned = false;
  for (const auto& entry : Log.Entries) warned |= entry.second == mlWarning;
  EXPECT_TRUE(warned);
}
}  // namespace

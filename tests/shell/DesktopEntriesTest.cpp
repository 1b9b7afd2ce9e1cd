/*
 * Tests the functions that create, find and delete the program's desktop entry for four places:
 * start menu, desktop, Quick Launch folder and autostart. All files are written under the
 * fixture's Root. The base fixture points XDG_CONFIG_HOME into Root and calls Restart with a
 * program folder that holds a Graphics icon. The installed variant calls Restart with a prefix
 * that carries a system menu entry and icon, and each of its tests sets XDG_DATA_DIRS itself. The
 * checks cover each entry's path and key lines, its permission bits, how a system entry is hidden
 * or shown per user, and that a failed write leaves a logged warning.
 */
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
    // Autostart entries are expected under Root + "config/autostart", so the config home must be
    // set before any entry is made; TearDown unsets it again.
    setenv("XDG_CONFIG_HOME", (Root + "config").c_str(), 1);
    // A program folder with a blank, with the icon the entries name.
    std::filesystem::create_directories(Root + "my apps/Graphics");
    // The content "png" is what the first test later reads back from the per-user hicolor copy,
    // which shows that the copy came from this file.
    Put(Root + "my apps/Graphics/treelevels.png", "png");
    Restart(Root + "my apps/treelevels");
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    FilesFixture::TearDown();
  }
  // Returns the whole "Key=value" line, or "" when the key is absent. Searching for "\n" + Key +
  // "=" matches only a full key at the start of a line. For example, in "[Desktop
  // Entry]\nPath=b\n" the key "Path" gives "Path=b". A last line with no newline runs to the end,
  // because substr clamps the oversized length.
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
      // A launcher takes files, as the packaged entry does; the start after log-in does not.
      {dpStartMenu, Root + "data/applications/treelevels.desktop", "Exec=\"" + Root + "my apps/treelevels\" %F", 0644},
      {dpDesktop, Root + "home/Desktop/treelevels.desktop", "Exec=\"" + Root + "my apps/treelevels\" %F", 0755},
      {dpQuickLaunch, Root + "data/Quick Launch/treelevels.desktop", "Exec=\"" + Root + "my apps/treelevels\" %F",
       0644},
      {dpAutostart, Root + "config/autostart/treelevels.desktop",
       "Exec=\"" + Root + "my apps/treelevels\" \"-Minimized\"", 0644},
  };
  // For each place the entry must not exist beforehand, must exist after creation with the
  // expected lines and mode, and must be gone after deletion, so the cases do not leak into each
  // other.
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
    EXPECT_EQ(Line(text, "Categories"), Line(Get(TL_SOURCE_DIR "/packaging/treelevels.desktop"), "Categories"));
    // Guards the comparison above, which would also pass if both files lacked a Categories line.
    EXPECT_NE(Line(text, "Categories"), "");
    struct stat info {};
    ASSERT_EQ(stat(c.File.c_str(), &info), 0);
    // Only the permission bits are compared; only the desktop entry is expected to be executable
    // (0755).
    EXPECT_EQ(info.st_mode & 0777, c.Mode);
    DeleteDesktopEntry(c.Place);
    EXPECT_FALSE(DesktopEntryExists(c.Place));
  }
  // Creating the entries copied the program's icon into the per-user 48x48 hicolor folder, and
  // deleting the entries leaves that copy in place.
  EXPECT_EQ(Get(Root + "data/icons/hicolor/48x48/apps/treelevels.png"), "png");
}

// A program installed under a prefix, with the menu entry and icons the installation lays beside it.
class InstalledDesktopEntriesTest : public DesktopEntriesTest {
 protected:
  void SetUp() override {
    DesktopEntriesTest::SetUp();
    std::filesystem::create_directories(Root + "usr/lib/treelevels/Graphics");
    std::filesystem::create_directories(Root + "usr/share/applications");
    Put(Root + "usr/lib/treelevels/Graphics/treelevels.png", "png");
    Put(Root + "usr/share/applications/treelevels.desktop", "system entry");
    Restart(Root + "usr/lib/treelevels/treelevels");
  }
  // The tests of this fixture set XDG_DATA_DIRS, so it is cleared here before the base teardown.
  void TearDown() override {
    unsetenv("XDG_DATA_DIRS");
    DesktopEntriesTest::TearDown();
  }
  std::string UserEntry() const { return Root + "data/applications/treelevels.desktop"; }
  std::string UserIcon() const { return Root + "data/icons/hicolor/48x48/apps/treelevels.png"; }
};

TEST_F(InstalledDesktopEntriesTest, TheStartMenuOptionKeepsTheSystemEntryVisibleWithoutACopy) {
  // The missing "/nowhere" comes first, so the prefix's share folder must still be found further
  // down the list for the system entry to count as present.
  setenv("XDG_DATA_DIRS", ("/nowhere:" + Root + "usr/share").c_str(), 1);
  EXPECT_TRUE(DesktopEntryExists(dpStartMenu));
  // A copy left by an earlier, uninstalled start would hide the system entry: switching on removes it.
  Put(Root + "data/applications/treelevels.desktop", "[Desktop Entry]\nName=old copy\n");
  EXPECT_TRUE(DesktopEntryExists(dpStartMenu));
  CreateDesktopEntry(dpStartMenu);
  EXPECT_FALSE(std::filesystem::exists(UserEntry()));
  EXPECT_TRUE(DesktopEntryExists(dpStartMenu));
  // Switching off hides the system entry for this user only, and switching on again shows it.
  DeleteDesktopEntry(dpStartMenu);
  // Switching off does not touch the system file; it writes a per-user entry marked Hidden=true,
  // which makes the option read as off.
  EXPECT_NE(Get(UserEntry()).find("\nHidden=true\n"), std::string::npos);
  EXPECT_FALSE(DesktopEntryExists(dpStartMenu));
  CreateDesktopEntry(dpStartMenu);
  EXPECT_FALSE(std::filesystem::exists(UserEntry()));
  EXPECT_EQ(Get(Root + "usr/share/applications/treelevels.desktop"), "system entry");
  // The other places are the user's own files; the installed icons serve them.
  CreateDesktopEntry(dpDesktop);
  EXPECT_TRUE(DesktopEntryExists(dpDesktop));
  // With an installed prefix, the desktop entry gets no per-user icon copy.
  EXPECT_FALSE(std::filesystem::exists(UserIcon()));
}

TEST_F(InstalledDesktopEntriesTest, APrefixTheDesktopDoesNotReadGetsThePerUserEntryAndIcon) {
  // Neither list holds the prefix: one names other folders and the other is relative. In both
  // cases the start menu falls back to a full per-user entry plus its icon.
  for (const char* dirs : {"/usr/local/share:/usr/share", "relative/usr/share"}) {
    SCOPED_TRACE(dirs);
    setenv("XDG_DATA_DIRS", dirs, 1);
    EXPECT_FALSE(DesktopEntryExists(dpStartMenu));
    CreateDesktopEntry(dpStartMenu);
    EXPECT_NE(Get(UserEntry()).find("\nName=Tree Levels\n"), std::string::npos);
    EXPECT_EQ(Get(UserIcon()), "png");
    DeleteDesktopEntry(dpStartMenu);
    EXPECT_FALSE(std::filesystem::exists(UserEntry()));
    // Removing the icon ensures that the next iteration checks a freshly made copy.
    std::filesystem::remove(UserIcon());
  }
}

TEST_F(DesktopEntriesTest, AnUnwritableFolderIsLoggedNotThrown) {
  std::filesystem::create_directories(Root + "data");
  // A plain file stands where the applications folder belongs, so creating the entry fails; the
  // loop below then looks for a warning in the log.
  Put(Root + "data/applications", "a file where the folder should be");
  CreateDesktopEntry(dpStartMenu);
  EXPECT_FALSE(DesktopEntryExists(dpStartMenu));
  bool warned = false;
  for (const auto& entry : Log.Entries) warned |= entry.second == mlWarning;
  EXPECT_TRUE(warned);
}
}  // namespace

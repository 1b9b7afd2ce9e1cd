#include <gtest/gtest.h>

#include <string>

#include "FilesFixture.h"
#include "files/uWatch.h"

namespace {
class WatchTest : public FilesFixture {
 protected:
  void TearDown() override {
    WatchedFiles.clear();
    FilesFixture::TearDown();
  }
};

TEST_F(WatchTest, AddingTakesThePresentTimeAndRemovingTakesTheFirstEntryOfThatFile) {
  const std::string name = Work + "a.ini";
  Put(name, "x");
  int changes = 0;
  WatchAddFile(name, [&](const std::string&) { ++changes; });
  WatchAddFile(Work + "missing.ini", nullptr);
  WatchAddFile(Work + "./a.ini", [&](const std::string&) { changes += 10; });
  ASSERT_EQ(WatchedFiles.size(), 3u);
  EXPECT_EQ(WatchedFiles[0].LastWriteTime, GetFileModified(name));
  EXPECT_NE(WatchedFiles[0].LastWriteTime, 0);
  EXPECT_EQ(WatchedFiles[1].LastWriteTime, 0);
  EXPECT_FALSE(WatchedFiles[0].ChangedInApp);
  // Another spelling of the same file.
  WatchRemoveFile(Work + "../work/a.ini");
  ASSERT_EQ(WatchedFiles.size(), 2u);
  EXPECT_EQ(WatchedFiles[0].FileName, Work + "missing.ini");
  WatchedFiles[1].OnChange(name);
  EXPECT_EQ(changes, 10);
  WatchRemoveFile(Work + "other.ini");
  EXPECT_EQ(WatchedFiles.size(), 2u);
}
}  // namespace

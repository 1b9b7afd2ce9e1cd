/*
 * Checks RenameNoReplace, which returns 0 or an errno value. Renaming onto a taken name gives
 * EEXIST and leaves both files untouched. Renaming to a free name moves the file. A missing source
 * gives ENOENT.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/FileSystem.h"

namespace {
std::string Read(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(RenameNoReplace, MovesToAFreeNameAndNeverReplaces) {
  char pattern[] = "/tmp/tl-rename-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = std::string(pattern) + "/";
  // The two files get different contents, so a replaced or swapped file would show up in the
  // reads.
  std::ofstream(dir + "a") << "first";
  std::ofstream(dir + "taken") << "kept";

  EXPECT_EQ(RenameNoReplace(dir + "a", dir + "taken"), EEXIST);
  EXPECT_EQ(Read(dir + "a"), "first");
  EXPECT_EQ(Read(dir + "taken"), "kept");

  EXPECT_EQ(RenameNoReplace(dir + "a", dir + "free"), 0);
  EXPECT_FALSE(FileExists(dir + "a"));
  EXPECT_EQ(Read(dir + "free"), "first");

  EXPECT_EQ(RenameNoReplace(dir + "missing", dir + "other"), ENOENT);
  std::filesystem::remove_all(dir);
}
}  // namespace

/*
 * Checks that TTimeBlock::AppendTo adds a time block to a text file in a single write, whatever
 * the file held before. Each case seeds a temporary file named with the process id, or leaves it
 * absent, appends one time and compares the file's bytes. A new or empty file gets Mark first, a
 * file starting with Mark keeps it, and a file without Mark gets none.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "files/uFile.h"
#include "solver/uTreeBatch.h"

namespace {
const std::string Mark = "\xEF\xBB\xBF";

std::string FileText(const std::filesystem::path& Name) {
  std::ifstream in(Name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

// A run killed while appending leaves a last line without its break; the next block must still
// start on a line of its own, with its "----".
TEST(TimeBlock, AppendsOnAFreshLineInOneWrite) {
  struct Case { std::optional<std::string> before; std::string after; };
  const std::string block = "----\n0.000001\n";
  const std::vector<Case> cases = {
      {std::nullopt, Mark + block},
      {"", Mark + block},
      {Mark, Mark + block},
      {Mark + "----\n0.000", Mark + "----\n0.000\n" + block},
      {Mark + "----\n0.000002\n", Mark + "----\n0.000002\n" + block},
      {"----", "----\n" + block},
  };
  const auto name = std::filesystem::temp_directory_path() / ("tl-time-" + std::to_string(getpid()) + ".txt");
  for (const Case& c : cases) {
    std::filesystem::remove(name);
    if (c.before) std::ofstream(name, std::ios::binary) << *c.before;
    TTimeBlock times;
    times.Add("0.000001");
    // WriteCount is read just before the call, so the difference counts only this append's writes.
    // A count of 1 means a missing line break and the block go out together.
    const std::uint32_t writes = WriteCount;
    ASSERT_TRUE(times.AppendTo(name.string()));
    EXPECT_EQ(WriteCount - writes, 1u) << c.after;
    EXPECT_EQ(FileText(name), c.after);
  }
  std::filesystem::remove(name);
}

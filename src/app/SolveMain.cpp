// treelevels-solve: the tree solver for scripts, servers and benchmarks.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/uTreeSolver.h"
#include "core/uMath.h"
#include "core/uOutputFormat.h"
#include "files/uCharset.h"
#include "platform/FileIO.h"

namespace {
constexpr const char* Usage =
    "Usage: treelevels-solve [--no-time] [FILE ...]\n"
    "Prints the level order of every binary tree in each FILE (none or '-': standard input).\n"
    "A tree is a sequence of (value,path) pairs ended by (); each answer is the values in level\n"
    "order, \"not complete\" or \"duplicate node\", followed by its time unless --no-time is given.\n";

class TOutput {
 public:
  TOutput() { std::setvbuf(stdout, nullptr, _IOFBF, 1 << 14); }
  void Line(std::string_view Text) {
    std::fwrite(Text.data(), 1, Text.size(), stdout);
    std::fputc('\n', stdout);
  }
};

// The text as the main window reads it: a UTF-8 mark is removed and its text checked.
bool ReadTreeText(const std::string& FileName, TLargeBuffer& Bytes, std::string_view& Text) {
  if (const int error = ReadWholeFile(FileName, Bytes)) {
    std::fprintf(stderr, "treelevels-solve: cannot read %s: %s\n", FileName.c_str(), std::strerror(error));
    return false;
  }
  Text = Bytes.View();
  if (Text.starts_with(Utf8Mark)) {
    Text.remove_prefix(Utf8Mark.size());
    if (!IsValidUtf8(Text)) {
      std::fprintf(stderr, "treelevels-solve: cannot read %s: it is marked as UTF-8 but is not valid UTF-8\n",
                   FileName.c_str());
      return false;
    }
  }
  return true;
}

std::string SecondsText(std::uint64_t Ticks) {
  return NumberToText(std::int64_t(DivRoundU64(Ticks * 1000000, TimerFrequency)), 6, ofPlain);
}
}  // namespace

int main(int argc, char** argv) {
  bool showTime = true;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (arg == "--no-time") showTime = false;
    else if (arg.starts_with("--")) {
      std::fprintf(stderr, "treelevels-solve: unknown option %s\n%s", argv[i], Usage);
      return 2;
    } else files.emplace_back(arg);
  }
  if (files.empty()) files.emplace_back("-");

  TOutput output;
  int exitCode = 0;
  TLargeBuffer bytes;
  std::string_view text;
  for (const std::string& file : files) {
    if (!ReadTreeText(file, bytes, text)) {
      exitCode = 1;
      continue;
    }
    SolveTrees(text, [&](const std::string& Answer, std::uint64_t Ticks) {
      output.Line(Answer);
      if (showTime) output.Line("Time: " + SecondsText(Ticks));
    });
  }
  FreeTree(Root);
  return exitCode;
}

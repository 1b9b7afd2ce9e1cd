// treelevels-solve: the tree solver for scripts, servers and benchmarks.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/uTreeBatch.h"
#include "app/uTreeSolver.h"
#include "core/uOutputFormat.h"
#include "files/uCharset.h"
#include "platform/FileIO.h"
#include "shell/uLog.h"

namespace {
constexpr const char* Usage =
    "Usage: treelevels-solve [--no-time] [--generate-samples DIR] [--read-samples DIR]\n"
    "                        [--time-file PATH] [FILE ...]\n"
    "Prints the level order of every binary tree in each FILE (none or '-': standard input).\n"
    "A tree is a sequence of (value,path) pairs ended by (); each answer is the values in level\n"
    "order, \"not complete\" or \"duplicate node\", followed by its time unless --no-time is given.\n"
    "  --generate-samples DIR  writes the 42 sample files into DIR, as the window does\n"
    "  --read-samples DIR      solves the 42 sample files of DIR joined in the window's order\n"
    "  --time-file PATH        appends the run's times to PATH, as the window appends to Time.txt\n";

constexpr std::string_view ProgramName = "treelevels-solve";

// The framework reports failures through its log: here they go to standard error.
class TErrorLog : public TLogger {
 public:
  void Add(const std::string& Line, TMessageLevel Level) override {
    if (Level >= mlWarning && Level != mlNone) std::fprintf(stderr, "%s: %s\n", ProgramName.data(), Line.c_str());
  }
  void Add(const std::string& Line, TMessageLevel Level, double) override { Add(Line, Level); }
};

struct TOptions {
  bool ShowTime = true;
  std::string GenerateDir;
  std::string SamplesDir;
  std::string TimeFile;
  std::vector<std::string> Files;
};

std::string AsDir(std::string Dir) {
  if (!Dir.empty() && Dir.back() != '/') Dir += '/';
  return Dir;
}

// 0 to go on, else the exit code.
int ParseOptions(int argc, char** argv, TOptions& Options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string& Into) {
      if (i + 1 >= argc) return false;
      Into = argv[++i];
      return true;
    };
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage, stdout);
      return -1;
    }
    if (arg == "--no-time") Options.ShowTime = false;
    else if (arg == "--generate-samples") ok = value(Options.GenerateDir);
    else if (arg == "--read-samples") ok = value(Options.SamplesDir);
    else if (arg == "--time-file") ok = value(Options.TimeFile);
    else if (arg.starts_with("--")) ok = false;
    else Options.Files.emplace_back(arg);
    if (!ok) {
      std::fprintf(stderr, "%s: bad option %s\n%s", ProgramName.data(), argv[i], Usage);
      return 2;
    }
  }
  if (Options.Files.empty() && Options.SamplesDir.empty() && Options.GenerateDir.empty())
    Options.Files.emplace_back("-");
  return 0;
}

// The text as the main window reads a tree file: a UTF-8 mark is removed and its text checked.
bool ReadTreeText(const std::string& FileName, TLargeBuffer& Bytes, std::string_view& Text) {
  if (const int error = ReadWholeFile(FileName, Bytes)) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", ProgramName.data(), FileName.c_str(), std::strerror(error));
    return false;
  }
  Text = Bytes.View();
  if (Text.starts_with(Utf8Mark)) {
    Text.remove_prefix(Utf8Mark.size());
    if (!IsValidUtf8(Text)) {
      std::fprintf(stderr, "%s: cannot read %s: it is marked as UTF-8 but is not valid UTF-8\n", ProgramName.data(),
                   FileName.c_str());
      return false;
    }
  }
  return true;
}

class TRun {
 public:
  explicit TRun(bool ShowTime) : FShowTime(ShowTime) { std::setvbuf(stdout, nullptr, _IOFBF, 1 << 14); }

  void Solve(std::string_view Text) {
    SolveTrees(Text, [this](const std::string& Answer, std::uint64_t Ticks) {
      Line(Answer);
      if (FShowTime) Line("Time: " + ElapsedSeconds(Ticks, ofPlain));
      Times.Add(ElapsedSeconds(Ticks, ofRegional));
    });
  }

  TTimeBlock Times;

 private:
  void Line(std::string_view Text) {
    std::fwrite(Text.data(), 1, Text.size(), stdout);
    std::fputc('\n', stdout);
  }

  bool FShowTime;
};
}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (const int exitCode = ParseOptions(argc, argv, options)) return exitCode < 0 ? 0 : exitCode;
  TErrorLog errors;
  MainLog = &errors;

  int exitCode = 0;
  if (!options.GenerateDir.empty() && !WriteSamples(AsDir(options.GenerateDir))) exitCode = 1;
  TRun run(options.ShowTime);
  TLargeBuffer bytes;
  std::string_view text;
  for (const std::string& file : options.Files) {
    if (ReadTreeText(file, bytes, text)) run.Solve(text);
    else exitCode = 1;
  }
  if (!options.SamplesDir.empty()) {
    std::string samples;
    if (!ReadSamples(AsDir(options.SamplesDir), samples)) exitCode = 1;
    run.Solve(samples);
  }
  if (!options.TimeFile.empty() && !run.Times.AppendTo(options.TimeFile)) exitCode = 1;
  FreeTree(Root);
  std::fflush(stdout);
  MainLog = nullptr;
  return exitCode;
}

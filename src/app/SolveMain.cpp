// treelevels-solve: the tree solver for scripts, servers and benchmarks. Built a second time with
// TL_PICTURES as treelevels-solve-pictures, which also draws the trees (--picture).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/uLogger.h"
#include "core/uOutputFormat.h"
#include "files/uCharset.h"
#include "platform/FileIO.h"
#include "solver/uTreeBatch.h"
#include "solver/uTreeReports.h"
#include "solver/uTreeSolver.h"

#if TL_PICTURES
#include <QGuiApplication>

#include "files/uFiles.h"
#include "gfx/uTreeLayout.h"
#include "gfx/uTreePainter.h"
#include "solver/uTreeShape.h"
#endif

namespace {
// Printed to standard output on --help, and to standard error after a bad option.
constexpr const char* Usage =
    "Usage: treelevels-solve [--no-time] [--explain] [--generate-samples DIR] [--read-samples DIR]\n"
    "                        [--time-file PATH] [--picture DIR] [FILE ...]\n"
    "Prints the level order of every binary tree in each FILE (none or '-': standard input).\n"
    "A tree is a sequence of (value,path) pairs ended by (); each answer is the values in level\n"
    "order, \"not complete\" or \"duplicate node\", followed by its time unless --no-time is given.\n"
    "  --explain               writes to standard error why a tree was read other than written or\n"
    "                          answers \"not complete\" or \"duplicate node\", one report a line:\n"
    "                          FILE:LINE:COLUMN: error|warning|note: TEXT (standard input is '-')\n"
    "  --generate-samples DIR  writes the 42 sample files into DIR, as the window does\n"
    "  --read-samples DIR      solves the 42 sample files of DIR joined in the window's order\n"
    "  --time-file PATH        appends the run's times to PATH, as the window appends to Time.txt\n"
    "  --picture DIR           draws every tree into DIR/tree-N.png, N counting the trees from 1\n"
    "                          across all files, as the window's Tree Picture draws it; a tree too\n"
    "                          large for one picture is drawn smaller, which standard error says\n";

// Prefixes every line this program writes to standard error.
constexpr std::string_view ProgramName = "treelevels-solve";

// The framework reports failures through its log: here they go to standard error.
class TErrorLog : public TLogger {
 public:
  // Only warnings and worse reach standard error, each under the program's name; mlNone and lower
  // levels are dropped.
  void Add(const std::string& Line, TMessageLevel Level) override {
    if (Level >= mlWarning && Level != mlNone) std::fprintf(stderr, "%s: %s\n", ProgramName.data(), Line.c_str());
  }
  // The timed form ignores its number and logs as the untimed one does.
  void Add(const std::string& Line, TMessageLevel Level, double) override { Add(Line, Level); }
};

// The parsed command line. Files keeps the order given, and an empty directory or path means the
// option was not used.
struct TOptions {
  bool ShowTime = true;
  bool Explain = false;
  std::string GenerateDir;
  std::string SamplesDir;
  std::string TimeFile;
  std::string PictureDir;
  std::vector<std::string> Files;
};

// Appends a slash unless the text is empty or already ends in one: "out" becomes "out/", and ""
// stays "" so names land in the current directory.
std::string AsDir(std::string Dir) {
  if (!Dir.empty() && Dir.back() != '/') Dir += '/';
  return Dir;
}

// 0 to go on, else the exit code.
int ParseOptions(int argc, char** argv, TOptions& Options) {
  // Options and files may be mixed in any order; each option takes effect where it stands.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Consumes the next argument as the option's value. It returns false when the option is last,
    // which then counts as a bad option.
    auto value = [&](std::string& Into) {
      if (i + 1 >= argc) return false;
      Into = argv[++i];
      return true;
    };
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage, stdout);
      // -1 means help was printed; main turns it into exit code 0.
      return -1;
    }
    if (arg == "--no-time") Options.ShowTime = false;
    else if (arg == "--explain") Options.Explain = true;
    else if (arg == "--generate-samples") ok = value(Options.GenerateDir);
    else if (arg == "--read-samples") ok = value(Options.SamplesDir);
    else if (arg == "--time-file") ok = value(Options.TimeFile);
    else if (arg == "--picture") ok = value(Options.PictureDir);
    else if (arg.starts_with("--")) ok = false;
    else Options.Files.emplace_back(arg);
    if (!ok) {
      // argv[i] still names the option here, because value only advances i on success.
      std::fprintf(stderr, "%s: bad option %s\n%s", ProgramName.data(), argv[i], Usage);
      return 2;
    }
  }
  // With nothing else to do, standard input is read. This also happens when only --time-file,
  // --explain or --picture is given.
  if (Options.Files.empty() && Options.SamplesDir.empty() && Options.GenerateDir.empty())
    Options.Files.emplace_back("-");
  return 0;
}

// Adds the number of bytes asked for only when the refusal is a TOutOfMemory.
void ReportNotEnoughMemory(const std::string& Source, const std::bad_alloc& Refused) {
  const auto* sized = dynamic_cast<const TOutOfMemory*>(&Refused);
  const std::string asked = sized ? " (" + std::to_string(sized->Size) + " bytes asked for)" : "";
  std::fprintf(stderr, "%s: cannot solve %s: not enough memory%s\n", ProgramName.data(), Source.c_str(), asked.c_str());
}

// The text as the main window reads a tree file: a UTF-8 mark is removed and its text checked, a
// UTF-16 text (either order) converted into Decoded.
bool ReadTreeText(const std::string& FileName, TLargeBuffer& Bytes, std::string& Decoded, std::string_view& Text) {
  int error;
  try {
    // A memory refusal while reading is reported with the file's name and fails this file alone.
    error = ReadWholeFile(FileName, Bytes);
  } catch (const std::bad_alloc& Refused) {
    ReportNotEnoughMemory(FileName, Refused);
    return false;
  }
  if (error) {
    // A nonzero result is treated as an errno value.
    std::fprintf(stderr, "%s: cannot read %s: %s\n", ProgramName.data(), FileName.c_str(), std::strerror(error));
    return false;
  }
  Text = Bytes.View();
  if (Text.starts_with(Utf8Mark)) {
    Text.remove_prefix(Utf8Mark.size());
    // The text after the UTF-8 mark must be valid UTF-8, or the whole file is refused.
    if (!IsValidUtf8(Text)) {
      std::fprintf(stderr, "%s: cannot read %s: it is marked as UTF-8 but is not valid UTF-8\n", ProgramName.data(),
                   FileName.c_str());
      return false;
    }
  } else if (Text.starts_with("\xFF\xFE") || Text.starts_with("\xFE\xFF")) {
    bool damaged = false;
    // A leading 0xFE means the FE FF order, so true is passed. The two mark bytes are skipped
    // before converting.
    Decoded = Utf16BytesToUtf8(Text.substr(2), Text.front() == '\xFE', damaged);
    // Damaged bytes only warn: the file is still solved, with U+FFFD in their place.
    if (damaged)
      std::fprintf(stderr, "%s: %s holds bytes that are not UTF-16 text; they read as U+FFFD\n", ProgramName.data(),
                   FileName.c_str());
    // Text now points into Decoded, which must stay unchanged until this text is solved; main
    // reuses it for the next file only afterwards.
    Text = Decoded;
  }
  return true;
}

// Output gathered into blocks, so a run of small trees costs no library call per line.
class TBlockOutput {
 public:
  explicit TBlockOutput(std::FILE* File) : FFile(File) { FOut.reserve(Block); }

  void Write(std::string_view Text) {
    // Flushing first keeps the output in order. With 65,530 bytes held and Block at 65,536, a
    // 10-byte write flushes the held bytes, then starts the next block.
    if (FOut.size() + Text.size() >= Block) Flush();
    // A text of a whole block or more is written straight through after the flush, never copied.
    if (Text.size() >= Block) std::fwrite(Text.data(), 1, Text.size(), FFile);
    else FOut.append(Text);
  }

  void Flush() {
    std::fwrite(FOut.data(), 1, FOut.size(), FFile);
    FOut.clear();
  }

 private:
  static constexpr std::size_t Block = std::size_t(1) << 16;
  std::FILE* FFile;
  std::string FOut;
};

#if TL_PICTURES
// Draws each tree of a solved text into Dir/tree-N.png, N going on from text to text.
class TPictureWriter {
 public:
  explicit TPictureWriter(std::string Dir) : FDir(AsDir(std::move(Dir))) {}

  // False when a picture could not be written (reported).
  bool Write(std::string_view Text, const std::vector<TTreeRange>& Ranges) {
    bool written = true;
    for (const TTreeRange& range : Ranges) {
      // The number grows even when a picture fails, so tree-N always matches the tree's place
      // among all trees solved.
      ++FNumber;
      try {
        // WriteTree comes first in the expression so it still runs after an earlier failure.
        written = WriteTree(Text, range) && written;
      } catch (const std::bad_alloc& Refused) {
        ReportNotEnoughMemory("tree " + std::to_string(FNumber), Refused);
        written = false;
      }
    }
    return written;
  }

 private:
  bool WriteTree(std::string_view Text, const TTreeRange& Range) {
    BuildTreeShape(Text, Range, FShape);
    LayOutTree(FShape, FLayout);
    TTreeScale scale = TTreeScale::AtZoom(1);
    // When the tree does not fit at its natural size, it is drawn at the largest scale that fits,
    // and the ratio scale.Column / NaturalColumn goes to standard error.
    if (!WholePictureFits(FLayout, scale)) {
      scale = LargestFittingScale(FLayout);
      std::fprintf(stderr, "%s: tree %u is too large for one picture: drawn at %.6g of its size\n", ProgramName.data(),
                   FNumber, scale.Column / NaturalColumn);
    }
    const std::string name = FDir + "tree-" + std::to_string(FNumber) + ".png";
    // Fails when either painting or saving fails.
    return FPainter.PaintWhole(FPicture, FShape, FLayout, ShapeAnswer(FShape), scale) && FPicture.SaveToFile(name);
  }

  std::string FDir;
  unsigned FNumber = 0;
  TTreeShape FShape;
  TTreeLayout FLayout;
  TTreePainter FPainter;
  TDBitmap FPicture;
};

#else
// Hands the whole command line to treelevels-solve-pictures beside this program; returns only
// when it cannot be started.
int RunPicturesProgram(char** argv) {
  std::string self(4096, '\0');
  // readlink writes no terminating zero, so the string is cut to the returned length. On failure
  // the length is -1 and the string becomes empty; rfind then gives npos, npos + 1 is 0, and the
  // bare program name is tried.
  const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
  self.resize(length > 0 ? std::size_t(length) : 0);
  const std::string program = self.substr(0, self.rfind('/') + 1) + "treelevels-solve-pictures";
  // The same argv goes on, --picture included, so that program performs the whole run. execv
  // returns only when it fails.
  execv(program.c_str(), argv);
  std::fprintf(stderr, "%s: cannot draw the trees: %s: %s\n", ProgramName.data(), program.c_str(), std::strerror(errno));
  return 1;
}
#endif

class TRun {
 public:
  TRun(bool ShowTime, bool KeepTimes, bool Explain) : FShowTime(ShowTime), FKeepTimes(KeepTimes), FExplain(Explain) {}

  // Set: receives each text with its trees' ranges once it is solved; false fails the text.
  std::function<bool(std::string_view Text, const std::vector<TTreeRange>& Ranges)> OnSolved;

  // False when the text could not be solved for want of memory (reported with Source). Reports
  // name the files of Parts.
  bool Solve(std::string_view Text, const std::string& Source, std::vector<TTextPart> Parts) {
    // Lives for this call only; onReport captures it by reference.
    TTreeReportTexts reportTexts(Text, std::move(Parts));
    TTreeReported onReport;
    // Reports are gathered only with --explain, and go to standard error through the block buffer.
    if (FExplain) onReport = [&](const TTreeReport& Report) { FErrors.Write(reportTexts.GnuLines(Report)); };
    std::vector<TTreeRange> ranges;
    TTreeRanged onRange;
    // Ranges are collected only when someone will receive them.
    if (OnSolved) onRange = [&](const TTreeRange& Range) { ranges.push_back(Range); };
    try {
      SolveTrees(
          Text,
          [this](const std::string& Answer, std::uint64_t Ticks) {
            Line(Answer);
            // Each answer line is followed by a plain-format time line unless --no-time. The time
            // file instead keeps the regional format.
            if (FShowTime) Line("Time: " + ElapsedSeconds(Ticks, ofPlain));
            if (FKeepTimes) Times.Add(ElapsedSeconds(Ticks, ofRegional));
          },
          onReport, onRange);
      // The reports are flushed before OnSolved runs, so they reach standard error before anything
      // it prints there directly.
      FErrors.Flush();
      return !OnSolved || OnSolved(Text, ranges);
    } catch (const std::bad_alloc& Refused) {
      // Answers gathered before the refusal come out ahead of its message.
      Flush();
      ReportNotEnoughMemory(Source, Refused);
      return false;
    }
  }

  void Flush() {
    FErrors.Flush();
    FOut.Flush();
  }

  TTimeBlock Times;

 private:
  void Line(std::string_view Text) {
    FOut.Write(Text);
    FOut.Write("\n");
  }

  bool FShowTime;
  bool FKeepTimes;
  bool FExplain;
  // Standard output and standard error are buffered separately; output reaches the stream when a
  // block fills or Flush is called.
  TBlockOutput FOut{stdout};
  TBlockOutput FErrors{stderr};
};
}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  // Help exits with 0 and a bad option with 2. Nothing else is done in either case.
  if (const int exitCode = ParseOptions(argc, argv, options)) return exitCode < 0 ? 0 : exitCode;
  TErrorLog errors;
  // errors is local to main, so MainLog is set back to null before main returns.
  MainLog = &errors;

  int exitCode = 0;
#if !TL_PICTURES
  // Without picture support, --picture hands the whole command line to the other program before
  // any file is read.
  if (!options.PictureDir.empty()) return RunPicturesProgram(argv);
#endif
  // Writing fewer than all the sample files sets exit code 1, but the run goes on.
  if (!options.GenerateDir.empty() && WriteSamples(AsDir(options.GenerateDir)) != SampleFileCount)
    exitCode = 1;
  // Times are kept only when a time file was named.
  TRun run(options.ShowTime, !options.TimeFile.empty(), options.Explain);
#if TL_PICTURES
  // The values are written in a font, which needs the toolkit; no window is ever shown.
  std::optional<QGuiApplication> toolkit;
  std::optional<TPictureWriter> pictures;
  if (!options.PictureDir.empty()) {
    // The offscreen platform must be chosen before the application object is created.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit's notes about the desktop it does not use are no output of this program.
    qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Text) {
      // Only critical and fatal toolkit messages reach standard error.
      if (Type == QtCriticalMsg || Type == QtFatalMsg)
        std::fprintf(stderr, "%s: %s\n", ProgramName.data(), Text.toLocal8Bit().constData());
    });
    toolkit.emplace(argc, argv);
    pictures.emplace(options.PictureDir);
    run.OnSolved = [&](std::string_view Text, const std::vector<TTreeRange>& Ranges) {
      return pictures->Write(Text, Ranges);
    };
    // A directory that cannot be created sets exit code 1; solving still proceeds, and each
    // picture that cannot be saved fails its text.
    if (!CreateDirsEx(AsDir(options.PictureDir))) exitCode = 1;
  }
#endif
  TLargeBuffer bytes;
  std::string decoded;
  std::string_view text;
  // A file that cannot be read or solved sets exit code 1, and the remaining files are still
  // processed.
  for (const std::string& file : options.Files)
    if (!ReadTreeText(file, bytes, decoded, text) || !run.Solve(text, file, {{file, 0}})) exitCode = 1;
  if (!options.SamplesDir.empty()) {
    std::string samples;
    std::vector<TTextPart> parts;
    // Even when reading the samples fails, whatever was read is still solved.
    if (!ReadSamples(AsDir(options.SamplesDir), samples, &parts)) exitCode = 1;
    if (!run.Solve(samples, options.SamplesDir, std::move(parts))) exitCode = 1;
  }
  // Appended once, after every text has been solved.
  if (!options.TimeFile.empty() && !run.Times.AppendTo(options.TimeFile)) exitCode = 1;
  FreeTree(Root);
  // The answers buffered by run must be written before stdout is flushed.
  run.Flush();
  std::fflush(stdout);
  MainLog = nullptr;
  return exitCode;
}

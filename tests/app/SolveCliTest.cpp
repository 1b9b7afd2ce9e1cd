// Runs the built treelevels-solve as a user would.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TreeReportCases.h"

namespace {
// The solver is run from the directory TL_TEST_BINARY_DIR names, as a separate process, so only
// its output and exit code are seen.
const std::string Program = std::string(TL_TEST_BINARY_DIR) + "/treelevels-solve";

struct TRun {
  int ExitCode;
  std::string Out;
  std::string Err;
};

// The exit code and what the program wrote to the files "out" and "err" of Dir, which goes.
TRun CollectRun(int Status, const std::filesystem::path& Dir) {
  auto slurp = [](const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  // A run ended by a signal gets -1, a code no test expects, instead of a number read from a
  // status that holds none.
  TRun run{WIFEXITED(Status) ? WEXITSTATUS(Status) : -1, slurp(Dir / "out"), slurp(Dir / "err")};
  std::filesystem::remove_all(Dir);
  return run;
}

TRun RunSolve(const std::string& Arguments, const std::string& Input = "") {
  const auto dir = std::filesystem::temp_directory_path() / ("tl-cli-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto in = dir / "in", out = dir / "out", err = dir / "err";
  // Standard input is always redirected, even for an empty Input, so the program never waits on
  // the terminal.
  std::ofstream(in, std::ios::binary) << Input;
  // The time file is written in the regional form: the C locale keeps it predictable.
  const std::string command = "LC_ALL=C " + Program + " " + Arguments + " <" + in.string() + " >" + out.string() + " 2>" +
                              err.string();
  const int status = std::system(command.c_str());
  return CollectRun(status, dir);
}

// Runs the program with its address space limited to Limit bytes.
TRun RunSolveLimited(const std::vector<std::string>& Arguments, rlim_t Limit) {
  const auto dir = std::filesystem::temp_directory_path() / ("tl-cli-limited-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto out = dir / "out", err = dir / "err";
  std::fflush(nullptr);  // or the child writes our buffered output a second time
  // The limit is set in the forked child just before execv, so it binds the solver and not this
  // test program.
  const pid_t child = fork();
  if (child == 0) {
    // Soft and hard limit are equal, so the solver cannot raise its own.
    const rlimit limit{Limit, Limit};
    std::vector<char*> argv{const_cast<char*>(Program.c_str())};
    for (const std::string& a : Arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // A child that cannot set the limit or redirect its output ends with 120, and with 121 below
    // if execv returns; neither matches the 1 the test expects.
    if (setrlimit(RLIMIT_AS, &limit) != 0 || !std::freopen(out.c_str(), "w", stdout) ||
        !std::freopen(err.c_str(), "w", stderr))
      _exit(120);
    execv(Program.c_str(), argv.data());
    // _exit skips this program's exit handlers and the flushing of streams, which belong to the
    // parent.
    _exit(121);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return CollectRun(status, dir);
}

std::string WriteFile(const std::string& Name, const std::string& Bytes) {
  // The name is the pid with Name appended, e.g. tl-cli-4242a for Name "a"; writing the same Name
  // again overwrites the file.
  const auto path = std::filesystem::temp_directory_path() / ("tl-cli-" + std::to_string(getpid()) + Name);
  std::ofstream(path, std::ios::binary) << Bytes;
  return path.string();
}
}  // namespace

TEST(SolveCli, AnswersStandardInputWithTimes) {
  // The first tree answers root first, level by level, left to right: 9, then 2 4, then 7 6. The
  // second has no root and is "not complete". Each answer is followed by its time with six
  // decimals.
  const TRun run = RunSolve("", "(2,L) (9,) (4,R) (7,LR) (6,RR) ()\n(3,L) ()\n");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(std::regex_match(run.Out, std::regex("9 2 4 7 6 \nTime: \\d+\\.\\d{6}\nnot complete\nTime: "
                                                   "\\d+\\.\\d{6}\n")))
      << run.Out;
}

TEST(SolveCli, FilesInOrderAndAMissingOneIsReported) {
  const std::string a = WriteFile("a", "\xEF\xBB\xBF(1,) ()");
  const std::string b = WriteFile("b", "(1,) (1,) ()");
  // Arguments are handled in order, "-" being standard input; the unreadable path is reported on
  // standard error, the others are still answered, and the exit code becomes 1.
  const TRun run = RunSolve("--no-time " + a + " /nonexistent/tree.txt " + b + " -", "(4,) ()");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, "1 \nduplicate node\n4 \n");
  EXPECT_EQ(run.Err, "treelevels-solve: cannot read /nonexistent/tree.txt: No such file or directory\n");
  std::filesystem::remove(a);
  std::filesystem::remove(b);
}

TEST(SolveCli, UnreadableInputs) {
  // The file starts with the UTF-8 mark, yet holds bytes the program cannot read that way: the
  // whole file gives no answer, exit code 1 and an error naming it.
  const std::string bad = WriteFile("bad", "\xEF\xBB\xBF(1,) (\xC3\x28,L) ()");
  const TRun marked = RunSolve("--no-time " + bad);
  EXPECT_EQ(marked.ExitCode, 1);
  EXPECT_NE(marked.Err.find(bad), std::string::npos);
  EXPECT_EQ(marked.Out, "");
  std::filesystem::remove(bad);

  const TRun directory = RunSolve("--no-time /tmp");
  EXPECT_EQ(directory.ExitCode, 1);
  EXPECT_EQ(directory.Err, "treelevels-solve: cannot read /tmp: Is a directory\n");

  // Without a mark the bytes are taken as they are: each stray byte is a token of its own.
  const TRun raw = RunSolve("--no-time", "(1,) (2,L) () \xC3\x28");
  EXPECT_EQ(raw.ExitCode, 0);
  // Exit code 0: unmarked bytes are no read error, and the stray tokens after the first tree are
  // answered as a second tree.
  EXPECT_EQ(raw.Out, "1 2 \nduplicate node\n");
}

TEST(SolveCli, PipesStreamTreesButNeverServeAsTheTimeFile) {
  const auto pipeDir = std::filesystem::temp_directory_path() / ("tl-cli-pipe-" + std::to_string(getpid()));
  std::filesystem::create_directories(pipeDir);
  const std::string pipe = (pipeDir / "pipe").string();
  // A named pipe with owner-only access; the last case cannot run without it, so the test stops
  // here.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    const char* Name;
    std::string Arguments;
    int ExitCode;
    std::string Out, Err;
  } cases[] = {
      {"a generator's output as the tree file", "--no-time <(printf '(1,) (2,L) ()')", 0, "1 2 \n", ""},
      {"standard input from a pipe", "--no-time - < <(printf '(3,) ()')", 0, "3 \n", ""},
      {"a named pipe as the time file", "--no-time --time-file " + pipe + " < <(printf '(1,) ()')", 1, "1 \n",
       "treelevels-solve: Not a regular file but a named pipe: " + pipe + "\n"},
  };
  // The first two cases use bash process substitution, which hands the program a pipe as a file;
  // in the third the time file is the named pipe, which is refused while the tree is still
  // answered.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto dir = pipeDir / "run";
    std::filesystem::create_directories(dir);
    // A program that waits for the pipe's other end is ended after 5 seconds with exit code 124.
    const std::string command = "LC_ALL=C timeout 5 " + Program + " " + c.Arguments + " >" + (dir / "out").string() +
                                " 2>" + (dir / "err").string();
    // bash -c is needed for the <(...) form; the case arguments hold only single quotes, which
    // stay intact inside the double quotes.
    const TRun run = CollectRun(std::system(("bash -c \"" + command + "\"").c_str()), dir);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_EQ(run.Out, c.Out);
    EXPECT_EQ(run.Err, c.Err);
  }
  EXPECT_FALSE(std::filesystem::is_regular_file(pipe)) << "replaced by a file";
  std::filesystem::remove_all(pipeDir);
}

TEST(SolveCli, Utf16TreeFilesAreReadInEitherOrder) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded zero bytes in the std::string, and each "\0" is split from a
  // following digit, which would otherwise join it in one octal escape. The first two bytes mark
  // UTF-16 in little- or big-endian order.
  const struct {
    const char* Name;
    std::string Bytes;
    std::string Out, Err;
  } cases[] = {
      {"little-endian", "\xFF\xFE(\0" "2\0,\0L\0)\0 \0(\0" "9\0,\0)\0 \0(\0" "4\0,\0R\0)\0 \0(\0)\0"s, "9 2 4 \n", ""},
      {"big-endian", "\xFE\xFF\0(\0" "2\0,\0L\0)\0 \0(\0" "9\0,\0)\0 \0(\0" "4\0,\0R\0)\0 \0(\0)"s, "9 2 4 \n", ""},
      {"a lone surrogate", "\xFF\xFE(\0" "1\0,\0)\0 \0(\0)\0\n\0\x00\xD8"s, "1 \n", "U+FFFD"},
  };
  // In the last case the final unit, read little-endian, is a high surrogate with nothing after
  // it: the tree before it is still answered with exit 0, and standard error mentions U+FFFD.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = WriteFile("utf16", c.Bytes);
    const TRun run = RunSolve("--no-time " + file);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Out.starts_with(c.Out)) << run.Out;
    if (c.Err.empty()) {
      EXPECT_EQ(run.Err, "");
    } else {
      EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
    }
    std::filesystem::remove(file);
  }
}

TEST(SolveCli, HelpAndUnknownOptions) {
  const TRun help = RunSolve("--help");
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_TRUE(help.Out.starts_with("Usage: treelevels-solve [--no-time] [--explain] [--generate-samples DIR]"))
      << help.Out;
  EXPECT_NE(help.Out.find("FILE:LINE:COLUMN: error|warning|note: TEXT"), std::string::npos);
  const TRun unknown = RunSolve("--fast");
  // A bad option ends with exit code 2, as does an option missing its value.
  EXPECT_EQ(unknown.ExitCode, 2);
  EXPECT_NE(unknown.Err.find("bad option --fast"), std::string::npos);
  EXPECT_EQ(RunSolve("--time-file").ExitCode, 2);  // an option without its value
}

TEST(SolveCli, SamplesAndTheTimeFileAsTheWindowWritesThem) {
  const auto dir = std::filesystem::temp_directory_path() / ("tl-samples-" + std::to_string(getpid()));
  // Leftovers from an earlier run with the same pid are removed, so they cannot add to the count
  // of 42.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string samples = dir.string();
  ASSERT_EQ(RunSolve("--generate-samples " + samples).ExitCode, 0);
  ASSERT_TRUE(std::filesystem::exists(dir / "Tree0-0.txt"));
  ASSERT_TRUE(std::filesystem::exists(dir / "Tree2-13.txt"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 42);
  std::ifstream first(dir / "Tree1-0.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "\xEF\xBB\xBF(111,) ()");

  // A second generation in a fresh process draws the same numbers: the files stay untouched.
  const auto written = std::filesystem::last_write_time(dir / "Tree0-13.txt");
  // The file's time is set an hour back; a rewrite by the second generation would move it to now,
  // so equality shows the file was not written.
  std::filesystem::last_write_time(dir / "Tree0-13.txt", written - std::chrono::hours(1));
  ASSERT_EQ(RunSolve("--generate-samples " + samples).ExitCode, 0);
  EXPECT_EQ(std::filesystem::last_write_time(dir / "Tree0-13.txt"), written - std::chrono::hours(1));

  const std::string timeFile = (dir / "Time.txt").string();
  // Each of the 42 trees gives an answer line, all starting with the root 111, and a time line.
  const TRun run = RunSolve("--read-samples " + samples + " --time-file " + timeFile);
  EXPECT_EQ(run.ExitCode, 0);
  std::istringstream lines(run.Out);
  std::string answer, time;
  int trees = 0;
  while (std::getline(lines, answer) && std::getline(lines, time)) {
    EXPECT_TRUE(answer.starts_with("111 ")) << answer.substr(0, 20);
    EXPECT_TRUE(time.starts_with("Time: ")) << time;
    ++trees;
  }
  EXPECT_EQ(trees, 42);
  // The regex asks for the mark once, then two blocks of "----" and 42 times: the run with
  // --no-time still records its times, and the first run's block is kept.
  ASSERT_EQ(RunSolve("--no-time --read-samples " + samples + " --time-file " + timeFile).ExitCode, 0);
  std::ifstream timeText(timeFile, std::ios::binary);
  const std::string times(std::istreambuf_iterator<char>(timeText), {});
  EXPECT_TRUE(std::regex_match(times, std::regex("\xEF\xBB\xBF(----\n(\\d+\\.\\d{6}\n){42}){2}"))) << times.substr(0, 80);

  // With one sample gone, reading the samples ends with exit code 1 and names the missing file.
  std::filesystem::remove(dir / "Tree1-5.txt");
  const TRun missing = RunSolve("--no-time --read-samples " + samples);
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_NE(missing.Err.find("Tree1-5.txt"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// A path of 20,000,000 letters needs about 480 MB of nodes. Under a 300 MB limit that file ends
// with an error; the tree it held is given back, so the next file, which needs 120 MB, is solved.
TEST(SolveCli, NotEnoughMemoryEndsThatFileAndTheRunGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
  // GTEST_SKIP returns from the test, so the rest does not run under the sanitizer.
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
  const std::string small = WriteFile("small", "(1,) (2,L) ()\n");
  const std::string huge = WriteFile("huge", "(1," + std::string(20'000'000, 'L') + ") ()\n");
  const std::string large = WriteFile("large", "(1,) (2," + std::string(5'000'000, 'R') + ") ()\n");
  // rlim_t(300) << 20 is 314,572,800 bytes. The huge file prints no answer, the large one lacks
  // node R and is "not complete", and the second small file is still answered.
  const TRun run = RunSolveLimited({"--no-time", small, huge, large, small}, rlim_t(300) << 20);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, "1 2 \nnot complete\n1 2 \n");
  // The byte count must be a positive number without a leading zero.
  EXPECT_TRUE(std::regex_match(run.Err, std::regex("treelevels-solve: cannot solve " + huge +
                                                   ": not enough memory \\([1-9]\\d* bytes asked for\\)\n")))
      << run.Err;
  for (const std::string& file : {small, huge, large}) std::filesystem::remove(file);
}

namespace {
std::string GnuText(const std::vector<std::string>& Lines, const std::string& FileName) {
  std::string text;
  for (std::string line : Lines) {
    // Every Gnu line starts with FILE, so its first four characters are replaced: "FILE:1:2:
    // error: x" becomes "/tmp/t:1:2: error: x" for the file /tmp/t.
    line.replace(0, 4, FileName);  // "FILE"
    text += line + "\n";
  }
  return text;
}
}  // namespace

TEST(SolveCli, ExplainWritesEachReportGnuStyleAndChangesNothingElse) {
  for (const TTreeReportCase& c : TreeReportCases()) {
    const std::string file = WriteFile("explain.txt", c.Input);
    // The plain run is the reference: --explain may only add the reports on standard error, and
    // without it nothing is written there.
    const TRun plain = RunSolve("--no-time " + file);
    const TRun explained = RunSolve("--no-time --explain " + file);
    EXPECT_EQ(explained.Err, GnuText(c.Gnu, file)) << c.Name;
    EXPECT_EQ(explained.Out, plain.Out) << c.Name;
    EXPECT_EQ(explained.ExitCode, plain.ExitCode) << c.Name;
    EXPECT_TRUE(plain.Err.empty()) << c.Name;
    std::filesystem::remove(file);
  }
}

TEST(SolveCli, ExplainNamesStandardInputAndTheSampleFiles) {
  const TRun in = RunSolve("--no-time --explain", "(1,) ()\n(3,L) ()");
  EXPECT_EQ(in.Out, "1 \nnot complete\n");
  EXPECT_EQ(in.Err, "-:2:1: error: Tree 2: the root has no value; '(3,L)' hangs below it\n");

  const auto samples = std::filesystem::temp_directory_path() / ("tl-cli-explain-" + std::to_string(getpid()));
  std::filesystem::create_directories(samples);
  std::ofstream(samples / "Tree0-0.txt", std::ios::binary) << "(1,) ()\n";
  // Tree numbers run across the sample files: Tree0-0 holds tree 1 and this file's first line tree
  // 2, so the line with the tab is tree 3. The tab moves "(7,)" to column 9 and "(2,)" five
  // columns on, to 14.
  std::ofstream(samples / "Tree2-13.txt", std::ios::binary) << "(1,) ()\n\t(7,) (2,) (8,R) ()\n";
  const TRun joined = RunSolve("--no-time --explain --read-samples " + samples.string());
  // The 40 missing sample files are named before.
  const std::string reports = (samples / "Tree2-13.txt").string() + ":2:14: error: Tree 3: the root is given twice\n" +
                              (samples / "Tree2-13.txt").string() + ":2:9: note: first given here\n";
  // The message for the last missing file, Tree2-12.txt, ends with its name just before the
  // reports.
  EXPECT_TRUE(joined.Err.ends_with("Tree2-12.txt\n" + reports)) << joined.Err;
  std::filesystem::remove_all(samples);
}

namespace {
// Width and height from a PNG file's header; 0 x 0 when it is not a PNG.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::filesystem::path& File) {
  std::ifstream f(File, std::ios::binary);
  const std::string head(std::istreambuf_iterator<char>(f), {});
  // A PNG starts with its 8-byte signature and then the IHDR chunk, whose type sits at bytes 12 to
  // 15 and whose width and height follow at 16 and 20.
  if (head.size() < 24 || head.substr(0, 8) != "\x89PNG\r\n\x1a\n" || head.substr(12, 4) != "IHDR") return {0, 0};
  const auto number = [&](std::size_t At) {
    std::uint32_t n = 0;
    // Big-endian: the bytes 00 00 01 2C read as 300.
    for (std::size_t i = At; i < At + 4; ++i) n = n << 8 | std::uint8_t(head[i]);
    return n;
  };
  return {number(16), number(20)};
}

// Every node down to Depth, each valued with its level; FullTree(13) has 16,383 nodes, 8,192 of
// them on the last level.
std::string FullTree(int Depth) {
  std::string text;
  for (int level = 0; level <= Depth; ++level)
    for (unsigned bits = 0; bits < (1u << level); ++bits) {
      std::string path;
      for (int i = level - 1; i >= 0; --i) path += (bits >> i) & 1 ? 'R' : 'L';
      text += "(" + std::to_string(level) + "," + path + ") ";
    }
  return text + "()\n";
}
}  // namespace

// One picture per tree, numbered across the files; the answers are those of a run without it.
TEST(SolveCli, PictureDrawsEveryTreeNumberedAcrossFiles) {
  const auto dir = std::filesystem::temp_directory_path() / ("tl-cli-pictures-" + std::to_string(getpid()));
  // The folder "new" must not exist beforehand, so the run has to create it.
  std::filesystem::remove_all(dir);
  const std::string a = WriteFile("pa", "(2,L) (9,) (4,R) (7,LR) (6,RR) ()\n(3,L) ()\n");
  const std::string b = WriteFile("pb", "(1,) (1,) ()\n");
  const TRun plain = RunSolve("--no-time " + a + " " + b);
  const TRun run = RunSolve("--no-time --picture " + (dir / "new").string() + " " + a + " " + b);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, plain.Out);
  EXPECT_EQ(run.Err, "");
  std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
  // File a holds two trees and b one, so numbering across both gives tree-1 to tree-3 and no
  // tree-4.
  for (int n = 1; n <= 3; ++n) sizes.push_back(PngSize(dir / "new" / ("tree-" + std::to_string(n) + ".png")));
  EXPECT_FALSE(std::filesystem::exists(dir / "new" / "tree-4.png"));
  for (const auto& [width, height] : sizes) {
    EXPECT_GT(width, 0u);
    EXPECT_GT(height, 0u);
  }
  // Three levels, two levels, one level.
  EXPECT_GT(sizes[0].second, sizes[1].second);
  EXPECT_GT(sizes[1].second, sizes[2].second);

  // A file in the folder's place: nothing can be written, which is said and ends with 1.
  std::ofstream(dir / "file") << "x";
  const TRun blocked = RunSolve("--no-time --picture " + (dir / "file").string() + " " + b);
  EXPECT_EQ(blocked.ExitCode, 1);
  EXPECT_EQ(blocked.Out, plain.Out.substr(plain.Out.rfind("duplicate node")));
  EXPECT_NE(blocked.Err.find((dir / "file").string()), std::string::npos) << blocked.Err;
  std::filesystem::remove_all(dir);
  std::filesystem::remove(a);
  std::filesystem::remove(b);
}

// A tree wider than a picture holds is drawn at the largest scale that fits, and said so.
TEST(SolveCli, PictureOfATooLargeTreeIsScaledDown) {
  const auto dir = std::filesystem::temp_directory_path() / ("tl-cli-large-" + std::to_string(getpid()));
  // A full tree of 14 levels is wider than one picture; the scale in the message must be below 1.
  const TRun run = RunSolve("--no-time --picture " + dir.string(), FullTree(13));
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(std::regex_match(run.Err, std::regex("treelevels-solve: tree 1 is too large for one picture: drawn at "
                                                   "0\\.\\d+ of its size\n")))
      << run.Err;
  const auto [width, height] = PngSize(dir / "tree-1.png");
  EXPECT_GT(width, 60000u);
  EXPECT_LE(width, 65500u);
  EXPECT_GT(height, 14u * 3);
  std::filesystem::remove_all(dir);
}

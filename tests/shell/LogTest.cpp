// The log on disk: its bytes, its rotation and other names, its levels and escapes, the migration
// of an old log, and entries from several threads or before a sudden end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../files/FilesFixture.h"
#include "core/uMsg.h"
#include "files/uFiles.h"
#include "platform/LocalTime.h"
#include "shell/uLog.h"
#include "shell/uProjectInfo.h"

namespace {
using namespace std::string_literals;

// Written once at the very start of a log file; Lines strips it, and the reopen test checks it
// never appears again further in.
const std::string Mark = "\xEF\xBB\xBF";
const std::string Header = ";Local Date Time\tType\tMessage\r\n";
// The timestamp changes with every run, so only its shape is matched, while the version text must
// be exactly 1.0.0.0.
const std::regex StartedLine(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\tI\tStarted Version 1\.0\.0\.0)");
const std::regex FinishedLine(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\tI\tFinished)");

// 2024-03-05 14:07:09.125 local time.
double SomeTime() { return EncodeDateTime({2024, 3, 5, 14, 7, 9, 125}); }

// Gives each test a fresh log directory under the fixture's Root and sets the global MainLog to
// null, so no test writes into a log left by an earlier one.
class LogTest : public FilesFixture {
 protected:
  void SetUp() override {
    FilesFixture::SetUp();
    MainLog = nullptr;
    Dir = Root + "log/";
    std::filesystem::create_directory(Dir);
  }
  void TearDown() override {
    // Closes any main log the test created before the fixture's own teardown runs.
    FreeMainLog();
    FilesFixture::TearDown();
  }

  // The lines of a log without the mark and without their CR LF; false when a line lacks it.
  static std::vector<std::string> Lines(const std::string& Path) {
    std::string text = Get(Path);
    if (text.starts_with(Mark)) text.erase(0, Mark.size());
    std::vector<std::string> lines;
    // Splits on CR LF only; a trailing fragment without it fails the test, which is how a torn
    // last line is caught.
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      if (end == std::string::npos) {
        ADD_FAILURE() << "a line without CR LF in " << Path;
        break;
      }
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  std::string Dir;
};

TEST_F(LogTest, AFreshFileHoldsTheMarkTheHeaderAndTheStart) {
  const std::string name = Dir + "X.log";
  {
    // With the third argument true, each entry is on disk at once, as the checks inside this block
    // rely on; BufferedEntriesReachTheFileOnFlush passes false.
    TLog log(name, mlInformation, true);
    log.Add("first", mlWarning, SomeTime());
    // A time of zero leaves the date column empty, as lines[3] shows.
    log.Add("no time", mlError, 0);
    // Immediate: on disk before the log closes.
    const std::string bytes = Get(name);
    ASSERT_TRUE(bytes.starts_with(Mark + Header)) << bytes;
    const std::vector<std::string> lines = Lines(name);
    // Header, Started and the two entries while the log is open; Finished is added only when the
    // log is destroyed, giving five lines after the block.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(std::regex_match(lines[1], StartedLine)) << lines[1];
    EXPECT_EQ(lines[2], "2024-03-05 14:07:09.125\tW\tfirst");
    EXPECT_EQ(lines[3], "\tE\tno time");
  }
  const std::vector<std::string> lines = Lines(name);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(std::regex_match(lines[4], FinishedLine)) << lines[4];
}

TEST_F(LogTest, AReopenedLogGetsNoSecondHeader) {
  const std::string name = Dir + "X.log";
  { TLog log(name, mlInformation, true); }
  { TLog log(name, mlInformation, true); }
  const std::vector<std::string> lines = Lines(name);
  // Header, then Started and Finished from the first run, then Started and Finished from the
  // second: five lines, with the header only once.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0] + "\r\n", Header);
  EXPECT_TRUE(std::regex_match(lines[3], StartedLine)) << lines[3];
  // Searching from offset 1 skips the mark at the start, so a second mark written on reopen would
  // be found.
  EXPECT_EQ(Get(name).find(Mark, 1), std::string::npos);
}

TEST_F(LogTest, ANormalRunBeginsWithStartedAndEndsWithFinished) {
  // Creates the global MainLog and sets MainLogFile under UserDir.
  InitializeLog();
  ASSERT_NE(MainLog, nullptr);
  MainLogAdd("working", mlInformation);
  MainLogAdd("details", mlDebug);
  FreeMainLog();
  // FreeMainLog also clears the global pointer, which is why the late entry below writes nothing.
  EXPECT_EQ(MainLog, nullptr);
  EXPECT_EQ(MainLogFile, UserDir + "Log/treelevels.log");
  const std::vector<std::string> lines = Lines(MainLogFile);
  // The mlDebug entry leaves no line: only header, Started, working and Finished.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(std::regex_match(lines[1], StartedLine)) << lines[1];
  EXPECT_TRUE(lines[2].ends_with("\tI\tworking")) << lines[2];
  EXPECT_TRUE(std::regex_match(lines[3], FinishedLine)) << lines[3];
  // Gone: nothing is written after the end.
  MainLogAdd("late", mlError);
  EXPECT_EQ(Lines(MainLogFile).size(), 4u);
}

// Sizes and archives under a time zone of the test's choosing: the archive is named after the
// local day of the log's last change, which differs from the day in UTC here.
class LogRotation : public LogTest {
 protected:
  void SetUp() override {
    LogTest::SetUp();
    // Keeps TZ, or the fact that it was unset, so TearDown restores exactly the earlier state.
    const char* zone = std::getenv("TZ");
    OldZone = zone ? std::optional<std::string>(zone) : std::nullopt;
    // In POSIX TZ syntax "UTC-3" is three hours east of UTC, so 22:30 UTC on the 5th becomes 01:30
    // on the 6th; tzset makes the C library read the new value.
    setenv("TZ", "UTC-3", 1);
    tzset();
  }
  void TearDown() override {
    if (OldZone)
      setenv("TZ", OldZone->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    LogTest::TearDown();
  }

  // A log of Size bytes last changed at 2024-03-05 22:30 UTC, 2024-03-06 01:30 in the test's zone.
  static void PutOldLog(const std::string& Path, std::size_t Size) {
    // Size counts the mark and the header, so the file is exactly Size bytes; Size must be at
    // least their total.
    Put(Path, Mark + Header + std::string(Size - Mark.size() - Header.size(), 'a'));
    const timespec times[2] = {{1709677800, 0}, {1709677800, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), times, 0), 0);
  }

  std::optional<std::string> OldZone;
};

TEST_F(LogRotation, OnlyALogLargerThanFourMebibytesIsArchived) {
  const struct {
    std::size_t Size;
    bool Archived;
  } cases[] = {{4194304, false}, {4194305, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size);
    const std::string name = Dir + "X.log", archive = Dir + "X_2024-03-06.log";
    // Removing the archive before each case keeps the result of one case from reaching the next.
    std::filesystem::remove(archive);
    PutOldLog(name, c.Size);
    const std::string old = Get(name);
    { TLog log(name, mlInformation, true); EXPECT_EQ(log.FileName(), name); }
    EXPECT_EQ(FileExists(archive), c.Archived);
    if (c.Archived) {
      EXPECT_EQ(Get(archive), old);
      const std::vector<std::string> lines = Lines(name);
      ASSERT_EQ(lines.size(), 3u);
      EXPECT_TRUE(Get(name).starts_with(Mark + Header));
    } else {
      // Not archived, so the new Started line is appended after the old content.
      EXPECT_TRUE(Get(name).starts_with(old));
      EXPECT_GT(Get(name).size(), old.size());
    }
  }
}

TEST_F(LogRotation, AnExistingArchiveIsNeverReplacedAndTheLogKeepsGrowing) {
  const std::string name = Dir + "X.log", archive = Dir + "X_2024-03-06.log";
  // Over the limit, so rotation would apply, but the archive name for that day is already taken.
  PutOldLog(name, 4194305);
  Put(archive, "the earlier archive");
  const std::string old = Get(name);
  { TLog log(name, mlInformation, true); }
  EXPECT_EQ(Get(archive), "the earlier archive");
  const std::string grown = Get(name);
  EXPECT_TRUE(grown.starts_with(old));
  // The log is appended to instead of rotated, with its Started line after the old bytes.
  EXPECT_TRUE(std::regex_search(grown.substr(old.size()), StartedLine));
}

// Takes the lock a running writer holds, as another process would.
class TForeignLock {
 public:
  // O_CREAT lets the lock be taken before the log file exists; LOCK_NB makes a lock held elsewhere
  // fail the expectation instead of blocking.
  explicit TForeignLock(const std::string& Path) : FDescriptor(open(Path.c_str(), O_WRONLY | O_CREAT, 0600)) {
    EXPECT_GE(FDescriptor, 0);
    EXPECT_EQ(flock(FDescriptor, LOCK_EX | LOCK_NB), 0);
  }
  // Closing the descriptor releases the flock lock.
  ~TForeignLock() { close(FDescriptor); }
  TForeignLock(const TForeignLock&) = delete;
  TForeignLock& operator=(const TForeignLock&) = delete;

 private:
  int FDescriptor;
};

TEST_F(LogTest, ALockedLogMovesToTheNextName) {
  const std::string name = Dir + "X.log";
  {
    const TForeignLock lock(name);
    TLog log(name, mlInformation, true);
    log.Add("beside", mlWarning, SomeTime());
    // The locked name is skipped for one with 1 put before the extension.
    EXPECT_EQ(log.FileName(), Dir + "X1.log");
  }
  // The locked file, created empty by the lock, gets no bytes from the log.
  EXPECT_EQ(Get(name), "");
  const std::vector<std::string> lines = Lines(Dir + "X1.log");
  // Header, Started, the entry and Finished, all in the other file.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "2024-03-05 14:07:09.125\tW\tbeside");
  {
    const TForeignLock first(name), second(Dir + "X1.log");
    TLog log(name, mlInformation, true);
    // With X.log and X1.log both locked, the next free name is X12.log, not X2.log.
    EXPECT_EQ(log.FileName(), Dir + "X12.log");
  }
  // The log asks no question about a name it cannot have.
  EXPECT_TRUE(Ignores.empty());
}

TEST_F(LogTest, AnUnwritableDirectoryLeavesTheLogInertAndSaysSoOnce) {
  Put(Root + "plain", "a file, not a directory");
  // A path whose directory part is a regular file cannot be created by any user.
  std::vector<std::string> paths = {Root + "plain/X.log"};
  // The superuser ignores permission bits, so the read-only directory case is tried only for other
  // users.
  if (geteuid() != 0) {
    std::filesystem::create_directory(Root + "closed");
    std::filesystem::permissions(Root + "closed", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    paths.push_back(Root + "closed/X.log");
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    Ignores.clear();
    {
      TLog log(path, mlDebug, true);
      EXPECT_FALSE(log.Opened());
      // Sending the entry through the global MainLogAdd as well checks that this path drops it
      // too, without a second report.
      MainLog = &log;
      MainLogAdd("dropped", mlError);
      log.Flush();
      MainLog = nullptr;
    }
    // Exactly one message, an error naming the path, however many entries and flushes came after
    // the failed open.
    ASSERT_EQ(Ignores.size(), 1u);
    EXPECT_EQ(Ignores[0].MsgType, mlError);
    EXPECT_NE(Messages()[0].find(path), std::string::npos) << Messages()[0];
    // Where the directory exists, nothing may be left in it.
    if (DirectoryExists(DirectoryPart(path))) {
      EXPECT_TRUE(std::filesystem::is_empty(DirectoryPart(path)));
    }
  }
  // Gives write permission back so the directory can be removed afterwards.
  if (paths.size() > 1) std::filesystem::permissions(Root + "closed", std::filesystem::perms::owner_all);
}

// While it lives, no file of this process grows past its present size: a full disk.
class TFullDisk {
 public:
  explicit TFullDisk(std::uintmax_t Size) {
    // RLIMIT_FSIZE makes a write past Size bytes fail with EFBIG and raise SIGXFSZ, which would
    // end the process by default, so that signal is ignored while the limit holds.
    getrlimit(RLIMIT_FSIZE, &Before);
    FormerAction = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; the hard limit stays as before, so the destructor can raise the
    // soft limit back.
    const rlimit full{rlim_t(Size), Before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
  }
  ~TFullDisk() {
    setrlimit(RLIMIT_FSIZE, &Before);
    std::signal(SIGXFSZ, FormerAction);
  }

 private:
  rlimit Before{};
  void (*FormerAction)(int) = nullptr;
};

TEST_F(LogTest, AFailingDiskIsReportedOncePerFailingStreak) {
  const std::string name = Dir + "Full.log";
  {
    TLog log(name, mlInformation, true);
    ASSERT_TRUE(log.Opened());
    // The limit is the file's present size, so every entry added from here on fails.
    const TFullDisk full(std::filesystem::file_size(name));
    for (int i = 0; i < 10; ++i) log.Add("lost", mlError);
  }
  // Ten failed entries and the closing entry together give one report.
  ASSERT_EQ(Ignores.size(), 1u);
  // The report is the EFBIG description, a newline and the quoted path.
  EXPECT_EQ(Messages()[0], ErrorCodeToStr(EFBIG) + "\n'" + name + "'");
}

TEST_F(LogTest, EntriesBelowTheLoggingLevelAreDropped) {
  // In the level order Confirmation, Debug, Information, Warning, Error, Fatal Error, None, an
  // entry is written only when its level is at or above the logging level; for example, a Fatal
  // Error entry under mlNone is dropped.
  const struct {
    TMessageLevel Logging, Entry;
    bool Written;
  } cases[] = {
      {mlInformation, mlDebug, false},      {mlInformation, mlInformation, true},
      {mlInformation, mlFatalError, true},  {mlDebug, mlDebug, true},
      {mlDebug, mlConfirmation, false},     {mlWarning, mlInformation, false},
      {mlNone, mlFatalError, false},        {mlConfirmation, mlConfirmation, true},
  };
  const std::string name = Dir + "X.log";
  TLog log(name, mlInformation, true);
  MainLog = &log;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(MessageLevelIds[c.Logging]) + " " + MessageLevelIds[c.Entry]);
    // The level is changed on the open log between entries, with no reopen.
    log.LoggingLevel = c.Logging;
    EXPECT_EQ(LogLevelEnabled(c.Entry), c.Written);
    // Comparing the file before and after isolates just what this one entry added.
    const std::size_t before = Get(name).size();
    MainLogAdd("entry", c.Entry);
    const std::string added = Get(name).substr(before);
    if (c.Written)
      EXPECT_TRUE(added.ends_with("\t"s + MessageLevelStr[c.Entry][0] + "\tentry\r\n")) << added;
    else
      EXPECT_EQ(added, "");
  }
  MainLog = nullptr;
  // With no main log no level is enabled, not even mlFatalError.
  EXPECT_FALSE(LogLevelEnabled(mlFatalError));
}

TEST_F(LogTest, LevelLettersAreTheDisplayNamesFirstLetters) {
  const std::string name = Dir + "X.log";
  {
    TLog log(name, mlConfirmation, true);
    // One entry at each of the seven levels, mlNone included, with logging at the lowest level.
    for (int level = mlConfirmation; level <= mlNone; ++level) log.Add("m", TMessageLevel(level), SomeTime());
  }
  const std::vector<std::string> lines = Lines(name);
  // Header, Started, seven entries and Finished: ten lines.
  ASSERT_EQ(lines.size(), 10u);
  std::string letters;
  // Index 24 is the level letter: the timestamp "2024-03-05 14:07:09.125" has 23 characters and a
  // tab follows at index 23.
  for (std::size_t i = 2; i < 9; ++i) letters += lines[i][24];
  EXPECT_EQ(letters, "CDIWEFN");
}

// Control characters with a C escape become backslash sequences and a backslash is doubled, so an
// entry stays on one line; other control bytes pass through; a byte that is not part of valid
// UTF-8 becomes a backslash and three octal digits, while valid sequences around it stay intact.
TEST(LogText, KeepsEveryEntryOnOneValidUtf8Line) {
  const struct {
    std::string Message, Written;
  } cases[] = {
      {"two\nlines", "two\\nlines"},
      {"a\tb\rc", "a\\tb\\rc"},
      {"C:\\dir", "C:\\\\dir"},
      {"\a\b\v\f\x1B", "\\a\\b\\v\\f\\e"},
      {"\x01 and \x1F stay", "\x01 and \x1F stay"},
      {"\xC4\x8D\xC5\x99 UTF-8", "\xC4\x8D\xC5\x99 UTF-8"},
      {"\xFF", "\\377"},
      {"cut \xC4", "cut \\304"},
      {"\xE8\xC5\x99\x9A", "\\350\xC5\x99\\232"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LogText(c.Message), c.Written) << c.Message;
}

// Case does not matter; "FatalError" without its space and "error " with a trailing one are
// accepted; a leading "0" gives mlNone whatever follows; empty, unknown, single-letter and other
// numeric text fall back to mlInformation.
TEST(LogLevels, StrToMessageLevel) {
  const struct {
    const char* Text;
    TMessageLevel Level;
  } cases[] = {
      {"", mlInformation},       {"0", mlNone},           {"0abc", mlNone},
      {"warning", mlWarning},    {"WARNING", mlWarning},  {"Debug", mlDebug},
      {"none", mlNone},          {"confirmation", mlConfirmation},
      {"fatal error", mlFatalError}, {"Fatal Error", mlFatalError}, {"FatalError", mlFatalError},
      {"Bogus", mlInformation},
      {"E", mlInformation},      {"1", mlInformation},    {"error ", mlError},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToMessageLevel(c.Text), c.Level) << '"' << c.Text << '"';
}

TEST_F(LogTest, TheFileLayersOwnEntriesAboutALogWriteAreNotLogged) {
  const std::string name = Dir + "X.log";
  {
    TLog log(name, mlDebug, true);
    MainLog = &log;
    MainLogAdd("traced", mlDebug);
    EXPECT_TRUE(LogLevelEnabled(mlDebug));
    MainLog = nullptr;
  }
  const std::vector<std::string> lines = Lines(name);
  // Four lines: any entry the file layer raised while the log wrote would show up here as an extra
  // line.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[2].ends_with("\tD\ttraced")) << lines[2];
}

TEST_F(LogTest, BufferedEntriesReachTheFileOnFlush) {
  const std::string name = Dir + "X.log";
  // With false, entries stay in memory until Flush; at creation only the mark reaches the disk.
  TLog log(name, mlInformation, false);
  log.Add("held", mlWarning, SomeTime());
  EXPECT_EQ(Get(name), Mark);
  log.Flush();
  const std::vector<std::string> lines = Lines(name);
  // After Flush: header, Started and the held entry; Finished comes only when the log is
  // destroyed.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "2024-03-05 14:07:09.125\tW\theld");
}

TEST_F(LogTest, FourThreadsWriteWholeLines) {
  constexpr int Threads = 4, Entries = 10000;
  const std::string name = Dir + "X.log";
  {
    TLog log(name, mlInformation, true);
    MainLog = &log;
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t)
      writers.emplace_back([t] {
        for (int i = 0; i < Entries; ++i) MainLogAdd("thread " + std::to_string(t) + " entry " + std::to_string(i), mlWarning);
      });
    for (std::thread& w : writers) w.join();
    MainLog = nullptr;
  }
  const std::vector<std::string> lines = Lines(name);
  // Header, Started and Finished plus one line per entry; two writes mixed into one line would
  // fail the regex below or the CR LF check in Lines.
  ASSERT_EQ(lines.size(), std::size_t(Threads * Entries + 3));
  const std::regex entry(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\tW\t(thread \d entry \d+))");
  std::set<std::string> seen;
  for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[i], match, entry)) << lines[i];
    seen.insert(match[1]);
  }
  // Every line matched and the set holds 40000 distinct entries, so each was written exactly once.
  EXPECT_EQ(seen.size(), std::size_t(Threads * Entries));
}

TEST_F(LogTest, EveryEntryIsOnDiskWhenTheProgramEndsAbruptly) {
  const std::string name = Dir + "X.log";
  // The block runs in a child process, and _Exit skips destructors and atexit handlers, so the log
  // is never closed and only entries already written reach the disk.
  EXPECT_EXIT(
      {
        auto* log = new TLog(name, mlInformation, true);
        for (int i = 0; i < 100; ++i) log->Add("entry " + std::to_string(i), mlInformation);
        std::_Exit(1);
      },
      testing::ExitedWithCode(1), "");
  const std::vector<std::string> lines = Lines(name);
  // Header, Started and 100 entries; there is no Finished because the destructor never ran.
  ASSERT_EQ(lines.size(), 102u);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(lines[2 + i].ends_with("\tI\tentry " + std::to_string(i))) << lines[2 + i];
  EXPECT_EQ(Get(name).find("Finished"), std::string::npos);
}

// The old log sat beside the program file.
class LogMigration : public LogTest {
 protected:
  // The old location is ProgramDir and the file name is the project's internal name with .log.
  std::string OldLog() const { return ProgramDir + GetProjectInfo(piInternalName) + ".log"; }
};

TEST_F(LogMigration, AnOldFormatLogIsConvertedIntoTheNewPlace) {
  // Old format: a code letter, a tab and a time, here S with no line end after it.
  Put(OldLog(), "S\t2005-01-02 10:00:00");
  InitializeLog();
  FreeMainLog();
  EXPECT_FALSE(FileExists(OldLog()));
  const std::string text = Get(MainLogFile);
  // The converted entry comes right after the header, before the current run's Started line.
  EXPECT_TRUE(text.starts_with(Mark + Header + "2005-01-02 10:00:00\tI\tStarted\r\n")) << text;
  const std::vector<std::string> lines = Lines(MainLogFile);
  // Header, converted entry, Started and Finished.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(std::regex_match(lines[2], StartedLine)) << lines[2];
}

TEST_F(LogMigration, MigratedEntriesGoBeforeTheCurrentLogsUnderOneHeader) {
  CreateDirsEx(DirectoryPart(MainLogFile));
  // A current log already exists, so the old entries must go in after its header, not at its end.
  Put(MainLogFile, Mark + Header + "2024-01-01 00:00:00.000\tI\tlater\r\n");
  Put(OldLog(), "F\t2005-01-02 11:00:00\r\n");
  InitializeLog();
  FreeMainLog();
  const std::vector<std::string> lines = Lines(MainLogFile);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0] + "\r\n", Header);
  // The old F line becomes a Finished entry at Information level, placed ahead of the existing
  // entry.
  EXPECT_EQ(lines[1], "2005-01-02 11:00:00\tI\tFinished");
  EXPECT_EQ(lines[2], "2024-01-01 00:00:00.000\tI\tlater");
  EXPECT_FALSE(FileExists(OldLog()));
}

TEST_F(LogMigration, ALogAlreadyInTodaysFormIsMovedAsItIs) {
  const std::string old = Header + "2020-02-02 02:02:02.002\tW\tkept";
  // The old file already begins with mark and header, so it is taken over byte for byte, with CR
  // LF added after its last line.
  Put(OldLog(), Mark + old);
  InitializeLog();
  FreeMainLog();
  EXPECT_FALSE(FileExists(OldLog()));
  // Header, the kept entry, Started and Finished follow in the new log.
  EXPECT_TRUE(Get(MainLogFile).starts_with(Mark + old + "\r\n"));
  EXPECT_EQ(Lines(MainLogFile).size(), 4u);
}

// Keeps a file from being deleted by this process: an immutable file stops even the superuser,
// a folder without write permission everybody else. False when neither can be had here.
bool KeepFromDeletion(const std::string& File, bool Keep) {
  // Without root, taking write permission from the directory stops deleting any file in it; root
  // is not stopped by that, so the immutable attribute is used instead.
  if (geteuid() != 0) {
    const auto mode = Keep ? std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec
                           : std::filesystem::perms::owner_all;
    std::filesystem::permissions(DirectoryPart(File), mode);
    return true;
  }
  const int handle = ::open(File.c_str(), O_RDONLY | O_CLOEXEC);
  int flags = 0;
  // The current flags are read first so the immutable flag is added to them or removed from them;
  // any failed step, such as a file system without the attribute, gives false.
  bool done = handle >= 0 && ::ioctl(handle, FS_IOC_GETFLAGS, &flags) == 0;
  flags = Keep ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ::ioctl(handle, FS_IOC_SETFLAGS, &flags) == 0;
  if (handle >= 0) ::close(handle);
  return done;
}

TEST_F(LogMigration, AnOldLogIsCopiedOnceAlsoWhenItCannotBeDeleted) {
  const std::string entry = "2005-01-02 10:00:00\tI\tStarted";
  // One pass with an old log that can be deleted and one with an old log that cannot.
  for (const bool deletable : {true, false}) {
    SCOPED_TRACE(deletable ? "deletable" : "kept");
    // Removing the new log's directory starts each pass with no copy left from the pass before.
    std::filesystem::remove_all(DirectoryPart(MainLogFile));
    Put(OldLog(), "S\t2005-01-02 10:00:00");
    if (!deletable && !KeepFromDeletion(OldLog(), true)) GTEST_SKIP() << "no file here can be kept from deletion";
    // Three starts: the old log is copied only at the first, and the later starts must neither add
    // its entry again nor report again.
    for (int start = 1; start <= 3; ++start) {
      Ignores.clear();
      InitializeLog();
      FreeMainLog();
      // The failed delete is told once, at the start that copied.
      EXPECT_EQ(Ignores.size(), !deletable && start == 1 ? 1u : 0u) << start;
    }
    // Undoes the protection before the checks, or the old file could not be removed below.
    if (!deletable) KeepFromDeletion(OldLog(), false);
    EXPECT_EQ(FileExists(OldLog()), !deletable);
    const std::vector<std::string> lines = Lines(MainLogFile);
    // Exactly one copy of the old entry across all three starts.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), entry), 1) << Get(MainLogFile);
    std::filesystem::remove(OldLog());
  }
}

// The text before the first tab is a code in which S becomes Started and F becomes Finished,
// joined in order, with any other characters kept as they are; the rest is the time; a line
// without a tab becomes the message with an empty time; CR, LF and CR LF each end a line, blank
// lines vanish, and non-UTF-8 bytes are escaped as in LogText.
TEST(LogConversion, OldLinesBecomeInformationEntries) {
  const struct {
    std::string Old, Entries;
  } cases[] = {
      {"S\t2005-01-02 10:00:00", "2005-01-02 10:00:00\tI\tStarted\r\n"},
      {"S\tx\r\n\r\nF\ty\rSF\tz\n", "x\tI\tStarted\r\ny\tI\tFinished\r\nz\tI\tStartedFinished\r\n"},
      {"no tab at all", "\tI\tno tab at all\r\n"},
      {"Saved\tt\tu", "t\tu\tI\tStartedaved\r\n"},
      {"\xFF\tt", "t\tI\t\\377\r\n"},
      {"\n\r\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertOldLog(c.Old), Header + c.Entries) << c.Old;
}
}  // namespace

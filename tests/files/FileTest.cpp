/*
 * Checks TFile, which reads and writes through an in-memory window of WindowSize bytes. Open
 * detects a byte-order mark into Charset and HeaderSize, after which FilePos, Seek and FileSize
 * count from after the mark; ReadLine decodes lines to UTF-8, while ReadLineRaw keeps the file's
 * own bytes. With Protection left on, fmRewrite writes a copy under AppTempDir that replaces the
 * target only when Close succeeds. Failures reach the fixture's message queue, where Messages
 * reads them and a TMessagePresenter can answer Retry or Ignore; ReadCount, ReadBytes, WriteCount
 * and WriteBytes count platform calls.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "files/uFile.h"

namespace {
using namespace std::string_literals;

class FileTest : public FilesFixture {
 protected:
  // Collects every decoded line of a file opened for sequential reading, until ReadLine fails.
  std::vector<std::string> Lines(const std::string& Path) {
    TFile file;
    EXPECT_TRUE(file.Open(Path, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN));
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadLine(line)) lines.push_back(line);
    return lines;
  }
  // Byte i is i mod 251, so a byte moved to another place shows.
  static std::string Pattern(std::size_t Size) {
    std::string bytes(Size, '\0');
    for (std::size_t i = 0; i < Size; ++i) bytes[i] = char(i % 251);
    return bytes;
  }
};

// Answers the first question with Retry after running a repair, later ones with Ignore.
class TRepairingPresenter : public TMessagePresenter {
 public:
  // Show stores the answer in Ignores[Index].Result before running the repair, so the retried
  // operation finds the repair already done.
  explicit TRepairingPresenter(std::function<void()> Repair) : FRepair(std::move(Repair)) {}
  bool Showing() const override { return false; }
  void Show(std::size_t Index) override {
    Ignores[Index].Result = Asked++ == 0 ? 0 : 1;
    if (Asked == 1) FRepair();
  }
  int Asked = 0;

 private:
  std::function<void()> FRepair;
};

struct TSignatureCase {
  std::string Bytes;
  TFileCharset Charset;
  std::int64_t HeaderSize;
};

// The first match wins: UTF-32LE bytes read as UTF-16LE with a 2-byte header, and the 4-byte
// BOCU-1 form reads as the 3-byte one. A cut mark, "\xEF", is plain Ansi, while a bare UTF-8 mark
// gives an empty file.
TEST_F(FileTest, DetectsEverySignatureAndTakesTheFirstMatch) {
  std::vector<TSignatureCase> cases;
  for (std::size_t c = fcUTF8; c < FileSignatures.size(); ++c)
    if (c != fcUTF32LE && c != fcBOCU1b)  // both begin with an earlier entry
      cases.push_back({std::string(FileSignatures[c]) + "xyz", TFileCharset(c), std::int64_t(FileSignatures[c].size())});
  cases.push_back({"\xFF\xFE\x00\x00xyz"s, fcUTF16LE, 2});
  cases.push_back({"\xFB\xEE\x28\xFFxyz"s, fcBOCU1, 3});
  cases.push_back({"\xFF\xFE" "xyz"s, fcUTF16LE, 2});
  cases.push_back({"\xFB\xEE\x28xyz"s, fcBOCU1, 3});
  cases.push_back({"plain", fcAnsi, 0});
  cases.push_back({"\xEF", fcAnsi, 0});
  cases.push_back({"\xEF\xBB\xBF", fcUTF8, 3});
  for (const TSignatureCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Bytes));
    Put(Work + "s.txt", c.Bytes);
    TFile file;
    ASSERT_TRUE(file.Open(Work + "s.txt", fmReadOnly, 0));
    EXPECT_EQ(file.Charset, c.Charset);
    EXPECT_EQ(file.HeaderSize(), c.HeaderSize);
    EXPECT_EQ(file.FileSize(), std::int64_t(c.Bytes.size()) - c.HeaderSize);
    EXPECT_EQ(file.FilePos(), 0);
  }
}

// Without a mark the file takes DefaultCharset; FILE_FLAG_NO_BUFFERING and FILE_FLAG_NO_SIGNATURE
// both skip detection, so the mark counts as data and the size is 3 + 3 bytes.
TEST_F(FileTest, NoSignatureGivesDefaultCharsetAndFlagsSuppressDetection) {
  Put(Work + "a.txt", "\xEF\xBB\xBF" "abc");
  TFile file;
  file.DefaultCharset = fcUTF8;
  Put(Work + "b.txt", "abc");
  ASSERT_TRUE(file.Open(Work + "b.txt", fmReadOnly, 0));
  EXPECT_EQ(file.Charset, fcUTF8);
  file.DefaultCharset = fcAnsi;
  for (const std::uint32_t flag : {FILE_FLAG_NO_BUFFERING, FILE_FLAG_NO_SIGNATURE}) {
    file.Charset = fcAnsi;
    ASSERT_TRUE(file.Open(Work + "a.txt", fmReadOnly, flag));
    EXPECT_EQ(file.HeaderSize(), 0);
    EXPECT_EQ(file.FileSize(), 6);
  }
}

// Positions are 0-based after the 3-byte mark: "abc\n" leaves FilePos at 4, and Seek(5) lands on
// "e".
TEST_F(FileTest, PositionsLeaveTheMarkOut) {
  Put(Work + "m.txt", "\xEF\xBB\xBF" "abc\ndef");
  TFile file;
  ASSERT_TRUE(file.Open(Work + "m.txt", fmReadOnly, 0));
  EXPECT_EQ(file.FileSize(), 7);
  std::string line;
  ASSERT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, "abc");
  EXPECT_EQ(file.FilePos(), 4);
  ASSERT_TRUE(file.Seek(5));
  char two[2];
  ASSERT_TRUE(file.BlockRead(two, 2));
  EXPECT_EQ(std::string(two, 2), "ef");
  EXPECT_TRUE(file.Eof());
}

struct TMarkCase {
  const char* Name;
  std::string Before;  // "-" for no file
  TFileMode Mode;
  TFileCharset Charset;
  std::uint32_t Flags;
  std::string Written, After;
};

// A mark goes only into a new or emptied file, only when Charset has one and
// FILE_FLAG_NO_SIGNATURE is absent. Appending to a non-empty file writes no mark, whatever Charset
// says, and WriteStr writes its bytes as given, so "ab" stays one byte per character even for
// UTF-16.
TEST_F(FileTest, RewriteAndAppendWriteTheMarkOnlyIntoNewOrEmptyFiles) {
  const TMarkCase cases[] = {
      {"rewrite new utf8", "-", fmRewrite, fcUTF8, 0, "", "\xEF\xBB\xBF"},
      {"rewrite new ansi", "-", fmRewrite, fcAnsi, 0, "", ""},
      {"rewrite existing", "old text", fmRewrite, fcUTF8, 0, "ab", "\xEF\xBB\xBF" "ab"},
      {"rewrite without signature", "old", fmRewrite, fcUTF8, FILE_FLAG_NO_SIGNATURE, "ab", "ab"},
      {"rewrite utf16", "-", fmRewrite, fcUTF16LE, 0, "", "\xFF\xFE"},
      {"append new", "-", fmAppend, fcUTF8, 0, "ab", "\xEF\xBB\xBF" "ab"},
      {"append empty", "", fmAppend, fcUTF8, 0, "ab", "\xEF\xBB\xBF" "ab"},
      {"append existing", "xy", fmAppend, fcUTF8, 0, "ab", "xyab"},
      {"append existing marked", "\xEF\xBB\xBF" "x", fmAppend, fcUTF16LE, 0, "ab", "\xEF\xBB\xBF" "xab"},
  };
  for (const TMarkCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = Work + "mark.txt";
    // Removed first so that the "-" rows really start without a file.
    std::filesystem::remove(path);
    if (c.Before != "-") Put(path, c.Before);
    TFile file;
    file.Charset = c.Charset;
    ASSERT_TRUE(file.Open(path, c.Mode, c.Flags));
    EXPECT_TRUE(file.WriteStr(c.Written));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(Get(path), c.After);
  }
}

// Only LF ends a line and every CR is dropped, so "a\rb\n" is one line; a final LF adds no empty
// line.
TEST_F(FileTest, ReadsLinesEndedByCrLfLfOrNothingAndDropsEveryCr) {
  const struct {
    std::string Bytes;
    std::vector<std::string> Lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\n", {"ab"}},
      {"one\rtwo\rthree\r", {"onetwothree"}},
      {"\n\n", {"", ""}},
      {"", {}},
      {"last", {"last"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Bytes));
    Put(Work + "l.txt", c.Bytes);
    EXPECT_EQ(Lines(Work + "l.txt"), c.Lines);
  }
}

TEST_F(FileTest, Utf16LineEndsCountOnlyAsWholeCharacters) {
  // "a" LF, then a lone 0A byte at an odd position inside the character U+0A62.
  Put(Work + "w.txt", "\xFF\xFE" "a\0\n\0\x62\x0A\r\0b\0"s);
  TFile file;
  ASSERT_TRUE(file.Open(Work + "w.txt", fmReadOnly, 0));
  ASSERT_EQ(file.Charset, fcUTF16LE);
  std::string line;
  // ReadLineRaw returns the UTF-16 bytes without the LF unit, so the first line is "a" with its
  // zero byte.
  ASSERT_TRUE(file.ReadLineRaw(line));
  EXPECT_EQ(line, "a\0"s);
  ASSERT_TRUE(file.ReadLineRaw(line));
  // The CR character goes whole, so the characters after it stay whole too.
  EXPECT_EQ(line, "\x62\x0A" "b\0"s);
  EXPECT_FALSE(file.ReadLineRaw(line));
  // Read again from the start, ReadLine decodes to UTF-8, and U+0A62 becomes three bytes.
  file.SeekBegin();
  EXPECT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, "a");
  EXPECT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, "\xE0\xA9\xA2" "b");
  EXPECT_TRUE(Messages().empty());
}

// A line that is not valid UTF-8 still counts as a line, but it reads as "".
TEST_F(FileTest, UtfLinesWithMalformedBytesComeBackEmpty) {
  Put(Work + "u.txt", "\xEF\xBB\xBF" "ok \xC5\xBE\nbad \xC5\n");
  EXPECT_EQ(Lines(Work + "u.txt"), (std::vector<std::string>{"ok \xC5\xBE", ""}));
}

// Lines of up to 996 letters plus their number, ended by LF or CRLF, run past three windows, and
// the last line, which has no end, is longer than a whole window.
TEST_F(FileTest, LinesCrossTheWindowEdge) {
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; text.size() < 3 * TFile::WindowSize; ++i) {
    expected.push_back(std::string(std::size_t(i % 997), char('a' + i % 26)) + std::to_string(i));
    text += expected.back() + (i % 3 ? "\r\n" : "\n");
  }
  expected.push_back(std::string(TFile::WindowSize + 5, 'z'));
  text += expected.back();
  Put(Work + "big.txt", text);
  EXPECT_EQ(Lines(Work + "big.txt"), expected);
}

// Seven-byte writes straddle the window edges, and FileSize already counts every byte before
// Close.
TEST_F(FileTest, SmallWritesCrossTheWindowEdge) {
  const std::string bytes = Pattern(3 * TFile::WindowSize + 17);
  TFile file;
  file.Charset = fcAnsi;
  ASSERT_TRUE(file.Open(Work + "w.bin", fmRewrite, 0));
  for (std::size_t at = 0; at < bytes.size(); at += 7)
    ASSERT_TRUE(file.Write(bytes.data() + at, std::min<std::size_t>(7, bytes.size() - at)));
  EXPECT_EQ(file.FileSize(), std::int64_t(bytes.size()));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Get(Work + "w.bin"), bytes);
}

// With Protection off, writes go to the file itself: "XY" goes far past the window and "Q" back
// into it, and every other byte must keep its pattern value.
TEST_F(FileTest, WritingInsideAFileNeverWritesUnreadBytesBack) {
  const std::string original = Pattern(2 * TFile::WindowSize + 1000);
  Put(Work + "rw.bin", original);
  TFile file;
  file.Protection = false;
  ASSERT_TRUE(file.Open(Work + "rw.bin", fmReadAndWrite, 0));
  std::string line;
  ASSERT_TRUE(file.ReadLineRaw(line));  // fills the window from the file's start
  ASSERT_TRUE(file.Seek(150000));
  ASSERT_TRUE(file.WriteStr("XY"));
  ASSERT_TRUE(file.Seek(20));  // inside the read window
  ASSERT_TRUE(file.WriteStr("Q"));
  EXPECT_TRUE(file.Close());
  std::string expected = original;
  expected.replace(150000, 2, "XY");
  expected[20] = 'Q';
  EXPECT_EQ(Get(Work + "rw.bin"), expected);
}

// A read after seeking back sees the bytes just written, before anything has been closed.
TEST_F(FileTest, ReadsBackWhatWasJustWrittenThroughTheWindow) {
  Put(Work + "rb.txt", "0123456789\nrest\n");
  TFile file;
  file.Protection = false;
  ASSERT_TRUE(file.Open(Work + "rb.txt", fmReadAndWrite, 0));
  ASSERT_TRUE(file.Seek(2));
  ASSERT_TRUE(file.WriteStr("ab"));
  ASSERT_TRUE(file.SeekBegin());
  std::string line;
  ASSERT_TRUE(file.ReadLineRaw(line));
  EXPECT_EQ(line, "01ab456789");
  ASSERT_TRUE(file.ReadLineRaw(line));
  EXPECT_EQ(line, "rest");
}

// The copy is named from AppTempDir, "~", the target's name and a suffix. Flush writes the copy
// but not the target, and Close moves the copy over the target with the target's 0640 mode,
// leaving nothing else in Work.
TEST_F(FileTest, ProtectedRewriteReplacesTheTargetOnlyOnACleanClose) {
  const std::string target = Work + "t.txt";
  Put(target, "old");
  chmod(target.c_str(), 0640);
  std::string temp;
  {
    TFile file;
    file.Charset = fcAnsi;
    ASSERT_TRUE(file.Open(target, fmRewrite, 0));
    temp = file.TempFileName();
    EXPECT_TRUE(temp.starts_with(AppTempDir + "~t.txt.")) << temp;
    ASSERT_TRUE(file.WriteStr("new content"));
    ASSERT_TRUE(file.Flush());
    EXPECT_EQ(Get(target), "old");
    EXPECT_TRUE(file.Close());
  }
  EXPECT_EQ(Get(target), "new content");
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Work), {}), 1) << "no sibling left";

  {
    // Destroying the file without Close keeps the target and leaves the copy behind, with a
    // warning that names it.
    TFile file;
    file.Charset = fcAnsi;
    ASSERT_TRUE(file.Open(target, fmRewrite, 0));
    temp = file.TempFileName();
    ASSERT_TRUE(file.WriteStr("abandoned"));
  }
  EXPECT_EQ(Get(target), "new content");
  EXPECT_EQ(Get(temp), "abandoned");
  EXPECT_EQ(Messages().back(), "Forcing close of file '" + temp + "'.");
}

// Equal names in different directories get different copies, and closing them in reverse order
// still sends each one to its own target.
TEST_F(FileTest, TwoRewritesOfOneNameUseTheirOwnCopies) {
  std::filesystem::create_directory(Work + "a");
  std::filesystem::create_directory(Work + "b");
  TFile first, second;
  first.Charset = second.Charset = fcAnsi;
  ASSERT_TRUE(first.Open(Work + "a/same.txt", fmRewrite, 0));
  ASSERT_TRUE(second.Open(Work + "b/same.txt", fmRewrite, 0));
  EXPECT_NE(first.TempFileName(), second.TempFileName());
  ASSERT_TRUE(first.WriteStr("first"));
  ASSERT_TRUE(second.WriteStr("second"));
  EXPECT_TRUE(second.Close());
  EXPECT_TRUE(first.Close());
  EXPECT_EQ(Get(Work + "a/same.txt"), "first");
  EXPECT_EQ(Get(Work + "b/same.txt"), "second");
}

// Through a symbolic link, the target's bytes change and the link stays a link.
TEST_F(FileTest, ReadAndWriteWorksOnACopyAndFollowsALink) {
  const std::string target = Work + "data.txt";
  Put(target, "0123456789");
  std::filesystem::create_symlink(target, Work + "link.txt");
  TFile file;
  ASSERT_TRUE(file.Open(Work + "link.txt", fmReadAndWrite, 0));
  ASSERT_TRUE(file.Seek(8));
  ASSERT_TRUE(file.WriteStr("AB"));
  EXPECT_TRUE(file.Close());
  EXPECT_TRUE(std::filesystem::is_symlink(Work + "link.txt"));
  EXPECT_EQ(Get(target), "01234567AB");
}

// When the target's directory is gone at Close, Close gives false, removes the copy and reports
// ENOENT for the target.
TEST_F(FileTest, ProtectedRewriteWhoseDirectoryVanishedKeepsNothing) {
  std::filesystem::create_directory(Work + "gone");
  TFile file;
  ASSERT_TRUE(file.Open(Work + "gone/x.txt", fmRewrite, 0));
  const std::string temp = file.TempFileName();
  ASSERT_TRUE(file.WriteStr("x"));
  std::filesystem::remove(Work + "gone");
  EXPECT_FALSE(file.Close());
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_EQ(Messages().back(), ErrorCodeToStr(ENOENT) + "\n'" + Work + "gone/x.txt'");
}

// Opening a TFile that is already open closes the first file, committing its rewrite, with a
// warning that names the new file; a second Close gives false and a warning.
TEST_F(FileTest, OpeningAgainCommitsTheFirstFileAndClosingTwiceWarns) {
  TFile file;
  file.Charset = fcAnsi;
  ASSERT_TRUE(file.Open(Work + "first.txt", fmRewrite, 0));
  ASSERT_TRUE(file.WriteStr("one"));
  Put(Work + "second.txt", "two");
  ASSERT_TRUE(file.Open(Work + "second.txt", fmReadOnly, 0));
  EXPECT_EQ(Messages().back(), "Forcing close file '" + Work + "second.txt'.");
  EXPECT_EQ(Get(Work + "first.txt"), "one");
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(Messages().back(), "Cannot again close file '" + Work + "second.txt'.");
}

TEST_F(FileTest, DeleteAfterCloseRemovesTheFile) {
  Put(Work + "d.txt", "x");
  TFile file;
  file.DeleteAfterClose = true;
  ASSERT_TRUE(file.Open(Work + "d.txt", fmReadOnly, 0));
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(std::filesystem::exists(Work + "d.txt"));
}

// Open reads 4 bytes to detect the mark, and BlockRead takes its 6 in one call, giving 10 bytes in
// 2 reads. Writing takes one call for the 3-byte mark and one for the 5 text bytes.
TEST_F(FileTest, CountsEveryPlatformReadAndWriteAndLogsThem) {
  Put(Work + "c.txt", "\xEF\xBB\xBF" "abcdef");
  const std::uint32_t reads = ReadCount;
  const std::uint64_t readBytes = ReadBytes;
  const std::uint32_t writes = WriteCount;
  const std::uint64_t writeBytes = WriteBytes;
  TFile file;
  ASSERT_TRUE(file.Open(Work + "c.txt", fmReadOnly, 0));
  char buffer[6];
  ASSERT_TRUE(file.BlockRead(buffer, 6));
  EXPECT_TRUE(file.Eof());
  file.Close();
  EXPECT_EQ(ReadCount - reads, 2u);
  EXPECT_EQ(ReadBytes - readBytes, 4u + 6u);

  file.Charset = fcUTF8;
  file.Protection = false;
  ASSERT_TRUE(file.Open(Work + "o.txt", fmRewrite, 0));
  file.WriteStr("12345");
  file.Close();
  EXPECT_EQ(WriteCount - writes, 2u);
  EXPECT_EQ(WriteBytes - writeBytes, 3u + 5u);

  const std::string path = Work + "c.txt";
  EXPECT_TRUE(Log.Has("Opening for Read Only " + path, mlDebug));
  EXPECT_TRUE(Log.Has("Reading 4 from " + path, mlDebug));
  EXPECT_TRUE(Log.Has("Reading 6 from " + path, mlDebug));
  EXPECT_TRUE(Log.Has("Closing " + path, mlDebug));
  EXPECT_TRUE(Log.Has("Writing 5 to " + Work + "o.txt", mlDebug));
}

// A short read gives false with a warning, yet FilePos still moves over the 3 bytes it got.
TEST_F(FileTest, ShortReadWarnsAndFails) {
  Put(Work + "short.txt", "abc");
  TFile file;
  ASSERT_TRUE(file.Open(Work + "short.txt", fmReadOnly, 0));
  char buffer[10];
  EXPECT_FALSE(file.BlockRead(buffer, 10));
  EXPECT_EQ(file.FilePos(), 3);
  EXPECT_EQ(Messages().back(), "Reading only 3/10 from " + Work + "short.txt");
}

// Each failed Open asks one question that offers Retry, showing the error text and the quoted
// name; fmAppend does not create missing directories.
TEST_F(FileTest, OpenFailuresAreReportedAndGiveFalse) {
  std::filesystem::create_directory(Work + "dir");
  const struct {
    std::string Name;
    TFileMode Mode;
    int Error;
  } cases[] = {
      {Work + "missing.txt", fmReadOnly, ENOENT},
      {Work + "dir", fmReadOnly, EISDIR},
      {Work + "no/such/dir.txt", fmAppend, ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Ignores.clear();
    TFile file;
    EXPECT_FALSE(file.Open(c.Name, c.Mode, 0));
    EXPECT_FALSE(file.Opened());
    ASSERT_EQ(Ignores.size(), 1u);
    EXPECT_TRUE(Ignores[0].Retry);
    EXPECT_EQ(Messages()[0], ErrorCodeToStr(c.Error) + "\n'" + c.Name + "'");
  }
}

TEST_F(FileTest, RetryRepeatsTheOpen) {
  const std::string path = Work + "late.txt";
  // The first answer is Retry after the file has been created, so the second attempt opens it.
  TRepairingPresenter presenter([&] { Put(path, "here"); });
  MessagePresenter = &presenter;
  TFile file;
  EXPECT_TRUE(file.Open(path, fmReadOnly, 0));
  EXPECT_EQ(presenter.Asked, 1);
}

TEST_F(FileTest, NoPermissionIsReported) {
  // Root is not held back by mode 0, so the denial could not occur.
  if (geteuid() == 0) GTEST_SKIP() << "root ignores mode bits";
  Put(Work + "locked.txt", "x");
  chmod((Work + "locked.txt").c_str(), 0);
  TFile file;
  EXPECT_FALSE(file.Open(Work + "locked.txt", fmReadOnly, 0));
  EXPECT_EQ(Messages().back(), ErrorCodeToStr(EACCES) + "\n'" + Work + "locked.txt'");
}

// The second appender is refused with EWOULDBLOCK, while a reader can still open the file.
TEST_F(FileTest, ASecondWriterIsLockedOut) {
  TFile first, second;
  first.Protection = second.Protection = false;
  ASSERT_TRUE(first.Open(Work + "log.txt", fmAppend, 0));
  EXPECT_FALSE(second.Open(Work + "log.txt", fmAppend, 0));
  EXPECT_EQ(Messages().back(), ErrorCodeToStr(EWOULDBLOCK) + "\n'" + Work + "log.txt'");
  TFile reader;
  EXPECT_TRUE(reader.Open(Work + "log.txt", fmReadOnly, 0));
}

// A 64 KiB file-size limit makes writes fail with EFBIG, and SIGXFSZ is ignored so the process is
// not killed instead; both settings are restored before the checks.
TEST_F(FileTest, AFullDiskLeavesTheTargetAsItWas) {
  const std::string target = Work + "full.txt";
  Put(target, "old");
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit limit{}, saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  limit = saved;
  limit.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const std::string text(TFile::WindowSize + 1, 'n');
  TFile file;
  ASSERT_TRUE(file.Open(target, fmRewrite, 0));
  const std::string temp = file.TempFileName();
  EXPECT_FALSE(file.WriteStr(text));  // the window is written out when it fills
  EXPECT_FALSE(file.Close());
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(Get(target), "old");
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Work), {}), 1) << "no sibling left";
  bool reported = false;
  for (const std::string& m : Messages()) reported |= m.starts_with(ErrorCodeToStr(EFBIG));
  EXPECT_TRUE(reported);
}

// A name holding a byte that is not UTF-8 works for both writing and reading.
TEST_F(FileTest, NamesThatAreNotUtf8AreOpened) {
  const std::string name = Work + "caf\xE9.txt";
  TFile file;
  file.Charset = fcAnsi;
  ASSERT_TRUE(file.Open(name, fmRewrite, 0));
  ASSERT_TRUE(file.WriteStr("ok"));
  ASSERT_TRUE(file.Close());
  ASSERT_TRUE(file.Open(name, fmReadOnly, 0));
  std::string line;
  EXPECT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, "ok");
}

// WriteText converts UTF-8 to Charset: U+017E becomes 7E 01 in UTF-16LE, after the FF FE mark.
// SCSU has no converter, so WriteText gives false and reports it.
TEST_F(FileTest, WriteTextConvertsForTheCharset) {
  TFile file;
  file.Protection = false;
  file.Charset = fcUTF16LE;
  ASSERT_TRUE(file.Open(Work + "w16.txt", fmRewrite, 0));
  EXPECT_TRUE(file.WriteText("a\xC5\xBE"));
  file.Close();
  EXPECT_EQ(Get(Work + "w16.txt"), "\xFF\xFE" "a\0\x7E\x01"s);
  file.Charset = fcSCSU;
  ASSERT_TRUE(file.Open(Work + "w.txt", fmRewrite, FILE_FLAG_NO_SIGNATURE));
  EXPECT_FALSE(file.WriteText("a"));
  EXPECT_EQ(Messages().back(), "Unsupported charset in file '" + Work + "w.txt'");
}

// Truncate ends the file at the current position, 6, just after "ab".
TEST_F(FileTest, TruncateEndsTheFileAtThePosition) {
  Put(Work + "cut.txt", "0123456789");
  TFile file;
  file.Protection = false;
  ASSERT_TRUE(file.Open(Work + "cut.txt", fmReadAndWrite, 0));
  ASSERT_TRUE(file.Seek(4));
  ASSERT_TRUE(file.WriteStr("ab"));
  ASSERT_TRUE(file.Truncate());
  EXPECT_EQ(file.FileSize(), 6);
  file.Close();
  EXPECT_EQ(Get(Work + "cut.txt"), "0123ab");
}
}  // namespace

/*
 * Tests the file layer inside FilesFixture's private folders. They check where the program's
 * directories land for a given environment, and they test the path helpers: expansion, shortening,
 * splitting and parents. They also cover directory listing, reading and writing strings and
 * blocks, copying, renaming, deleting, file times, filter strings and the file dialog wrapper.
 * Most tests call a function and compare its result with expected text, and they check failures
 * through the message history (Messages()) or the recorded Log. Tests that change variables call
 * Restart afterwards so that InitPaths sees the new environment.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <filesystem>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "files/uCSVFile.h"
#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "platform/LocalTime.h"

namespace {
using namespace std::string_literals;

class FilesTest : public FilesFixture {};

// The program folders follow the executable's folder, and the other folders follow the variables
// set in SetUp. The app temporary folder's name ends in the effective user id.
TEST_F(FilesTest, DirectoriesFollowTheEnvironment) {
  const std::string uid = std::to_string(geteuid());
  EXPECT_EQ(ProgramDir, Root + "bin/");
  EXPECT_EQ(ExeFileName, Root + "bin/treelevels");
  EXPECT_EQ(GraphDir, Root + "bin/Graphics/");
  EXPECT_EQ(SoundsDir, Root + "bin/Sounds/");
  EXPECT_EQ(DataDir, Root + "bin/Data/");
  EXPECT_EQ(StartDir, std::filesystem::current_path().string() + "/");
  EXPECT_EQ(TempDir, Root + "tmp/");
  EXPECT_EQ(AppTempDir, Root + "run/_treelevels-" + uid + "/");
  EXPECT_EQ(AppDataDir, Root + "data/");
  EXPECT_EQ(UserDir, Root + "data/Morvek/treelevels/");
  // The data folder is empty at the first start, so the user folder is new and gets created. After
  // Restart it already exists.
  EXPECT_FALSE(UserDirExisted);
  EXPECT_TRUE(std::filesystem::is_directory(UserDir));
  struct stat info {};
  ASSERT_EQ(stat(AppTempDir.c_str(), &info), 0);
  // Only the permission bits are compared: the app temporary folder must be owner-only.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  Restart();
  EXPECT_TRUE(UserDirExisted);
}

// Without XDG_RUNTIME_DIR, the app temporary folder goes under TMPDIR. A relative XDG_DATA_HOME is
// passed over in favour of HOME's .local/share.
TEST_F(FilesTest, MissingVariablesFallBack) {
  const std::string uid = std::to_string(geteuid());
  unsetenv("XDG_RUNTIME_DIR");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  Restart();
  EXPECT_EQ(AppTempDir, Root + "tmp/_treelevels-" + uid + "/");
  EXPECT_TRUE(std::filesystem::is_directory(AppTempDir));
  EXPECT_EQ(AppDataDir, Root + "home/.local/share/");
  EXPECT_EQ(UserDir, Root + "home/.local/share/Morvek/treelevels/");
  // The runtime variable is restored so that only the missing TMPDIR is tested, and that falls
  // back to /tmp/.
  setenv("XDG_RUNTIME_DIR", (Root + "run").c_str(), 1);
  unsetenv("TMPDIR");
  Restart();
  EXPECT_EQ(TempDir, "/tmp/");
}

// An existing app temporary folder with mode 0755, which is not owner-only, is refused. AppTempDir
// stays empty and EACCES is reported with the folder's path.
TEST_F(FilesTest, AStrangeAppTempDirIsReportedAndNotUsed) {
  const std::string dir = Root + "tmp/strange/";
  std::filesystem::create_directory(dir);
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  const std::string appTemp = dir + "_treelevels-" + std::to_string(geteuid()) + "/";
  std::filesystem::create_directory(appTemp);
  chmod(appTemp.c_str(), 0755);
  Restart();
  EXPECT_EQ(AppTempDir, "");
  EXPECT_EQ(Messages().back(), ErrorCodeToStr(EACCES) + "\n'" + appTemp + "'");
  // A rewrite still goes through a copy, kept beside the target.
  EXPECT_TRUE(WriteStringToFile(Work + "a.txt", "text", false, FILE_FLAG_SEQUENTIAL_SCAN, fcAnsi));
  EXPECT_EQ(Get(Work + "a.txt"), "text");
  // After a successful rewrite, no ~-prefixed copy is left beside the target.
  EXPECT_FALSE(std::filesystem::exists(Work + "~a.txt"));
}

// The settings file is chosen only at InitPaths. A file put beside the program is noticed after
// Restart, and the log then moves beside the program as well.
TEST_F(FilesTest, ASettingsFileBesideTheProgramWinsAtTheNextStart) {
  EXPECT_EQ(MainIniFile, UserDir + "treelevels.ini");
  EXPECT_EQ(MainLogFile, UserDir + "Log/treelevels.log");
  Put(Root + "bin/treelevels.ini", "");
  EXPECT_EQ(MainIniFile, UserDir + "treelevels.ini");
  Restart();
  EXPECT_EQ(MainIniFile, Root + "bin/treelevels.ini");
  EXPECT_EQ(MainLogFile, Root + "bin/Log/treelevels.log");
}

TEST_F(FilesTest, InitPathsRunsOnceAndSnapshotsTheEnvironment) {
  // A second InitPaths without FreePaths changes nothing, and the environment snapshot still holds
  // HOME as set in SetUp.
  InitPaths(Root + "elsewhere/prog");
  EXPECT_EQ(ProgramDir, Root + "bin/");
  const auto home = std::find_if(EnvironmentPairs.begin(), EnvironmentPairs.end(),
                                 [](const TStringPair& p) { return p.Name == "HOME"; });
  ASSERT_NE(home, EnvironmentPairs.end());
  EXPECT_EQ(home->Value, Root + "home");
  // A bare program name with no folder makes the start folder the program folder.
  Restart("prog");
  EXPECT_EQ(ProgramDir, StartDir);
}

// Count caps the items: "  a   b c" with 2 gives only a and b, and runs of spaces separate items.
// An unclosed quote takes the rest of the line, "" gives an empty item, and an empty line gives
// none.
TEST_F(FilesTest, SplitCommandLine) {
  const struct {
    std::string Line;
    std::size_t Count;
    TArrayOfString Items;
  } cases[] = {
      {"\"/My Apps/prog\" -Log", 5, {"/My Apps/prog", "-Log"}},
      {"  a   b c", 2, {"a", "b"}},
      {"a \"open quote rest", 5, {"a", "open quote rest"}},
      {"\"\" x", 5, {"", "x"}},
      {"", 3, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.Line, c.Count), c.Items) << c.Line;
}

TEST_F(FilesTest, ExpandDirShortDirAndBack) {
  // Empty and relative names are joined to ProgramDir, absolute names are kept, and %NAME% is
  // replaced from the environment. ShortDir reverses this for paths under ProgramDir.
  setenv("TL_TEST_DIR", "/opt/tl", 1);
  const struct {
    std::string Short, Full;
  } cases[] = {
      {"", ProgramDir},
      {"x.txt", ProgramDir + "x.txt"},
      {"Data/a.txt", ProgramDir + "Data/a.txt"},
      {"/abs/b.txt", "/abs/b.txt"},
      {"%TL_TEST_DIR%/c.txt", "/opt/tl/c.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandDir(c.Short), c.Full) << c.Short;
  EXPECT_EQ(ShortDir(ProgramDir + "Data/a.txt"), "Data/a.txt");
  EXPECT_EQ(ExpandDir(ShortDir(ProgramDir + "Data/a.txt")), ProgramDir + "Data/a.txt");
  // Names are case-sensitive here, so another case is another directory.
  EXPECT_EQ(ShortDir(Root + "BIN/a.txt").find("BIN/a.txt") != std::string::npos, true);
}

// ShortDir turns an absolute folder held in a variable back into %NAME%. "a:/b" is not absolute,
// so a path under it is left alone.
TEST_F(FilesTest, ShortDirPutsAbsoluteEnvironmentDirectoriesBack) {
  setenv("TL_SHORT", (Root + "data").c_str(), 1);
  setenv("TL_NOT_A_DIR", "a:/b", 1);
  // Restart takes a new snapshot of the environment, which now holds both TL_ variables.
  Restart();
  const std::vector<TStringPair> keep = EnvironmentPairs;
  // Only TL_ entries are kept, because XDG_DATA_HOME holds the same folder as TL_SHORT and would
  // compete with it.
  EnvironmentPairs.clear();
  for (const TStringPair& p : keep)
    if (p.Name.starts_with("TL_")) EnvironmentPairs.push_back(p);
  EXPECT_EQ(ShortDir(Root + "data/x.txt"), "%TL_SHORT%/x.txt");
  EXPECT_EQ(ShortDir("a:/b/x"), "a:/b/x");
  EXPECT_EQ(ExpandDir("%TL_SHORT%/x.txt"), Root + "data/x.txt");
}

TEST_F(FilesTest, ExpandVariables) {
  // A is listed twice, and the first entry wins ("1"). Expansion is a single pass, so %P% gives
  // %A% and is not expanded again. Unknown names and names with an empty value stay as written,
  // and so do a lone % and "%%". In "%U%A%", U is unknown and its closing % does not open a new
  // name, so %A% is never formed.
  const std::vector<TStringPair> table = {{"A", "1"}, {"P", "%A%"}, {"E", ""}, {"A", "second"}};
  const struct {
    std::string Text, Expanded;
  } cases[] = {
      {"%A%", "1"},
      {"x%A%y%A%z", "x1y1z"},
      {"%P%", "%A%"},
      {"%U%", "%U%"},
      {"%E%", "%E%"},
      {"50% off", "50% off"},
      {"%U%A%", "%U%A%"},
      {"%%", "%%"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandVariables(c.Text, &table), c.Expanded) << c.Text;
  // Without a table, the process environment is used, and an unset name stays literal.
  setenv("TL_EXPAND", "env", 1);
  unsetenv("TL_UNSET");
  EXPECT_EQ(ExpandVariables("%TL_EXPAND%-%TL_UNSET%"), "env-%TL_UNSET%");
}

TEST_F(FilesTest, ParentDirAndFileNameParts) {
  // ParentDir drops the last folder in place and returns true. For "/", "" and a single relative
  // folder like "a/", it returns false and leaves the string unchanged.
  const struct {
    std::string Dir;
    bool Result;
    std::string After;
  } cases[] = {
      {"/a/b/", true, "/a/"}, {"/a/", true, "/"}, {"/", false, "/"}, {"", false, ""}, {"a/", false, "a/"},
      {"a/b/", true, "a/"},
  };
  for (const auto& c : cases) {
    std::string dir = c.Dir;
    EXPECT_EQ(ParentDir(dir), c.Result) << c.Dir;
    EXPECT_EQ(dir, c.After) << c.Dir;
  }
  // Only the last extension of the file name is removed. Dots in folder names and a leading dot do
  // not count.
  EXPECT_EQ(DelFileExt("/a.b/c.tar.gz"), "/a.b/c.tar");
  EXPECT_EQ(DelFileExt("/a.b/c"), "/a.b/c");
  EXPECT_EQ(DelFileExt(".hidden"), ".hidden");
  EXPECT_EQ(FileModeNames, (TArrayOfString{"Read Only", "Rewrite", "Append", "Read And Write"}));
}

TEST_F(FilesTest, ExistingDirAndSameFileName) {
  std::filesystem::create_directories(Work + "a/b");
  // ExistingDir climbs to the deepest folder that exists, reaching "/" for an unknown tree. An
  // empty path gives ProgramDir.
  EXPECT_EQ(ExistingDir(Work + "a/b/c/d/"), Work + "a/b/");
  EXPECT_EQ(ExistingDir("/no-such-dir-tl/x/"), "/");
  EXPECT_EQ(ExistingDir(""), ProgramDir);
  Put(Work + "a/f.txt", "");
  // SameFileName resolves "..", "." and doubled slashes, but it compares case-sensitively.
  EXPECT_TRUE(SameFileName(Work + "a/f.txt", Work + "a/b/../f.txt"));
  EXPECT_TRUE(SameFileName(Work + "a//f.txt", Work + "a/./f.txt"));
  EXPECT_FALSE(SameFileName(Work + "a/f.txt", Work + "a/F.txt"));
}

class ReadDirTest : public FilesFixture {
 protected:
  // Builds three visible files, a hidden .csv file, sub/d.csv and sub/deeper/e.txt under Work.
  void SetUp() override {
    FilesFixture::SetUp();
    for (const char* f : {"b.csv", "A.csv", "c.txt", ".hidden.csv", "sub/d.csv", "sub/deeper/e.txt"}) {
      std::filesystem::create_directories(std::filesystem::path(Work + f).parent_path());
      Put(Work + f, "");
    }
  }
  // ReadDir writes from index count onward and advances count. The vector may hold more slots than
  // count, and the check expects at least 8 of them, so the list is cut to count before it is
  // returned.
  TArrayOfString List(const TArrayOfString& Extensions, bool Files, bool Dirs, bool SubDirs, bool Sorted) {
    TFileNames names;
    std::int32_t count = 0;
    ReadDir(names, count, Work, Extensions, Files, Dirs, SubDirs, Sorted);
    EXPECT_GE(names.size(), std::size_t(std::max(count, 8)));
    names.resize(std::size_t(count));
    return names;
  }
  static TArrayOfString SortedCopy(TArrayOfString Names) {
    std::sort(Names.begin(), Names.end());
    return Names;
  }
};

TEST_F(ReadDirTest, SortedListsTheTopLevelInCollationOrder) {
  // "CSV" finds .csv files, so the extension match ignores case. Hidden files are left out, and
  // folders end in "/". With SubDirs and "txt", sub/ is listed but sub/d.csv is not.
  EXPECT_EQ(List({"CSV"}, true, false, false, true), (TArrayOfString{"A.csv", "b.csv"}));
  EXPECT_EQ(List({}, true, true, false, true), (TArrayOfString{"A.csv", "b.csv", "c.txt", "sub/"}));
  EXPECT_EQ(List({"txt"}, true, true, true, true),
            (TArrayOfString{"c.txt", "sub/", "sub/deeper/e.txt"}));
  // Four entries are reported at mlDebug, which is the size of the second listing.
  EXPECT_TRUE(Log.Has("4 files found in folder " + Work + ".", mlDebug));
}

TEST_F(ReadDirTest, UnsortedWalksSubDirectoriesRightAfterTheirEntry) {
  // Unsorted, a folder's contents come after that folder's own entry, and sub/deeper/e.txt
  // directly follows sub/deeper/.
  const TArrayOfString all = List({}, true, true, true, false);
  EXPECT_EQ(SortedCopy(all),
            (TArrayOfString{"A.csv", "b.csv", "c.txt", "sub/", "sub/d.csv", "sub/deeper/", "sub/deeper/e.txt"}));
  const auto at = [&](const char* n) { return std::find(all.begin(), all.end(), n) - all.begin(); };
  EXPECT_EQ(at("sub/d.csv") > at("sub/") && at("sub/deeper/e.txt") == at("sub/deeper/") + 1, true);
  // With an extension filter in unsorted mode, no folder entry shows up, unlike the sorted "txt"
  // listing.
  EXPECT_EQ(SortedCopy(List({"csv"}, true, true, true, false)), (TArrayOfString{"A.csv", "b.csv", "sub/d.csv"}));
  EXPECT_EQ(SortedCopy(List({}, false, true, false, false)), (TArrayOfString{"sub/"}));
  EXPECT_EQ(SortedCopy(List({}, true, false, false, false)), (TArrayOfString{"A.csv", "b.csv", "c.txt"}));
}

// New names go after the one already counted. A missing folder leaves count at 2 and reports
// ENOENT for the path with a slash added.
TEST_F(ReadDirTest, AppendsAfterCountAndReportsAMissingDirectory) {
  TFileNames names = {"kept"};
  std::int32_t count = 1;
  ReadDir(names, count, Work + "sub", {}, true, false, false, true);
  names.resize(std::size_t(count));
  EXPECT_EQ(names, (TArrayOfString{"kept", "d.csv"}));
  ReadDir(names, count, Work + "none", {}, true, false, false, false);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Messages().back(), ErrorCodeToStr(ENOENT) + "\n'" + Work + "none/'");
}

TEST_F(FilesTest, WriteStringToFileAddsTheMarkAndLeavesAnUnchangedFileAlone) {
  const std::string path = Work + "Time.txt";
  // Appending to a new file in fcUTF8 puts the mark first. The second append adds no second mark.
  EXPECT_TRUE(WriteStringToFile(path, "t1\n", true, FILE_FLAG_SEQUENTIAL_SCAN, fcUTF8));
  EXPECT_TRUE(WriteStringToFile(path, "t2\n", true, FILE_FLAG_SEQUENTIAL_SCAN, fcUTF8));
  EXPECT_EQ(Get(path), "\xEF\xBB\xBF" "t1\nt2\n");

  EXPECT_TRUE(WriteStringToFile(path, "same", false, FILE_FLAG_SEQUENTIAL_SCAN, fcUTF8));
  EXPECT_EQ(Get(path), "\xEF\xBB\xBF" "same");
  // The modified time is set back to 1000000000 s. A rewrite with unchanged content must keep it
  // (TFileTime counts nanoseconds, so 1000000000 × 1000000000), while changed content must move it
  // later. fcAnsi writes no mark.
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
  EXPECT_TRUE(WriteStringToFile(path, "same", false, FILE_FLAG_SEQUENTIAL_SCAN, fcUTF8));
  EXPECT_EQ(GetFileModified(path), TFileTime(1000000000) * 1000000000);
  EXPECT_TRUE(WriteStringToFile(path, "changed", false, FILE_FLAG_SEQUENTIAL_SCAN, fcAnsi));
  EXPECT_EQ(Get(path), "changed");
  EXPECT_GT(GetFileModified(path), TFileTime(1000000000) * 1000000000);
}

TEST_F(FilesTest, WriteStringToFileRefusesOtherCharsets) {
  // fcUTF16LE is expected to return true yet leave the file empty and report the charset.
  EXPECT_TRUE(WriteStringToFile(Work + "u.txt", "text", false, FILE_FLAG_NO_SIGNATURE, fcUTF16LE));
  EXPECT_EQ(Get(Work + "u.txt"), "");
  EXPECT_EQ(Messages().front(), "Unsupported charset.");
}

TEST_F(FilesTest, ReadStringFromFileTakesTheBytesAfterTheMark) {
  // A leading mark is dropped. A marked file with a broken sequence after it gives empty text, and
  // unmarked bytes come back unchanged. "stale" shows that the text is always replaced, and an
  // empty file still reads as success.
  const struct {
    std::string Bytes, Text;
  } cases[] = {
      {"\xEF\xBB\xBF" "P\xC5\x99" "e\n", "P\xC5\x99" "e\n"},
      {"\xEF\xBB\xBF" "bad \xC5", ""},
      {"raw \xC5 bytes", "raw \xC5 bytes"},
      {"", ""},
  };
  for (const auto& c : cases) {
    Put(Work + "r.txt", c.Bytes);
    std::string text = "stale";
    EXPECT_TRUE(ReadStringFromFile(Work + "r.txt", text));
    EXPECT_EQ(text, c.Text);
  }
  std::u16string wide;
  Put(Work + "r.txt", "\xEF\xBB\xBF" "a\xC5\x99");
  // The wide reader decodes the marked bytes into UTF-16.
  EXPECT_TRUE(ReadWideStringFromFile(Work + "r.txt", wide));
  EXPECT_EQ(wide, u"a\u0159");
}

TEST_F(FilesTest, ReadersFailSoftlyOnAMissingFileOrADirectory) {
  // A missing file and a folder both give false, cleared text, size 0 and no block. The folder
  // case is reported last, with EISDIR.
  for (const std::string& name : {Work + "missing.txt", Work}) {
    std::string text = "stale";
    EXPECT_FALSE(ReadStringFromFile(name, text)) << name;
    EXPECT_EQ(text, "");
    std::unique_ptr<char[]> block;
    std::int64_t size = 5;
    EXPECT_FALSE(ReadBlockFromFile(name, block, size));
    EXPECT_EQ(size, 0);
    EXPECT_EQ(block, nullptr);
  }
  EXPECT_EQ(Messages().back(), ErrorCodeToStr(EISDIR) + "\n'" + Work + "'");
}

// Runs Operation on a thread; while it waits in an open of the pipe Path, somebody opens the
// other end, so that a hang shows as a failure instead of stopping the tests. True when it ended
// by itself within the deadline.
bool EndsWithoutHelp(const std::string& Path, const std::function<void()>& Operation) {
  // Waits 5 s for Operation. After that, it opens the path every 50 ms until Operation returns,
  // then reports false.
  auto done = std::async(std::launch::async, Operation);
  if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    // On Linux, opening a FIFO read-write does not wait and counts as both ends, so an open stuck
    // on either side gets released.
    const int other = ::open(Path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (other >= 0) ::close(other);
  }
  return false;
}

// Every operation on every special file must fail at once, leave exactly one "Not a regular file
// but …" message with the path, and leave the node in place.
TEST_F(FilesTest, PipesDevicesAndSocketsAreRefusedWithOneMessageAndNoWait) {
  const std::string pipe = Work + "pipe.txt", device = Work + "device.txt", socket = Work + "socket.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A node of our own: a link to a system device would put the system's device at stake should
  // a rewrite ever follow it. Making one needs the right to; without it the case is left out.
  const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  // bind creates the socket's file at the path. The address was zeroed and one byte is left for
  // the end of the path, so sun_path stays terminated. The socket stays open until the end.
  const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socket.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    const char* Name;
    std::function<bool(const std::string&)> Operation;
  } operations[] = {
      {"read", [](const std::string& Name) { std::string text; return ReadStringFromFile(Name, text); }},
      {"read block", [](const std::string& Name) {
         std::unique_ptr<char[]> block;
         std::int64_t size = 0;
         return ReadBlockFromFile(Name, block, size);
       }},
      {"rewrite", [](const std::string& Name) { return WriteStringToFile(Name, "x", false, 0, fcUTF8); }},
      {"append", [](const std::string& Name) { return WriteStringToFile(Name, "x", true, 0, fcUTF8); }},
      {"CSV", [](const std::string& Name) { return TCSVFile(2).Open(Name); }},
      {"settings", [](const std::string& Name) {
         TDIniFile settings(Name);
         settings.WriteString("S", "K", "changed");
         settings.SaveToFile();
         // This operation succeeds only if the reread value differs from the default 7, that is,
         // only if data was read from the node.
         return settings.ReadNum("S", "N", 7) != 7;
       }},
  };
  const struct {
    const std::string& Path;
    const char* Kind;
  } files[] = {{pipe, "a named pipe"}, {device, "a character device"}, {socket, "a socket"}};
  for (const auto& file : files)
    for (const auto& operation : operations) {
      // Compared by address because Path refers to the local strings.
      if (&file.Path == &device && !haveDevice) continue;
      SCOPED_TRACE(std::string(file.Kind) + ", " + operation.Name);
      // Cleared for each case so that Messages() shows only this operation's messages.
      Ignores.clear();
      // Starts at true, so an operation that never ends cannot pass the false check by default.
      bool result = true;
      EXPECT_TRUE(EndsWithoutHelp(file.Path, [&] { result = operation.Operation(file.Path); }));
      EXPECT_FALSE(result);
      EXPECT_EQ(Messages(), std::vector<std::string>{"Not a regular file but " + std::string(file.Kind) + "\n'" +
                                                     file.Path + "'"});
      EXPECT_FALSE(std::filesystem::is_regular_file(file.Path)) << "replaced by a file";
    }
  ::close(listening);
}

TEST_F(FilesTest, BlocksRoundTripAndCutALongerFile) {
  Put(Work + "b.bin", "a much longer old content");
  // The s suffix keeps the leading NUL, which a plain char literal would cut the string at.
  const std::string bytes = "\0\x01\xEF\xBB\xBF"s;
  // A shorter block replaces longer old content completely, and the bytes are written verbatim,
  // mark bytes included.
  EXPECT_TRUE(WriteBlockToFile(Work + "b.bin", bytes.data(), bytes.size()));
  EXPECT_EQ(Get(Work + "b.bin"), bytes);
  Put(Work + "m.bin", "\xEF\xBB\xBF" "xyz");
  std::unique_ptr<char[]> block;
  std::int64_t size = 0;
  ASSERT_TRUE(ReadBlockFromFile(Work + "m.bin", block, size));
  // Reading a block drops a leading mark, leaving "xyz".
  EXPECT_EQ(std::string(block.get(), std::size_t(size)), "xyz");
}

TEST_F(FilesTest, SameDataInFileComparesPieceByPiece) {
  // The file carries a mark, which the comparison skips. The changed byte sits just past the first
  // 0x20000 bytes, and one extra byte must also count as a difference.
  std::string big(0x20000 * 2 + 10, 'a');
  Put(Work + "big.txt", "\xEF\xBB\xBF" + big);
  Put(Work + "empty.txt", "");
  EXPECT_TRUE(SameDataInFile(Work + "big.txt", big));
  std::string late = big;
  late[0x20000 + 3] = 'b';
  EXPECT_FALSE(SameDataInFile(Work + "big.txt", late));
  EXPECT_FALSE(SameDataInFile(Work + "big.txt", big + "a"));
  EXPECT_TRUE(SameDataInFile(Work + "empty.txt", ""));
  // A missing file compares false without adding to the message history.
  EXPECT_FALSE(SameDataInFile(Work + "missing.txt", ""));
  EXPECT_TRUE(Ignores.empty()) << "a missing file is no error here";
}

TEST_F(FilesTest, FileOperationsReportFailures) {
  EXPECT_FALSE(CreateDirEx(""));
  EXPECT_TRUE(CreateDirsEx(Work + "x/y/z/"));
  EXPECT_TRUE(std::filesystem::is_directory(Work + "x/y/z"));
  Put(Work + "file", "");
  // Making folders through a plain file fails, and EEXIST names the file's path with a slash.
  EXPECT_FALSE(CreateDirsEx(Work + "file/sub/"));
  EXPECT_EQ(Messages().back(), ErrorCodeToStr(EEXIST) + "\n'" + Work + "file/'");

  Put(Work + "s.txt", "source");
  // s.txt is read-only, and d.txt is expected to become read-only as well after the copy. Copying
  // "file" over it must still succeed and leave it empty.
  chmod((Work + "s.txt").c_str(), 0444);
  EXPECT_TRUE(CopyFileRetry(Work + "s.txt", Work + "d.txt", false));
  EXPECT_TRUE(CopyFileRetry(Work + "file", Work + "d.txt", false)) << "a read-only destination is overwritten";
  EXPECT_EQ(Get(Work + "d.txt"), "");
  // With the fail-if-exists flag, the existing d.txt stops the copy with EEXIST.
  EXPECT_FALSE(CopyFileRetry(Work + "s.txt", Work + "d.txt", true));
  EXPECT_EQ(Messages().back(), ErrorCodeToStr(EEXIST) + "\nDuring copying file \n" + Work + "s.txt\nto\n" + Work + "d.txt");
  EXPECT_TRUE(Log.Has("Copy file \"" + Work + "s.txt\" to \"" + Work + "d.txt\"", mlDebug));

  // Renaming replaces the existing d.txt. Once s.txt is gone, a second rename fails with ENOENT.
  EXPECT_TRUE(RenameFileRetry(Work + "s.txt", Work + "d.txt"));
  EXPECT_EQ(Get(Work + "d.txt"), "source");
  EXPECT_FALSE(RenameFileRetry(Work + "s.txt", Work + "e.txt"));
  EXPECT_EQ(Messages().back(), ErrorCodeToStr(ENOENT) + "\n" + Work + "s.txt\n" + Work + "e.txt");

  // Deleting a file that is already gone fails.
  EXPECT_TRUE(DeleteFileEx(Work + "d.txt"));
  EXPECT_FALSE(DeleteFileEx(Work + "d.txt"));
  EXPECT_TRUE(Log.Has("Delete file \"" + Work + "d.txt\"", mlDebug));
}

TEST_F(FilesTest, ModifiedTimeOfFilesAndDirectories) {
  Put(Work + "t.txt", "");
  // Only the modified time is set, to 1700000000 s plus 500000000 ns, and the access time is left
  // alone. In TFileTime's nanoseconds that is 1700000000 × 1000000000 + 500000000.
  const timespec when[2] = {{0, UTIME_OMIT}, {1700000000, 500000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, (Work + "t.txt").c_str(), when, 0), 0);
  TFileTime time = 0;
  ASSERT_TRUE(GetFileModified(Work + "t.txt", time));
  EXPECT_EQ(time, TFileTime(1700000000) * 1000000000 + 500000000);
  EXPECT_NEAR(FileTimeToDateTime(time), UnixTimeToDateTime(1700000000, 500000000), 1e-9);
  // A folder has a nonzero time. A missing path gives 0 from one overload and false from the
  // other.
  EXPECT_NE(GetFileModified(Work), 0);
  EXPECT_EQ(GetFileModified(Work + "none"), 0);
  EXPECT_FALSE(GetFileModified(Work + "none", time));
}

TEST_F(FilesTest, Filters) {
  // Each extension gets "*." in front, and extensions are joined with ";". An extension that
  // contains a dot, like "x.1", is used as written.
  EXPECT_EQ(MakeFilter("Text file", {"txt"}), "Text file (*.txt)|*.txt");
  EXPECT_EQ(AllFilesFilter, "All Files (*.*)|*.*");
  EXPECT_EQ(TextFilter, "Text file (*.txt)|*.txt|All Files (*.*)|*.*");
  EXPECT_EQ(SoundFilter, "Sound Wave (*.wav)|*.wav");
  EXPECT_EQ(MakeFilter("Logs", {"log", "x.1"}), "Logs (*.log;x.1)|*.log;x.1");
  // The first entry, "Any", joins all the extensions, then each type follows, then All Files.
  // MakeMultiFilter alone ends in "|".
  EXPECT_EQ(MakeMultiFilterWithAll({"bmp", "png"}, {"Bitmap", "PNG picture"}),
            "Any (bmp, png)|*.bmp;*.png|Bitmap (*.bmp)|*.bmp|PNG picture (*.png)|*.png|All Files (*.*)|*.*");
  EXPECT_EQ(MakeMultiFilter({"bmp"}, {"Bitmap"}), "Bitmap (*.bmp)|*.bmp|");
}

// Records FileName and InitialDir as they are when Execute runs, then returns Choice as the file
// name. An empty Choice stands for a cancelled dialog.
class TFakeDialog : public TFileDialog {
 public:
  bool Execute() override {
    SeenName = FileName;
    SeenDir = InitialDir;
    FileName = Choice;
    return !Choice.empty();
  }
  std::string Choice, SeenName, SeenDir;
};

// The preset name is only the file name, and the initial folder is the deepest existing folder of
// the expanded path: Data/missing does not exist, so bin/Data/ is used. The chosen full path is
// shortened back relative to ProgramDir.
TEST_F(FilesTest, ExecuteDialogPresetsAndShortensTheChoice) {
  std::filesystem::create_directories(Root + "bin/Data");
  TFakeDialog dialog;
  std::string name = "Data/missing/TreeO.txt";
  dialog.Choice = Root + "bin/Data/T.txt";
  EXPECT_TRUE(ExecuteDialog(dialog, name));
  EXPECT_EQ(dialog.SeenName, "TreeO.txt");
  EXPECT_EQ(dialog.SeenDir, Root + "bin/Data/");
  EXPECT_EQ(name, "Data/T.txt");
  dialog.Choice.clear();
  // A cancel returns false and leaves the name as it was.
  EXPECT_FALSE(ExecuteDialog(dialog, name));
  EXPECT_EQ(name, "Data/T.txt");
}
}  // namespace

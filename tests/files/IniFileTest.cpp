/*
 * Exercises the settings object TDIniFile against real files in the fixture's work folder. It
 * covers byte-exact writing after the mark, reading every value kind, lenient line parsing,
 * damaged and UTF-16 input, registered read/write procedures, timer-driven saving, the file watch
 * and replacement of the file on save. SetUp installs a fake timer factory that records each
 * repeating timer, so tests tick it by hand. Several tests fork a child to change its user or
 * file-size limit and report through the exit status. Equal file stamps (inode plus modification
 * time) prove that a save with nothing new left the file alone.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "ScriptedPresenter.h"
#include "core/uOutputFormat.h"
#include "files/uDIniFile.h"
#include "files/uWatch.h"
#include "platform/RepeatingTimer.h"

namespace {
using namespace std::string_literals;
namespace fs = std::filesystem;

// Every settings file starts with these bytes; Settings() checks and strips them, and expected
// file contents are built with it.
const std::string Mark = "\xEF\xBB\xBF";

// Ordinals 0 to 2 line up by position with the three identifiers in WindowStateIds, which RWEnum
// matches when an identifier is stored.
enum TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };
constexpr std::array<const char*, 3> WindowStateIds = {"wsNormal", "wsMinimized", "wsMaximized"};

// Timers that tick only when the test says so.
class TFakeTimer : public TRepeatingTimer {
 public:
  explicit TFakeTimer(std::function<void()> OnTick) : OnTick(std::move(OnTick)) {}
  // Removes itself from All so a destroyed timer is never ticked through a dangling pointer; the
  // factory in SetUp is what adds it.
  ~TFakeTimer() override { std::erase(All, this); }
  // Only records the interval so tests can check it (60000 ms in the timer test); Stop sets it
  // back to 0 and nothing is scheduled.
  void Start(int IntervalMs) override { Interval = IntervalMs; }
  void Stop() override { Interval = 0; }
  void Tick() { OnTick(); }
  std::function<void()> OnTick;
  int Interval = 0;
  // Every live fake timer in creation order; tests take All[0] as the single timer made by the
  // TDIniFile they construct.
  static inline std::vector<TFakeTimer*> All;
};

// A replacement of the file changes the inode and an in-place write changes the time, so equal
// stamps mean the file was not written.
struct TFileStamp {
  ino_t Inode;
  std::int64_t Seconds, Nanoseconds;
  bool operator==(const TFileStamp&) const = default;
};

// A failed stat fails the test non-fatally and still returns the zero-filled fields.
TFileStamp Stamp(const std::string& Path) {
  struct stat info {};
  EXPECT_EQ(stat(Path.c_str(), &info), 0) << Path;
  return {info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

class IniFileTest : public FilesFixture {
 protected:
  void SetUp() override {
    FilesFixture::SetUp();
    // Each repeating timer made during the test becomes a fake one and is registered in All before
    // ownership passes to the caller.
    SetRepeatingTimerFactory([](std::function<void()> OnTick) {
      auto timer = std::make_unique<TFakeTimer>(std::move(OnTick));
      TFakeTimer::All.push_back(timer.get());
      return timer;
    });
    Name = Work + "treelevels.ini";
  }
  void TearDown() override {
    // The factory is cleared with an empty function and watches are dropped before the base
    // tear-down, so no watch outlives the test's objects.
    SetRepeatingTimerFactory({});
    WatchedFiles.clear();
    FilesFixture::TearDown();
  }
  // The file as the settings object writes it, after the mark.
  void PutSettings(const std::string& Text) { Put(Name, Mark + Text); }
  // Even when the mark is missing, substr still drops as many bytes as the mark has, so the
  // comparison that follows usually fails too.
  std::string Settings() {
    const std::string bytes = Get(Name);
    EXPECT_TRUE(bytes.starts_with(Mark));
    return bytes.substr(Mark.size());
  }

  std::string Name;
};

// Expected layout: the content opens with an empty line, each later section follows a blank line,
// lines end in CRLF, an empty value keeps its '=' and a section without keys is still written.
TEST_F(IniFileTest, WritesTheExampleByteForByte) {
  {
    TDIniFile ini(Name);
    ini.WriteString("A", "x", "1");
    ini.WriteString("A", "y", "");
    ini.AddSection("B");
    // Writing makes a fresh object unsaved until Save succeeds.
    EXPECT_FALSE(ini.FileSaved());
    EXPECT_TRUE(ini.Save());
    EXPECT_TRUE(ini.FileSaved());
  }
  EXPECT_EQ(Get(Name), Mark + "\r\n[A]\r\nx=1\r\ny=\r\n\r\n[B]\r\n");
}

// Rewriting equal values clears FileSaved, yet the equal stamp shows Save and AutoSave compared
// content and skipped the write.
TEST_F(IniFileTest, LoadAndSaveLeaveTheFileUntouched) {
  PutSettings("\r\n[Options]\r\nLanguage=Czech\r\nCount=3\r\n\r\n[fMain]\r\nWidth=400\r\n");
  const TFileStamp before = Stamp(Name);
  {
    TDIniFile ini(Name);
    EXPECT_EQ(ini.ReadNum("fMain", "Width", 0), 400);
    // Writing the same values marks the object unsaved; the file still must not change.
    ini.WriteString("Options", "Language", "Czech");
    ini.WriteNum("Options", "Count", 3);
    EXPECT_FALSE(ini.FileSaved());
    EXPECT_TRUE(ini.Save());
    ini.AutoSave();
  }
  EXPECT_EQ(Stamp(Name), before);
  EXPECT_EQ(Settings(), "\r\n[Options]\r\nLanguage=Czech\r\nCount=3\r\n\r\n[fMain]\r\nWidth=400\r\n");
}

// Each case is a lambda returning text, so every kind compares the same way. Thousands separators
// are dropped, a leading blank is skipped and trailing letters are cut, 'true' is no boolean, and
// any nonzero number counts as true.
TEST_F(IniFileTest, ReadsEveryKindOfValue) {
  PutSettings(
      "[V]\r\nGrouped=1,234\r\nBlankFirst= 12abc\r\nLetters=abc\r\nEmpty=\r\nTrue=true\r\nMinusOne=-1\r\nTwo=2\r\n"
      "Float=-2.25\r\nExponent=1.5e300\r\nGroupedFloat=1,000.5\r\nNotFloat=1.5x\r\nEscaped=a\\nb\\\\c\r\n"
      "Big=4294967295\r\nNegative=-1\r\nWide=9223372036854775807\r\nBG=1\r\nDate=2024-03-05 14:07:09.125\r\n"
      "[Ordinal]\r\nWindowState=2\r\n[Misspelt]\r\nWindowState=wsMaximised\r\n[Outside]\r\nWindowState=7\r\n"
      "[Named]\r\nWindowState=wsMinimized\r\n[Grouped]\r\nWindowState=0,2\r\n[Lower]\r\nwindowstate=wsMaximized\r\n");
  TDIniFile ini(Name);
  // The enumeration's key is its type name without the T.
  const auto enumOf = [&](const char* Section, std::uint8_t Start) {
    std::uint8_t value = Start;
    // The key looked up is 'WindowState'; the Lower case shows that 'windowstate' does not match
    // it.
    ini.RWEnum(Section, "TWindowState", WindowStateIds, value, false);
    return std::to_string(value);
  };
  const struct {
    const char* What;
    std::function<std::string()> Read;
    std::string Expected;
  } cases[] = {
      {"grouped digits", [&] { return std::to_string(ini.ReadNum("V", "Grouped", -5)); }, "1234"},
      {"blank, digits, letters", [&] { return std::to_string(ini.ReadNum("V", "BlankFirst", -5)); }, "12"},
      {"letters only read as 0", [&] { return std::to_string(ini.ReadNum("V", "Letters", -5)); }, "0"},
      {"empty gives the default", [&] { return std::to_string(ini.ReadNum("V", "Empty", -5)); }, "-5"},
      {"missing gives the default", [&] { return std::to_string(ini.ReadNum("V", "None", -5)); }, "-5"},
      {"true is no number", [&] { return std::to_string(ini.ReadBool("V", "True", true)); }, "0"},
      {"-1 is true", [&] { return std::to_string(ini.ReadBool("V", "MinusOne", false)); }, "1"},
      {"2 is true", [&] { return std::to_string(ini.ReadBool("V", "Two", false)); }, "1"},
      {"float", [&] { return std::to_string(double(ini.ReadFloat("V", "Float", 7))); }, "-2.250000"},
      {"exponent", [&] { return std::to_string(ini.ReadFloat("V", "Exponent", 7) == 1.5e300L); }, "1"},
      {"grouped float", [&] { return std::to_string(double(ini.ReadFloat("V", "GroupedFloat", 7))); }, "1000.500000"},
      {"malformed float gives the default", [&] { return std::to_string(double(ini.ReadFloat("V", "NotFloat", 7))); },
       "7.000000"},
      {"missing float gives the default", [&] { return std::to_string(double(ini.ReadFloat("V", "None", 7))); },
       "7.000000"},
      {"enumeration by ordinal", [&] { return enumOf("Ordinal", wsNormal); }, "2"},
      {"misspelt identifier keeps the value", [&] { return enumOf("Misspelt", wsMinimized); }, "1"},
      {"ordinal outside keeps the value", [&] { return enumOf("Outside", wsMinimized); }, "1"},
      {"identifier", [&] { return enumOf("Named", wsNormal); }, "1"},
      {"grouped ordinal", [&] { return enumOf("Grouped", wsNormal); }, "2"},
      {"key of another case is not read", [&] { return enumOf("Lower", wsMinimized); }, "1"},
      {"escaped line break", [&] {
         std::string s = "old";
         ini.RWEscapedString("V", "Escaped", s, false);
         return s;
       }, "a\nb\\c"},
      {"escaped, missing", [&] {
         std::string s = "old";
         // A missing escaped string becomes empty instead of keeping "old", unlike the
         // enumeration, which keeps its value.
         ini.RWEscapedString("V", "None", s, false);
         return s;
       }, ""},
      {"unsigned counter", [&] {
         std::uint32_t n = 0;
         ini.RWNum64("V", "Big", n, false);
         return std::to_string(n);
       }, "4294967295"},
      {"unsigned counter keeps the low bits", [&] {
         std::uint32_t n = 0;
         // -1 stored into a 32-bit unsigned variable keeps the low 32 bits, all ones, which gives
         // 4294967295.
         ini.RWNum64("V", "Negative", n, false);
         return std::to_string(n);
       }, "4294967295"},
      {"64-bit", [&] { return std::to_string(ini.ReadNum64("V", "Wide", 0)); }, "9223372036854775807"},
      {"byte boolean has all bits", [&] {
         std::uint8_t b = 0;
         // A stored 1 reads into the byte boolean as 255, every bit set.
         ini.RWBG("V", "BG", b, false);
         return std::to_string(b);
       }, "255"},
      {"date-time round trip", [&] { return DateTimeToText(ini.ReadDateTime("V", "Date", 1), 3, ofPlain); },
       "2024-03-05 14:07:09.125"},
      {"date-time missing is 0", [&] { return std::to_string(ini.ReadDateTime("V", "None", 5)); }, "0.000000"},
      {"date-time empty is the default", [&] { return std::to_string(ini.ReadDateTime("V", "Empty", 5)); },
       "5.000000"},
  };
  // Cases run in table order and each failure is tagged with its description.
  for (const auto& c : cases) EXPECT_EQ(c.Read(), c.Expected) << c.What;
  // Exactly two warnings: the malformed float and the ordinal 7. A misspelt identifier, letters
  // after digits and missing keys stay silent.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"The value of 'NotFloat' in section 'V' is not a number: '1.5x'",
                                                  "The value of 'WindowState' in section 'Outside' is not one of its "
                                                  "choices: '7'"}));
}

// Ordinals outside 0 to 2 leave the value and warn once, even those that would land in range after
// narrowing: 4294967298 is 2 in 32 bits, 256 is 0 in a byte and 18446744073709551615 wraps to -1.
// A misspelt identifier keeps the value without a warning.
TEST_F(IniFileTest, AnEnumerationRefusesOrdinalsItDoesNotHaveWithOneWarning) {
  const struct {
    const char* Stored;
    std::uint8_t Read;
    bool Warned;
  } cases[] = {
      {"2", wsMaximized, false},
      {"3", wsMinimized, true},
      {"-1", wsMinimized, true},
      {"18446744073709551615", wsMinimized, true},
      {"18446744073709551616", wsMinimized, true},
      {"4294967298", wsMinimized, true},
      {"256", wsMinimized, true},
      {"wsMaximised", wsMinimized, false},
  };
  // Each case writes a fresh file and opens a new object, so nothing carries over between cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stored);
    Ignores.clear();
    PutSettings("[fMain]\r\nWindowState="s + c.Stored + "\r\n");
    TDIniFile ini(Name);
    std::uint8_t state = wsMinimized;
    ini.RWEnum("fMain", "TWindowState", WindowStateIds, state, false);
    EXPECT_EQ(state, c.Read);
    EXPECT_EQ(Messages().size(), c.Warned ? 1u : 0u);
  }
}

// Round trip through text: where Text is given, the stored text is the shortest that reads back to
// the same double, for example "0.1" and "5e-324" for the smallest denormal.
TEST_F(IniFileTest, NumbersReadBackExactly) {
  const struct {
    double Value;
    const char* Text;
  } doubles[] = {
      {7.790028409852322e-08, "7.790028409852322e-08"},
      {0.3720368 / 4775808, nullptr},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {-2.25, "-2.25"},
      {1e300, "1e+300"},
      {4.9406564584124654e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {123456789.125, "123456789.125"},
      {0, "0"},
  };
  // Long doubles beyond a double's range or precision, such as -1e4000 and 2^63, must come back
  // bit for bit as well.
  const long double longs[] = {1.0L / 3, 0.1L, 7.790028409852322e-08L, 0x1p63L, -1e4000L};
  // The 64-bit extremes must be stored as plain decimal text, as the ReadString check below shows.
  const std::int64_t integers[] = {INT64_MIN, INT64_MAX, -1, 0};
  {
    TDIniFile ini(Name);
    for (std::size_t i = 0; i < std::size(doubles); ++i) {
      double value = doubles[i].Value;
      ini.RWFloat("D", std::to_string(i), value, true);
    }
    for (std::size_t i = 0; i < std::size(longs); ++i) {
      long double value = longs[i];
      ini.RWFloat("L", std::to_string(i), value, true);
    }
    for (std::size_t i = 0; i < std::size(integers); ++i) {
      std::int64_t value = integers[i];
      ini.RWNum64("I", std::to_string(i), value, true);
    }
    ini.Save();
  }
  TDIniFile ini(Name);
  for (std::size_t i = 0; i < std::size(doubles); ++i) {
    SCOPED_TRACE(doubles[i].Value);
    // The start value is in none of the tables, so a key that was not read fails the comparison.
    double read = -7;
    ini.RWFloat("D", std::to_string(i), read, false);
    EXPECT_EQ(read, doubles[i].Value);
    // A null Text skips the text check; only the value read back is compared.
    if (doubles[i].Text) {
      EXPECT_EQ(ini.ReadString("D", std::to_string(i), ""), doubles[i].Text);
    }
  }
  for (std::size_t i = 0; i < std::size(longs); ++i) {
    long double read = -7;
    ini.RWFloat("L", std::to_string(i), read, false);
    EXPECT_EQ(read, longs[i]) << i;
  }
  for (std::size_t i = 0; i < std::size(integers); ++i) {
    std::int64_t read = 7;
    ini.RWNum64("I", std::to_string(i), read, false);
    EXPECT_EQ(read, integers[i]);
    EXPECT_EQ(ini.ReadString("I", std::to_string(i), ""), std::to_string(integers[i]));
  }
  EXPECT_TRUE(Messages().empty());
}

// One variable of every kind the two-way operations take.
struct TAllKinds {
  bool Flag = false;
  std::uint8_t BG = 0;
  std::int32_t Num = 0;
  std::int64_t Wide = 0;
  std::uint32_t Counter = 0;
  double Real = 0;
  long double Huge = 0, Tiny = 0, Edge = 0;
  std::string Text;
  TWindowState State = wsNormal;

  // Writing and reading use one call sequence, so each field goes through the same key both ways;
  // Save picks the direction.
  void RW(TDIniFile& Ini, bool Save) {
    Ini.RWBool("W", "Flag", Flag, Save);
    Ini.RWBG("W", "BG", BG, Save);
    Ini.RWNum("W", "Num", Num, Save);
    Ini.RWNum64("W", "Wide", Wide, Save);
    Ini.RWNum64("W", "Counter", Counter, Save);
    Ini.RWFloat("W", "Real", Real, Save);
    Ini.RWFloat("W", "Huge", Huge, Save);
    Ini.RWFloat("W", "Tiny", Tiny, Save);
    Ini.RWFloat("W", "Edge", Edge, Save);
    Ini.RWEscapedString("W", "Text", Text, Save);
    Ini.RWEnum("W", "TWindowState", WindowStateIds, State, Save);
  }
};

TEST_F(IniFileTest, WritesEveryKindOfValueAndReadsItBack) {
  // Huge, Tiny and Edge are long doubles; Text holds a CR, an LF, a tab and a backslash that the
  // escaped form must encode.
  TAllKinds written{true, 0xFF, -42, -9000000000, 4000000000u, 0.125, 1e30L, 1e-30L, 0x1p63L, "two\r\nlines\tand \\",
                    wsMaximized};
  {
    TDIniFile ini(Name);
    written.RW(ini, true);
    // A date-time of 0 is written as an empty value, as the check for "Never=" expects.
    ini.WriteDateTime("W", "Never", 0);
    ini.Save();
  }
  const std::string saved = Settings();
  // BG 255 is written as 1, and CR, LF, tab and the backslash are each written as a backslash
  // escape.
  for (const char* line : {"Flag=1\r\n", "BG=1\r\n", "Num=-42\r\n", "Wide=-9000000000\r\n", "Counter=4000000000\r\n",
                           "Real=0.125\r\n", "Text=two\\r\\nlines\\tand \\\\\r\n", "WindowState=wsMaximized\r\n",
                           "Never=\r\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line;
  TDIniFile ini(Name);
  TAllKinds read;
  read.RW(ini, false);
  EXPECT_TRUE(read.Flag);
  EXPECT_EQ(read.BG, 0xFF);
  EXPECT_EQ(read.Num, -42);
  EXPECT_EQ(read.Wide, -9000000000);
  EXPECT_EQ(read.Counter, 4000000000u);
  EXPECT_EQ(read.Real, 0.125);
  // The plain form holds neither: "Out of 64-bit range" and 0 would come back.
  EXPECT_EQ(read.Huge, 1e30L);
  EXPECT_EQ(read.Tiny, 1e-30L);
  EXPECT_EQ(read.Edge, 0x1p63L);
  EXPECT_EQ(read.Text, written.Text);
  EXPECT_EQ(read.State, wsMaximized);
  EXPECT_TRUE(Messages().empty());
}

// Lines end at CRLF, a lone LF or a lone CR; keys and values keep their blanks and case. Text
// before the first header is dropped, a duplicate key reads its first occurrence, a line without
// '=' becomes a key with an empty value, and '[Open' still opens a section named Open.
TEST_F(IniFileTest, ReadsLinesAsTheyAreWithoutTrimming) {
  PutSettings(
      "dropped=before any section\r\n[Size]\nwidth=5\rWidth=7\r\n\r\n\n[Dup]\r\na=1\r\na=2\r\n;word\r\nk=v=w\r\n"
      " key = value \r\n[Open\r\nx=1\r\n[Dup]\r\na=3\r\n[]\r\n[\r\nlast=1");
  TDIniFile ini(Name);
  std::int32_t width = 0;
  // The exact-case 'Width' (7) is found beside 'width' (5) in the same section.
  ini.RWNum("Size", "Width", width, false);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(ini.ReadNum("Size", "width", 0), 5);
  EXPECT_EQ(ini.ReadString("Size", "WIDTH", "none"), "none");
  EXPECT_EQ(ini.ReadString("size", "Width", "none"), "none");
  EXPECT_EQ(ini.ReadString("Dup", "a", ""), "1");
  EXPECT_TRUE(ini.ValueExists("Dup", ";word"));
  EXPECT_EQ(ini.ReadString("Dup", "k", ""), "v=w");
  EXPECT_EQ(ini.ReadString("Dup", " key ", ""), " value ");
  EXPECT_EQ(ini.ReadString("Open", "x", ""), "1");
  // Six sections: Size, Dup, Open, the second Dup, and two unnamed ones from '[]' and '['.
  EXPECT_EQ(ini.SectionCount(), 6);
  EXPECT_EQ(ini.Sections()[4].Name, "");
  EXPECT_EQ(ini.Sections()[5].Name, "");
  EXPECT_EQ(ini.ReadString("", "last", "none"), "none");  // the first of the two unnamed sections is empty
  // Only the first 'a' of the first Dup changes. The save also writes every line end as CRLF, adds
  // '=' to ';word' and closes both unnamed headers as '[]'.
  ini.WriteString("Dup", "a", "9");
  ini.Save();
  EXPECT_EQ(Settings(),
            "\r\n[Size]\r\nwidth=5\r\nWidth=7\r\n\r\n[Dup]\r\na=9\r\na=2\r\n;word=\r\nk=v=w\r\n key = value \r\n\r\n"
            "[Open]\r\nx=1\r\n\r\n[Dup]\r\na=3\r\n\r\n[]\r\n\r\n[]\r\nlast=1\r\n");
}

// K3 deleted and written again moves to the end: K4 shifts from index 4 to 3 and K3 lands at 39 of
// 40. EmptySection keeps the section at index 0 with no keys.
TEST_F(IniFileTest, EditsSectionsAndKeys) {
  TDIniFile ini(Name);
  for (int k = 0; k < 40; ++k) ini.WriteNum("Many", "K" + std::to_string(k), k);
  ini.DeleteValue("Many", "K3");
  EXPECT_FALSE(ini.ValueExists("Many", "K3"));
  EXPECT_EQ(ini.ReadNum("Many", "K39", -1), 39);
  EXPECT_EQ(ini.KeyIndex(ini.SectionIndex("Many"), "K4"), 3);
  ini.WriteString("Many", "K3", "back");
  EXPECT_EQ(ini.KeyIndex(ini.SectionIndex("Many"), "K3"), 39);
  ini.EmptySection("Many");
  EXPECT_EQ(ini.SectionIndex("Many"), 0);
  EXPECT_EQ(ini.Sections()[0].KeyCount(), 0);
  EXPECT_EQ(ini.ReadNum("Many", "K39", -1), -1);
  // Section index -1 yields -1 instead of failing.
  EXPECT_EQ(ini.KeyIndex(-1, "K1"), -1);
}

// Each value is cut at its first CR or LF and each cut warns once, so the header text never
// reaches the file as a line of its own.
TEST_F(IniFileTest, CutsAValueAtItsLineBreakSoThatNoKeyCanBeInjected) {
  {
    TDIniFile ini(Name);
    ini.WriteString("Files", "Last", "/tmp/a\n[Global Options]\r\nInjected=1");
    ini.WriteString("Files", "Other", "b\rc");
    ini.Save();
  }
  EXPECT_EQ(Settings(), "\r\n[Files]\r\nLast=/tmp/a\r\nOther=b\r\n");
  EXPECT_EQ(Messages().size(), 2u);
  TDIniFile ini(Name);
  EXPECT_EQ(ini.SectionIndex("Global Options"), -1);
}

// ASCII text as UTF-16 with its mark; Inserted (whole units, in the file's order) replaces "#".
std::string Utf16(std::string_view Text, bool BigEndian, std::string_view Inserted = "") {
  // The two mark bytes come in the chosen byte order.
  std::string bytes = BigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : Text) {
    // Inserted goes in unchanged, so a test can place a unit that plain ASCII cannot produce;
    // other characters get a zero high byte, first for big endian.
    if (c == '#') bytes += Inserted;
    else bytes += BigEndian ? "\0"s + c : c + "\0"s;
  }
  return bytes;
}

// Readable UTF-16 converts without a message. A bad byte or lone surrogate still loads every key,
// turns the bad unit into replacement bytes and warns once, naming Name + ".bad". That copy is
// made only at the save and holds the original bytes exactly. Each case saves UTF-8 after the
// mark, and a bad byte written later is replaced the same way.
TEST_F(IniFileTest, EveryReadableSectionOfADamagedOrUtf16FileIsKeptAndTheFileKeptAside) {
  const std::string text = "\r\n[A]\r\nx=#(\r\nz=1\r\n[B]\r\nw=2\r\n";
  const std::string replaced = "\xEF\xBF\xBD(";
  const struct {
    const char* Name;
    std::string Bytes;
    std::string X;
    bool Damaged;
  } cases[] = {
      {"UTF-8 with a bad byte", Mark + "\r\n[A]\r\nx=\xC3(\r\nz=1\r\n[B]\r\nw=2\r\n", replaced, true},
      {"no mark, a bad byte", "\r\n[A]\r\nx=\xFF(\r\nz=1\r\n[B]\r\nw=2\r\n", replaced, true},
      {"UTF-16 LE", Utf16(text, false, "\x59\x01"), "\xC5\x99(", false},
      {"UTF-16 BE", Utf16(text, true, "\x01\x59"), "\xC5\x99(", false},
      {"UTF-16 LE, a lone surrogate", Utf16(text, false, "\x00\xD8"s), replaced, true},
      {"UTF-16 BE, a lone surrogate", Utf16(text, true, "\xDC\x00"s), replaced, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Ignores.clear();
    // Removes the previous case's copy so the existence checks apply to this case only.
    fs::remove(Name + ".bad");
    Put(Name, c.Bytes);
    {
      TDIniFile ini(Name);
      EXPECT_EQ(ini.ReadString("A", "x", "default"), c.X);
      EXPECT_EQ(ini.ReadNum("A", "z", 0), 1);
      EXPECT_EQ(ini.ReadNum("B", "w", 0), 2);
      // Told at the start, before anything is saved.
      ASSERT_EQ(Messages().size(), c.Damaged ? 1u : 0u);
      if (c.Damaged) {
        EXPECT_NE(Messages()[0].find("'" + Name + ".bad'"), std::string::npos) << Messages()[0];
      }
      EXPECT_FALSE(fs::exists(Name + ".bad"));
      ini.WriteString("A", "y", "bad \xFF byte");
      ini.Save();
    }
    EXPECT_EQ(Messages().size(), c.Damaged ? 1u : 0u);
    if (c.Damaged) {
      EXPECT_EQ(Get(Name + ".bad"), c.Bytes);
    } else {
      EXPECT_FALSE(fs::exists(Name + ".bad"));
    }
    EXPECT_EQ(Settings(), "\r\n[A]\r\nx=" + c.X + "\r\nz=1\r\ny=bad \xEF\xBF\xBD byte\r\n\r\n[B]\r\nw=2\r\n");
  }
}

// The child may write the shared folder but cannot read the file. Save must fail instead of
// replacing it, so content held only on disk survives. Exit 0 means neither saved nor loaded; 1
// means it saved and 2 means it claims to have loaded.
TEST_F(IniFileTest, SavesNothingWhenTheFileCouldNotBeRead) {
  PutSettings("\r\n[Kept]\r\nOnlyOnDisk=1\r\n");
  const std::string before = Get(Name);
  // Another user cannot read the file but may replace it in the shared folder.
  chmod(Name.c_str(), 0);
  chmod(Root.c_str(), 0755);
  chmod(Work.c_str(), 0777);
  const pid_t child = fork();
  if (child == 0) {
    // Only root switches users; a failed switch exits 3, which fails the parent's check.
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    AppTempDir.clear();  // the copy goes beside the target, in the shared folder
    TDIniFile ini(Name);
    ini.WriteString("New", "x", "1");
    const bool saved = ini.Save();
    const bool loaded = ini.FileLoaded();
    // _exit skips destructors and the test tear-down in the child, so only the parent cleans up
    // the files.
    _exit(saved ? 1 : loaded ? 2 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Get(Name), before);
}

struct TRWLog {
  std::vector<std::string> Calls;
};

// A module of which several objects register.
class TModule {
 public:
  TModule(TRWLog& Log, std::string Id) : Log(Log), Id(std::move(Id)) {}
  // The log records the call and its direction first; the hook then reads or writes values or
  // changes registrations.
  void RWOptions(bool Save) {
    Log.Calls.push_back(Id + (Save ? " save" : " load"));
    if (OnRW) OnRW(Save);
  }
  // Unregistering matches the object as well as the function, as the test after this class shows.
  TRWOptions Proc() { return RWMethod<&TModule::RWOptions>(*this); }
  TRWLog& Log;
  std::string Id;
  std::function<void(bool)> OnRW;
};

// Registering runs a procedure once to load, and unregistering runs it once to save before
// removing it. RW then runs the rest in registration order, and the empty registration adds no
// call.
TEST_F(IniFileTest, RegisteredProceduresRunInOrderAndUnregisterByObject) {
  TRWLog log;
  TModule a(log, "a"), b(log, "b"), c(log, "c");
  TDIniFile ini(Name);
  ini.RegisterRW({});
  ini.RegisterRW(a.Proc());
  ini.RegisterRW(b.Proc());
  ini.RegisterRW(c.Proc());
  EXPECT_EQ(log.Calls, (std::vector<std::string>{"a load", "b load", "c load"}));
  log.Calls.clear();
  // Same function, another object: only b's entry goes.
  ini.UnregisterRW(b.Proc());
  ini.RW(false);
  ini.RW(true);
  EXPECT_EQ(log.Calls, (std::vector<std::string>{"b save", "a load", "c load", "a save", "c save"}));
  EXPECT_TRUE(Log.Has("RegisterRW 1", mlDebug));
  EXPECT_TRUE(Log.Has("UnregisterRW 2", mlDebug));
  ini.UnregisterRW(a.Proc());
  ini.UnregisterRW(c.Proc());
}

// The list changes while RW runs: b, removed by a, still gets its final save, while c, added
// mid-pass, loads once at registration and is not run again in that pass. The next pass runs a,
// then c.
TEST_F(IniFileTest, ReloadSurvivesProceduresThatRegisterOrUnregister) {
  TRWLog log;
  TModule a(log, "a"), b(log, "b"), c(log, "c");
  TDIniFile ini(Name);
  ini.RegisterRW(a.Proc());
  ini.RegisterRW(b.Proc());
  // a drops b on its next load and brings c in.
  bool swapped = false;
  a.OnRW = [&](bool Save) {
    if (Save || swapped) return;
    swapped = true;
    ini.UnregisterRW(b.Proc());
    ini.RegisterRW(c.Proc());
  };
  log.Calls.clear();
  ini.RW(false);
  EXPECT_EQ(log.Calls, (std::vector<std::string>{"a load", "b save", "c load"}));
  log.Calls.clear();
  ini.RW(false);
  EXPECT_EQ(log.Calls, (std::vector<std::string>{"a load", "c load"}));
}

int GlobalCalls = 0;
void GlobalRW(bool) { ++GlobalCalls; }

// Registration loads once and unregistration saves once; RW afterwards calls nothing, so the count
// is 2.
TEST_F(IniFileTest, PlainFunctionsRegisterToo) {
  TDIniFile ini(Name);
  const TRWOptions proc = RWFunction<&GlobalRW>();
  ini.RegisterRW(proc);
  ini.UnregisterRW(proc);
  ini.RW(false);
  EXPECT_EQ(GlobalCalls, 2);
}

// The constructor starts the timer at 60000 ms. A save into a missing folder leaves the object
// unsaved and the watch time at 0, and the next tick retries. A tick without changes keeps the
// stamp, a change rewrites the file, and the watch's OnChange reloads every procedure.
TEST_F(IniFileTest, TimerSavesOnlyChangesAndRetriesAfterAFailure) {
  const std::string dir = Work + "later/";
  Name = dir + "treelevels.ini";
  TRWLog log;
  TModule module(log, "m");
  std::int32_t value = 1;
  // The procedure reaches the object through IniFile, which is set after construction and cleared
  // before the object goes out of scope.
  module.OnRW = [&](bool Save) { IniFile->RWNum("M", "Value", value, Save); };
  TDIniFile ini(Name);
  IniFile = &ini;
  ASSERT_EQ(TFakeTimer::All.size(), 1u);
  TFakeTimer& timer = *TFakeTimer::All[0];
  EXPECT_EQ(timer.Interval, 60000);
  ini.RegisterRW(module.Proc());
  // The folder is missing: the save fails and is tried again at the next tick.
  timer.Tick();
  EXPECT_FALSE(ini.FileSaved());
  EXPECT_FALSE(fs::exists(Name));
  ASSERT_EQ(WatchedFiles.size(), 1u);
  EXPECT_EQ(WatchedFiles[0].LastWriteTime, 0);
  fs::create_directory(dir);
  timer.Tick();
  EXPECT_TRUE(ini.FileSaved());
  EXPECT_EQ(Settings(), "\r\n[M]\r\nValue=1\r\n");
  ASSERT_EQ(WatchedFiles.size(), 1u);
  // The watch holds the modification time of its own save, so that write is not taken for an
  // outside edit.
  EXPECT_EQ(WatchedFiles[0].LastWriteTime, GetFileModified(Name));
  const TFileStamp first = Stamp(Name);
  timer.Tick();
  EXPECT_EQ(Stamp(Name), first);
  value = 2;
  timer.Tick();
  EXPECT_EQ(Settings(), "\r\n[M]\r\nValue=2\r\n");
  EXPECT_EQ(WatchedFiles.size(), 1u);
  // The watch reloads: every registered procedure reads the new content.
  PutSettings("\r\n[M]\r\nValue=5\r\n");
  WatchedFiles[0].OnChange(Name);
  EXPECT_EQ(value, 5);
  ini.UnregisterRW(module.Proc());
  IniFile = nullptr;
}

TEST_F(IniFileTest, OwnSavesNeverAskAndAnOutsideEditReadsAgainOnYes) {
  TScriptedPresenter presenter;
  MessagePresenter = &presenter;
  std::int32_t value = 1;
  TRWLog log;
  TModule module(log, "m");
  module.OnRW = [&](bool Save) { IniFile->RWNum("M", "Value", value, Save); };
  TDIniFile ini(Name);
  IniFile = &ini;
  ini.RegisterRW(module.Proc());
  TFakeTimer& timer = *TFakeTimer::All[0];
  // Two saves of our own between checks; the watch records each, so nothing is asked.
  for (value = 2; value <= 3; ++value) {
    timer.Tick();
    WatchCheckFiles();
  }
  EXPECT_TRUE(presenter.Asked.empty());
  // Another program's edit, a second later than our own save.
  PutSettings("\r\n[M]\r\nValue=7\r\n");
  // Only the modification time changes, to one whole second after our save; UTIME_OMIT leaves the
  // access time alone.
  const timespec later[2] = {{0, UTIME_OMIT}, {GetFileModified(Name) / 1000000000 + 1, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Name.c_str(), later, 0), 0);
  presenter.Answers = {TScriptedPresenter::Yes};
  WatchCheckFiles();
  EXPECT_EQ(presenter.Asked, std::vector<std::string>{Name});
  EXPECT_EQ(value, 7);
  // A tick inside the next question saves nothing: Yes reads the user's edit, and the next tick
  // finds nothing to write.
  const struct {
    int Answer;
    std::int32_t Value;
  } answers[] = {{TScriptedPresenter::Yes, 8}, {TScriptedPresenter::No, 8}};
  std::int64_t seconds = 1;
  for (const auto& a : answers) {
    SCOPED_TRACE(a.Answer);
    const std::string edit = "\r\n[M]\r\nValue=" + std::to_string(a.Value) + "\r\n";
    value = 7;
    PutSettings(edit);
    // Later than every time the watch has seen.
    const timespec edited[2] = {{0, UTIME_OMIT}, {GetFileModified(Name) / 1000000000 + ++seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Name.c_str(), edited, 0), 0);
    // During runs while the question is open, letting the timer fire as a modal loop would.
    presenter.During = [&] { timer.Tick(); };
    presenter.Answers = {a.Answer};
    WatchCheckFiles();
    presenter.During = nullptr;
    EXPECT_EQ(Get(Name), Mark + edit);
    EXPECT_EQ(value, a.Answer == TScriptedPresenter::Yes ? a.Value : 7);
    // No keeps the program's values, which the next tick writes.
    timer.Tick();
    EXPECT_EQ(Get(Name), Mark + (a.Answer == TScriptedPresenter::Yes ? edit : "\r\n[M]\r\nValue=7\r\n"));
    presenter.Asked.clear();
    // A check right after the program's own save asks nothing.
    WatchCheckFiles();
    EXPECT_TRUE(presenter.Asked.empty());
  }
  ini.UnregisterRW(module.Proc());
  IniFile = nullptr;
}

// The nested tick from inside the procedure's save starts no second save, so the log holds one "m
// save" and one watch remains.
TEST_F(IniFileTest, ATickDuringASaveDoesNotSaveAgainInside) {
  TRWLog log;
  TModule module(log, "m");
  TDIniFile ini(Name);
  ini.RegisterRW(module.Proc());
  // A question's modal loop would let the next tick in while the procedures write.
  module.OnRW = [&](bool Save) {
    if (Save) TFakeTimer::All[0]->Tick();
  };
  log.Calls.clear();
  TFakeTimer::All[0]->Tick();
  EXPECT_EQ(log.Calls, std::vector<std::string>{"m save"});
  EXPECT_EQ(WatchedFiles.size(), 1u);
  module.OnRW = nullptr;
  ini.UnregisterRW(module.Proc());
}

// The child caps file size at 4096 bytes and ignores SIGXFSZ, so the oversized write fails with an
// error instead of killing it. The 100000-byte value cannot fit, Save and FileSaved must both
// report failure, and the old file must stay whole.
TEST_F(IniFileTest, AFailedSaveUnderAFileSizeLimitLeavesTheOldFileWhole) {
  PutSettings("\r\n[Old]\r\nValue=kept\r\n");
  const std::string before = Get(Name);
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    TDIniFile ini(Name);
    ini.WriteString("Old", "Value", std::string(100000, 'x'));
    const bool saved = ini.Save();
    _exit(saved || ini.FileSaved() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Get(Name), before);
}

// Saving through a symbolic link rewrites its target, leaves the link in place and keeps the
// target's 0640 mode.
TEST_F(IniFileTest, ReplacesTheTargetOfALinkAndKeepsItsMode) {
  const std::string target = Work + "real.ini";
  Put(target, Mark + "\r\n[A]\r\nx=1\r\n");
  chmod(target.c_str(), 0640);
  fs::create_symlink(target, Name);
  {
    TDIniFile ini(Name);
    ini.WriteString("A", "x", "2");
    EXPECT_TRUE(ini.Save());
  }
  EXPECT_TRUE(fs::is_symlink(Name));
  EXPECT_EQ(Get(target), Mark + "\r\n[A]\r\nx=2\r\n");
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  // 07777 keeps the permission and special bits and drops the file type.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Each line is about 1011 bytes, so close to 99000 keys fill 100 MB; Key98000 and the count above
// 98000 show the section was read to its end, and the save without changes keeps the stamp.
TEST_F(IniFileTest, LoadsAHundredMegabyteFile) {
  const std::string value(1000, 'v');
  std::string text = "\r\n[Big]\r\n";
  for (int k = 0; text.size() < 100'000'000; ++k) text += "Key" + std::to_string(k) + "=" + value + "\r\n";
  text += "\r\n[End]\r\nLast=1\r\n";
  PutSettings(text);
  const TFileStamp before = Stamp(Name);
  TDIniFile ini(Name);
  EXPECT_EQ(ini.ReadNum("End", "Last", 0), 1);
  EXPECT_EQ(ini.ReadString("Big", "Key98000", ""), value);
  EXPECT_GT(ini.Sections()[0].KeyCount(), 98000);
  ini.Save();
  EXPECT_EQ(Stamp(Name), before);
}

TEST_F(IniFileTest, KeepsAHundredThousandSectionsOfOneName) {
  std::string text = "\r\n";
  for (int s = 0; s < 100000; ++s) text += (s ? "\r\n[S]\r\nk=" : "[S]\r\nk=") + std::to_string(s) + "\r\n";
  PutSettings(text);
  const TFileStamp before = Stamp(Name);
  TDIniFile ini(Name);
  EXPECT_EQ(ini.ReadNum("S", "k", -1), 0);
  EXPECT_EQ(ini.SectionCount(), 100000);
  ini.Save();
  EXPECT_EQ(Stamp(Name), before);
  ini.WriteNum("S", "k", 7);
  ini.Save();
  // substr(12) drops the leading CRLF and the first section's 10 bytes "[S]\r\nk=0\r\n", since
  // only the first [S] takes the write.
  EXPECT_EQ(Settings(), "\r\n[S]\r\nk=7\r\n" + text.substr(12));
}

// The s-literals keep each NUL inside the std::string, so the name, key and value each carry one
// through the read, the write and the save.
TEST_F(IniFileTest, KeepsNulBytes) {
  PutSettings("\r\n[N\0]\r\nk\0ey=va\0lue\r\n"s);
  TDIniFile ini(Name);
  EXPECT_EQ(ini.ReadString("N\0"s, "k\0ey"s, ""), "va\0lue"s);
  ini.WriteString("N\0"s, "k\0ey"s, "\0"s);
  ini.Save();
  EXPECT_EQ(Settings(), "\r\n[N\0]\r\nk\0ey=\0\r\n"s);
}

// A process that has ended: its number is free until the system hands it out again.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  // Waiting reaps the child, so its number no longer belongs even to a zombie.
  waitpid(child, nullptr, 0);
  return child;
}

TEST_F(IniFileTest, ARewriteRemovesTheCopiesOfEndedProcessesOnly) {
  // The test's parent is still running, so its pid stands for a live process.
  const std::string ended = std::to_string(EndedProcess()), live = std::to_string(getppid());
  const std::vector<std::string> gone = {AppTempDir + "~treelevels.ini." + ended + ".1",
                                         Work + ".treelevels.ini.~" + ended + "-4"};
  const std::vector<std::string> kept = {AppTempDir + "~treelevels.ini." + live + ".1",
                                         Work + ".treelevels.ini.~" + live + "-4",
                                         AppTempDir + "~other.ini." + ended + ".1",
                                         Work + ".other.ini.~" + ended + "-4",
                                         AppTempDir + "~treelevels.ini." + ended + ".x",
                                         Work + "treelevels.ini." + ended + ".1"};
  for (const std::string& path : gone) Put(path, "copy");
  for (const std::string& path : kept) Put(path, "copy");
  TDIniFile ini(Name);
  ini.WriteString("A", "x", "1");
  EXPECT_TRUE(ini.Save());
  for (const std::string& path : gone) EXPECT_FALSE(fs::exists(path)) << path;
  for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
}

// With an empty file name, the start-up sweep removes ended copies of any name, dotted ones
// included. It keeps live pids, names without '~' and names with no counter.
TEST_F(IniFileTest, StartUpRemovesEveryEndedCopyInTheTemporaryFolder) {
  const std::string ended = std::to_string(EndedProcess()), live = std::to_string(getpid());
  const std::vector<std::string> gone = {AppTempDir + "~a.ini." + ended + ".1", AppTempDir + "~b.c.txt." + ended + ".12"};
  const std::vector<std::string> kept = {AppTempDir + "~a.ini." + live + ".1", AppTempDir + "a.ini." + ended + ".1",
                                         AppTempDir + "~a.ini." + ended};
  for (const std::string& path : gone) Put(path, "copy");
  for (const std::string& path : kept) Put(path, "copy");
  RemoveAbandonedCopies(AppTempDir, "");
  for (const std::string& path : gone) EXPECT_FALSE(fs::exists(path)) << path;
  for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
}
}  // namespace

// Option groups: their defaults, their reading from and writing to a settings section, and the
// text forms of every kind.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "../files/FilesFixture.h"
#include "files/uDIniFile.h"
#include "parser/uInputFormat.h"
#include "shell/uOptions.h"

namespace {
using namespace std::string_literals;

// The full 32-bit range given to colours, so no colour value is ever clamped when it is read.
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
// Must match the section header that Read writes into its text.
const std::string Section = "Options";

// Every option is keyed "Value", which is the key Read stores under and the stored-form test looks
// up. DefaultStr holds a combo's tab-separated items, a string default or a multi-line default.
TOption Make(TVisualStyle Typ, std::int32_t Default, std::int32_t Minimum = 0, std::int32_t Maximum = 0,
             std::string DefaultStr = "") {
  return {"Value", Typ, Default, Minimum, Maximum, std::move(DefaultStr), ""};
}

const TOption Check = Make(vsCheck, 1);
// Range 0..365, so reading "999" clamps to 365 and "-5" clamps to 0.
const TOption Spin = Make(vsSpin, 14, 0, 365);
const TOption Time = Make(vsTime, 500, 100, 60000);
const TOption Float = Make(vsFloat, 3, -10, 10);
// Items sit at positions 0, 1 and 2, so the default 1 is "Middle".
const TOption Combo = Make(vsCombo, 1, 0, 2, "Low\tMiddle\tHigh");
// Item positions + Minimum everywhere.
const TOption ComboFrom5 = Make(vsCombo, 6, 5, 7, "Low\tMiddle\tHigh");
const TOption Color = Make(vsColor, 0x00F0E0D0, IntMin, IntMax);
const TOption Text = Make(vsString, 0, 0, 0, "default");
// Its newline is stored as a backslash and "n", as the stored-form test shows.
const TOption Lines = Make(vsStrings, 0, 0, 0, "one\ntwo");

class OptionsTest : public FilesFixture {
 protected:
  // A settings object holding Text, on a file of its own (it saves itself when it goes).
  std::unique_ptr<TDIniFile> Ini(const std::string& Text) {
    // The counter gives each call its own file, so two settings objects in one test never share a
    // file.
    auto ini = std::make_unique<TDIniFile>(Work + "options" + std::to_string(++Files) + ".ini");
    ini->LoadFromFile();
    // The text is added after loading, so the object holds exactly the given section.
    ini->AddText(Text);
    return ini;
  }

  // The value read for Option when the section holds Value=Stored.
  TParam Read(const TOption& Option, const std::string& Stored) {
    TParam param;
    auto ini = Ini("[Options]\nValue=" + Stored + "\n");
    // A one-element span of options and of values; false means read.
    RWParams(std::span(&Option, 1), std::span(&param, 1), false, Section, *ini);
    return param;
  }

  int Files = 0;
};

struct TNumCase {
  const TOption* Option;
  std::string Stored;
  std::int32_t Num;
};

TEST_F(OptionsTest, NumbersReadFromTheFileStayInTheirRange) {
  // Worked cases: "1,00" reads as 100, " 12abc" as 12, and "letters" as 0 rather than the default
  // 14. Time's "0" rises to its minimum 100, and Check keeps only the lowest bit, so "3" gives 1.
  const std::vector<TNumCase> cases = {
      {&Spin, "999", 365},           {&Spin, "-5", 0},           {&Spin, "120", 120},
      {&Spin, "1,00", 100},          {&Spin, "letters", 0},      {&Spin, " 12abc", 12},
      {&Time, "99999", 60000},       {&Time, "0", 100},          {&Time, "250", 250},
      {&Color, "-2147483648", IntMin}, {&Color, "2147483647", IntMax}, {&Color, "255", 255},
      // The lowest bit only: -1 is true, 2 false.
      {&Check, "-1", 1},             {&Check, "2", 0},           {&Check, "3", 1},
      {&Check, "0", 0},
      {&Combo, "High", 2},           {&Combo, "Low", 0},         {&Combo, "2", 2},
      {&ComboFrom5, "Low", 5},       {&ComboFrom5, "High", 7},   {&ComboFrom5, "6", 6},
  };
  for (const TNumCase& c : cases)
    EXPECT_EQ(Read(*c.Option, c.Stored).Num, c.Num) << OptionToStr(*c.Option, TParam{}, true) << " " << c.Stored;
}

TEST_F(OptionsTest, AMissingKeyGivesTheDefault) {
  const std::vector<TOption> group = {Check, Spin, Time, Float, Combo, ComboFrom5, Color, Text, Lines,
                                      Make(vsCheck, 0), Make(vsButton, 0)};
  std::vector<TParam> params(group.size());
  // Every value starts stale, so each default must overwrite all that it covers.
  for (auto& p : params) p = {"stale", 77, 77.5};
  auto ini = Ini("[Options]\nOther=1\n");
  RWParams(group, params, false, Section, *ini);
  for (std::size_t i = 0; i < group.size(); ++i) {
    // A button has no stored value, so it has no default to compare.
    if (group[i].Typ == vsButton) continue;
    EXPECT_TRUE(SameParam(group[i], params[i])) << i;
  }
  EXPECT_TRUE(params[0].Bool());
  // Index 6 is Color, whose default is kept whole.
  EXPECT_EQ(params[6].Num, 0x00F0E0D0);
  EXPECT_EQ(params[8].Str, "one\ntwo");
}

TEST_F(OptionsTest, AnUnreadableComboTakesItsDefaultAndIsLogged) {
  // Item names are matched exactly, so a wrong case ("middle") or a trailing TAB is unreadable.
  for (const std::string stored : {"Bogus", "middle", "Low\t"}) {
    Log.Entries.clear();
    EXPECT_EQ(Read(ComboFrom5, stored).Num, 6) << stored;
    // Each unreadable text gives exactly one warning, and the warning quotes that text.
    ASSERT_EQ(Log.Entries.size(), 1u) << stored;
    EXPECT_EQ(Log.Entries[0].second, mlWarning);
    EXPECT_NE(Log.Entries[0].first.find(stored), std::string::npos) << Log.Entries[0].first;
  }
}

struct TFloatCase {
  std::string Stored;
  double Float;
};

TEST_F(OptionsTest, FloatsReadFromTheFileStayInTheirRange) {
  // Values outside -10..10 are clamped ("1e9" to 10). Text that does not parse as a double, such
  // as "1e5000" (out of double range), "x" or empty text, gives the default 3.
  const std::vector<TFloatCase> cases = {
      {"2.5", 2.5}, {"-2.25", -2.25}, {"1e9", 10}, {"-1e300", -10}, {"1e5000", 3}, {"x", 3}, {"", 3},
  };
  for (const TFloatCase& c : cases) EXPECT_EQ(Read(Float, c.Stored).Float, c.Float) << c.Stored;
}

TEST_F(OptionsTest, AWrittenGroupReadsBackTheSame) {
  std::vector<TOption> group = {Check, Spin, Time, Float, Combo, ComboFrom5, Color, Text, Lines, Make(vsButton, 0)};
  // Distinct names let the whole group share one section.
  for (std::size_t i = 0; i < group.size(); ++i) group[i].Name = "Option" + std::to_string(i);
  // -7.125 is exact in binary, so the float compares equal. The strings carry "=", ";", CR, LF, a
  // backslash and a TAB through the stored form.
  std::vector<TParam> written = {{"", 0, 0},   {"", 365, 0}, {"", 100, 0},    {"", 0, -7.125},
                                 {"", 2, 0},   {"", 5, 0},   {"", IntMin, 0}, {"a=b;c", 0, 0},
                                 {"x\r\ny\\z\t", 0, 0}, {"", 0, 0}};
  auto ini = Ini("");
  RWParams(group, written, true, Section, *ini);

  std::vector<TParam> read(group.size());
  // The read comes from a second object parsed from the first one's text, so it covers the
  // serialised form.
  auto again = Ini(ini->Text());
  RWParams(group, read, false, Section, *again);
  // The bound leaves out the last option, the button.
  for (std::size_t i = 0; i + 1 < group.size(); ++i) {
    EXPECT_EQ(read[i].Num, written[i].Num) << i;
    EXPECT_EQ(read[i].Float, written[i].Float) << i;
    EXPECT_EQ(read[i].Str, written[i].Str) << i;
  }
}

struct TStoredCase {
  TOption Option;
  TParam Param;
  std::string Stored;
};

TEST_F(OptionsTest, EachKindIsStoredInItsForm) {
  const std::vector<TStoredCase> cases = {
      {Check, {"", -1, 0}, "-1"},
      {Check, {"", 0, 0}, "0"},
      {Spin, {"", 1234567, 0}, "1234567"},
      {Float, {"", 0, 2.5}, "2.5"},
      {Combo, {"", 1, 0}, "Middle"},
      {ComboFrom5, {"", 7, 0}, "High"},
      // Beyond the list: the number.
      {Combo, {"", 9, 0}, "9"},
      {Color, {"", 0x00332211, 0}, std::to_string(0x00332211)},
      {Lines, {"a\nb", 0, 0}, "a\\nb"},
  };
  for (const TStoredCase& c : cases) {
    TParam param = c.Param;
    auto ini = Ini("");
    RWParams(std::span(&c.Option, 1), std::span(&param, 1), true, Section, *ini);
    EXPECT_EQ(ini->ReadString(Section, "Value", "(none)"), c.Stored);
  }
  // A button is written as nothing at all.
  TParam button;
  auto ini = Ini("");
  const TOption buttonOption = Make(vsButton, 0);
  RWParams(std::span(&buttonOption, 1), std::span(&button, 1), true, Section, *ini);
  EXPECT_FALSE(ini->ValueExists(Section, "Value"));
}

struct TTextCase {
  TOption Option;
  TParam Param;
  std::string Raw, Shown;
};

TEST_F(OptionsTest, ValuesAsTextAndBack) {
  // Raw is the number, Shown the combo item's name (2 gives "High"). Both texts must parse back to
  // the same value.
  const std::vector<TTextCase> cases = {
      {Check, {"", -1, 0}, "true", "true"},
      {Check, {"", 0, 0}, "false", "false"},
      {Spin, {"", 365, 0}, "365", "365"},
      {Time, {"", 60000, 0}, "60000", "60000"},
      {Float, {"", 0, -2.5}, "-2.5", "-2.5"},
      {Combo, {"", 2, 0}, "2", "High"},
      {ComboFrom5, {"", 5, 0}, "5", "Low"},
      // Red and blue exchanged, so the digits read as 00RRGGBB.
      {Color, {"", 0x00332211, 0}, "00112233", "00112233"},
      {Color, {"", std::int32_t(0xFF0000FFu), 0}, "FFFF0000", "FFFF0000"},
      {Color, {"", std::int32_t(0x80A0B0C0u), 0}, "80C0B0A0", "80C0B0A0"},
      {Text, {"with blanks", 0, 0}, "with blanks", "with blanks"},
  };
  for (const TTextCase& c : cases) {
    EXPECT_EQ(OptionToStr(c.Option, c.Param, true), c.Raw);
    EXPECT_EQ(OptionToStr(c.Option, c.Param, false), c.Shown);
    // Each form, raw and shown, is parsed back separately.
    for (const std::string& text : {c.Raw, c.Shown}) {
      TParam back;
      StrToParam(c.Option, text, back);
      EXPECT_EQ(back.Bool(), c.Param.Bool()) << text;
      EXPECT_EQ(back.Num, c.Param.Num) << text;
      EXPECT_EQ(back.Float, c.Param.Float) << text;
      EXPECT_EQ(back.Str, c.Param.Str) << text;
    }
  }
}

TEST_F(OptionsTest, ColoursTakeLowerCaseDigitsAndNumbers) {
  TParam param;
  // The eight digits are read as 00RRGGBB and red and blue are exchanged: "00aabbcc" gives
  // 0x00CCBBAA.
  StrToParam(Color, "00aabbcc", param);
  EXPECT_EQ(param.Num, 0x00CCBBAA);
  // Not eight digits: a number in the 00RRGGBB order.
  StrToParam(Color, "255", param);
  // 255 is 0x000000FF as 00RRGGBB, so it becomes blue in the stored order, 0x00FF0000.
  EXPECT_EQ(param.Num, 0x00FF0000);
}

TEST_F(OptionsTest, WrongTextsRaise) {
  TParam param;
  // Check accepts only lower-case "true" or "false".
  for (const std::string text : {"TRUE", "1", "", "yes"})
    EXPECT_THROW(StrToParam(Check, text, param), EOptionError) << text;
  // From text, a value out of range raises instead of being clamped as it is when read from a
  // file: Spin's "1000" and "-1" lie outside 0..365.
  for (const std::string text : {"abc", "1000", "-1"})
    EXPECT_THROW(StrToParam(Spin, text, param), EConversionError) << text;
  EXPECT_THROW(StrToParam(Combo, "Bogus", param), EConversionError);
  EXPECT_THROW(StrToParam(Float, "11", param), EConversionError);
}

TEST_F(OptionsTest, AWrongTableRaises) {
  TOption unknown = Make(vsUnknown, 0);
  TParam param;
  // DefaultParam and RWParams raise with different messages for the same unknown kind.
  try {
    DefaultParam(unknown, param);
    ADD_FAILURE();
  } catch (const EOptionError& e) {
    EXPECT_STREQ(e.what(), "Invalid option type.");
  }
  EXPECT_THROW(SameParam(unknown, param), EOptionError);
  auto ini = Ini("");
  try {
    RWParams(std::span(&unknown, 1), std::span(&param, 1), true, Section, *ini);
    ADD_FAILURE();
  } catch (const EOptionError& e) {
    EXPECT_STREQ(e.what(), "Invalid option visual style.");
  }
  // The failed write leaves no key behind.
  EXPECT_FALSE(ini->ValueExists(Section, "Value"));
}

struct TSameCase {
  TOption Option;
  TParam Param;
  bool Same;
};

TEST_F(OptionsTest, SameParamComparesWithTheDefault) {
  const std::vector<TSameCase> cases = {
      // Truth values, not numbers.
      {Check, {"", -1, 0}, true},   {Check, {"", 1, 0}, true},   {Check, {"", 0, 0}, false},
      {Make(vsCheck, 0), {"", 0, 0}, true},
      {Float, {"", 0, 3.0}, true},  {Float, {"", 3, 3.5}, false},
      {Spin, {"", 14, 0}, true},    {Spin, {"", 15, 14}, false},
      {Text, {"default", 0, 0}, true}, {Text, {"Default", 0, 0}, false},
      {Make(vsButton, 0), {"x", 5, 1}, true},
  };
  for (const TSameCase& c : cases)
    EXPECT_EQ(SameParam(c.Option, c.Param), c.Same) << OptionToStr(c.Option, c.Param, true);
}

// The enum values index the options array, and each id's "sa" prefix is dropped to form the name.
enum TSample : std::uint8_t { saFirstOption, saBackgroundColor, saX };
constexpr std::array<const char*, 3> SampleIds = {"saFirstOption", "saBackgroundColor", "saX"};

TEST_F(OptionsTest, NamesComeFromTheIdentifiersAndColoursTakeTheWholeRange) {
  // The colour is given range 0..0, which InitOptionNames widens to the full 32-bit range. The
  // spin keeps its maximum 9.
  std::array<TOption, 3> options = {Make(vsSpin, 1, 0, 9), Make(vsColor, 0), Make(vsCheck, 0)};
  InitOptionNames(SampleIds, options);
  EXPECT_EQ(options[saFirstOption].Name, "FirstOption");
  EXPECT_EQ(options[saBackgroundColor].Name, "BackgroundColor");
  EXPECT_EQ(options[saX].Name, "X");
  EXPECT_EQ(options[saFirstOption].Maximum, 9);
  EXPECT_EQ(options[saBackgroundColor].Minimum, IntMin);
  EXPECT_EQ(options[saBackgroundColor].Maximum, IntMax);

  std::array<TOption, 2> tooFew{};
  // Three ids but two options raises.
  EXPECT_THROW(InitOptionNames(SampleIds, tooFew), EOptionError);
}
}  // namespace

/*
 * Checks the string helpers of core/uStrings.h, mostly through tables that a loop runs row by row,
 * streaming the input into the failure message. Positions are 1-based: position 0 and positions
 * past the end read as nothing, a failed search gives 0, and readers that take a position by
 * reference move it past what they consumed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/uStrings.h"
#include "core/uTypes.h"

namespace {
// PosEx searches backwards when To lies before From, clamping both to the starts that exist.
// Example: {"b", "abcb", 7}: with no To the end is the length 4, so the search runs back from 7 to
// 4 and finds b at 4. {"ab", "abab", 9} stops at 4, where "ab" cannot start, and gives 0.
TEST(Strings, PosExSearchesBothWays) {
  const struct {
    const char *Sub, *S;
    std::size_t From, To, Expected;
  } cases[] = {
      {"b", "abcb", 3, std::string::npos, 4},
      {"b", "abcb", 1, std::string::npos, 2},
      {"", "abcb", 1, std::string::npos, 0},
      {"abcde", "abcb", 1, std::string::npos, 0},
      {"b", "abcb", 0, std::string::npos, 2},  // positions below 1 count as 1
      {"b", "abcb", 9, 1, 4},                  // backwards from beyond the end
      {"b", "abcb", 3, 1, 2},
      {"b", "abcb", 3, 3, 0},
      {"cb", "abcb", 4, 100, 3},  // from beyond the last start tests that start only
      {"ab", "abcb", 2, 4, 0},
      // Without `to` the search ends at the text's length: a later start searches backwards.
      {"ab", "ab", 3, std::string::npos, 0},
      {"ab", "abab", 9, std::string::npos, 0},
      {"b", "abcb", 4, std::string::npos, 4},
      {"b", "abcb", 7, std::string::npos, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(PosEx(c.Sub, c.S, c.From, c.To), c.Expected) << c.Sub << " " << c.From;
  // Leaving To out acts like npos: From 3 lies past the two-character text, so the search runs
  // back only to 2 and gives 0.
  EXPECT_EQ(PosEx("ab", "ab", 3), 0u);
}

// Empty text, and CharAt at 0 or past the end, give '\0' instead of failing; StartStr(Prefix,
// Text) compares case-sensitively.
TEST(Strings, CharacterAccessAndPrefix) {
  EXPECT_EQ(FirstChar(""), '\0');
  EXPECT_EQ(FirstChar("ab"), 'a');
  EXPECT_EQ(LastChar(""), '\0');
  EXPECT_EQ(LastChar("ab"), 'b');
  EXPECT_EQ(CharAt("ab", 0), '\0');
  EXPECT_EQ(CharAt("ab", 2), 'b');
  EXPECT_EQ(CharAt("ab", 3), '\0');
  EXPECT_TRUE(StartStr("", "x"));
  EXPECT_TRUE(StartStr("ab", "abc"));
  EXPECT_FALSE(StartStr("abc", "ab"));
  EXPECT_FALSE(StartStr("Ab", "abc"));
}

// The length 9 keeps the leading NUL, which the space trimmers strip along with the control
// whitespace. DelLastNumber removes trailing digits and one underscore, so "Name__1" keeps one;
// DelAmpersands turns "&&" into "&" and drops a lone "&".
TEST(Strings, TrimmingAndDeleting) {
  using TEdit = void (*)(std::string&);
  const struct {
    TEdit Edit;
    std::string In;
    const char* Expected;
  } cases[] = {
      {DelBeginSpace, std::string("\0\t\n\v\r x \t", 9), "x \t"},
      {DelEndSpace, std::string(" x\0\t\n\v\r ", 9), " x"},
      {DelBESpace, " \tx y\r\n", "x y"},
      {DelBESpace, " \t ", ""},
      {DelQuote, "\"x\"", "x"},
      {DelQuote, "\"x", "x"},
      {DelQuote, "x\"", "x"},
      {DelQuote, "\"", ""},
      {DelLastNumber, "CheckBox1", "CheckBox"},
      {DelLastNumber, "Name_12", "Name"},
      {DelLastNumber, "Name__1", "Name_"},
      {DelLastNumber, "Name", "Name"},
      {DelLastNumber, "123", ""},
      {DelAmpersands, "&&File", "&File"},
      {DelAmpersands, "&Open", "Open"},
      {DelAmpersands, "a&&&b&", "a&b"},
      {CorrectDir, "/tmp", "/tmp/"},
      {CorrectDir, "/tmp/", "/tmp/"},
      {CorrectDir, "", ""},
  };
  for (const auto& c : cases) {
    std::string s = c.In;
    c.Edit(s);
    EXPECT_EQ(s, c.Expected) << c.In;
  }
}

// DelEndChar strips only the trailing run, the Chars variants take an unordered set, and
// DelFirstChars and DelLastChars empty the string when the count exceeds its length.
TEST(Strings, DeletingCountsAndSets) {
  std::string s = "a,b,,c";
  DelChars(s, ',');
  EXPECT_EQ(s, "abc");
  s = "xxyxx";
  DelEndChar(s, 'x');
  EXPECT_EQ(s, "xxy");
  s = "xyzabc";
  DelBeginChars(s, "zyx");
  EXPECT_EQ(s, "abc");
  DelEndChars(s, "cb");
  EXPECT_EQ(s, "a");
  DelEndChars(s, "a");
  EXPECT_EQ(s, "");
  s = "abcd";
  DelFirstChars(s, 1);
  EXPECT_EQ(s, "bcd");
  DelLastChars(s, 2);
  EXPECT_EQ(s, "b");
  DelLastChars(s, 0);
  EXPECT_EQ(s, "b");
  DelLastChars(s, 5);
  EXPECT_EQ(s, "");
  s = "ab";
  DelFirstChars(s, 7);
  EXPECT_EQ(s, "");
  EXPECT_EQ(AddQuote("a b"), "\"a b\"");
}

// ReadToChar leaves Pos just past the delimiter: "=" is at 4, so Pos becomes 5. With no delimiter
// left it returns the rest and sets Pos to size + 2, so a further read gives "" and keeps Pos.
TEST(Strings, ReadingAtAMovingPosition) {
  const std::string s = "key=value;rest";
  std::size_t pos = 1;
  EXPECT_EQ(ReadToChar(s, pos, '='), "key");
  EXPECT_EQ(pos, 5u);
  EXPECT_EQ(ReadToChar(s, pos, ';'), "value");
  EXPECT_EQ(pos, 11u);
  EXPECT_EQ(ReadToChar(s, pos, ';'), "rest");
  EXPECT_EQ(pos, s.size() + 2);
  EXPECT_EQ(ReadToChar(s, pos, ';'), "");
  EXPECT_EQ(pos, s.size() + 2);
  EXPECT_EQ(ReadToCharFromStart(s, '='), "key");
  EXPECT_EQ(ReadToCharFromStart(s, '#'), s);

  // "\r\n" is one break but "\n\r" is two, which gives the empty line; a lone CR also ends a line,
  // and Pos ends at size + 1.
  const std::string lines = "one\r\ntwo\n\rthree\rfour";
  pos = 1;
  std::vector<std::string> read;
  while (pos <= lines.size()) read.push_back(ReadToNewLine(lines, pos));
  EXPECT_EQ(read, (std::vector<std::string>{"one", "two", "", "three", "four"}));
  EXPECT_EQ(pos, lines.size() + 1);

  pos = 1;
  SkipSpace(" \t x", pos);
  EXPECT_EQ(pos, 4u);
  pos = 1;
  SkipSpace("\n x", pos);  // only TAB and space
  EXPECT_EQ(pos, 1u);
}

// Each '-' in the run of signs flips the sign, and Pos stops at the first character after the
// digits: " -+-12x" gives 12 with Pos on the "x", 7. Values wrap at the type's width: 4294967297
// is 2^32 + 1, so it reads as 1 in 32 bits.
TEST(Strings, IntegerReader) {
  const struct {
    std::string S;
    std::int64_t Value32, Value64;
    std::size_t PosAfter;
  } cases[] = {
      {" -+-12x", 12, 12, 7},
      {"--", 0, 0, 3},
      {"", 0, 0, 1},
      {"\t 42", 42, 42, 5},
      {"-7", -7, -7, 3},
      {"abc", 0, 0, 1},
      {"2147483648", -2147483648LL, 2147483648LL, 11},  // wraps at the type's width
      {"-2147483648", -2147483648LL, -2147483648LL, 12},
      {"9223372036854775808", 0, std::numeric_limits<std::int64_t>::min(), 20},
      {"4294967297", 1, 4294967297LL, 11},
  };
  for (const auto& c : cases) {
    std::size_t pos = 1;
    EXPECT_EQ(ReadNumAt(c.S, pos), c.Value32) << c.S;
    EXPECT_EQ(pos, c.PosAfter) << c.S;
    pos = 1;
    EXPECT_EQ(ReadNum64At(c.S, pos), c.Value64) << c.S;
    EXPECT_EQ(StrToNum(c.S), c.Value32) << c.S;
    EXPECT_EQ(StrToNum64(c.S), c.Value64) << c.S;
  }
  // Starting on the "1" at 4, the reader takes 17 and stops on the comma at 6.
  std::size_t pos = 4;
  EXPECT_EQ(ReadNumAt("a, 17,3", pos), 17);
  EXPECT_EQ(pos, 6u);
}

// The search resumes after each inserted text, so "aaa" with "aa" gives "ba"; an empty pattern
// changes nothing.
TEST(Strings, ReplaceNeverSearchesInsertedText) {
  EXPECT_EQ(ReplaceF("aXa", "a", "aa"), "aaXaa");
  EXPECT_EQ(ReplaceF("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceF("abc", "", "x"), "abc");
  EXPECT_EQ(ReplaceF("abcabc", "bc", ""), "aa");
}

// ReplaceMulti walks the text once; where several patterns end at one position the first listed
// wins, and an empty pattern never matches.
TEST(Strings, ReplaceMultiOnePass) {
  const std::vector<std::string> froms = {"S", "F"}, tos = {"Started", "Finished"};
  const struct {
    std::vector<std::string> Froms, Tos;
    std::string In;
    const char* Expected;
  } cases[] = {
      {froms, tos, "S\tF", "Started\tFinished"},
      {{"ab"}, {"X"}, "aab", "aab"},  // the second a is not tried as a new start
      {{"ab"}, {"X"}, "abab", "XX"},
      {{"ab"}, {""}, "abab", ""},
      {{"a", "ab"}, {"1", "2"}, "ab", "1b"},  // the first pattern wins at a position
      {{"ab", "b"}, {"1", "2"}, "ab", "1"},
      // after a replacement every counter starts afresh: "bc" loses its progress at "b"
      {{"abx", "bc"}, {"1", "2"}, "abxbc", "12"},
      {{"ba", "a"}, {"a", "X"}, "ba", "a"},  // inserted text is not searched again
      {{"", "a"}, {"E", "A"}, "aa", "AA"},
      {{"a", "b"}, {"A"}, "ab", "Ab"},  // no replacement, no search
  };
  for (const auto& c : cases) {
    std::string s = c.In;
    ReplaceMulti(s, c.Froms, c.Tos);
    EXPECT_EQ(s, c.Expected) << c.In;
  }
}

// AddSpace spaces a capital only after a lowercase letter, so "HTMLFile" stays as it is; Plural
// gives "" for 1 and -1 and "s" for 0 and 2.
TEST(Strings, NamesAndCaptions) {
  EXPECT_EQ(FirstUpper("hELLO wORLD"), "Hello world");
  EXPECT_EQ(FirstUpper("x"), "X");
  EXPECT_EQ(FirstUpper(""), "");
  EXPECT_EQ(AddSpace("ReadOnly"), "Read Only");
  EXPECT_EQ(AddSpace("HTMLFile"), "HTMLFile");
  EXPECT_EQ(Plural(1), "");
  EXPECT_EQ(Plural(-1), "");
  EXPECT_EQ(Plural(0), "s");
  EXPECT_EQ(Plural(2), "s");
  // ComponentNameToKey strips the control prefix of these names; "CheckBox1" and "Label_2" lose
  // only their trailing number, and a bare "Memo" gives "".
  const struct {
    const char *Name, *Key;
  } keys[] = {
      {"ButtonOK", "OK"},       {"DButtonStart", "Start"}, {"ComboBoxSize", "Size"},
      {"EditName", "Name"},     {"MemoOutput", "Output"},  {"editLower", "Lower"},
      {"CheckBox1", "CheckBox"}, {"Label_2", "Label"},     {"Memo", ""},
  };
  for (const auto& k : keys) EXPECT_EQ(ComponentNameToKey(k.Name), k.Key) << k.Name;
  // ToIdentifier keeps letters, digits and '_', and prefixes "N" when the result would start with
  // a digit or be empty.
  EXPECT_EQ(ToIdentifier("3D view"), "N3Dview");
  EXPECT_EQ(ToIdentifier("--"), "N");
  EXPECT_EQ(ToIdentifier("Fatal Error"), "FatalError");
  EXPECT_EQ(ToIdentifier("a_b-1"), "a_b1");
}

// EnumNames drops the lowercase prefix and spaces the words, while EnumNamesRaw only drops the
// prefix; "ab", which has no capital, gives "".
TEST(Strings, EnumNamesFromIdentifiers) {
  const char* const ids[] = {"fmReadAndWrite", "fmX", "ab"};
  EXPECT_EQ(EnumNames(ids), (TArrayOfString{"Read And Write", "X", ""}));
  EXPECT_EQ(EnumNamesRaw(ids), (TArrayOfString{"ReadAndWrite", "X", ""}));
  EXPECT_EQ(EnumNames(MessageLevelIds)[mlFatalError], "Fatal Error");
  EXPECT_EQ(std::string(FalseTrue[true]), "true");
  EXPECT_EQ(std::string(NoYes[false]), "No");
}
}  // namespace

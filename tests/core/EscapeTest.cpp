#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/uEscape.h"

namespace {
using namespace std::string_literals;

TEST(Escape, AddEscapeWritesLettersOctalOrKeepsBytes) {
  const struct {
    std::string In;
    bool KeepOther;
    std::string Expected;
  } cases[] = {
      {"\a\b\t\n\v\f\r\x1b", false, R"(\a\b\t\n\v\f\r\e)"},
      {"a\\b", false, R"(a\\b)"},
      {"\"'? ~\x7f", false, "\"'? ~\x7f"},
      {"\x01\xff", false, R"(\001\377)"},
      {"\0"s, false, R"(\000)"},
      {"\x01\x1f\x80\xff", true, "\x01\x1f\x80\xff"},
      {"x\ny\\", true, R"(x\ny\\)"},
      {"\xc3\xa9", false, R"(\303\251)"},
  };
  // With KeepOther false, 0x01 becomes \001 and 0xff becomes \377, while printable bytes and 0x7f
  // stay as they are.
  for (const auto& c : cases) EXPECT_EQ(AddEscape(c.In, c.KeepOther), c.Expected) << c.In;
}

TEST(Escape, RemoveEscapeReadsEveryForm) {
  const struct {
    std::string In, Expected;
  } cases[] = {
      {R"(\\\"\'\?)", "\\\"'?"},
      {R"(\a\b\f\n\r\t\v\e\E)", "\a\b\f\n\r\t\v\x1b\x1b"},
      {R"(\x4 )", "\x04 "},
      {R"(\u0161)", "\x61"},
      {R"(\U12345)", "45"},  // low byte of 0x1234, then the fifth digit
      {R"(\x)", "\0"s},
      {R"(\xg)", "\0g"s},
      {R"(\x414)", "A4"},
      {R"(\101B)", "AB"},
      {R"(\7777)", "\xff" "7"},  // three digits, modulo 256
      {R"(\18)", "\x01" "8"},    // 8 is no octal digit
      {R"(\08)", "\0"s + "8"},
      {R"(\q\%)", "q%"},
      {"ab\\", "ab"},
      {"plain", "plain"},
  };
  // An unknown escape drops its backslash, and a lone backslash at the end is dropped.
  for (const auto& c : cases) EXPECT_EQ(RemoveEscape(c.In), c.Expected) << c.In;
}

TEST(Escape, RoundTripForEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, char(b));
    EXPECT_EQ(RemoveEscape(AddEscape(one, false)), one) << b;
    EXPECT_EQ(RemoveEscape(AddEscape(one, true)), one) << b;
    // followed by a digit that an octal or hex reader could swallow
    const std::string withDigit = one + "7";
    EXPECT_EQ(RemoveEscape(AddEscape(withDigit, false)), withDigit) << b;
    all += char(b);
  }
  EXPECT_EQ(RemoveEscape(AddEscape(all + all, false)), all + all);
  EXPECT_EQ(RemoveEscape(AddEscape(all + all, true)), all + all);
  const std::string escaped = AddEscape(all, false);
  // No raw CR or LF survives escaping, so the escaped text always stays on one line.
  EXPECT_EQ(escaped.find_first_of("\r\n"), std::string::npos);
}
}  // namespace

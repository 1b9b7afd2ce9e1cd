/*
 * Tests the TDParser tokenizer: the kind and text of each token, numbers in several bases and with
 * custom separators, exponent limits, line counting, strings and comments, report positions and
 * the cap on errors, and ReadDuration. Several fast paths are checked against the general path:
 * digit runs, identifier runs and NextIntegerCommaIdentifier. So is the mode without copies, where
 * CopyTokenText is false and TokenChars gives the text. Options are set before the first
 * NextToken. Several tests set Messages back to nullptr before the parser goes out of scope, so no
 * closing report about unread text is added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/uCharset.h"
#include "parser/uDParser.h"
#include "parser/uParserMsg.h"

namespace {
struct Token {
  TTokenKind Kind;
  std::string Text;
  // The defaulted comparison lets whole token lists compare in one expectation.
  bool operator==(const Token&) const = default;
};

// Prints the kind as a number, so gtest failure output can show a Token.
std::ostream& operator<<(std::ostream& os, const Token& t) { return os << int(t.Kind) << " [" << t.Text << "]"; }

std::vector<Token> Tokens(const std::string& Text) {
  TDParser parser(Text);
  std::vector<Token> tokens;
  do {
    parser.NextToken();
    tokens.push_back({parser.InputType, parser.TokenText});
  } while (parser.InputType != tkEndOfInput && tokens.size() < 100);
  return tokens;
}

// Reads one token and returns its value; a number has the kind tkInteger even when it has a
// fraction.
long double NumberValue(const std::string& Text, TParserMessages* Messages = nullptr) {
  TDParser parser(Text);
  parser.Messages = Messages;
  parser.NextToken();
  parser.Messages = nullptr;  // no closing report about the unread end
  EXPECT_EQ(parser.InputType, tkInteger) << Text;
  return parser.TokenReal;
}
}  // namespace

TEST(Tokenizer, TokenKindsAndTexts) {
  struct Case { std::string text; std::vector<Token> tokens; };
  // "12 " gives an empty tkNone token for the trailing blank before the end; ":=" is one token but
  // ": =" is two; an unknown character such as '&' is a tkNone token holding that character.
  const std::vector<Case> cases = {
      {"12 ", {{tkInteger, "12"}, {tkNone, ""}, {tkEndOfInput, ""}}},
      {"", {{tkEndOfInput, ""}}},
      {"abc_1 x", {{tkIdentifier, "abc_1"}, {tkIdentifier, "x"}, {tkEndOfInput, ""}}},
      {":= **", {{tkAssign, ":="}, {tkDoubleStar, "**"}, {tkEndOfInput, ""}}},
      {": =", {{tkColon, ":"}, {tkEqual, "="}, {tkEndOfInput, ""}}},
      {"&", {{tkNone, "&"}, {tkEndOfInput, ""}}},
      {"(1,LR)", {{tkLParen, "("}, {tkInteger, "1"}, {tkComma, ","}, {tkIdentifier, "LR"}, {tkRParen, ")"},
                  {tkEndOfInput, ""}}},
      {"%+-*/^[]{}<>=;.!\"\xAC", {{tkPercent, "%"}, {tkPlus, "+"}, {tkMinus, "-"}, {tkStar, "*"}, {tkSlash, "/"},
                                 {tkCaret, "^"}, {tkLSquare, "["}, {tkRSquare, "]"}, {tkLBrace, "{"},
                                 {tkRBrace, "}"}, {tkLess, "<"}, {tkGreater, ">"}, {tkEqual, "="},
                                 {tkSemicolon, ";"}, {tkPeriod, "."}, {tkExclamation, "!"}, {tkQuote, "\""},
                                 {tkNot, "\xAC"}, {tkEndOfInput, ""}}},
      // "¬" typed in UTF-8 is the same complement as the byte 172; C2 alone stays unknown.
      {"\xC2\xAC" "1\xAC", {{tkNot, "\xC2\xAC"}, {tkInteger, "1"}, {tkNot, "\xAC"}, {tkEndOfInput, ""}}},
      {"\xC2" "1", {{tkNone, "\xC2"}, {tkInteger, "1"}, {tkEndOfInput, ""}}},
      // Only TAB, space, CR and LF are blanks: other control bytes are tokens of their own.
      {"\v1", {{tkNone, "\v"}, {tkInteger, "1"}, {tkEndOfInput, ""}}},
      {"'a'", {{tkNone, "'"}, {tkIdentifier, "a"}, {tkNone, "'"}, {tkEndOfInput, ""}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

// The names reach messages, the log and the window, which all take UTF-8.
TEST(Tokenizer, KindNamesAreUtf8) {
  for (const char* name : TokenKindNames) EXPECT_TRUE(IsValidUtf8(name)) << name;
  EXPECT_STREQ(TokenKindNames[tkNot], "\xC2\xAC");
}

TEST(Tokenizer, NumbersInEveryBase) {
  struct Case { std::string text; long double value; std::int32_t integer; };
  // TokenInteger is TokenReal rounded half away from zero and clamped: "2.5" gives 3, "50%" is 0.5
  // and gives 1, "2e-2" gives 0, and 99999999999 gives 2147483647. '$' and "0x" mean hex, '#'
  // binary and "0o" octal; "1:30" is 90.
  const std::vector<Case> cases = {
      {"$1F", 31, 31},    {"#101", 5, 5},      {"0x1F", 31, 31},   {"0o17", 15, 15},
      {"1.5", 1.5L, 2},   {"2.5", 2.5L, 3},    {"1:30", 90, 90},   {"50%", 0.5L, 1},
      {"1E5", 1e5L, 100000}, {"2e-2", 0.02L, 0}, {"$ff", 255, 255}, {"007", 7, 7},
      {"1.2.3", 1.23L, 1},  // a second point continues the fraction
      {"99999999999", 99999999999.0L, 2147483647},
      {"#-5", -5, -5},
  };
  for (const Case& c : cases) {
    TDParser parser(c.text);
    parser.NextToken();
    EXPECT_EQ(parser.InputType, tkInteger) << c.text;
    EXPECT_NEAR(double(parser.TokenReal), double(c.value), 1e-12) << c.text;
    EXPECT_EQ(parser.TokenInteger, c.integer) << c.text;
    EXPECT_EQ(parser.TokenText, c.text) << c.text;
  }
}

TEST(Tokenizer, HexadecimalDigitsIncludeE) {
  // In hex, E is a digit and not an exponent, so "$1E2" is 0x1E2, that is 482.
  EXPECT_EQ(NumberValue("$1E2"), 0x1E2);
  EXPECT_EQ(NumberValue("0x1e"), 0x1E);
}

TEST(Tokenizer, SeparatorsOfNumbers) {
  {
    // With ',' as ThousandSep, "1,234" is one number, but in "1, 2" the comma followed by a space
    // ends the number and becomes its own token.
    TDParser parser(std::string_view("1,234 1, 2"));
    parser.ThousandSep = ",";
    parser.NextToken();
    EXPECT_EQ(parser.TokenReal, 1234);
    parser.NextToken();
    EXPECT_EQ(parser.TokenReal, 1);
    parser.NextToken();
    EXPECT_EQ(parser.InputType, tkComma);
    parser.NextToken();
    EXPECT_EQ(parser.TokenReal, 2);
  }
  {
    TDParser parser(std::string_view("3,25"));
    parser.DecimalSep = ",";
    parser.NextToken();
    EXPECT_EQ(parser.TokenReal, 3.25L);
  }
  {
    // A no-break space separator also groups on a plain space.
    TDParser parser(std::string_view("1 234"));
    parser.ThousandSep = "\xA0";
    parser.NextToken();
    EXPECT_EQ(parser.TokenReal, 1234);
  }
  {
    TDParser parser(std::string_view("1.5"));
    // With DotIsDecimal off, "1.5" reads as 1 followed by a period token.
    parser.DotIsDecimal = false;
    parser.NextToken();
    EXPECT_EQ(parser.TokenReal, 1);
    parser.NextToken();
    EXPECT_EQ(parser.InputType, tkPeriod);
  }
}

TEST(Tokenizer, ExponentLimits) {
  TParserMessages messages;
  // An exponent past the long double range is clamped to 4932 and reported, so the value becomes
  // 1E4932.
  EXPECT_EQ(NumberValue("1E9999", &messages), 1E4932L);
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_EQ(messages[0].Text, "Exponent out of range.");

  messages.Clear();
  // The value 2E4932 does not fit, so the exponent is dropped, leaving 2 with a range report.
  EXPECT_EQ(NumberValue("2E4932", &messages), 2.0L);  // would exceed 1.1E4932
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_EQ(messages[0].Text, "Value out of range.");

  messages.Clear();
  // 1E4932 still fits and adds no report; 0E9999 is 0 but its exponent is still clamped and
  // reported.
  EXPECT_EQ(NumberValue("1E4932", &messages), 1E4932L);
  EXPECT_EQ(NumberValue("0E9999", &messages), 0.0L);
  EXPECT_EQ(messages.Count(), 1);  // only the exponent clamp for 0E9999
}

// While a number is read it has no characters yet, whatever token came before it.
TEST(Tokenizer, ReportsWhileReadingANumberHaveAnEmptyToken) {
  for (const bool copy : {true, false}) {
    TParserMessages messages;
    TDParser parser(std::string_view("abc 1E9999"));
    parser.CopyTokenText = copy;
    parser.Messages = &messages;
    parser.NextToken();
    parser.NextToken();
    parser.Messages = nullptr;
    ASSERT_EQ(messages.Count(), 1);
    // "abc 1E9999" is 10 bytes, so the report sits at zero-based column 10, shown as 11..11: an
    // empty span at the end of the number, in both copy modes.
    EXPECT_EQ(TParserMessages::MessageToText(messages[0]), "[Error] (1, 11..11): Exponent out of range.") << copy;
  }
}

TEST(Tokenizer, HugeInputsStayFinite) {
  // Twenty thousand digits overflow no range: TokenInteger is clamped and TokenText keeps every
  // digit.
  const std::string digits(20000, '9');
  TDParser parser(digits);
  parser.NextToken();
  EXPECT_EQ(parser.TokenInteger, 2147483647);
  EXPECT_EQ(parser.TokenText.size(), digits.size());
}

TEST(Tokenizer, LineCounting) {
  TParserMessages messages;
  TDParser parser(std::string_view("a\r\nb\n\rc\r"));
  parser.Messages = &messages;
  std::vector<std::int32_t> lines;
  for (parser.NextToken(); parser.InputType != tkEndOfInput; parser.NextToken()) {
    if (parser.InputType == tkIdentifier) lines.push_back(parser.LineNumber);
  }
  EXPECT_EQ(lines, (std::vector<std::int32_t>{0, 1, 3}));  // CR LF is one line end, LF CR two
  EXPECT_EQ(parser.LineNumber, 4);
  // After the last line end, the line start is the end of the text.
  EXPECT_EQ(parser.LineStartPos, parser.TextLength);
}

TEST(Tokenizer, StringsAndComments) {
  // A doubled quote inside a string stands for one quote; a one-character string has the kind
  // tkChar; both block comment forms and the line comment are skipped up to the 7.
  TDParser parser(std::string_view("'it''s' 'x' { skip } (* skip *) // rest\n 7"));
  parser.EnableStrings = true;
  parser.EnableComments = true;
  parser.NextToken();
  EXPECT_EQ(parser.InputType, tkString);
  EXPECT_EQ(parser.TokenText, "it's");
  parser.NextToken();
  EXPECT_EQ(parser.InputType, tkChar);
  EXPECT_EQ(parser.TokenText, "x");
  parser.NextToken();
  EXPECT_EQ(parser.InputType, tkInteger);
  EXPECT_EQ(parser.TokenReal, 7);
}

TEST(Tokenizer, CommentBegin2NeedsComments) {
  // With comments off, "(*" is just a left parenthesis.
  EXPECT_EQ(Tokens("(*")[0], (Token{tkLParen, "("}));
}

TEST(Tokenizer, OpenStringsAndCommentsAreReported) {
  TParserMessages messages;
  {
    // The string is open at the line end and reading resumes with 5 on the next line; the brace
    // comment runs to the end of the text and gives a tkNone token, with a report naming its start
    // line, shown one-based as 2.
    TDParser parser(std::string_view("'abc\n5 { never closed"));
    parser.Messages = &messages;
    parser.EnableStrings = true;
    parser.EnableComments = true;
    parser.NextToken();
    EXPECT_EQ(parser.InputType, tkInteger);
    parser.NextToken();
    EXPECT_EQ(parser.InputType, tkNone);
  }
  ASSERT_EQ(messages.Count(), 3);
  EXPECT_EQ(messages[0].Text, "Unterminated string");
  EXPECT_EQ(messages[1].Text, "Line too long, unused chars");
  EXPECT_EQ(messages[2].Text, "Unexpected end of file in comment started on line 2");
}

TEST(Tokenizer, EmptyDelimitersNeverMatch) {
  // With StringSep, CommentBegin and LineComment cleared, nothing starts a string or comment, so
  // "ab" stays an identifier.
  TDParser parser(std::string_view("ab"));
  parser.EnableStrings = true;
  parser.EnableComments = true;
  parser.StringSep.clear();
  parser.CommentBegin.clear();
  parser.LineComment.clear();
  parser.NextToken();
  EXPECT_EQ(parser.InputType, tkIdentifier);
  parser.NextToken();
  EXPECT_EQ(parser.InputType, tkEndOfInput);
}

TEST(Tokenizer, ReportsCarryPositionsAndPlaceholders) {
  TParserMessages messages;
  {
    TDParser parser(std::string_view("x\n\n    abc rest"));
    parser.Messages = &messages;
    parser.NextToken();
    parser.NextToken();
    parser.Report(mkExpectedFound, "(", parser.TokenText);
    // An illegal character is shown quoted and as a two-digit hex code after '$'.
    parser.Report(mkIllegalCharacter, "\x07");
    // With no argument, the %1 placeholder stays in the text as it is.
    parser.Report(mkValueOutOfRange);
    parser.NextToken();
    parser.NextToken();
  }
  ASSERT_EQ(messages.Count(), 3);
  EXPECT_EQ(TParserMessages::MessageToText(messages[0]), "[Error] (3, 5..8): '(' expected but 'abc' found");
  EXPECT_EQ(messages[1].Text, "Illegal character in input file: '\x07' ($07)");
  EXPECT_EQ(messages[2].Text, "%1");
}

TEST(Tokenizer, ArgumentsAreNotSearchedForPlaceholders) {
  TParserMessages messages;
  TDParser parser(std::string_view(""));
  parser.Messages = &messages;
  // Arguments are inserted once and not scanned again, so "%2" inside an argument stays literal.
  parser.Report(mkExpectedFound, "%2", "b");
  EXPECT_EQ(messages[0].Text, "'%2' expected but 'b' found");
  parser.NextToken();
}

TEST(Tokenizer, TooManyMessagesAddsTheStopMessageOnce) {
  TParserMessages messages;
  TDParser parser(std::string_view(""));
  parser.Messages = &messages;
  // After 100 errors, one fatal stop message goes in at index 100 and Stopped is set; later
  // reports are still stored as errors, so 150 reports make 151 entries.
  for (int i = 0; i < 150; ++i) parser.Report(mkColonExpected, "");
  ASSERT_EQ(messages.Count(), 151);
  EXPECT_EQ(messages[99].Level, mlError);
  EXPECT_EQ(messages[100].Text, "Compilation terminated; too many errors");
  EXPECT_EQ(messages[100].Level, mlFatalError);
  EXPECT_TRUE(parser.Stopped);
  for (int i = 101; i < 151; ++i) EXPECT_EQ(messages[i].Level, mlError);
  parser.NextToken();
}

TEST(Tokenizer, ReadDurationCombinesTheLastFourValues) {
  struct Case { std::string text; std::int32_t expected; std::int32_t reports; };
  // Values separated by ':' tokens are combined from the last four as d:h:m:s, so the leading 9
  // has no effect; "100001" seconds is 100001000 ms, above the max, so it is clamped to 100000000
  // with one report.
  const std::vector<Case> cases = {
      {"1 : 30", 90000, 0},                 // minutes : seconds
      {"1:30", 90000, 0},                   // one sexagesimal number of seconds
      {"2 : 0 : 0", 7200000, 0},
      {"1 : 0 : 0 : 0", 86400000, 0},
      {"9 : 1 : 0 : 0 : 0", 86400000, 0},  // values before the days are ignored
      {"0.5", 500, 0},
      {"x", 0, 1},
      {"100001", 100000000, 1},             // above Max
  };
  for (const Case& c : cases) {
    TParserMessages messages;
    TDParser parser(c.text);
    parser.Messages = &messages;
    EXPECT_EQ(parser.ReadDuration(0, 100000000), c.expected) << c.text;
    EXPECT_EQ(messages.Count(), c.reports) << c.text;
    parser.Messages = nullptr;
  }
}

TEST(Tokenizer, ReadDurationReportsTheRange) {
  TParserMessages messages;
  TDParser parser(std::string_view("2"));
  parser.Messages = &messages;
  // 2 seconds is 2000 ms, below min 3000, so it is clamped to 3000; the message gives the range in
  // milliseconds.
  EXPECT_EQ(parser.ReadDuration(3000, 4000), 3000);
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_EQ(messages[0].Text, "Value 2000 out of range 3000..4000");
  parser.Messages = nullptr;
}

// Plain runs of digits are read on a short path: wherever the number syntax goes on, the number
// must read exactly as before, up to the same character.
TEST(Tokenizer, DigitRunsEndWhereTheNumberSyntaxEnds) {
  struct Case { std::string text; std::string decimalSep, thousandSep; long double value; std::string tokenText; };
  // Worked cases: "05-3" stops after "05"; "00x5" stops after "00", reading 0; ";" as DecimalSep
  // makes "12;5" 12.5; with DecimalSep "5", "1525" is 1.25; with ThousandSep "2" it is 155; a NUL
  // ThousandSep groups "12", NUL, "5" into 125.
  const std::vector<Case> cases = {
      {"123,", "", "", 123, "123"},
      {"0)", "", "", 0, "0"},
      {"0+5", "", "", 5, "0+5"},  // a lone '0' is passed over, then a sign may come
      {"0-5", "", "", -5, "0-5"},
      {"05-3", "", "", 5, "05"},
      {"0x1F", "", "", 31, "0x1F"},
      {"0o17", "", "", 15, "0o17"},
      {"00x5", "", "", 0, "00"},
      {"12.5", "", "", 12.5L, "12.5"},
      {"12:30", "", "", 750, "12:30"},
      {"12%", "", "", 0.12L, "12%"},
      {"12E2", "", "", 1200, "12E2"},
      {"12e2", "", "", 1200, "12e2"},
      {"12A", "", "", 12, "12"},  // not a digit in base 10
      {"123456789 ", "", "", 123456789, "123456789"},
      {"1234567890 ", "", "", 1234567890, "1234567890"},
      {"12;5", ";", "", 12.5L, "12;5"},
      {"1_234", "", "_", 1234, "1_234"},
      {"1 234", "", "\xA0", 1234, "1 234"},
      {"1 ", "", "\xA0", 1, "1 "},
      {"1  2", "", "\xA0", 1, "1"},  // the separator ends the number when a space follows it
      {std::string("12\0" "5", 4), ".", std::string(1, '\0'), 125, std::string("12\0" "5", 4)},
      {"1525", "5", "", 1.25L, "1525"},  // a digit as the separator
      {"1525", "", "2", 155, "1525"},
  };
  for (const Case& c : cases) {
    TDParser parser(c.text);
    parser.DecimalSep = c.decimalSep;
    parser.ThousandSep = c.thousandSep;
    parser.NextToken();
    EXPECT_EQ(parser.InputType, tkInteger) << c.text;
    EXPECT_NEAR(double(parser.TokenReal), double(c.value), 1e-12) << c.text;
    EXPECT_EQ(parser.TokenText, c.tokenText) << c.text;
    // Position equals the token length, so the parser stopped exactly where the token ends.
    EXPECT_EQ(parser.Position, c.tokenText.size()) << c.text;
  }
}

TEST(Tokenizer, IdentifiersFollowTheCharacterClassesInLongRuns) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  // Lengths 1 to 20 check identifier runs of many sizes, each ending at a comma.
  for (std::size_t length = 1; length <= 20; ++length) {
    const std::string text = letters.substr(0, length) + ",ab";
    EXPECT_EQ(Tokens(text).front(), (Token{tkIdentifier, letters.substr(0, length)})) << text;
  }
  TDParser parser(std::string_view("abcdefghijklm@nop rstuvwxyz1234"));
  parser.CharClasses['@'] = 1;        // taken, and ends the identifier
  parser.CharClasses['v'] = ccBlank;  // no longer part of a word
  std::vector<std::string> texts;
  for (parser.NextToken(); parser.InputType != tkEndOfInput; parser.NextToken()) texts.push_back(parser.TokenText);
  // Class 1 makes '@' part of the identifier, which then ends after it; blanking 'v' splits
  // "rstuvwxyz1234" into "rstu" and "wxyz1234".
  EXPECT_EQ(texts, (std::vector<std::string>{"abcdefghijklm@", "nop", "rstu", "wxyz1234"}));
}

// Without copies the tokens, their positions and the reports stay the same, and TokenChars
// gives what TokenText would hold.
TEST(Tokenizer, TokenCharsWithoutCopiesMatchTheCopiedTexts) {
  struct Case { std::string text; bool strings, comments; };
  const std::vector<Case> cases = {
      {"(12,LR) (3,) ()\r\n(0x1F,abc_9) & 1.5 1:30 50% 2E3 $ff #101", false, false},
      {"a := b ** 2; {note} 'it''s' 'x' (* c *) // end\nlast", true, true},
      {"  \n\t ", false, false},
      {"'open", true, false},
  };
  for (const Case& c : cases) {
    TParserMessages copiedReports, viewReports;
    {
      TDParser copied(c.text), viewed(c.text);
      viewed.CopyTokenText = false;
      for (TDParser* parser : {&copied, &viewed}) {
        parser->EnableStrings = c.strings;
        parser->EnableComments = c.comments;
      }
      copied.Messages = &copiedReports;
      viewed.Messages = &viewReports;
      do {
        copied.NextToken();
        viewed.NextToken();
        EXPECT_EQ(viewed.InputType, copied.InputType) << c.text;
        EXPECT_EQ(viewed.TokenChars(), copied.TokenText) << c.text;
        EXPECT_EQ(copied.TokenChars(), copied.TokenText) << c.text;
        EXPECT_EQ(viewed.TokenReal, copied.TokenReal) << c.text;
        EXPECT_EQ(viewed.Position, copied.Position) << c.text;
        if (viewed.InputType != tkString && viewed.InputType != tkChar) {
          // Without copies, TokenText stays empty except for strings and chars, whose text can
          // differ from the source, for example when a doubled quote becomes one.
          EXPECT_EQ(viewed.TokenText, "") << c.text;
        }
        copied.Report(mkExpectedFound, "x", copied.TokenText);
        // Reporting with TokenChars must give the same text and position as reporting with the
        // copied TokenText.
        viewed.Report(mkExpectedFound, "x", viewed.TokenChars());
      } while (copied.InputType != tkEndOfInput);
    }
    ASSERT_EQ(viewReports.Count(), copiedReports.Count()) << c.text;
    for (std::int32_t i = 0; i < viewReports.Count(); ++i)
      EXPECT_EQ(TParserMessages::MessageToText(viewReports[i]), TParserMessages::MessageToText(copiedReports[i]));
  }
}

namespace {
struct TTokenizerSettings {
  std::string decimalSep{}, thousandSep{};
  bool strings = false, comments = false, copyText = true;
  // A changedChar of 0 means no class is changed, so the NUL byte's class cannot be changed
  // through these settings.
  unsigned char changedChar = 0;  // 0: the classes as they are
  std::uint8_t changedClass = 0;
};

// Applies every option before the first NextToken, so both parsers of a pair read under the same
// settings.
void Configure(TDParser& Parser, const TTokenizerSettings& Settings, TParserMessages& Messages) {
  Parser.DecimalSep = Settings.decimalSep;
  Parser.ThousandSep = Settings.thousandSep;
  Parser.EnableStrings = Settings.strings;
  Parser.EnableComments = Settings.comments;
  Parser.CopyTokenText = Settings.copyText;
  if (Settings.changedChar) Parser.CharClasses[Settings.changedChar] = Settings.changedClass;
  Parser.Messages = &Messages;
}

// Compares every observable part of the state, so any difference between the fast and general
// paths shows up.
void ExpectSameState(const TDParser& Fast, const TDParser& General, const std::string& Text) {
  EXPECT_EQ(Fast.InputType, General.InputType) << Text;
  EXPECT_EQ(Fast.TokenChars(), General.TokenChars()) << Text;
  EXPECT_EQ(Fast.TokenText, General.TokenText) << Text;
  EXPECT_EQ(Fast.TokenReal, General.TokenReal) << Text;
  EXPECT_EQ(Fast.TokenInteger, General.TokenInteger) << Text;
  EXPECT_EQ(Fast.Position, General.Position) << Text;
  EXPECT_EQ(Fast.LineNumber, General.LineNumber) << Text;
}
}  // namespace

// Reading an integer, a comma and an identifier in one step must leave the tokenizer exactly where
// three NextToken calls leave it, and read nothing wherever the text or the settings differ from
// that: the rest of the text then reads the same, with the same reports.
TEST(Tokenizer, IntegerCommaIdentifierInOneStepReadsAsThreeTokens) {
  struct Case { std::string text; TTokenizerSettings settings; bool taken; std::uint32_t integer; };
  // Taken only when plain decimal digits giving a value below the limit of 256 are followed
  // directly by ',' and an identifier, with no blanks. It is declined for 256, prefixes,
  // fractions, percent and exponents, and also when a separator could be ',' or a digit, when
  // strings or comments are on, or when the classes of ',', 'L' or '1' are changed.
  const std::vector<Case> cases = {
      {"(12,LR) ()", {}, true, 12},
      {"(0,L)", {}, true, 0},
      {"(255,rrl)", {}, true, 255},
      {"(7,L_9x) (8,R)", {}, true, 7},
      {"(3,LRLRLRLRLRLRLRLRLRLR)", {}, true, 3},
      {"(12,L", {}, true, 12},
      {"(12,L)", {.copyText = false}, true, 12},
      {"(12,@L)", {.changedChar = '@', .changedClass = 1}, true, 12},
      {"(12,L)", {.decimalSep = ".", .thousandSep = std::string(1, '\0')}, true, 12},
      {"(256,L)", {}, false, 0},
      {"(1234567890,L)", {}, false, 0},
      {"(12,)", {}, false, 0},
      {"(12,", {}, false, 0},
      {"(12", {}, false, 0},
      {"( 12,L)", {}, false, 0},
      {"(12 ,L)", {}, false, 0},
      {"(12, L)", {}, false, 0},
      {"(12\n,L)", {}, false, 0},
      {"(12,3)", {}, false, 0},
      {"(1.5,L)", {}, false, 0},
      {"(12%,L)", {}, false, 0},
      {"(0x1F,L)", {}, false, 0},
      {"(12E2,L)", {}, false, 0},
      {"(#1,L)", {}, false, 0},
      {"(L,12)", {}, false, 0},
      {"(12,L)", {.decimalSep = ","}, false, 0},
      {"(12,L)", {.thousandSep = ","}, false, 0},
      {"(1525,L)", {.decimalSep = "5"}, false, 0},
      {"(12,L)", {.strings = true}, false, 0},
      {"(12,L)", {.comments = true}, false, 0},
      {"(12,L)", {.changedChar = ',', .changedClass = ccLetter}, false, 0},
      {"(12,L)", {.changedChar = ',', .changedClass = ccBlank}, false, 0},
      {"(12,L)", {.changedChar = 'L', .changedClass = ccBlank}, false, 0},
      {"(12,L)", {.changedChar = '1', .changedClass = ccLetter}, false, 0},
  };
  for (const Case& c : cases) {
    TParserMessages fastReports, generalReports;
    {
      TDParser fast(c.text), general(c.text);
      Configure(fast, c.settings, fastReports);
      Configure(general, c.settings, generalReports);
      fast.NextToken();
      general.NextToken();
      std::uint32_t integer = 0;
      // The parser is already past "(", so the integer is the next token.
      const bool taken = fast.NextIntegerCommaIdentifier(256, integer);
      EXPECT_EQ(taken, c.taken) << c.text;
      // When taken, the general parser reads the same integer, comma and identifier as three
      // separate tokens; when declined, it reads nothing, so both states must still match.
      if (taken) {
        general.NextToken();
        EXPECT_EQ(std::uint32_t(general.TokenInteger), c.integer) << c.text;
        EXPECT_EQ(integer, c.integer) << c.text;
        general.NextToken();
        general.NextToken();
      }
      ExpectSameState(fast, general, c.text);
      // The rest of the text must read the same token by token.
      while (general.InputType != tkEndOfInput) {
        fast.NextToken();
        general.NextToken();
        ExpectSameState(fast, general, c.text);
      }
    }
    // Reports are compared after both parsers are destroyed, so any closing reports are included.
    ASSERT_EQ(fastReports.Count(), generalReports.Count()) << c.text;
    for (std::int32_t i = 0; i < fastReports.Count(); ++i)
      EXPECT_EQ(TParserMessages::MessageToText(fastReports[i]), TParserMessages::MessageToText(generalReports[i]));
  }
}

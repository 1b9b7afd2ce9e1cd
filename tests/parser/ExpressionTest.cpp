/*
 * Tests TDParser::ReadExpression. It checks the values its grammar gives, the exact text of every
 * report gathered in TParserMessages, clamping to a Min..Max range, bounded handling of very deep
 * or very long input, and the shared LastTree and BracketDepth a parse leaves behind. Each case
 * goes through Parse, which builds a fresh parser for the text, lets it finish, and then turns the
 * reports into strings of the form "[Error] (line, from..to): text".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "parser/uDParser.h"
#include "parser/uParserMsg.h"

namespace {
// The default handed to ReadExpression. It is returned when an expression yields nothing, as for
// "x" or an unknown name, and differs from every expected value.
constexpr long double NoValue = -999;
// An infinite range means no clamping. MIN and MAX read as these bounds.
constexpr long double Huge = std::numeric_limits<long double>::infinity();

struct TParse {
  long double Value;
  std::vector<std::string> Messages;
};

// Includes the tokenizer's closing reports.
TParse Parse(const std::string& Text, long double Min = -Huge, long double Max = Huge) {
  // Declared outside the inner block: the parser holds its address, and the parser must be
  // destroyed before the reports are read.
  TParserMessages messages;
  TParse result{};
  {
    TDParser parser(Text);
    parser.Messages = &messages;
    // Argument order is minimum, default, maximum.
    result.Value = parser.ReadExpression(Min, NoValue, Max);
  }
  for (std::int32_t i = 0; i < messages.Count(); ++i)
    result.Messages.push_back(TParserMessages::MessageToText(messages[i]));
  return result;
}
}  // namespace

TEST(Expression, Grammar) {
  struct Case { std::string text; long double value; };
  const std::vector<Case> cases = {
      // precedence
      {"1+2*3", 7}, {"(1+2)*3", 9}, {"2*3^2", 18}, {"2+3!", 8}, {"-2^2", -4}, {"-3!", -6},
      {"2^3", 8}, {"2**3", 8}, {"1.5e3", 1500}, {"$1F+#101", 36}, {"50%*4", 2},
      // left associativity, unary minus
      {"10-4-3", 3}, {"64/4/2", 8}, {"-5", -5}, {"3-(-2)", 5}, {"-(2+3)", -5},
      // postfix factorial and prefix complement
      {"3!", 6}, {"(1+2)!", 6}, {"\xAC" "0", -1}, {"\xAC\xAC" "5", 5}, {"\xC2\xAC" "0", -1}, {"\xC2\xAC\xAC" "5", 5},
      // infix functions bind like '*'
      {"7 mod 3", 1}, {"1 shl 4", 16}, {"6 and 3", 2}, {"2*3 mod 4", 2}, {"1+2 mod 2", 1}, {"2 power 10", 1024},
      {"10 div 4", 2.5L},
      // comparisons share the level of '+' and chain to the left
      {"1<2", 1}, {"2<=1", 0}, {"2>=2", 1}, {"2=2", 1}, {"2>1", 1}, {"1+2=3", 1}, {"3>2>1", 0}, {"1<2<3", 1},
      // any bracket closes any other
      {"[1+2)*{3]", 9}, {"(2}", 2},
      // calls
      {"sqrt(16)", 4}, {"sum(1;2;3)", 6}, {"sum[1,2]", 3}, {"sum(1, 2)", 3}, {"power(2;10)", 1024},
      {"IfElse(0;1;2)", 2}, {"Count()", 0}, {"pi", 3.1415926535897932385L}, {"SIN(0)", 0},
      // MIN and MAX in any case give the bounds
      {"MIN", -Huge}, {"max", Huge}, {"Max ", Huge},
      // an empty result gives the default
      {"x", NoValue},
  };
  for (const Case& c : cases) {
    const TParse parse = Parse(c.text);
    EXPECT_EQ(parse.Value, c.value) << c.text;
    // The streamed text is only evaluated when the check fails, which is exactly when Messages has
    // a front element.
    EXPECT_TRUE(parse.Messages.empty()) << c.text << ": " << parse.Messages.front();
  }
}

// The value that stands is whatever was read before the error. For "(1" it is 1, and for
// "sum(1;!;2)" the two good arguments give 3.
TEST(Expression, Reports) {
  struct Case { std::string text; long double value; std::vector<std::string> messages; };
  const std::vector<Case> cases = {
      {"foo", NoValue, {"[Error] (1, 1..4): Undeclared identifier 'foo'"}},
      {"2*foo", 0, {"[Error] (1, 3..6): Undeclared identifier 'foo'"}},
      {"sin(1;2)", NoValue, {"[Error] (1, 9..9): Illegal number of parameters (2)"}},
      {"sin", NoValue, {"[Error] (1, 4..4): Illegal number of parameters (0)"}},
      {"()", NoValue, {"[Error] (1, 2..3): Expression expected but '' found"}},
      {"(1", 1, {"[Error] (1, 3..3): ')' expected but '' found"}},
      {"1+", 1, {"[Error] (1, 3..3): Expression expected but '' found"}},
      {"sum(1", 1, {"[Error] (1, 6..6): '')', ',' or expression' expected but '' found"}},
      {"sum(1;!;2)", 3, {"[Error] (1, 7..8): Expression expected but '!' found"}},
      // a second power or a second operand ends the expression; the rest is unread
      {"2^3^2", 8, {"[Error] (1, 4..5): Line too long, unused chars"}},
      {"1 2", 1, {"[Error] (1, 3..4): Line too long, unused chars"}},
      {"1e9999", 1e4932L, {"[Error] (1, 7..7): Exponent out of range."}},
      {"2e4932", 2, {"[Error] (1, 7..7): Value out of range."}},
  };
  for (const Case& c : cases) {
    const TParse parse = Parse(c.text);
    EXPECT_EQ(parse.Value, c.value) << c.text;
    EXPECT_EQ(parse.Messages, c.messages) << c.text;
  }
}

// With the range 0..10, a value outside it is reported and clamped to the nearer bound: 12 becomes
// 10, and -0.5 becomes 0. NaN has no nearer bound, so the default comes back.
TEST(Expression, RangeIsEnforced) {
  struct Case { std::string text; long double value; std::vector<std::string> messages; };
  const std::vector<Case> cases = {
      {"12", 10, {"[Error] (1, 3..3): Value 12 out of range 0..10"}},
      {"-0.5", 0, {"[Error] (1, 5..5): Value -0.5 out of range 0..10"}},
      {"10", 10, {}},
      {"max", 10, {}},
      {"sqrt(-1)", NoValue, {"[Error] (1, 9..9): Value NaN out of range 0..10"}},
  };
  for (const Case& c : cases) {
    const TParse parse = Parse(c.text, 0, 10);
    EXPECT_EQ(parse.Value, c.value) << c.text;
    EXPECT_EQ(parse.Messages, c.messages) << c.text;
  }
}

TEST(Expression, HostileInputEndsWithAReport) {
  const std::string opening(100000, '('), closing(100000, ')');
  const TParse nested = Parse(opening + "1" + closing);
  EXPECT_EQ(nested.Value, NoValue);
  ASSERT_FALSE(nested.Messages.empty());
  // The 257th opening bracket exceeds the limit. The parse stops there with a single report
  // instead of recursing 100000 deep.
  EXPECT_EQ(nested.Messages.front(), "[Error] (1, 257..258): Expression nested deeper than 256 levels.");
  EXPECT_EQ(nested.Messages.size(), 1u);

  // 100000 complement signs in a row also end with exactly one report.
  std::string complements(100000, '\xAC');
  const TParse prefixed = Parse(complements + "1");
  EXPECT_EQ(prefixed.Messages.size(), 1u);

  // Long operator chains build deep trees: evaluating and releasing them must not recurse.
  std::string chain = "1";
  for (int i = 0; i < 200000; ++i) chain += "+1";
  EXPECT_EQ(Parse(chain).Value, 200001);

  // Ten million digits overflow long double's precision, but the result is still clamped to the
  // maximum of 1e10.
  const TParse digits = Parse(std::string(10'000'000, '7'), 0, 1e10L);
  EXPECT_EQ(digits.Value, 1e10L);
  EXPECT_EQ(Parse("fact(1e4000)").Value, std::numeric_limits<long double>::infinity());
  EXPECT_EQ(Parse("1/0").Value, std::numeric_limits<long double>::infinity());
  // 0/0 gives 0 rather than NaN, matching div in the function library.
  EXPECT_EQ(Parse("0/0").Value, 0);
}

// LastTree is global and outlives the parser that built it. Evaluating its root again gives the
// parse's value.
TEST(Expression, TreeHoldsTheLastParse) {
  TDParser parser(std::string_view("2*(3+4)"));
  EXPECT_EQ(parser.ReadExpression(0, 0, 100), 14);
  ASSERT_NE(LastTree.Root, NoNode);
  EXPECT_EQ(LastTree.Evaluate(LastTree.Root), TVector{14});
  // A new tokenizer releases the tree.
  TDParser other(std::string_view("1"));
  EXPECT_EQ(LastTree.Root, NoNode);
}

// Three brackets open and two close, whatever their kinds, so one is left open.
TEST(Expression, BracketDepthFollowsBrackets) {
  TDParser parser(std::string_view("((1)+[2]"));
  parser.ReadExpression(0, 0, 100);
  EXPECT_EQ(parser.BracketDepth, 1);
}

/*
 * Tests the named function library through CallFunction, and the registry that finds functions by
 * name and argument count. Every function takes a list of TVector arguments and writes a TVector
 * result, so each case gives a name, its arguments and the expected vector. ExpectResults compares
 * whole vectors. The namespace tests check lookup rules, the full catalogue with categories and
 * counts, and what happens when a registered handler does not fit its declared count. RandSeed is
 * a shared global, so the random test resets it before drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/uMath.h"
#include "parser/uChessFunctions.h"
#include "parser/uNamespace.h"

namespace {
constexpr long double Infinity = std::numeric_limits<long double>::infinity();

// The result starts as three -1s, so a handler that never writes it fails on size or value. An
// unknown name or a wrong argument count leaves it empty.
TVector Call(const std::string& Name, const std::vector<TVector>& Args) {
  TVector result{-1, -1, -1};  // must be replaced
  CallFunction(Name, Args, result);
  return result;
}

struct Case {
  std::string name;
  std::vector<TVector> args;
  TVector expected;
};

// Sizes must match exactly. Infinite expectations must be met exactly, and everything else within
// a relative 1e-12, or an absolute 1e-12 below magnitude 1. Comparing as double means precision
// beyond double is not checked.
void ExpectResults(const std::vector<Case>& Cases) {
  for (const Case& c : Cases) {
    const TVector result = Call(c.name, c.args);
    ASSERT_EQ(result.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < result.size(); ++i)
      if (std::isinf(c.expected[i])) EXPECT_EQ(result[i], c.expected[i]) << c.name;
      else EXPECT_NEAR(double(result[i]), double(c.expected[i]), 1e-12 * std::max(1.0, std::fabs(double(c.expected[i]))))
          << c.name << " element " << i;
  }
}
}  // namespace

// A missing element counts as 0: for minus, {1} - {10, 5} gives 1-10 = -9 and 0-5 = -5, and dec of
// an empty vector gives -1. Division by zero gives infinity carrying the dividend's sign, and 0/0
// gives 0. mod follows the divisor's sign: -7 mod 3 is 2, and 7 mod -3 is -2.
TEST(Functions, VectorArithmeticAndZeroDivisors) {
  ExpectResults({
      {"plus", {{1, 2}, {10}}, {11, 2}},
      {"plus", {{}, {}}, {}},
      {"minus", {{1}, {10, 5}}, {-9, -5}},
      {"mul", {{1, 2}, {2, 3}}, {5, 10}},
      {"div", {{1}, {0}}, {Infinity}},
      {"div", {{-1}, {0}}, {-Infinity}},
      {"div", {{0}, {0}}, {0}},
      {"div", {{3, 6}, {1, 2}}, {1, 2}},
      {"mod", {{7}, {3}}, {1}},
      {"mod", {{-7}, {3}}, {2}},
      {"mod", {{7}, {-3}}, {-2}},
      {"mod", {{5}, {0}}, {Infinity}},
      {"mod", {{0}, {0}}, {0}},
      {"inv", {{4}}, {0.25L}},
      {"inv", {{-2, 2}}, {Infinity}},
      {"neg", {{1, -2}}, {-1, 2}},
      {"inc", {{1, 2}}, {2, 2}},
      {"dec", {{}}, {-1}},
      {"sqr", {{3, -2}}, {9, 4}},
      {"sqrt", {{16, 9}}, {4, 3}},
      {"power", {{2}, {10}}, {1024}},
      {"log", {{2}, {8}}, {3}},
      {"ln", {{1}}, {0}},
      {"exp", {{0}}, {1}},
      {"E", {}, {2.7182818284590452354L}},
  });
}

// round takes halves away from zero. fact gives 1 for 0, negatives and an empty argument; it
// extends to fractions through the gamma function, and overflows to infinity at 2000. not rounds
// first: 5.5 becomes 6, whose complement is -7.
TEST(Functions, RoundingAndFactorial) {
  ExpectResults({
      {"round", {{2.5L}}, {3}},
      {"round", {{-2.5L}}, {-3}},
      {"round", {{1e30L}}, {1e30L}},
      {"trunc", {{-1.5L}}, {-1}},
      {"floor", {{-1.5L}}, {-2}},
      {"ceil", {{1.2L}}, {2}},
      {"frac", {{-1.25L}}, {-0.25L}},
      {"abs", {{-3, 5}}, {3}},
      {"not", {{0}}, {-1}},
      {"not", {{5.5L}}, {-7}},
      {"fact", {{5}}, {120}},
      {"fact", {{0}}, {1}},
      {"fact", {{-3}}, {1}},
      {"fact", {{0.5L}}, {std::tgamma(1.5L)}},
      {"fact", {{2000}}, {Infinity}},
      {"fact", {{}}, {1}},
      {"gamma", {{5}}, {24}},
  });
}

// IfElse picks its second argument when the condition is non-zero, and its third otherwise. An
// empty condition chose the empty third argument here.
TEST(Functions, ComparisonsAndConditions) {
  ExpectResults({
      {"Equal", {{2}, {2, 5}}, {1}},
      {"Equal", {{}, {0}}, {1}},
      {"Greater", {{3}, {2}}, {1}},
      {"Less", {{3}, {2}}, {0}},
      {"GreaterOrEqual", {{2}, {2}}, {1}},
      {"LessOrEqual", {{3}, {2}}, {0}},
      {"IfElse", {{1}, {1, 2}, {3}}, {1, 2}},
      {"IfElse", {{0}, {1, 2}, {3}}, {3}},
      {"IfElse", {{}, {1}, {}}, {}},
  });
}

// Extra arguments apply in turn: nor(1, 2) = not 3 = -4, then nor(-4, 0) = not -4 = 3. xnor(5, 1)
// = not (5 xor 1) = not 4 = -5. A shift of 64 clears the value.
TEST(Functions, BitOperations) {
  ExpectResults({
      {"shl", {{1}, {4}}, {16}},
      {"shl", {{1, 2}, {1}, {2}}, {8, 16}},
      {"shl", {{1}, {64}}, {0}},
      {"shl", {{1}, {259}}, {8}},  // the count takes its low byte
      {"shr", {{-1}, {60}}, {15}},  // logical: zeros come in
      {"shr", {{256}, {4.4L}}, {16}},
      {"and", {{6}, {3}}, {2}},
      {"and", {{6}}, {6}},
      {"and", {}, {}},
      {"or", {{4}, {1}}, {5}},
      {"xor", {{5}, {1}}, {4}},
      {"xor", {{5.5L}, {1}}, {7}},  // 5.5 rounds away from zero
      {"nor", {{1}, {2}}, {-4}},
      {"nor", {{1}, {2}, {0}}, {3}},
      {"xnor", {{5}, {1}}, {-5}},
      {"xnor", {{5}, {2.5L}}, {-8}},  // the second operand rounds halves to even
      {"false", {}, {0}},
      {"true", {}, {1}},
  });
}

// With no arguments, Count gives 0, while Sum, Avg and Max give an empty vector. Variance0 divides
// by the count: for 1, 2, 3 and 6 the mean is 3, and the squared deviations 4 + 1 + 0 + 9 = 14
// divided by 4 give 3.5. A single value gives an empty result.
TEST(Functions, Statistics) {
  ExpectResults({
      {"Count", {}, {0}},
      {"Count", {{1}, {2}, {3}}, {3}},
      {"Sum", {}, {}},
      {"Sum", {{1, 2}, {10}}, {11, 2}},
      {"Avg", {}, {}},
      {"Avg", {{1}, {2}, {6}}, {3}},
      {"AvgG", {{2}, {8}}, {4}},
      {"AvgG", {{5}}, {5}},
      {"AvgH", {{1}, {3}}, {1.5L}},
      {"Min", {{1, 2}, {3}, {0, 3}, {-1}}, {-1}},
      {"Min", {{1, 2}, {3}, {0, 3}}, {1, 2}},
      {"Max", {{3}, {1, 2}, {0, 3}}, {3}},
      {"Max", {}, {}},
      {"Variance0", {{5}}, {}},
      {"Variance0", {{2}, {4}}, {1}},
      {"Variance0", {{1}, {2}, {3}, {6}}, {3.5L}},
      {"ex", {{2}, {4}}, {1}},
      {"ex", {{5}}, {}},
      {"dx", {{2}, {4}, {9}}, {8.0L / 3}},
      {"dx", {{2}}, {}},
      {"VarianceCoef", {{2}, {4}}, {std::sqrt(1.0L / 3)}},
      {"Skew", {{1}, {2}, {3}}, {(12 - 196.0L / 9) / std::pow(std::sqrt(2.0L / 3), 3)}},
  });
}

// Random and the function share RandSeed, so resetting it replays the same draws in the same
// order. With no argument the result is a fraction of 2147483647. With 5.6 it is the die drawn by
// Random(6), and a negative limit gives 0.
TEST(Functions, RandomDrawsFromTheSharedGenerator) {
  RandSeed = 12345;
  const std::uint32_t fraction = Random(2147483647);
  const std::uint32_t die = Random(6);
  RandSeed = 12345;
  EXPECT_EQ(Call("Random", {}), TVector{fraction / 2147483647.0L});
  EXPECT_EQ(Call("Random", {{5.6L}}), TVector{static_cast<long double>(die)});
  EXPECT_EQ(Call("Random", {{-3}}), TVector{0});
}

// EloDifference saturates at ±765 for scores of 0, 1 or beyond.
TEST(Functions, RatingTables) {
  struct Point { long double p, d; };
  for (const Point& point : std::vector<Point>{{0.75L, 193}, {0.25L, -193}, {0.5L, 0}, {0, -765}, {-1, -765},
                                                {1, 765}, {0.999L, 765}, {0.004L, -765}, {0.99L, 677}, {0.49L, -7}})
    EXPECT_EQ(EloDifference(point.p), point.d) << double(point.p);
  EXPECT_EQ(ExpectedScore(193), 0.75L);
  EXPECT_EQ(ExpectedScore(0), 0.5L);
  EXPECT_EQ(ExpectedScore(300), 0.85L);  // 296 lies nearer than 309
  EXPECT_EQ(ExpectedScore(-10000), 0);
}

// Elo adds the difference for the score to a rating: 1500 + 193 = 1693. With two ratings it starts
// from their mean, (1500 + 1700) / 2 = 1600. ArcElo sums its arguments, so 100 + 93 = 193 gives
// 0.75, and no argument gives 0.5. EloPerfo averages rated opponents and scores: opponents 1600
// and 1400 with scores 1 and 0 give 50%, hence 1500. EloDif gives 20 × (1 − 0.5) = 10 between
// equals.
TEST(Functions, RatingFunctions) {
  ExpectResults({
      {"Elo", {{0.75L}}, {193}},
      {"Elo", {{0.25L}}, {-193}},
      {"Elo", {}, {}},
      {"Elo", {{1500}, {0.75L}}, {1693}},
      {"Elo", {{1500}, {1700}, {0.5L}}, {1600}},
      {"ArcElo", {{193}}, {0.75L}},
      {"ArcElo", {{100}, {93}}, {0.75L}},
      {"ArcElo", {}, {0.5L}},
      {"EloPerfo", {{1500}, {1600}, {1}, {1400}, {0}}, {1500}},
      {"EloPerfo", {{1500}, {1600}, {0.75L}}, {1793}},
      {"EloPerfo", {{1500}, {0}, {1}}, {}},  // no opponent with a rating
      {"EloPerfo", {{1500}, {1600}}, {}},
      {"EloDif", {{20}, {1600}, {1600}, {1}}, {10}},
      // an opponent more than 300 below counts as 300 below
      {"EloDif", {{20}, {2000}, {1000}, {1}}, {3}},
      {"EloC", {{19.6L}, {1600}, {1600}, {0}, {1700}, {0.5L}}, {20 * (0.5L - 0.86L)}},
  });
}

// Gravity without an argument is standard gravity. An argument of 0 gives an empty result.
TEST(Functions, PhysicsAndConstants) {
  ExpectResults({
      {"C", {}, {299792458}},
      {"Gravity", {}, {9.80665L}},
      {"Gravity", {{6378000 * 2}}, {9.80665L / 2}},
      {"Gravity", {{0}}, {}},
      {"PI", {}, {3.1415926535897932385L}},
      {"Sin", {{0}}, {0}},
      {"ArcTanh", {{0}}, {0}},
      {"Cosh", {{0, 5}}, {1}},
  });
}

// Lookup ignores case and also checks the argument count. AnyArgCount matches any count, and
// IsFunction without a count also finds "mod". The stored Name keeps its registered spelling.
TEST(Namespace, LookUp) {
  const TFunction* sine = FindFunction("SIN", 1);
  ASSERT_NE(sine, nullptr);
  EXPECT_EQ(sine->Name, "Sin");
  EXPECT_EQ(sine->Category, "Goniometic");
  EXPECT_EQ(FindFunction("sin", 2), nullptr);
  EXPECT_TRUE(IsFunction("sum", 7));
  EXPECT_TRUE(IsFunction("mod"));
  EXPECT_TRUE(IsFunction("Mod", AnyArgCount));
  EXPECT_FALSE(IsFunction("nothing"));
  // "T*N" has the hash of "SIN" but is another name.
  EXPECT_EQ(FindFunction("T*N", 1), nullptr);
  EXPECT_EQ(Call("nothing", {}), TVector{});
  EXPECT_EQ(Call("sin", {{1}, {2}}), TVector{});
  EXPECT_TRUE(FindFunction("div", 2)->Description.starts_with("(Dividend;Divisor) "));
  EXPECT_TRUE(FindFunction("Elo", 1)->Description.starts_with("Probably Elo difference for result <0..1>. "));
}

// Each entry must be found with AnyArgCount, and must give back its exact name, its category, its
// declared count and a non-empty description.
TEST(Namespace, EveryFunctionIsReachableByItsName) {
  struct Entry { const char* name; const char* category; std::int32_t argCount; };
  const std::vector<Entry> entries = {
      {"x", "Variable", 0}, {"IfElse", "Conditional Tests", 3}, {"Equal", "Conditional Tests", 2},
      {"Greater", "Conditional Tests", 2}, {"Less", "Conditional Tests", 2},
      {"GreaterOrEqual", "Conditional Tests", 2}, {"LessOrEqual", "Conditional Tests", 2},
      {"E", "Arithmetic", 0}, {"neg", "Arithmetic", 1}, {"inv", "Arithmetic", 1}, {"plus", "Arithmetic", 2},
      {"minus", "Arithmetic", 2}, {"mul", "Arithmetic", 2}, {"div", "Arithmetic", 2}, {"mod", "Arithmetic", 2},
      {"power", "Arithmetic", 2}, {"log", "Arithmetic", 2}, {"ln", "Arithmetic", 1}, {"sqr", "Arithmetic", 1},
      {"sqrt", "Arithmetic", 1}, {"trunc", "Arithmetic", 1}, {"floor", "Arithmetic", 1},
      {"round", "Arithmetic", 1}, {"ceil", "Arithmetic", 1}, {"frac", "Arithmetic", 1}, {"abs", "Arithmetic", 1},
      {"not", "Arithmetic", 1}, {"inc", "Arithmetic", 1}, {"dec", "Arithmetic", 1}, {"exp", "Arithmetic", 1},
      {"fact", "Arithmetic", 1}, {"gamma", "Arithmetic", 1}, {"C", "Physics", 0},
      {"Gravity", "Physics", AnyArgCount}, {"false", "Logic", 0}, {"true", "Logic", 0},
      {"shl", "Logic", AnyArgCount}, {"shr", "Logic", AnyArgCount}, {"and", "Logic", AnyArgCount},
      {"or", "Logic", AnyArgCount}, {"nor", "Logic", AnyArgCount}, {"xor", "Logic", AnyArgCount},
      {"xnor", "Logic", AnyArgCount}, {"PI", "Goniometic", 0}, {"Sin", "Goniometic", 1},
      {"Cos", "Goniometic", 1}, {"Tan", "Goniometic", 1}, {"ArcSin", "Goniometic", 1},
      {"ArcCos", "Goniometic", 1}, {"Sinh", "Goniometic", 1}, {"Cosh", "Goniometic", 1},
      {"Tanh", "Goniometic", 1}, {"ArcSinh", "Goniometic", 1}, {"ArcCosh", "Goniometic", 1},
      {"ArcTanh", "Goniometic", 1}, {"Count", "Statistics", AnyArgCount}, {"Sum", "Statistics", AnyArgCount},
      {"Avg", "Statistics", AnyArgCount}, {"AvgG", "Statistics", AnyArgCount},
      {"AvgH", "Statistics", AnyArgCount}, {"Min", "Statistics", AnyArgCount},
      {"Max", "Statistics", AnyArgCount}, {"Variance0", "Statistics", AnyArgCount},
      {"ex", "Statistics", AnyArgCount}, {"dx", "Statistics", AnyArgCount},
      {"VarianceCoef", "Statistics", AnyArgCount}, {"Skew", "Statistics", AnyArgCount},
      {"Random", "Statistics", AnyArgCount}, {"Elo", "Chess", AnyArgCount}, {"ArcElo", "Chess", AnyArgCount},
      {"EloC", "Chess", AnyArgCount}, {"EloDif", "Chess", AnyArgCount}, {"EloPerfo", "Chess", AnyArgCount},
  };
  for (const Entry& entry : entries) {
    const TFunction* function = FindFunction(entry.name, AnyArgCount);
    ASSERT_NE(function, nullptr) << entry.name;
    EXPECT_EQ(function->Name, entry.name);
    EXPECT_EQ(function->Category, entry.category) << entry.name;
    EXPECT_EQ(function->ArgCount, entry.argCount) << entry.name;
    EXPECT_FALSE(function->Description.empty()) << entry.name;
  }
}

TEST(Namespace, HandlerThatDoesNotFitItsCountRaises) {
  // The handler takes no arguments but is registered for one. The call must refuse it, raising
  // std::logic_error.
  RegisterFunction("Test", "MisfitTest", THandler(THandler0([](TVector& Result) { Result = {1}; })), "", 1);
  TVector result;
  const std::vector<TVector> args{{1}};
  EXPECT_THROW(
      {
        try {
          CallFunction("MisfitTest", args, result);
        } catch (const std::logic_error& e) {
          EXPECT_STREQ(e.what(), "Invalid number of function arguments.");
          // Rethrown after its text is checked, so that EXPECT_THROW still sees the exception.
          throw;
        }
      },
      std::logic_error);
}

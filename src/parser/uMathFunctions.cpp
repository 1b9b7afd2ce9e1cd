/*
 * Registers the variable, conditional test, arithmetic, physics and goniometric built-ins by
 * category into the shared function namespace. Small templates adapt plain long double functions
 * to the handler shapes: OfFirst maps the first element to a one-element result, OfEach maps every
 * element, and Compare turns a predicate on two first elements into 1 or 0. RegisterMathFunctions
 * is the single entry point and calls the four category groups in turn.
 */
#include "parser/uMathFunctions.h"

#include <math.h>

#include <cmath>
#include <limits>

#include "core/uMath.h"
#include "parser/uNamespace.h"

namespace {
constexpr long double EulerNumber = 2.7182818284590452354L;
constexpr long double StandardGravity = 9.80665L;
constexpr long double EarthRadius = 6378000;
// Beyond it the factorial exceeds the extended range.
constexpr long double LargestFactorialArgument = 1754;

// Replaces whatever Result held with a single element.
void One(TVector& Result, long double Value) { Result.assign(1, Value); }

// Only the first element counts and the result has one element; an empty argument is treated as 0.
template <long double (*F)(long double)>
void OfFirst(const TVector& A, TVector& Result) {
  One(Result, F(First(A)));
}

// Keeps the length of A, so an empty argument gives an empty result; sqr({2,3}) gives {4,9}.
template <long double (*F)(long double)>
void OfEach(const TVector& A, TVector& Result) {
  Result.resize(A.size());
  for (std::size_t i = 0; i < A.size(); ++i) Result[i] = F(A[i]);
}

// Only first elements are compared, an empty vector counting as 0; Less({1,9};{2}) gives 1.
template <bool (*Test)(long double, long double)>
void Compare(const TVector& A, const TVector& B, TVector& Result) {
  One(Result, Test(First(A), First(B)) ? 1 : 0);
}

bool IsEqual(long double a, long double b) { return a == b; }
bool IsGreater(long double a, long double b) { return a > b; }
bool IsLess(long double a, long double b) { return a < b; }
bool IsGreaterOrEqual(long double a, long double b) { return a >= b; }
bool IsLessOrEqual(long double a, long double b) { return a <= b; }

long double Square(long double x) { return x * x; }
// Keeps the sign of x: -2.75 gives -0.75.
long double Fraction(long double x) { return x - truncl(x); }
// Rounds halves away from zero before the complement: 5 gives -6, and 2.5 rounds to 3 and gives
// -4.
long double Complement(long double x) { return static_cast<long double>(~RoundHalfAway(x)); }

// Non-whole arguments go through the gamma function, since x! equals gamma(x + 1), so 0.5 gives
// gamma(1.5). Whole arguments multiply 2 up to x, so 5 gives 120, and 0 or 1 give 1 because the
// loop does not run.
long double Factorial(long double x) {
  if (x != truncl(x)) return tgammal(x + 1);
  if (x > LargestFactorialArgument) return std::numeric_limits<long double>::infinity();
  long double product = 1;
  for (long double i = 2; i <= x; ++i) product *= i;
  return product;
}

void RegisterVariableAndTests() {
  // Copies the global X on each call, so the value current at evaluation time is returned.
  RegisterFunction("Variable", "x", [](TVector& Result) { Result = X; }, "Variable X.");
  // The condition is tested on its first element only; an empty condition counts as 0 and picks
  // Else.
  RegisterFunction(
      "Conditional Tests", "IfElse",
      [](const TVector& A, const TVector& B, const TVector& C, TVector& Result) { Result = First(A) != 0 ? B : C; },
      "(Condition;Then;Else) Then when the condition is not 0, else Else.");
  RegisterFunction("Conditional Tests", "Equal", Compare<IsEqual>, "1 when a = b, else 0.");
  RegisterFunction("Conditional Tests", "Greater", Compare<IsGreater>, "1 when a > b, else 0.");
  RegisterFunction("Conditional Tests", "Less", Compare<IsLess>, "1 when a < b, else 0.");
  RegisterFunction("Conditional Tests", "GreaterOrEqual", Compare<IsGreaterOrEqual>, "1 when a >= b, else 0.");
  RegisterFunction("Conditional Tests", "LessOrEqual", Compare<IsLessOrEqual>, "1 when a <= b, else 0.");
}

void RegisterArithmetic() {
  const char* category = "Arithmetic";
  RegisterFunction(category, "E", [](TVector& Result) { One(Result, EulerNumber); },
                   "Euler's number. https://en.wikipedia.org/wiki/E_(mathematical_constant)");
  RegisterFunction(category, "neg", [](const TVector& A, TVector& Result) { Result = Neg(A); }, "Negation.");
  // Inverts the sum of all elements, not each element: inv({2,2}) gives 0.25, and an empty
  // argument sums to 0 and gives +inf.
  RegisterFunction(category, "inv", [](const TVector& A, TVector& Result) { One(Result, DivideOrInfinity(1, Sum(A))); },
                   "Inverse value, 1 / a.");
  RegisterFunction(category, "plus", [](const TVector& A, const TVector& B, TVector& Result) { Result = Plus(A, B); },
                   "(Augend;Addend) Sum.");
  RegisterFunction(category, "minus", [](const TVector& A, const TVector& B, TVector& Result) { Result = Minus(A, B); },
                   "(Minuend;Subtrahend) Difference.");
  RegisterFunction(category, "mul", [](const TVector& A, const TVector& B, TVector& Result) { Result = Mul(A, B); },
                   "(Multiplicand;Multiplier) Product.");
  RegisterFunction(category, "div", [](const TVector& A, const TVector& B, TVector& Result) { Result = Div(A, B); },
                   "(Dividend;Divisor) Quotient. https://en.wikipedia.org/wiki/Division_(mathematics)");
  RegisterFunction(category, "mod", [](const TVector& A, const TVector& B, TVector& Result) { Result = Mod(A, B); },
                   "(Dividend;Divisor) Remainder with the sign of the divisor. "
                   "https://en.wikipedia.org/wiki/Modulo_operation");
  RegisterFunction(
      category, "power",
      [](const TVector& A, const TVector& B, TVector& Result) { One(Result, powl(First(A), First(B))); },
      "(Base;Exponent) Power. https://en.wikipedia.org/wiki/Exponentiation");
  // The first argument is the base: log(2;8) is ln 8 / ln 2 = 3.
  RegisterFunction(
      category, "log",
      [](const TVector& A, const TVector& B, TVector& Result) { One(Result, logl(First(B)) / logl(First(A))); },
      "(Base;Exponent) Logarithm. https://en.wikipedia.org/wiki/Logarithm");
  RegisterFunction(category, "ln", OfFirst<logl>, "Natural logarithm. https://en.wikipedia.org/wiki/Natural_logarithm");
  RegisterFunction(category, "sqr", OfEach<Square>, "Square of every element.");
  RegisterFunction(category, "sqrt", OfEach<sqrtl>,
                   "Square root of every element. https://en.wikipedia.org/wiki/Square_root");
  RegisterFunction(category, "trunc", OfFirst<truncl>, "Whole part, toward zero.");
  RegisterFunction(category, "floor", OfFirst<floorl>, "Greatest whole number not above a.");
  // roundl rounds halves away from zero and keeps values beyond the 64-bit range.
  RegisterFunction(category, "round", OfFirst<roundl>, "Nearest whole number, halves away from zero.");
  RegisterFunction(category, "ceil", OfFirst<ceill>, "Least whole number not below a.");
  RegisterFunction(category, "frac", OfFirst<Fraction>, "Fraction part.");
  RegisterFunction(category, "abs", OfFirst<fabsl>, "Absolute value.");
  RegisterFunction(category, "not", OfFirst<Complement>, "Bitwise complement of the 64-bit whole number.");
  // Plus pads the shorter vector with zeros, so only the first element changes: inc({3,4}) gives
  // {4,4}, and inc of an empty vector gives {1}.
  RegisterFunction(category, "inc", [](const TVector& A, TVector& Result) { Result = Plus(A, {1}); }, "a + 1.");
  RegisterFunction(category, "dec", [](const TVector& A, TVector& Result) { Result = Plus(A, {-1}); }, "a - 1.");
  RegisterFunction(category, "exp", OfFirst<expl>, "e raised to a. https://en.wikipedia.org/wiki/Exponential_function");
  RegisterFunction(category, "fact", OfFirst<Factorial>, "Factorial. https://en.wikipedia.org/wiki/Factorial");
  RegisterFunction(category, "gamma", OfFirst<tgammal>, "Gamma function. https://en.wikipedia.org/wiki/Gamma_function");
}

void RegisterPhysics() {
  RegisterFunction("Physics", "C", [](TVector& Result) { One(Result, 299792458); },
                   "Speed of light in m/s. https://en.wikipedia.org/wiki/Speed_of_light");
  RegisterFunction(
      "Physics", "Gravity",
      [](std::span<const TVector> Args, std::int32_t LastIndex, TVector& Result) {
        // Without an argument the standard value is returned; at a distance of EarthRadius the
        // same value results, and a distance of 0 or less gives an empty result.
        if (LastIndex < 0) return One(Result, StandardGravity);
        const long double distance = First(Args[0]);
        if (distance > 0) One(Result, StandardGravity / (distance / EarthRadius));
        else Result.clear();
      },
      "([Distance from the centre of the Earth in m]) Gravity of the Earth. "
      "https://en.wikipedia.org/wiki/Gravity_of_Earth");
}

void RegisterGoniometric() {
  const char* category = "Goniometic";
  RegisterFunction(category, "PI", [](TVector& Result) { One(Result, 3.1415926535897932385L); },
                   "https://en.wikipedia.org/wiki/Pi");
  // Each OfFirst instance converts to THandler1, so the loop below picks the one-argument overload
  // and every listed function takes exactly one argument.
  struct TEntry {
    const char* Name;
    THandler1 Handler;
  };
  const TEntry entries[] = {{"Sin", OfFirst<sinl>},         {"Cos", OfFirst<cosl>},         {"Tan", OfFirst<tanl>},
                            {"ArcSin", OfFirst<asinl>},     {"ArcCos", OfFirst<acosl>},     {"Sinh", OfFirst<sinhl>},
                            {"Cosh", OfFirst<coshl>},       {"Tanh", OfFirst<tanhl>},       {"ArcSinh", OfFirst<asinhl>},
                            {"ArcCosh", OfFirst<acoshl>},   {"ArcTanh", OfFirst<atanhl>}};
  for (const TEntry& entry : entries)
    RegisterFunction(category, entry.Name, entry.Handler,
                     "(Angle in radians) https://en.wikipedia.org/wiki/Trigonometric_functions");
}
}  // namespace

// Each call appends its functions to the namespace, in this order.
void RegisterMathFunctions() {
  RegisterVariableAndTests();
  RegisterArithmetic();
  RegisterPhysics();
  RegisterGoniometric();
}

/*
 * Registers the statistics built-ins, each taking any number of vector arguments. Sum, Avg and the
 * variance family work element by element through the shared vector arithmetic, padding shorter
 * arguments with zeros. The geometric and harmonic means, the mean deviation and the skew instead
 * reduce arguments to their first elements or sums. Handlers that check the argument count give an
 * empty result when it is too small.
 */
#include "parser/uStatisticsFunctions.h"

#include <algorithm>
#include <cmath>

#include "core/uMath.h"
#include "parser/uNamespace.h"

namespace {
using TArgs = std::span<const TVector>;

constexpr std::uint32_t RandomRange = 2147483647;

TVector SumOf(TArgs Args) {
  TVector sum;
  // Starting empty and adding each argument gives a vector as long as the longest one:
  // Sum({1,2};{10}) gives {11,2}.
  for (const TVector& arg : Args) sum = Plus(sum, arg);
  return sum;
}

// Empty without arguments.
TVector AverageOf(TArgs Args) {
  if (Args.empty()) return {};
  // Dividing by the count as a one-element vector divides every element by it.
  return Div(SumOf(Args), {static_cast<long double>(Args.size())});
}

TVector SquareEach(TVector A) {
  for (long double& x : A) x *= x;
  return A;
}

TVector SquareRootEach(TVector A) {
  for (long double& x : A) x = std::sqrt(x);
  return A;
}

// Empty with fewer than two arguments.
TVector Variance(TArgs Args) {
  if (Args.size() < 2) return {};
  const TVector mean = AverageOf(Args);
  TVector sum;
  // Population variance per element, divided by n rather than n - 1: arguments 1 and 3 have mean 2
  // and give (1 + 1) / 2 = 1.
  for (const TVector& arg : Args) sum = Plus(sum, SquareEach(Minus(arg, mean)));
  return Div(sum, {static_cast<long double>(Args.size())});
}

long double MeanOfPowers(TArgs Args, int Power) {
  long double sum = 0;
  for (const TVector& arg : Args) sum += std::pow(First(arg), Power);
  // Callers must pass at least one argument, or the count in the divisor is 0.
  return sum / static_cast<long double>(Args.size());
}

// The first argument whose sum is best by Better.
template <class TBetter>
void Pick(TArgs Args, TVector& Result, TBetter Better) {
  if (Args.empty()) {
    Result.clear();
    return;
  }
  const TVector* best = &Args[0];
  long double bestSum = Sum(*best);
  for (const TVector& arg : Args.subspan(1)) {
    const long double sum = Sum(arg);
    // Ties keep the earlier argument because the comparison is strict: Min({1,2};{3}) returns
    // {1,2}.
    if (Better(sum, bestSum)) {
      best = &arg;
      bestSum = sum;
    }
  }
  Result = *best;
}

// Only the number of arguments counts, not their contents; no arguments give 0.
void Count(TArgs Args, std::int32_t, TVector& Result) { Result.assign(1, static_cast<long double>(Args.size())); }

void SumHandler(TArgs Args, std::int32_t, TVector& Result) { Result = SumOf(Args); }

void Avg(TArgs Args, std::int32_t, TVector& Result) { Result = AverageOf(Args); }

void AvgG(TArgs Args, std::int32_t, TVector& Result) {
  if (Args.empty()) return Result.clear();
  TVector product = Args[0];
  // Mul scales by the sum of each further argument, and only the first element of the product is
  // used: AvgG(2;8) takes the square root of 16 and gives 4.
  for (const TVector& arg : Args.subspan(1)) product = Mul(product, arg);
  Result.assign(1, std::pow(First(product), 1.0L / static_cast<long double>(Args.size())));
}

void AvgH(TArgs Args, std::int32_t, TVector& Result) {
  if (Args.empty()) return Result.clear();
  long double inverses = 0;
  // Each argument counts by its sum: AvgH(2;6) gives 2 / (1/2 + 1/6) = 3.
  for (const TVector& arg : Args) inverses += 1 / Sum(arg);
  Result.assign(1, static_cast<long double>(Args.size()) / inverses);
}

void MinHandler(TArgs Args, std::int32_t, TVector& Result) {
  Pick(Args, Result, [](long double a, long double b) { return a < b; });
}

void MaxHandler(TArgs Args, std::int32_t, TVector& Result) {
  Pick(Args, Result, [](long double a, long double b) { return a > b; });
}

void Variance0(TArgs Args, std::int32_t, TVector& Result) { Result = Variance(Args); }

void StandardDeviation(TArgs Args, std::int32_t, TVector& Result) { Result = SquareRootEach(Variance(Args)); }

void MeanDeviation(TArgs Args, std::int32_t, TVector& Result) {
  // Only first elements count: arguments 1 and 3 give (|1 - 2| + |3 - 2|) / 2 = 1.
  if (Args.size() < 2) return Result.clear();
  const TVector mean = AverageOf(Args);
  long double sum = 0;
  for (const TVector& arg : Args) sum += std::fabs(First(Minus(arg, mean)));
  Result.assign(1, sum / static_cast<long double>(Args.size()));
}

void VarianceCoef(TArgs Args, std::int32_t, TVector& Result) {
  // With fewer than two arguments Variance is empty, and Div of an empty vector stays empty, so no
  // separate check is needed.
  Result = SquareRootEach(Div(Variance(Args), AverageOf(Args)));
}

void Skew(TArgs Args, std::int32_t, TVector& Result) {
  if (Args.empty()) return Result.clear();
  const long double s = First(SquareRootEach(Variance(Args)));
  const long double m2 = MeanOfPowers(Args, 2);
  Result.assign(1, (MeanOfPowers(Args, 3) - m2 * m2) / (s * s * s));
}

void RandomHandler(TArgs Args, std::int32_t LastIndex, TVector& Result) {
  if (LastIndex < 0) {
    // Without an argument, the drawn whole number is scaled into a fraction by the same range.
    Result.assign(1, static_cast<long double>(Random(RandomRange)) / RandomRange);
    return;
  }
  // The generator takes a 32-bit range; below 1 it gives 0.
  const std::int64_t range = std::clamp<std::int64_t>(RoundHalfAway(First(Args[0])), 0, UINT32_MAX);
  Result.assign(1, static_cast<long double>(Random(std::uint32_t(range))));
}
}  // namespace

void RegisterStatisticsFunctions() {
  const char* category = "Statistics";
  RegisterFunction(category, "Count", Count, "Number of arguments.");
  RegisterFunction(category, "Sum", SumHandler, "Sum of the arguments. https://en.wikipedia.org/wiki/Summation");
  RegisterFunction(category, "Avg", Avg, "Arithmetic mean. https://en.wikipedia.org/wiki/Arithmetic_mean");
  RegisterFunction(category, "AvgG", AvgG, "Geometric mean. https://en.wikipedia.org/wiki/Geometric_mean");
  RegisterFunction(category, "AvgH", AvgH, "Harmonic mean. https://en.wikipedia.org/wiki/Harmonic_mean");
  RegisterFunction(category, "Min", MinHandler, "The argument with the smallest sum.");
  RegisterFunction(category, "Max", MaxHandler, "The argument with the largest sum.");
  RegisterFunction(category, "Variance0", Variance0, "Population variance. https://en.wikipedia.org/wiki/Variance");
  RegisterFunction(category, "ex", StandardDeviation,
                   "Standard deviation. https://en.wikipedia.org/wiki/Standard_deviation");
  RegisterFunction(category, "dx", MeanDeviation,
                   "Mean absolute deviation. https://en.wikipedia.org/wiki/Average_absolute_deviation");
  RegisterFunction(category, "VarianceCoef", VarianceCoef, "Coefficient of variation.");
  RegisterFunction(category, "Skew", Skew, "Skewness. https://en.wikipedia.org/wiki/Skewness");
  RegisterFunction(category, "Random", RandomHandler,
                   "([Range]) Whole random number 0..Range - 1; without a range a fraction 0..1.");
}

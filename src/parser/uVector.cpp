/*
 * Implements the element-wise vector arithmetic and the bit operations built on it. Addition pads
 * the shorter vector with zeros, while multiplication, division and remainder apply the sum of B
 * to every element of A. The bit operations round each element and combine it with the rounded
 * first element of B.
 */
#include "parser/uVector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/uMath.h"

long double First(const TVector& A) { return A.empty() ? 0 : A.front(); }

long double Sum(const TVector& A) { return std::accumulate(A.begin(), A.end(), 0.0L); }

TVector Neg(const TVector& A) {
  TVector result(A.size());
  std::transform(A.begin(), A.end(), result.begin(), std::negate<>());
  return result;
}

TVector Plus(const TVector& A, const TVector& B) {
  const TVector& longer = A.size() >= B.size() ? A : B;
  const TVector& shorter = A.size() >= B.size() ? B : A;
  // Copying the longer vector first means the loop only adds over the shorter length: {1,2,3} +
  // {10} gives {11,2,3}.
  TVector result = longer;
  for (std::size_t i = 0; i < shorter.size(); ++i) result[i] += shorter[i];
  return result;
}

TVector Minus(const TVector& A, const TVector& B) { return Plus(A, Neg(B)); }

namespace {
template <class TOperation>
TVector EachElement(const TVector& A, TOperation Operation) {
  TVector result(A.size());
  std::transform(A.begin(), A.end(), result.begin(), Operation);
  return result;
}

// For 0 / 0 the dividend itself is returned, so 0 gives 0 and a NaN stays NaN.
long double ZeroDivisorRule(long double X) {
  if (X > 0) return std::numeric_limits<long double>::infinity();
  if (X < 0) return -std::numeric_limits<long double>::infinity();
  return X;
}

template <class TOperation>
TVector EachBits(const TVector& A, const TVector& B, TOperation Operation) {
  // B is rounded once, outside the per-element lambda.
  const std::int64_t n = RoundHalfAway(First(B));
  return EachElement(A, [&](long double x) { return static_cast<long double>(Operation(RoundHalfAway(x), n)); });
}

// Only the low byte counts: 257 shifts by 1, and -1 becomes 255, which clears the value.
unsigned ShiftCount(std::int64_t n) { return unsigned(std::uint64_t(n) & 255); }
}  // namespace

long double DivideOrInfinity(long double X, long double Divisor) {
  return Divisor == 0 ? ZeroDivisorRule(X) : X / Divisor;
}

TVector Mul(const TVector& A, const TVector& B) {
  // {1,2} times {3,4} multiplies by 7 and gives {7,14}.
  const long double factor = Sum(B);
  return EachElement(A, [factor](long double x) { return x * factor; });
}

TVector Div(const TVector& A, const TVector& B) {
  const long double divisor = Sum(B);
  return EachElement(A, [divisor](long double x) { return DivideOrInfinity(x, divisor); });
}

TVector Mod(const TVector& A, const TVector& B) {
  const long double divisor = Sum(B);
  return EachElement(A, [divisor](long double x) { return divisor == 0 ? ZeroDivisorRule(x) : FloorMod(x, divisor); });
}

TVector ShiftLeft(const TVector& A, const TVector& B) {
  return EachBits(A, B, [](std::int64_t x, std::int64_t n) {
    const unsigned count = ShiftCount(n);
    // Shifting as unsigned keeps the left shift defined for negative values and makes the right
    // shift logical, filling with zeros; the check for 64 avoids an undefined shift.
    return count >= 64 ? std::int64_t(0) : std::int64_t(std::uint64_t(x) << count);
  });
}

TVector ShiftRight(const TVector& A, const TVector& B) {
  return EachBits(A, B, [](std::int64_t x, std::int64_t n) {
    const unsigned count = ShiftCount(n);
    return count >= 64 ? std::int64_t(0) : std::int64_t(std::uint64_t(x) >> count);
  });
}

TVector BitAnd(const TVector& A, const TVector& B) {
  return EachBits(A, B, [](std::int64_t x, std::int64_t n) { return x & n; });
}

TVector BitOr(const TVector& A, const TVector& B) {
  return EachBits(A, B, [](std::int64_t x, std::int64_t n) { return x | n; });
}

TVector BitXor(const TVector& A, const TVector& B) {
  return EachBits(A, B, [](std::int64_t x, std::int64_t n) { return x ^ n; });
}

std::int64_t RoundHalfEven(long double X) {
  // rint rounds ties to even in the default rounding mode; the whole result converts exactly.
  return RoundHalfAway(std::rint(X));
}

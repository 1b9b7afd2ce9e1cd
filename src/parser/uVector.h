// Vectors of extended floats: the values of expressions, and the arithmetic the functions share.
#pragma once

#include <cstdint>
#include <vector>

using TVector = std::vector<long double>;

// The first element; 0 for an empty vector.
long double First(const TVector& A);
// 0 for an empty vector.
long double Sum(const TVector& A);

TVector Neg(const TVector& A);
// Element by element; the shorter vector counts as padded with zeros.
TVector Plus(const TVector& A, const TVector& B);
TVector Minus(const TVector& A, const TVector& B);
// Every element of A times, or divided by, Sum(B).
TVector Mul(const TVector& A, const TVector& B);
TVector Div(const TVector& A, const TVector& B);
TVector Mod(const TVector& A, const TVector& B);
// x / 0 is +inf, -inf or 0 by the sign of x.
long double DivideOrInfinity(long double X, long double Divisor);

// Every element of A rounded to a 64-bit integer and combined with First(B) rounded.
// Shift counts take the low byte of the count; 64 and more shift everything out.
TVector ShiftLeft(const TVector& A, const TVector& B);
TVector ShiftRight(const TVector& A, const TVector& B);
TVector BitAnd(const TVector& A, const TVector& B);
TVector BitOr(const TVector& A, const TVector& B);
TVector BitXor(const TVector& A, const TVector& B);

// Saturating like RoundHalfAway, but ties go to the even neighbour.
std::int64_t RoundHalfEven(long double X);

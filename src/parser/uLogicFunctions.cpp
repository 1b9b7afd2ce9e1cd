/*
 * Registers the logic category: two constant truth values and bit operations that fold any number
 * of arguments from left to right. Each fold step combines every element of the running result
 * with the first element of the next argument, rounded to a 64-bit integer.
 */
#include "parser/uLogicFunctions.h"

#include "core/uMath.h"
#include "parser/uNamespace.h"

namespace {
using TBitOperation = TVector (*)(const TVector& A, const TVector& B);

// r := first argument, then r := op(r, b) for each further argument b; empty without arguments.
template <TBitOperation Operation>
void Fold(std::span<const TVector> Args, std::int32_t LastIndex, TVector& Result) {
  // No arguments give an empty result, and a single argument comes back unchanged; and(12;10;6)
  // gives 12 & 10 = 8, then 8 & 6 = 0.
  if (LastIndex < 0) {
    Result.clear();
    return;
  }
  Result = Args[0];
  for (std::size_t i = 1; i < Args.size(); ++i) Result = Operation(Result, Args[i]);
}

// The complement applies to the first element only, so the result has one element; nor(5;3) gives
// ~7 = -8.
TVector NotOr(const TVector& A, const TVector& B) {
  return {static_cast<long double>(~RoundHalfAway(First(BitOr(A, B))))};
}

// A is rounded with halves away from zero and B with halves to even; xnor(5;3) gives ~(5 ^ 3) = ~6
// = -7.
TVector NotXor(const TVector& A, const TVector& B) {
  const std::int64_t n = RoundHalfEven(First(B));
  TVector result(A.size());
  for (std::size_t i = 0; i < A.size(); ++i) result[i] = static_cast<long double>(~(RoundHalfAway(A[i]) ^ n));
  return result;
}
}  // namespace

void RegisterLogicFunctions() {
  const char* category = "Logic";
  RegisterFunction(category, "false", [](TVector& Result) { Result.assign(1, 0); }, "0.");
  RegisterFunction(category, "true", [](TVector& Result) { Result.assign(1, 1); }, "1.");
  RegisterFunction(category, "shl", Fold<ShiftLeft>, "(Value;Count...) Shift left. https://en.wikipedia.org/wiki/Bitwise_operation");
  RegisterFunction(category, "shr", Fold<ShiftRight>,
                   "(Value;Count...) Logical shift right. https://en.wikipedia.org/wiki/Logical_shift");
  RegisterFunction(category, "and", Fold<BitAnd>, "Bitwise and. https://en.wikipedia.org/wiki/Bitwise_operation#AND");
  RegisterFunction(category, "or", Fold<BitOr>, "Bitwise or. https://en.wikipedia.org/wiki/Bitwise_operation#OR");
  RegisterFunction(category, "nor", Fold<NotOr>, "Bitwise not or. https://en.wikipedia.org/wiki/Logical_NOR");
  RegisterFunction(category, "xor", Fold<BitXor>, "Bitwise exclusive or. https://en.wikipedia.org/wiki/Bitwise_operation#XOR");
  RegisterFunction(category, "xnor", Fold<NotXor>, "Bitwise not exclusive or. https://en.wikipedia.org/wiki/XNOR_gate");
}

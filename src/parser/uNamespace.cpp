/*
 * Keeps one process-wide table of built-in functions, looked up by case-insensitive name and
 * argument count and called through a variant of handler pointers. RegisterFunction appends a
 * record and stores its index under the hash of the uppercased name. FindFunction registers the
 * built-ins on first use, then checks the found record's name and count, and CallFunction hands a
 * match to Dispatch, which picks the handler shape from the record's count.
 */
#include "parser/uNamespace.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/uHashTable.h"
#include "parser/uChessFunctions.h"
#include "parser/uLogicFunctions.h"
#include "parser/uMathFunctions.h"
#include "parser/uStatisticsFunctions.h"

TVector X;

namespace {
constexpr std::int32_t BucketCount = 10240;

// Only ASCII letters change case; other bytes, including those of multi-byte characters, stay as
// they are.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Uppercasing before hashing gives names that differ only in ASCII case the same hash, so sin and
// SIN reach the same entry.
std::uint32_t NameHash(std::string_view Name) {
  // Names are at most a few dozen characters; a stack copy would not pay off.
  std::string upper(Name);
  std::transform(upper.begin(), upper.end(), upper.begin(), UpperAscii);
  return HashStr(upper);
}

// The table holds indexes into Functions: records with strings are not moved as bytes.
struct TNamespace {
  THashTable Table{BucketCount, sizeof(std::int32_t)};
  std::vector<TFunction> Functions;
};

// A function-local static is built on first use, so registrations from any translation unit find
// it ready.
TNamespace& Namespace() {
  static TNamespace space;
  return space;
}

// The categories register on the first look-up, so a static library cannot drop them.
void RegisterBuiltIns() {
  // The flag is set before the calls, so a look-up made while registering does not start
  // registration again.
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterMathFunctions();
  RegisterLogicFunctions();
  RegisterStatisticsFunctions();
  RegisterChessFunctions();
}

constexpr const char* InvalidArgCount = "Invalid number of function arguments.";

template <class THandlerType>
THandlerType HandlerOf(const TFunction& Function) {
  // The held alternative must match the record's count; a mismatch throws rather than calling
  // through the wrong shape.
  const THandlerType* handler = std::get_if<THandlerType>(&Function.Handler);
  if (!handler) throw std::logic_error(InvalidArgCount);
  return *handler;
}

void Dispatch(const TFunction& Function, std::span<const TVector> Args, TVector& Result) {
  // Whichever pointer the variant holds, a null one gives an empty result instead of a call.
  if (std::visit([](auto handler) { return handler == nullptr; }, Function.Handler)) {
    Result.clear();
    return;
  }
  switch (Function.ArgCount) {
    case 0: return HandlerOf<THandler0>(Function)(Result);
    case 1: return HandlerOf<THandler1>(Function)(Args[0], Result);
    case 2: return HandlerOf<THandler2>(Function)(Args[0], Args[1], Result);
    case 3: return HandlerOf<THandler3>(Function)(Args[0], Args[1], Args[2], Result);
    // LastIndex is the count minus one, so a call without arguments passes -1.
    case AnyArgCount: return HandlerOf<THandlerAny>(Function)(Args, std::int32_t(Args.size()) - 1, Result);
    default: throw std::logic_error(InvalidArgCount);
  }
}
}  // namespace

bool SameName(std::string_view A, std::string_view B) {
  // The four-iterator form of equal also requires equal lengths, so ab and abc differ.
  return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                    [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

void RegisterFunction(std::string_view Category, std::string_view Name, THandler Handler,
                      std::string_view Description, std::int32_t ArgCount) {
  TNamespace& space = Namespace();
  // Taken before the push, the index points at the record about to be appended.
  const auto index = std::int32_t(space.Functions.size());
  space.Functions.push_back(
      TFunction{std::string(Name), std::string(Category), ArgCount, Handler, std::string(Description)});
  space.Table.Add(NameHash(Name), &index);
}

void RegisterFunction(std::string_view Category, std::string_view Name, THandler0 Handler, std::string_view Description) {
  RegisterFunction(Category, Name, THandler(Handler), Description, 0);
}

void RegisterFunction(std::string_view Category, std::string_view Name, THandler1 Handler, std::string_view Description) {
  RegisterFunction(Category, Name, THandler(Handler), Description, 1);
}

void RegisterFunction(std::string_view Category, std::string_view Name, THandler2 Handler, std::string_view Description) {
  RegisterFunction(Category, Name, THandler(Handler), Description, 2);
}

void RegisterFunction(std::string_view Category, std::string_view Name, THandler3 Handler, std::string_view Description) {
  RegisterFunction(Category, Name, THandler(Handler), Description, 3);
}

void RegisterFunction(std::string_view Category, std::string_view Name, THandlerAny Handler,
                      std::string_view Description) {
  RegisterFunction(Category, Name, THandler(Handler), Description, AnyArgCount);
}

const TFunction* FindFunction(std::string_view Name, std::int32_t ArgCount) {
  RegisterBuiltIns();
  TNamespace& space = Namespace();
  const void* found = space.Table.Find(NameHash(Name));
  if (!found) return nullptr;
  std::int32_t index;
  std::memcpy(&index, found, sizeof index);
  const TFunction& function = space.Functions[std::size_t(index)];
  // Another name with the same hash is not this function.
  if (!SameName(function.Name, Name)) return nullptr;
  // For example, sin, registered with 1, is not found for 2 arguments, while Sum, registered with
  // AnyArgCount, is.
  if (function.ArgCount != AnyArgCount && ArgCount != AnyArgCount && function.ArgCount != ArgCount) return nullptr;
  return &function;
}

bool IsFunction(std::string_view Name, std::int32_t ArgCount) { return FindFunction(Name, ArgCount) != nullptr; }

bool IsFunction(std::string_view Name) { return IsFunction(Name, AnyArgCount); }

void CallFunction(std::string_view Name, std::span<const TVector> Args, TVector& Result) {
  // The actual count is passed, never AnyArgCount, so fixed-count functions must match it exactly
  // and Dispatch can index Args up to that count.
  const TFunction* function = FindFunction(Name, std::int32_t(Args.size()));
  if (!function) {
    Result.clear();
    return;
  }
  Dispatch(*function, Args, Result);
}

// The process-wide namespace of built-in functions that expressions call by name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "parser/uVector.h"

using THandler0 = void (*)(TVector& Result);
using THandler1 = void (*)(const TVector& A, TVector& Result);
using THandler2 = void (*)(const TVector& A, const TVector& B, TVector& Result);
using THandler3 = void (*)(const TVector& A, const TVector& B, const TVector& C, TVector& Result);
// LastIndex is the index of the last argument, -1 when there is none.
using THandlerAny = void (*)(std::span<const TVector> Args, std::int32_t LastIndex, TVector& Result);
using THandler = std::variant<THandler0, THandler1, THandler2, THandler3, THandlerAny>;

inline constexpr std::int32_t AnyArgCount = -1;

struct TFunction {
  std::string Name;
  std::string Category;
  std::int32_t ArgCount;  // 0..3, or AnyArgCount
  THandler Handler;
  std::string Description;
};

// A vector variable that expressions read as x; empty unless someone sets it.
extern TVector X;

void RegisterFunction(std::string_view Category, std::string_view Name, THandler Handler,
                      std::string_view Description, std::int32_t ArgCount);
void RegisterFunction(std::string_view Category, std::string_view Name, THandler0 Handler, std::string_view Description);
void RegisterFunction(std::string_view Category, std::string_view Name, THandler1 Handler, std::string_view Description);
void RegisterFunction(std::string_view Category, std::string_view Name, THandler2 Handler, std::string_view Description);
void RegisterFunction(std::string_view Category, std::string_view Name, THandler3 Handler, std::string_view Description);
void RegisterFunction(std::string_view Category, std::string_view Name, THandlerAny Handler,
                      std::string_view Description);

// ASCII letters compare without regard to case.
bool SameName(std::string_view A, std::string_view B);
// Names compare without regard to case; a count of AnyArgCount on either side matches any count.
const TFunction* FindFunction(std::string_view Name, std::int32_t ArgCount);
bool IsFunction(std::string_view Name, std::int32_t ArgCount);
bool IsFunction(std::string_view Name);
// An unknown name or count gives an empty Result.
void CallFunction(std::string_view Name, std::span<const TVector> Args, TVector& Result);

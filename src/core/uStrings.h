// String helpers shared by every unit. Positions count from 1.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/uTypes.h"

// Position of sub in s searching from `from` towards `to` (backwards when from > to); 0 if none.
std::size_t PosEx(std::string_view Sub, std::string_view S, std::size_t From = 1,
                  std::size_t To = std::string_view::npos);

// Replaces every occurrence of From; inserted text is never searched again.
void Replace(std::string& S, std::string_view From, std::string_view To);
std::string ReplaceF(std::string S, std::string_view From, std::string_view To);

// Removes trailing, then leading NUL, TAB, LF, VT, CR and space.
void DelBESpace(std::string& S);

// Inserts a space between a small ASCII letter and a following capital one.
std::string AddSpace(std::string_view S);

// The identifiers of an enumeration without their two-letter prefix, with or without AddSpace.
TArrayOfString EnumNames(std::span<const char* const> Identifiers);
TArrayOfString EnumNamesRaw(std::span<const char* const> Identifiers);

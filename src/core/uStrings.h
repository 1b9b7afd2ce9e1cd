// String helpers shared by every unit. Positions count from 1.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/uTypes.h"

inline constexpr std::array<const char*, 2> FalseTrue = {"false", "true"};
inline constexpr std::array<const char*, 2> NoYes = {"No", "Yes"};

// Searching and testing

// Position of sub in s searching from `from` towards `to` (backwards when from > to); 0 if none.
// `to` npos stands for the length of s, so a start beyond the text searches backwards.
std::size_t PosEx(std::string_view Sub, std::string_view S, std::size_t From = 1,
                  std::size_t To = std::string_view::npos);
bool StartStr(std::string_view Prefix, std::string_view S);
// NUL for an empty string or a position outside 1 .. length.
char FirstChar(std::string_view S);
char LastChar(std::string_view S);
char CharAt(std::string_view S, std::size_t Index);

// Trimming and deleting; blanks are NUL, TAB, LF, VT, CR and space.

void DelChars(std::string& S, char C);
std::string AddQuote(std::string_view S);
// One leading and one trailing '"', each only when present.
void DelQuote(std::string& S);
void DelQuote(std::string_view& S);
void DelBeginSpace(std::string& S);
void DelEndSpace(std::string& S);
// Removes trailing, then leading blanks.
void DelBESpace(std::string& S);
void DelBeginChars(std::string& S, std::string_view Set);
void DelEndChars(std::string& S, std::string_view Set);
void DelEndChar(std::string& S, char C);
void DelFirstChars(std::string& S, std::size_t Count);
void DelLastChars(std::string& S, std::size_t Count);
// Trailing digits, then one '_': CheckBox1 gives CheckBox, Name_12 gives Name.
void DelLastNumber(std::string& S);
// A single '&' goes, "&&" becomes "&".
void DelAmpersands(std::string& S);
// Appends the path delimiter unless S is empty or ends with it.
void CorrectDir(std::string& S);

// Reading at a moving position

// Text up to the next C; Pos moves past that C, or to length + 2 when there is none.
std::string ReadToChar(std::string_view S, std::size_t& Pos, char C);
// Text up to the next CR or LF; Pos moves past one line end (CR, LF or CR LF).
std::string ReadToNewLine(std::string_view S, std::size_t& Pos);
std::string ReadToCharFromStart(std::string_view S, char C);
// Moves Pos past TAB and space.
void SkipSpace(std::string_view S, std::size_t& Pos);
// Blanks, any run of '+' and '-' (each '-' flips the sign), then decimal digits wrapping at the
// type's width; 0 when no digit is read. Pos ends after the last character read.
std::int32_t ReadNumAt(std::string_view S, std::size_t& Pos);
std::int64_t ReadNum64At(std::string_view S, std::size_t& Pos);
std::int32_t StrToNum(std::string_view S);
std::int64_t StrToNum64(std::string_view S);

// Replacing and converting

// Replaces every occurrence of From; inserted text is never searched again.
void Replace(std::string& S, std::string_view From, std::string_view To);
std::string ReplaceF(std::string S, std::string_view From, std::string_view To);
// All patterns in one left-to-right pass; after a replacement every pattern starts afresh.
// A pattern without a replacement (Tos shorter than Froms) is not looked for.
void ReplaceMulti(std::string& S, std::span<const std::string> Froms, std::span<const std::string> Tos);
// The first character upper-cased, the rest lower-cased (ASCII).
std::string FirstUpper(std::string_view S);
// Inserts a space between a small ASCII letter and a following capital one.
std::string AddSpace(std::string_view S);
// "s" unless N is 1 or -1.
std::string_view Plural(std::int64_t N);

// The identifiers of an enumeration without their two-letter prefix, with or without AddSpace.
TArrayOfString EnumNames(std::span<const char* const> Identifiers);
TArrayOfString EnumNamesRaw(std::span<const char* const> Identifiers);
// A component's name without its type word: ButtonOK gives OK; otherwise CheckBox1 gives CheckBox.
std::string ComponentNameToKey(std::string_view Name);
// Letters, '_' and digits only; "N" in front when that is empty or starts with a digit.
std::string ToIdentifier(std::string_view S);

// Character classes of single bytes, for the tokenizer and for cleaning names.
#pragma once

#include <array>
#include <cstdint>

enum TCharClass : std::uint8_t {
  ccLetter = 0,  // A-Z, a-z, '_'
  ccBlank = 2,   // TAB, space
  ccLineEnd = 3, // LF, CR
  ccOther = 5,
  ccDigit = 6,
  ccNumberPrefix = 7,  // '#', '$'
  ccPlus = 8,
  ccMinus = 9,
  ccCaret = 10,
  ccStar = 11,
  ccSlash = 12,
  ccLParen = 13,
  ccRParen = 14,
  ccPeriod = 15,
  ccComma = 16,
  ccSemicolon = 17,
  ccPercent = 18
};

using TCharTable = std::array<std::uint8_t, 256>;

extern const TCharTable CharTable;

// Value of a character as a digit: '0'-'9' are 0-9, letters 10-35, anything else 255.
extern const std::array<std::uint8_t, 256> DigitValues;

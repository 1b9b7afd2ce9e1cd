/*
 * Builds at compile time the byte-class table and the digit-value table; constinit fixes both
 * before any code runs.
 */
#include "core/uCharTable.h"

namespace {
constexpr TCharTable MakeCharTable() {
  TCharTable t{};
  // Bytes not named below, including every byte above 127, stay ccOther.
  for (auto& c : t) c = ccOther;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = ccLetter;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = ccLetter;
  t['_'] = ccLetter;
  t['\t'] = t[' '] = ccBlank;
  t['\n'] = t['\r'] = ccLineEnd;
  for (int c = '0'; c <= '9'; ++c) t[c] = ccDigit;
  t['#'] = t['$'] = ccNumberPrefix;
  t['+'] = ccPlus;
  t['-'] = ccMinus;
  t['^'] = ccCaret;
  t['*'] = ccStar;
  t['/'] = ccSlash;
  t['('] = ccLParen;
  t[')'] = ccRParen;
  t['.'] = ccPeriod;
  t[','] = ccComma;
  t[';'] = ccSemicolon;
  t['%'] = ccPercent;
  return t;
}

constexpr std::array<std::uint8_t, 256> MakeDigitValues() {
  std::array<std::uint8_t, 256> t{};
  for (auto& v : t) v = 255;
  for (int c = '0'; c <= '9'; ++c) t[c] = std::uint8_t(c - '0');
  // Upper and lower case letters share one value, so both 'b' and 'B' give 11.
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = t[c + 'a' - 'A'] = std::uint8_t(c - 'A' + 10);
  return t;
}
}  // namespace

constinit const TCharTable CharTable = MakeCharTable();
constinit const std::array<std::uint8_t, 256> DigitValues = MakeDigitValues();

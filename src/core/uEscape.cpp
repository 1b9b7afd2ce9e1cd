/*
 * AddEscape rewrites text so that the control characters with a letter escape, the backslash and,
 * unless KeepOther is set, every other byte outside 32-127 become backslash sequences, which keeps
 * the result on one line. RemoveEscape reads such sequences back. EscapeLetter and EscapedChar map
 * letters in each direction, and ReadDigits reads the numeric escapes for RemoveEscape.
 */
#include "core/uEscape.h"

#include "core/uCharTable.h"

namespace {
// The letter that names a control character, or 0 where there is none.
char EscapeLetter(unsigned char c) {
  switch (c) {
    case 7: return 'a';
    case 8: return 'b';
    case 9: return 't';
    case 10: return 'n';
    case 11: return 'v';
    case 12: return 'f';
    case 13: return 'r';
    case 27: return 'e';
    default: return 0;
  }
}

// The byte a letter escape stands for; any other character stands for itself.
char EscapedChar(char c) {
  switch (c) {
    case 'a': return 7;
    case 'b': return 8;
    case 't': return 9;
    case 'n': return 10;
    case 'v': return 11;
    case 'f': return 12;
    case 'r': return 13;
    case 'e':
    case 'E': return 27;
    default: return c;
  }
}

// Reads at most MaxDigits digits of Base from S at i and moves i past them.
unsigned ReadDigits(std::string_view S, std::size_t& i, unsigned Base, int MaxDigits) {
  unsigned value = 0;
  // Stops after MaxDigits digits, at the end of S, or at the first byte whose DigitValues entry is
  // not below Base; i is left on that byte.
  for (; MaxDigits > 0 && i < S.size(); --MaxDigits, ++i) {
    const unsigned digit = DigitValues[static_cast<unsigned char>(S[i])];
    if (digit >= Base) break;
    value = value * Base + digit;
  }
  return value;
}
}  // namespace

std::string AddEscape(std::string_view S, bool KeepOther) {
  std::string text;
  text.reserve(S.size());
  for (const char c : S) {
    const auto byte = static_cast<unsigned char>(c);
    if (const char letter = EscapeLetter(byte)) {
      text += '\\';
      text += letter;
    } else if (c == '\\') {
      text += "\\\\";
    } else if ((byte >= 32 && byte <= 127) || KeepOther) {
      // The range includes 127, so that byte passes unchanged.
      text += c;
    } else {
      // Three octal digits from the top two bits down: byte 200 gives "\310".
      const char octal[] = {'\\', char('0' + (byte >> 6)), char('0' + ((byte >> 3) & 7)), char('0' + (byte & 7))};
      text.append(octal, sizeof octal);
    }
  }
  return text;
}

std::string RemoveEscape(std::string_view S) {
  std::string text;
  text.reserve(S.size());
  std::size_t i = 0;
  while (i < S.size()) {
    const char c = S[i++];
    if (c != '\\') {
      text += c;
      continue;
    }
    // A backslash at the very end is dropped.
    if (i == S.size()) break;
    const char kind = S[i];
    if (kind >= '0' && kind <= '7') {
      // Reading starts at the digit itself, so "\101" gives 'A'.
      text += char(ReadDigits(S, i, 8, 3));
    } else if (kind == 'x') {
      // ++i skips the 'x'; with no hex digit after it, ReadDigits returns 0 and a zero byte is
      // written.
      text += char(ReadDigits(S, ++i, 16, 2));
    } else if (kind == 'u' || kind == 'U') {
      text += char(ReadDigits(S, ++i, 16, 4));
    } else {
      // Any other character, such as a quote or a second backslash, stands for itself.
      text += EscapedChar(kind);
      ++i;
    }
  }
  return text;
}

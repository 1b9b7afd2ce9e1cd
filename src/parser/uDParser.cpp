#include "parser/uDParser.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/uMath.h"
#include "core/uOutputFormat.h"
#include "core/uStrings.h"
#include "core/uTranslate.h"
#include "parser/uParserMsg.h"

const std::array<const char*, tkAssign + 1> TokenKindNames = {
    "Unknown", "", "end of input", "end of line", "space", "$", "%", "", "Integer", "Real",
    "Char", "string", "+", "-", "*", "/", "^", "**", "(", ")", "[", "]", "{", "}", "<", ">",
    "=", ",", ";", ".", ":", "!", "\"", "\xC2\xAC", ":="};

const std::array<const char*, MessageKindCount> MessageKindTexts = {
    "%1",
    "Unit '%1' successfully compiled",
    "Program '%1' successfully compiled",
    "%1",
    "Insert 'Space' before '%1'",
    "Insert 'Space' after '%1'",
    "'Space' to 'Tab' in start of line",
    "'Tab' to 'Space' in middle of line",
    "Remove 'blanks' after %1",
    "Identifier '%1' case mishmash '%2'",
    "Empty command",
    "%1",
    "Variable '%1' is declared but never used in '%2'",
    "Text after final 'END.' - ignored by compiler",
    "Illegal number of parameters (%1)",
    "%1",
    "Unterminated string",
    "Illegal character in input file: '%1'",
    "Identifier expected but '%1' found",
    "Expression expected but '%1' found",
    "string constant expected but identifier '%1' found",
    "',' or ';' expected but identifier '%1' found",
    "',' or ':' expected but identifier '%1' found",
    "'%1' expected but '%2' found",
    "Internal error: %1",
    "Ordinal variable expected but '%1' found",
    "Undeclared identifier '%1'",
    "Missing operator or semicolon",
    "';' expected but '%1' found",
    "Identifier redeclared: '%1",
    "Program or unit '%1' recursively uses itself",
    "':' expected but '%1' found",
    "Statements not allowed in interface part",
    "'begin' expected but '%1' found",
    "Declaration expected but '%1' found",
    "Program identifier '%1' does not match file name",
    "'program' expected but identifier '%1' found",
    "Unit identifier '%1' does not match file name",
    "'unit' expected but identifier '%1' found",
    "'interface' expected but identifier '%1' found",
    "'.' expected but '%1'",
    "Unexpected end of file in comment started on line %1",
    "Statement expected but end of file found",
    "Line too long, unused chars",
    "Previous declaration of '%1' was not marked width then 'overload' directive'",
    "%1",
    "Could not compile used unit '%1'",
    "Could not compile program '%1'",
    "File not found: '%1'",
    "Compilation terminated; too many errors",
    "Compile terminated by user"};

namespace {
constexpr std::size_t MaxReportedMessages = 100;
constexpr int MaxDurationValues = 32;
constexpr long double MaxExponent = 4932;
constexpr long double LargestValue = 1.1E4932L;

constexpr std::array<TTokenKind, 256> MakePunctuationKinds() {
  std::array<TTokenKind, 256> k{};
  for (auto& kind : k) kind = tkNone;
  k['%'] = tkPercent;
  k['+'] = tkPlus;
  k['-'] = tkMinus;
  k['*'] = tkStar;
  k['/'] = tkSlash;
  k['^'] = tkCaret;
  k['('] = tkLParen;
  k[')'] = tkRParen;
  k['['] = tkLSquare;
  k[']'] = tkRSquare;
  k['{'] = tkLBrace;
  k['}'] = tkRBrace;
  k['<'] = tkLess;
  k['>'] = tkGreater;
  k['='] = tkEqual;
  k[','] = tkComma;
  k[';'] = tkSemicolon;
  k['.'] = tkPeriod;
  k[':'] = tkColon;
  k['!'] = tkExclamation;
  k['"'] = tkQuote;
  k[172] = tkNot;
  return k;
}
constexpr std::array<TTokenKind, 256> PunctuationKinds = MakePunctuationKinds();

// Characters after a run of decimal digits that the number syntax takes further, whatever the
// separators are: always, or only after a lone '0' (a base prefix, or the sign that may follow it).
enum : std::uint8_t { ngNever, ngAlways, ngAfterLoneZero };
constexpr std::array<std::uint8_t, 256> NumberGoesOn = [] {
  std::array<std::uint8_t, 256> goesOn{};
  for (const unsigned char c : {'.', ':', '%', 'E', 'e'}) goesOn[c] = ngAlways;
  for (const unsigned char c : {'x', 'X', 'o', 'O', '+', '-'}) goesOn[c] = ngAfterLoneZero;
  return goesOn;
}();

constexpr unsigned NotADigit = 255;

constexpr std::uint64_t ByteOnes = 0x0101010101010101;
constexpr std::uint64_t HighBits = 0x80 * ByteOnes;

// 0x80 in each byte of W that is zero, 0 in the others; no carry crosses from byte to byte.
constexpr std::uint64_t ZeroBytes(std::uint64_t W) {
  constexpr std::uint64_t Low7 = ~HighBits;
  return ~(((W & Low7) + Low7) | W) & HighBits;
}

// The run of fewer than eight decimal digits that starts the eight bytes at Text, found and added
// up without a branch per digit: its length, and its value in Value. 8 when all eight are digits.
std::size_t ShortDigitRun(const char* Text, std::uint32_t& Value) {
  static_assert(std::endian::native == std::endian::little, "the first character is the lowest byte");
  std::uint64_t word;
  std::memcpy(&word, Text, sizeof word);
  // A byte is a digit when its high half is 3 and stays 3 with 6 added. A carry out of a byte
  // reaches only the bytes after it, and only from a byte that is no digit.
  const std::uint64_t nonDigits =
      ((word & 0xF0 * ByteOnes) ^ 0x30 * ByteOnes) | (((word + 0x06 * ByteOnes) & 0xF0 * ByteOnes) ^ 0x30 * ByteOnes);
  if (nonDigits == 0) return 8;
  const auto length = std::size_t(std::countr_zero(nonDigits) / 8);
  if (length == 0) return 0;
  // The digits moved to the top bytes, with zeros before them, then added up in pairs, fours, eights.
  std::uint64_t digits = (word & 0x0F * ByteOnes) << (8 * (8 - length));
  digits = (digits * 2561) >> 8;
  digits = ((digits & 0x00FF00FF00FF00FF) * 6553601) >> 16;
  Value = std::uint32_t(((digits & 0x0000FFFF0000FFFF) * 42949672960001) >> 32);
  return length;
}

// True when NextToken reads a character of this class as punctuation: it is no blank or line end and
// starts no number or identifier.
bool ReadsAsPunctuation(std::uint8_t CharClass) {
  return CharClass != ccBlank && CharClass != ccLineEnd && CharClass != ccDigit && CharClass != ccNumberPrefix &&
         CharClass != ccLetter && CharClass != 1;
}

// Digits '0'-'9' count in every base (they are not checked against it); A-F only in base 16.
unsigned DigitIn(char c, unsigned Base) {
  if (c >= '0' && c <= '9') return unsigned(c - '0');
  if (Base == 16) {
    if (c >= 'A' && c <= 'F') return unsigned(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return unsigned(c - 'a' + 10);
  }
  return NotADigit;
}

std::int32_t ClampToInt32(std::int64_t Value) {
  return std::int32_t(std::clamp<std::int64_t>(Value, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

// Replaces "%1" and "%2" in one pass, so an argument is never searched for placeholders.
std::string FillPlaceholders(std::string_view Text, int ArgCount, std::string_view Arg1, std::string_view Arg2) {
  std::string result;
  result.reserve(Text.size() + Arg1.size() + Arg2.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '%' && i + 1 < Text.size()) {
      if (Text[i + 1] == '1' && ArgCount >= 1) {
        result += Arg1;
        ++i;
        continue;
      }
      if (Text[i + 1] == '2' && ArgCount >= 2) {
        result += Arg2;
        ++i;
        continue;
      }
    }
    result += Text[i];
  }
  return result;
}
}  // namespace

// Numbers hold no placeholder, so they may be put in one after another.
std::string OutOfRangeText(std::string_view Value, std::string_view Min, std::string_view Max) {
  std::string text = Translate("Value %1 out of range %2..%3");
  for (const auto& [mark, part] : {std::pair{"%1", Value}, std::pair{"%2", Min}, std::pair{"%3", Max}})
    text = ReplaceF(std::move(text), mark, part);
  return text;
}

TDParser::TDParser(const char* Buffer, std::size_t Size) : Buffer(Buffer), TextLength(Size) { LastTree.Clear(); }

TDParser::TDParser(std::string_view Text) : TDParser(Text.data(), Text.size()) {}

TDParser::~TDParser() {
  if (!Messages) return;
  if (Position > TextLength) Report(mkUnexpectedEnd);
  if (InputType != tkEndOfInput || Position < TextLength) Report(mkUnusedChars);
  if (CommentState != csOutside) Report(mkCommentNotClosed, IntToText(OpenedOnLine + 1, ofPlain));
}

bool TDParser::TextAtPositionIs(std::string_view Delimiter) const {
  return !Delimiter.empty() && TextLength - Position >= Delimiter.size() &&
         std::string_view(Buffer + Position, Delimiter.size()) == Delimiter;
}

void TDParser::NextToken() {
  TokenText.clear();
  // Zero bits are +0.0; plain stores spare the slow 80-bit float store on every token.
  std::memset(&TokenReal, 0, sizeof TokenReal);
  TokenInteger = 0;
  // The kind and the characters are set once, by the path that reads the token.
  if (Position >= TextLength) {
    InputType = tkEndOfInput;
    TokenStart = TokenEnd = 0;
    return;
  }
  if (CommentState != csOutside || EnableStrings || EnableComments) {
    ReadTokenThroughLines();
    return;
  }
  // Outside strings and comments the blanks are passed in a register and, unless a line end
  // follows, the token starts right there.
  std::size_t position = Position;
  while (position < TextLength && CharClasses[static_cast<unsigned char>(Buffer[position])] == ccBlank) ++position;
  Position = position;
  if (position < TextLength) {
    const auto c = static_cast<unsigned char>(Buffer[position]);
    if (CharClasses[c] != ccLineEnd) {
      ReadTokenAt(c, CharClasses[c]);
      return;
    }
  }
  ReadTokenThroughLines();
}

void TDParser::ReadTokenThroughLines() {
  InputType = tkNone;
  TokenStart = TokenEnd = 0;
  while (Position < TextLength) {
    const auto c = static_cast<unsigned char>(Buffer[Position]);
    const std::uint8_t charClass = CharClasses[c];
    if (charClass == ccBlank) {
      if (CommentState == csString) TokenText += char(c);
      ++Position;
      continue;
    }
    if (charClass == ccLineEnd) {
      PassLineEnd(char(c));
      continue;
    }
    if (CommentState != csOutside || EnableStrings || EnableComments) {
      if (EnableStrings && TextAtPositionIs(StringSep) &&
          (CommentState == csOutside || CommentState == csString)) {
        if (PassStringSeparator()) break;
        continue;
      }
      if (PassCommentDelimiter()) continue;
    }
    if (CommentState == csOutside) {
      ReadTokenAt(c, charClass);
      break;
    }
    if (CommentState == csString) TokenText += char(c);
    ++Position;
  }
  if (InputType == tkString && TokenText.size() == 1) InputType = tkChar;
}

// Punctuation, the most frequent kind, is read here without a call; numbers and identifiers are
// tail calls, so this path saves no registers.
inline void TDParser::ReadTokenAt(unsigned char c, std::uint8_t CharClass) {
  if (CharClass == ccDigit || CharClass == ccNumberPrefix) return ReadNumberToken(CharClass);
  if (CharClass == ccLetter || CharClass == 1) return ReadIdentifier(CharClass);
  ReadPunctuation(c);
}

void TDParser::ReadNumberToken(std::uint8_t CharClass) {
  const std::size_t start = Position;
  InputType = tkInteger;
  if (CharClass != ccDigit || !ReadPlainInteger()) {
    // Reports made while the number is read see no token characters yet.
    TokenStart = TokenEnd = start;
    ReadNumber();
  }
  SetTokenChars(start);
}

bool TDParser::NextIntegerCommaIdentifier(std::uint32_t Below, std::uint32_t& Integer) {
  // With nothing between the three tokens, no blank, line end, comment or string is passed.
  if (CommentState != csOutside || EnableStrings || EnableComments || Position >= TextLength) return false;
  std::size_t comma;
  std::uint32_t value;
  if (CharClasses[static_cast<unsigned char>(Buffer[Position])] != ccDigit ||
      !PlainIntegerAt(Position, comma, value) || value >= Below)
    return false;
  const std::size_t word = comma + 1;
  if (word >= TextLength || Buffer[comma] != ',' || !ReadsAsPunctuation(CharClasses[static_cast<unsigned char>(',')]))
    return false;
  const std::uint8_t wordClass = CharClasses[static_cast<unsigned char>(Buffer[word])];
  if (wordClass != ccLetter && wordClass != 1) return false;
  Position = wordClass == 1 ? word + 1 : IdentifierRestEnd(word + 1);
  InputType = tkIdentifier;
  std::memset(&TokenReal, 0, sizeof TokenReal);
  TokenInteger = 0;
  SetTokenChars(word);
  Integer = value;
  return true;
}

void TDParser::SetTokenChars(std::size_t Start) {
  TokenStart = Start;
  TokenEnd = Position;
  if (CopyTokenText) CopyTokenChars();
}

void TDParser::CopyTokenChars() { TokenText.assign(Buffer + TokenStart, TokenEnd - TokenStart); }

void TDParser::PassLineEnd(char c) {
  ++LineNumber;
  ++Position;
  if (c == '\r' && Position < TextLength && Buffer[Position] == '\n') ++Position;
  LineStartPos = Position;
  if (CommentState == csString) {
    Report(mkUnterminatedString);
    CommentState = csOutside;
  } else if (CommentState == csLineComment) {
    CommentState = csOutside;
  }
}

// True when the separator closed the string, which finishes the token.
bool TDParser::PassStringSeparator() {
  Position += StringSep.size();
  if (CommentState == csOutside) {
    InputType = tkString;
    CommentState = csString;
    OpenedOnLine = LineNumber;
    return false;
  }
  if (TextAtPositionIs(StringSep)) {
    TokenText += StringSep;
    Position += StringSep.size();
    return false;
  }
  CommentState = csOutside;
  return true;
}

// True when a comment delimiter was passed.
bool TDParser::PassCommentDelimiter() {
  auto pass = [this](const std::string& Delimiter, std::uint8_t NewState) {
    Position += Delimiter.size();
    if (NewState != csOutside) OpenedOnLine = LineNumber;
    CommentState = NewState;
    return true;
  };
  if (CommentState == csOutside && EnableComments) {
    if (TextAtPositionIs(CommentBegin)) return pass(CommentBegin, csComment);
    if (TextAtPositionIs(CommentBegin2)) return pass(CommentBegin2, csComment2);
    if (TextAtPositionIs(LineComment)) return pass(LineComment, csLineComment);
  }
  if (CommentState == csComment && TextAtPositionIs(CommentEnd)) return pass(CommentEnd, csOutside);
  if (CommentState == csComment2 && TextAtPositionIs(CommentEnd2)) return pass(CommentEnd2, csOutside);
  return false;
}

void TDParser::ReadIdentifier(std::uint8_t FirstClass) {
  const std::size_t start = Position++;
  if (FirstClass != 1) PassIdentifierRest();
  InputType = tkIdentifier;
  SetTokenChars(start);
}

void TDParser::PassIdentifierRest() { Position = IdentifierRestEnd(Position); }

// Where the letters and digits from From end; a class-1 character is taken and ends the identifier.
// The classes of eight characters are looked up into one word, and the first that stops is found
// from it, so the length of an identifier costs no mispredicted branch.
std::size_t TDParser::IdentifierRestEnd(std::size_t From) const {
  constexpr std::size_t Word = 8;
  std::size_t position = From;
  while (TextLength - position >= Word) {
    std::uint64_t classes = 0;
    for (std::size_t i = 0; i < Word; ++i)
      classes |= std::uint64_t(CharClasses[static_cast<unsigned char>(Buffer[position + i])]) << (8 * i);
    const std::uint64_t stops =
        ~(ZeroBytes(classes ^ ccLetter * ByteOnes) | ZeroBytes(classes ^ ccDigit * ByteOnes)) & HighBits;
    if (stops == 0) {
      position += Word;
      continue;
    }
    position += std::size_t(std::countr_zero(stops) / 8);
    return CharClasses[static_cast<unsigned char>(Buffer[position])] == 1 ? position + 1 : position;
  }
  while (position < TextLength) {
    const std::uint8_t charClass = CharClasses[static_cast<unsigned char>(Buffer[position])];
    if (charClass != ccLetter && charClass != ccDigit && charClass != 1) return position;
    ++position;
    if (charClass == 1) return position;
  }
  return position;
}

inline void TDParser::ReadPunctuation(unsigned char c) {
  const std::size_t start = Position++;
  InputType = PunctuationKinds[c];
  if (Position < TextLength) {
    const char next = Buffer[Position];
    if ((c == '*' && next == '*') || (c == ':' && next == '=')) {
      InputType = c == '*' ? tkDoubleStar : tkAssign;
      ++Position;
    } else if (c == 0xC2 && next == '\xAC') {
      // "¬" typed as UTF-8; the single byte 172 is read too.
      InputType = tkNot;
      ++Position;
    }
  }
  SetTokenChars(start);
}

bool TDParser::SeparatorIsDigit() const {
  const auto isDigit = [](const std::string& Sep) { return Sep.size() == 1 && Sep[0] >= '0' && Sep[0] <= '9'; };
  return isDigit(DecimalSep) || isDigit(ThousandSep);
}

// The common number: up to nine decimal digits that nothing of the number syntax follows. Read
// straight, with the value the full reader gives; false leaves Position to the full reader.
inline bool TDParser::ReadPlainInteger() {
  std::size_t end;
  std::uint32_t value;
  if (!PlainIntegerAt(Position, end, value)) return false;
  Position = end;
  TokenReal = value;
  TokenInteger = std::int32_t(value);
  return true;
}

// Whether the text at Start is a plain integer; if so, where it ends and its value.
inline bool TDParser::PlainIntegerAt(std::size_t Start, std::size_t& End, std::uint32_t& Value) const {
  constexpr std::size_t MaxDigits = 9;  // below 2^31, so the value is its own rounding
  if (SeparatorIsDigit()) return false;
  std::uint32_t value = 0;
  std::size_t length = TextLength - Start >= 8 ? ShortDigitRun(Buffer + Start, value) : 8;
  if (length == 8) {
    // Long runs, and the last bytes of the text, digit by digit.
    const std::size_t limit = std::min(TextLength - Start, MaxDigits + 1);
    for (length = 0, value = 0; length < limit && Buffer[Start + length] >= '0' && Buffer[Start + length] <= '9';
         ++length)
      value = value * 10 + unsigned(Buffer[Start + length] - '0');
    if (length > MaxDigits) return false;
  }
  const std::size_t end = Start + length;
  const bool loneZero = length == 1 && Buffer[Start] == '0';
  if (end < TextLength && !EndsNumberHere(Buffer[end], loneZero)) return false;
  End = end;
  Value = value;
  return true;
}

// True when the full reader ends a run of decimal digits before Next and reads nothing more:
// no fraction, separator, sexagesimal step, percent or exponent follows, and after a lone '0' no
// base prefix or sign.
inline bool TDParser::EndsNumberHere(char Next, bool AfterLoneZero) const {
  const std::uint8_t goesOn = NumberGoesOn[static_cast<unsigned char>(Next)];
  if (goesOn == ngAlways || (goesOn == ngAfterLoneZero && AfterLoneZero)) return false;
  if (DecimalSep.size() == 1 && Next == DecimalSep[0]) return false;
  return !(ThousandSep.size() == 1 && (Next == ThousandSep[0] || (ThousandSep[0] == '\xA0' && Next == ' ')));
}

void TDParser::ReadNumber() {
  unsigned base = 10;
  const char first = Buffer[Position];
  const char second = Position + 1 < TextLength ? Buffer[Position + 1] : '\0';
  if (first == '#') {
    base = 2;
    ++Position;
  } else if (first == '$') {
    base = 16;
    ++Position;
  } else if (first == '0' && (second == 'O' || second == 'o')) {
    base = 8;
    Position += 2;
  } else if (first == '0' && (second == 'X' || second == 'x')) {
    base = 16;
    Position += 2;
  } else if (first == '0') {
    ++Position;
  }
  TMantissa mantissa = ReadMantissa(base);
  if (Position < TextLength && (Buffer[Position] == 'E' || Buffer[Position] == 'e')) {
    ++Position;
    mantissa.Value = ApplyExponent(mantissa.Value);
    mantissa.Whole = false;
  }
  TokenReal = mantissa.Value;
  // A whole number is its own rounding; this spares the slow float-to-integer conversion.
  if (mantissa.Whole) {
    const auto magnitude = std::int64_t(mantissa.WholeMagnitude);
    TokenInteger = ClampToInt32(mantissa.Value < 0 ? -magnitude : magnitude);
  } else {
    TokenInteger = RoundToInt32(mantissa.Value);
  }
}

TDParser::TMantissa TDParser::ReadMantissa(unsigned Base) {
  // Whole digits are gathered exactly in 64 bits while they fit, and the extended float takes
  // over from there: the same value as gathering them in the float from the start, since the
  // float holds every integer below 2^64 exactly.
  constexpr std::uint64_t ExactLimit = std::uint64_t(1) << 59;
  bool negative = false;
  if (Position < TextLength && (Buffer[Position] == '+' || Buffer[Position] == '-')) {
    negative = Buffer[Position] == '-';
    ++Position;
  }
  const bool decimalSepIsChar = DecimalSep.size() == 1;
  const bool thousandSepIsChar = ThousandSep.size() == 1;
  const bool dotStartsFraction = DotIsDecimal && !(thousandSepIsChar && ThousandSep[0] == '.');
  long double total = 0, component = 0, scale = 1;
  bool inFraction = false;
  bool exact = true;
  std::uint64_t exactWhole = 0;
  auto leaveExact = [&] {
    if (exact) component = static_cast<long double>(exactWhole);
    exact = false;
  };
  std::size_t position = Position;
  // The common case first: a run of decimal digits, unless a separator is itself a digit.
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (!SeparatorIsDigit()) {
    while (position < TextLength && isDigit(Buffer[position]) && exactWhole < ExactLimit) {
      exactWhole = exactWhole * Base + unsigned(Buffer[position] - '0');
      ++position;
    }
    if (exactWhole >= ExactLimit) leaveExact();
  }
  for (; position < TextLength; ++position) {
    const char c = Buffer[position];
    if ((decimalSepIsChar && !inFraction && c == DecimalSep[0]) || (c == '.' && dotStartsFraction)) {
      leaveExact();
      inFraction = true;
    } else if (thousandSepIsChar && (c == ThousandSep[0] || (ThousandSep[0] == '\xA0' && c == ' '))) {
      if (position + 1 < TextLength && Buffer[position + 1] == ' ') break;
    } else if (const unsigned digit = DigitIn(c, Base); digit != NotADigit) {
      if (inFraction) {
        scale *= Base;
        component += digit / scale;
      } else if (exact) {
        exactWhole = exactWhole * Base + digit;
        if (exactWhole >= ExactLimit) leaveExact();
      } else {
        component = component * Base + digit;
      }
    } else if (c == ':') {
      leaveExact();
      total = (total + component) * 60;
      component = 0;
    } else {
      break;
    }
  }
  Position = position;
  bool whole = exact;
  long double value = exact ? static_cast<long double>(exactWhole) : total + component;
  if (Position < TextLength && Buffer[Position] == '%') {
    ++Position;
    whole = false;
    value /= 100;
  }
  return {negative ? -value : value, whole, exactWhole};
}

long double TDParser::ApplyExponent(long double Mantissa) {
  long double exponent = ReadMantissa(10).Value;
  if (std::fabs(exponent) > MaxExponent) {
    exponent = std::copysign(MaxExponent, exponent);
    if (Messages) Report(mkNumberOutOfRange, Translate("Exponent out of range."));
  }
  if (Mantissa == 0) return Mantissa;
  const long double power = std::pow(10.0L, exponent);
  const long double magnitude = std::fabs(Mantissa);
  const bool fits = power <= 1 || (magnitude > 1 ? power < LargestValue / magnitude
                                                 : magnitude * power < LargestValue);
  if (fits) return Mantissa * power;
  if (Messages) Report(mkNumberOutOfRange, Translate("Value out of range."));
  return Mantissa;
}

void TDParser::ExpectColon() {
  if (InputType == tkColon) NextToken();
  else Report(mkColonExpected, "");
}

std::int32_t TDParser::ReadDuration(std::uint32_t Min, std::uint32_t Max) {
  static constexpr long double UnitMs[] = {1000.0L, 60000.0L, 3600000.0L, 86400000.0L};
  long double values[MaxDurationValues];
  int count = 0;
  NextToken();
  for (;;) {
    if (InputType == tkEndOfInput || (InputType == tkNone && TokenChars().empty())) break;
    if (InputType != tkInteger && InputType != tkReal) {
      Report(mkExpressionExpected, "");
      break;
    }
    if (count < MaxDurationValues) values[count++] = TokenReal;
    NextToken();
    if (InputType != tkColon) break;
    NextToken();
  }
  long double sum = 0;
  for (int unit = 0; unit < 4 && unit < count; ++unit) sum += values[count - 1 - unit] * UnitMs[unit];
  const std::int32_t result = RoundToInt32(sum);
  const auto asUnsigned = std::uint32_t(result);
  if (asUnsigned >= Min && asUnsigned <= Max) return result;
  Report(mkValueOutOfRange, OutOfRangeText(std::to_string(result), std::to_string(Min), std::to_string(Max)));
  return std::int32_t(asUnsigned < Min ? Min : Max);
}

void TDParser::Report(int Kind) {
  if (Messages && Kind >= 0 && Kind < MessageKindCount) AddReport(Translate(MessageKindTexts[Kind]));
}

void TDParser::Report(int Kind, std::string_view Arg1) {
  if (!Messages || Kind < 0 || Kind >= MessageKindCount) return;
  std::string text = FillPlaceholders(Translate(MessageKindTexts[Kind]), 1, Arg1, {});
  if (Kind == mkIllegalCharacter) {
    const int savedBase = DigitBase;
    DigitBase = 16;
    std::string code = NumberToText(Arg1.empty() ? 0 : static_cast<unsigned char>(Arg1[0]), 0, ofPlain);
    DigitBase = savedBase;
    if (code.size() < 2) code.insert(0, 2 - code.size(), '0');
    text += " ($" + code + ")";
  }
  AddReport(std::move(text));
}

void TDParser::Report(int Kind, std::string_view Arg1, std::string_view Arg2) {
  if (Messages && Kind >= 0 && Kind < MessageKindCount)
    AddReport(FillPlaceholders(Translate(MessageKindTexts[Kind]), 2, Arg1, Arg2));
}

void TDParser::AddReport(std::string Text) {
  const std::int64_t end = std::int64_t(Position) - std::int64_t(LineStartPos);
  const std::int64_t start = end - std::int64_t(TokenChars().size());
  Messages->Add(0, LineNumber, ClampToInt32(std::max<std::int64_t>(0, start)),
                ClampToInt32(std::max<std::int64_t>(0, end)), std::move(Text), mlError);
  if (!Stopped && std::size_t(Messages->Count()) >= MaxReportedMessages) {
    Stopped = true;
    Messages->Add(0, LineNumber, ClampToInt32(start), ClampToInt32(end), MessageKindTexts[mkTooManyErrors],
                  mlFatalError);
  }
}

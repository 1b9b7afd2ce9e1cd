// The tokenizer: turns a text in memory into numbers, identifiers, punctuation and operators.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "core/uCharTable.h"
#include "parser/uVector.h"

class TParserMessages;

enum TTokenKind : std::uint8_t {
  tkUnknown, tkNone, tkEndOfInput, tkEndOfLine, tkSpace, tkDollar, tkPercent, tkIdentifier,
  tkInteger, tkReal, tkChar, tkString, tkPlus, tkMinus, tkStar, tkSlash, tkCaret, tkDoubleStar,
  tkLParen, tkRParen, tkLSquare, tkRSquare, tkLBrace, tkRBrace, tkLess, tkGreater, tkEqual,
  tkComma, tkSemicolon, tkPeriod, tkColon, tkExclamation, tkQuote, tkNot, tkAssign
};

// Display names of the token kinds, in kind order.
extern const std::array<const char*, tkAssign + 1> TokenKindNames;

// Texts of the message kinds 0..50; "%1" and "%2" are placeholders.
inline constexpr int MessageKindCount = 51;
extern const std::array<const char*, MessageKindCount> MessageKindTexts;
// "Value VALUE out of range MIN..MAX", translated.
std::string OutOfRangeText(std::string_view Value, std::string_view Min, std::string_view Max);

// The message kinds the program raises itself.
enum : int {
  mkValueOutOfRange = 11,
  mkParameterCount = 14,
  mkNumberOutOfRange = 15,
  mkUnterminatedString = 16,
  mkIllegalCharacter = 17,
  mkIdentifierExpected = 18,
  mkExpressionExpected = 19,
  mkExpectedFound = 23,
  mkUndeclaredIdentifier = 26,
  mkColonExpected = 31,
  mkCommentNotClosed = 41,
  mkUnexpectedEnd = 42,
  mkUnusedChars = 43,
  mkTooManyErrors = 49
};

// What CommentState holds.
enum : std::uint8_t { csOutside, csString, csLineComment, csComment, csComment2 };

// A reference to a node of an expression tree; NoNode stands for an empty argument.
using TNodeRef = std::int32_t;
inline constexpr TNodeRef NoNode = -1;

// A node's name: "Number" for a constant, else a library function's name (at most 15 characters).
class TNodeName {
 public:
  static constexpr std::size_t MaxLength = 15;
  explicit TNodeName(std::string_view Name);
  std::string_view View() const { return {FChars.data(), FLength}; }

 private:
  std::array<char, MaxLength> FChars{};
  std::uint8_t FLength;
};

// The nodes of one parsed expression, released together.
class TExprTree {
 public:
  TNodeRef AddNumber(long double Value);
  // An argument may be NoNode.
  TNodeRef AddCall(TNodeName Name, std::span<const TNodeRef> Args);
  void Clear();
  // Evaluates without recursion, so any depth of nesting is safe. NoNode gives an empty vector.
  TVector Evaluate(TNodeRef Node) const;

  TNodeRef Root = NoNode;

 private:
  struct TNode {
    TNodeName Name;
    bool IsNumber;
    std::int32_t FirstArg;
    std::int32_t ArgCount;
    long double Value;
  };
  std::vector<TNode> FNodes;
  std::vector<TNodeRef> FArgs;
};

// The tree of the last parse; a new parse and a new tokenizer release it.
extern TExprTree LastTree;

// How deep brackets, calls and prefix operators may nest before the parser reports and skips.
inline constexpr std::int32_t MaxExpressionNesting = 256;

class TDParser {
 public:
  // The text is not copied: the caller keeps it alive for the tokenizer's whole life.
  TDParser(const char* Buffer, std::size_t Size);
  explicit TDParser(std::string_view Text);
  TDParser(std::string&&) = delete;
  // Makes the closing reports about unread text and open comments or strings.
  ~TDParser();
  TDParser(const TDParser&) = delete;
  TDParser& operator=(const TDParser&) = delete;

  void NextToken();
  // When a plain integer below Below, ',' and an identifier follow the current token with nothing
  // between them, reads them as three NextToken calls would, leaving the identifier as the
  // current token, and puts the integer in Integer. Otherwise false, and nothing is read.
  bool NextIntegerCommaIdentifier(std::uint32_t Below, std::uint32_t& Integer);
  // Passes a ':' or reports that one is missing.
  void ExpectColon();
  // Up to four numbers separated by ':' (days:hours:minutes:seconds), in milliseconds,
  // limited to Min..Max (compared unsigned).
  std::int32_t ReadDuration(std::uint32_t Min, std::uint32_t Max);
  // Adds message Kind to Messages with none, one or two placeholders replaced.
  void Report(int Kind);
  void Report(int Kind, std::string_view Arg1);
  void Report(int Kind, std::string_view Arg1, std::string_view Arg2);
  bool AtEnd() const { return Position >= TextLength; }
  // The current token's characters: for a string its text, for any other token a view into the
  // text, which stays valid while the text does. Filled whether or not CopyTokenText is set.
  std::string_view TokenChars() const {
    if (InputType == tkString || InputType == tkChar) return TokenText;
    return {Buffer + TokenStart, TokenEnd - TokenStart};
  }

  // Parses an expression (or the word MIN or MAX) into LastTree and evaluates it; an empty result
  // gives Default. A value outside Min..Max is reported and limited; NaN is reported and gives Default.
  long double ReadExpression(long double Min, long double Default, long double Max);

  const char* Buffer;
  std::size_t TextLength;
  std::size_t Position = 0;
  std::uint8_t CommentState = csOutside;
  std::int32_t LineNumber = 0;
  std::size_t LineStartPos = 0;
  std::int32_t BracketDepth = 0;
  bool Stopped = false;
  TParserMessages* Messages = nullptr;  // not owned
  TCharTable CharClasses = CharTable;

  TTokenKind InputType = tkUnknown;
  std::string TokenText;
  long double TokenReal = 0;
  std::int32_t TokenInteger = 0;

  bool EnableComments = false;
  bool EnableStrings = false;
  bool DotIsDecimal = true;
  std::string StringSep = "'";
  std::string LineComment = "//";
  std::string CommentBegin = "{";
  std::string CommentBegin2 = "(*";
  std::string CommentEnd = "}";
  std::string CommentEnd2 = "*)";
  std::string DecimalSep;
  std::string ThousandSep;
  // Off: TokenText stays empty except for strings, which spares a copy per token; read
  // TokenChars instead.
  bool CopyTokenText = true;

 private:
  bool TextAtPositionIs(std::string_view Delimiter) const;
  // The whole reading rule: line ends, strings and comments included. Kept out of NextToken,
  // whose common case stays small.
  [[gnu::noinline]] void ReadTokenThroughLines();
  // Reads the number, identifier or punctuation that starts at Position.
  [[gnu::always_inline]] void ReadTokenAt(unsigned char c, std::uint8_t CharClass);
  void PassLineEnd(char c);
  bool PassStringSeparator();
  bool PassCommentDelimiter();
  void ReadNumberToken(std::uint8_t CharClass);
  void ReadNumber();
  bool SeparatorIsDigit() const;
  bool ReadPlainInteger();
  bool PlainIntegerAt(std::size_t Start, std::size_t& End, std::uint32_t& Value) const;
  bool EndsNumberHere(char Next, bool AfterLoneZero) const;
  void SetTokenChars(std::size_t Start);
  [[gnu::noinline]] void CopyTokenChars();
  struct TMantissa {
    long double Value;
    bool Whole;  // a whole number below 2^59, also held exactly in WholeMagnitude
    std::uint64_t WholeMagnitude;
  };
  TMantissa ReadMantissa(unsigned Base);
  long double ApplyExponent(long double Mantissa);
  void ReadIdentifier(std::uint8_t FirstClass);
  void PassIdentifierRest();
  std::size_t IdentifierRestEnd(std::size_t From) const;
  [[gnu::always_inline]] void ReadPunctuation(unsigned char c);
  void AddReport(std::string Text);

  // The grammar, in uDParserExpr.cpp.
  TNodeRef Expression(TNodeRef Left);
  TNodeRef Term();
  TNodeRef Factor();
  TNodeRef Primary();
  TNodeRef Call();
  void SkipPrimary();
  void SkipGroup();
  void ReportOutOfRange(long double Value, long double Min, long double Max);

  // Where the current token's characters lie in the text (not for strings).
  std::size_t TokenStart = 0;
  std::size_t TokenEnd = 0;
  // The line on which the comment or string still open began.
  std::int32_t OpenedOnLine = 0;
  std::int32_t ExpressionNesting = 0;
  bool NestingExceeded = false;
  // Arguments of the calls being parsed; a nested call works above its caller's part.
  std::vector<TNodeRef> CallArgs;
};

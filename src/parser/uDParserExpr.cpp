// TDParser's expression grammar and the expression tree; the lexical layer is in uDParser.cpp.
#include <charconv>
#include <cmath>

#include "core/uOutputFormat.h"
#include "core/uStrings.h"
#include "core/uTranslate.h"
#include "parser/uDParser.h"
#include "parser/uNamespace.h"

// The one tree each ReadExpression fills; node references are indexes into it, so they stay valid
// as it grows but mean nothing after Clear.
TExprTree LastTree;

namespace {
bool IsOpeningBracket(TTokenKind Kind) { return Kind == tkLParen || Kind == tkLSquare || Kind == tkLBrace; }
bool IsClosingBracket(TTokenKind Kind) { return Kind == tkRParen || Kind == tkRSquare || Kind == tkRBrace; }
bool IsNumber(TTokenKind Kind) { return Kind == tkInteger || Kind == tkReal; }

bool StartsOperand(TTokenKind Kind) {
  return Kind == tkIdentifier || IsNumber(Kind) || IsOpeningBracket(Kind) || Kind == tkNot;
}

// Shortest text that reads back as the same value.
std::string StandardFloatText(long double Value) {
  if (std::isnan(Value)) return "NaN";
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, Value);
  return std::string(text, result.ptr);
}

// Counts the primaries being parsed, for the nesting limit.
class TNestingGuard {
 public:
  // Raises the count on construction and lowers it on destruction, so every return out of Primary,
  // early ones included, restores ExpressionNesting.
  explicit TNestingGuard(std::int32_t& Level) : FLevel(Level) { ++FLevel; }
  ~TNestingGuard() { --FLevel; }
  TNestingGuard(const TNestingGuard&) = delete;
  TNestingGuard& operator=(const TNestingGuard&) = delete;

 private:
  std::int32_t& FLevel;
};

// Either argument may be NoNode: a leading minus gives Minus with an empty left argument.
TNodeRef Binary(std::string_view Name, TNodeRef Left, TNodeRef Right) {
  const TNodeRef args[] = {Left, Right};
  return LastTree.AddCall(TNodeName(Name), args);
}

TNodeRef Unary(std::string_view Name, TNodeRef Argument) {
  return LastTree.AddCall(TNodeName(Name), std::span(&Argument, 1));
}
}  // namespace

// Names longer than MaxLength keep only their first 15 characters; View relies on FLength, not on
// a terminator.
TNodeName::TNodeName(std::string_view Name) : FLength(std::uint8_t(std::min(Name.size(), MaxLength))) {
  Name.copy(FChars.data(), FLength);
}

TNodeRef TExprTree::AddNumber(long double Value) {
  FNodes.push_back({TNodeName("Number"), true, 0, 0, Value});
  return TNodeRef(FNodes.size() - 1);
}

// Copies the arguments to the end of FArgs and records where they start, so Args may point into a
// buffer the caller reuses afterwards, as Call does with CallArgs.
TNodeRef TExprTree::AddCall(TNodeName Name, std::span<const TNodeRef> Args) {
  FNodes.push_back({Name, false, std::int32_t(FArgs.size()), std::int32_t(Args.size()), 0});
  FArgs.insert(FArgs.end(), Args.begin(), Args.end());
  return TNodeRef(FNodes.size() - 1);
}

void TExprTree::Clear() {
  FNodes.clear();
  FArgs.clear();
  Root = NoNode;
}

// Trace for Plus(1, 2): Plus is marked ArgsDone and its arguments are pushed in reverse, so 1 is
// evaluated before 2; on its second visit Plus finds values [1, 2], passes them to CallFunction
// and leaves one value in their place. Each finished node leaves exactly one TVector, so values
// ends with the single result.
TVector TExprTree::Evaluate(TNodeRef Node) const {
  // Post-order with explicit stacks: a node's arguments are evaluated, in order, before it.
  struct TStep {
    TNodeRef Node;
    bool ArgsDone;
  };
  std::vector<TStep> steps{{Node, false}};
  std::vector<TVector> values;
  while (!steps.empty()) {
    TStep& step = steps.back();
    // An empty argument still yields an empty TVector, so the function receives one value per
    // argument slot.
    if (step.Node == NoNode) {
      steps.pop_back();
      values.emplace_back();
      continue;
    }
    const TNode& node = FNodes[std::size_t(step.Node)];
    if (node.IsNumber) {
      steps.pop_back();
      values.push_back({node.Value});
      continue;
    }
    if (!step.ArgsDone) {
      step.ArgsDone = true;
      for (std::int32_t i = node.ArgCount - 1; i >= 0; --i) steps.push_back({FArgs[std::size_t(node.FirstArg + i)], false});
      continue;
    }
    steps.pop_back();
    const auto first = values.end() - node.ArgCount;
    TVector result;
    CallFunction(node.Name.View(), std::span<const TVector>(first, values.end()), result);
    values.erase(first, values.end());
    values.push_back(std::move(result));
  }
  return std::move(values.back());
}

long double TDParser::ReadExpression(long double Min, long double Default, long double Max) {
  // Each call starts a fresh tree and nesting state; references from an earlier call become
  // invalid here.
  LastTree.Clear();
  NestingExceeded = false;
  NextToken();
  long double result;
  if (InputType == tkIdentifier && SameName(TokenText, "MIN")) {
    result = Min;
    NextToken();
  } else if (InputType == tkIdentifier && SameName(TokenText, "MAX")) {
    result = Max;
    NextToken();
  } else {
    LastTree.Root = Expression(NoNode);
    const TVector value = LastTree.Evaluate(LastTree.Root);
    // An expression that parsed to NoNode yields no value and gives Default, which then passes
    // through the same range checks.
    result = value.empty() ? Default : value.front();
  }
  // Trailing blanks are no unread text.
  if (InputType == tkNone && TokenText.empty()) NextToken();
  // NaN is tested first because every comparison with it is false, so it would slip past both
  // range checks below.
  if (std::isnan(result)) {
    ReportOutOfRange(result, Min, Max);
    return Default;
  }
  if (result < Min) {
    ReportOutOfRange(result, Min, Max);
    return Min;
  }
  if (result > Max) {
    ReportOutOfRange(result, Min, Max);
    return Max;
  }
  return result;
}

void TDParser::ReportOutOfRange(long double Value, long double Min, long double Max) {
  Report(mkValueOutOfRange, OutOfRangeText(StandardFloatText(Value), StandardFloatText(Min), StandardFloatText(Max)));
}

// Left-associative: the loop stands for the grammar's tail call Expression(node).
TNodeRef TDParser::Expression(TNodeRef Left) {
  for (;;) {
    if (StartsOperand(InputType)) {
      // Two operands in a row end the expression.
      if (Left != NoNode) return Left;
      Left = Term();
      continue;
    }
    std::string_view name;
    switch (InputType) {
      case tkPlus: name = "Plus"; break;
      case tkMinus: name = "Minus"; break;
      case tkLess: name = "Less"; break;
      case tkGreater: name = "Greater"; break;
      case tkEqual: name = "Equal"; break;
      case tkRParen:
      case tkRSquare:
      case tkRBrace:
        // Counts the bracket as closed but leaves it as the current token for Primary or Call to
        // pass.
        --BracketDepth;
        return Left;
      default: return Left;
    }
    const TTokenKind op = InputType;
    NextToken();
    if ((op == tkLess || op == tkGreater) && InputType == tkEqual) {
      name = op == tkLess ? "LessOrEqual" : "GreaterOrEqual";
      NextToken();
    }
    // With no left operand, as in -5, Left is NoNode and becomes the empty first argument.
    Left = Binary(name, Left, Term());
  }
}

// Binds tighter than Expression: 1+2*3 is Plus(1, Mul(2, 3)), because Term reads 2*3 before
// Expression sees another operator.
TNodeRef TDParser::Term() {
  TNodeRef left = Factor();
  for (;;) {
    if (InputType == tkStar || InputType == tkSlash) {
      const std::string_view name = InputType == tkStar ? "Mul" : "Div";
      NextToken();
      left = Binary(name, left, Factor());
    } else if (InputType == tkIdentifier && IsFunction(TokenText, 2)) {
      // A two-argument function used as an infix operator: 7 mod 3.
      const TNodeName name(TokenText);
      NextToken();
      // An infix function shares this loop with * and /, left to right: 7 mod 3 * 2 reads as
      // Mul(mod(7, 3), 2).
      const TNodeRef args[] = {left, Factor()};
      left = LastTree.AddCall(name, args);
    } else {
      return left;
    }
  }
}

// Only one power is taken and the exponent is a single Primary, so 2^3*4 is Mul(Power(2, 3), 4).
TNodeRef TDParser::Factor() {
  const TNodeRef base = Primary();
  if (InputType != tkCaret && InputType != tkDoubleStar) return base;
  NextToken();
  return Binary("Power", base, Primary());
}

TNodeRef TDParser::Primary() {
  // Past the limit no node is built: SkipPrimary passes the operand without recursing, and the
  // report is made only while NestingExceeded is false, which ReadExpression clears at its start.
  if (ExpressionNesting >= MaxExpressionNesting && StartsOperand(InputType)) {
    if (!NestingExceeded)
      Report(mkNumberOutOfRange, ReplaceF(Translate("Expression nested deeper than %1 levels."), "%1",
                                          std::to_string(MaxExpressionNesting)));
    NestingExceeded = true;
    SkipPrimary();
    return NoNode;
  }
  const TNestingGuard guard(ExpressionNesting);
  TNodeRef node = NoNode;
  if (IsNumber(InputType)) {
    node = LastTree.AddNumber(TokenReal);
    NextToken();
  } else if (IsOpeningBracket(InputType)) {
    // Any of (, [ and { opens a group and any of ), ] and } closes it; the kinds are not paired,
    // so (1] is accepted.
    ++BracketDepth;
    NextToken();
    node = Expression(NoNode);
    // Brackets left empty by skipped nesting were reported with it.
    if (node == NoNode && !NestingExceeded) Report(mkExpressionExpected, "");
    if (IsClosingBracket(InputType)) NextToken();
    else Report(mkExpectedFound, ")", TokenText);
  } else if (InputType == tkNot) {
    NextToken();
    // not binds to one Primary: not 1+2 is Plus(not(1), 2).
    node = Unary("not", Primary());
  } else if (InputType == tkIdentifier) {
    if (IsFunction(TokenText)) {
      node = Call();
    } else {
      Report(mkUndeclaredIdentifier, TokenText);
      NextToken();
    }
  } else {
    // Reached when an operator has no operand after it, as in 2* at the end; the token is left for
    // the callers.
    Report(mkExpressionExpected, TokenText);
  }
  if (InputType == tkExclamation) {
    node = Unary("fact", node);
    NextToken();
  }
  return node;
}

TNodeRef TDParser::Call() {
  const TNodeName name(TokenText);
  NextToken();
  // Arguments collect above mark; a nested call pushes its own and shrinks back to its mark, so
  // this call's arguments stay contiguous.
  const std::size_t mark = CallArgs.size();
  if (IsOpeningBracket(InputType)) {
    NextToken();
    for (;;) {
      if (InputType == tkNone) {
        NextToken();
      } else if (InputType == tkEndOfInput) {
        Report(mkExpectedFound, "')', ',' or expression", TokenText);
        break;
      } else if (IsClosingBracket(InputType)) {
        NextToken();
        break;
      } else if (InputType == tkComma || InputType == tkSemicolon) {
        // ',' and ';' only separate and add nothing, so f(1,,2) gets two arguments.
        NextToken();
      } else if (const TNodeRef arg = Expression(NoNode); arg != NoNode) {
        CallArgs.push_back(arg);
      } else {
        Report(mkExpressionExpected, TokenText);
        // The failed token must be passed, or the loop would meet it again forever.
        NextToken();
      }
    }
  }
  const auto args = std::span<const TNodeRef>(CallArgs).subspan(mark);
  if (!IsFunction(name.View(), std::int32_t(args.size())))
    Report(mkParameterCount, NumberToText(std::int64_t(args.size()), 0, ofRegional));
  // AddCall copies args out of CallArgs before the resize gives that space back.
  const TNodeRef node = LastTree.AddCall(name, args);
  CallArgs.resize(mark);
  return node;
}

// Passes one primary without recursion: prefix operators, then a number, or a name or a bracket
// with the whole bracketed group after it.
void TDParser::SkipPrimary() {
  while (InputType == tkNot) NextToken();
  if (IsNumber(InputType)) {
    NextToken();
    return;
  }
  if (InputType == tkIdentifier) NextToken();
  if (IsOpeningBracket(InputType)) SkipGroup();
}

// Called on an opening bracket, which raises depth to 1; all bracket kinds count alike, so ((1)2)
// is passed up to and including its last ')'. At end of input it stops, and BracketDepth is left
// unchanged.
void TDParser::SkipGroup() {
  std::int32_t depth = 0;
  do {
    if (IsOpeningBracket(InputType)) ++depth;
    else if (IsClosingBracket(InputType)) --depth;
    else if (InputType == tkEndOfInput) return;
    NextToken();
  } while (depth > 0);
}

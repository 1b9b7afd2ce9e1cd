// Arbitrary bytes through the tokenizer with strings and comments on: it must end, keep its
// position inside the text and report with sane positions; without copies of the token texts it
// must read the same tokens, and taking the integer-comma-identifier step wherever it can, the
// same tokens and reports.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "parser/uDParser.h"
#include "parser/uParserMsg.h"

namespace {
bool SameToken(const TDParser& A, const TDParser& B) {
  const bool sameValue = A.TokenReal == B.TokenReal || A.TokenReal != A.TokenReal;  // NaN
  return A.InputType == B.InputType && A.Position == B.Position && A.LineNumber == B.LineNumber &&
         A.TokenChars() == B.TokenChars() && A.TokenInteger == B.TokenInteger && sameValue;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return 0;
  // The first byte picks the settings, the rest is the text.
  const std::uint8_t settings = Data[0];
  const std::string_view text(reinterpret_cast<const char*>(Data + 1), Size - 1);
  TParserMessages messages, stepperMessages;
  {
    TDParser parser(text), viewer(text), stepper(text);
    viewer.CopyTokenText = false;
    parser.Messages = &messages;
    stepper.Messages = &stepperMessages;
    for (TDParser* p : {&parser, &viewer, &stepper}) {
      p->EnableStrings = !(settings & 64);
      p->EnableComments = settings & 1;
      p->DotIsDecimal = settings & 2;
      if (settings & 4) p->DecimalSep = ",";
      if (settings & 8) p->ThousandSep = settings & 16 ? "\xA0" : ".";
      if (settings & 32) p->StringSep = "\"\"";
    }
    std::size_t tokens = 0;
    auto next = [&] {
      const std::size_t before = parser.Position;
      parser.NextToken();
      viewer.NextToken();
      if (parser.Position > parser.TextLength) __builtin_trap();
      if (parser.InputType != tkEndOfInput && parser.InputType != tkNone && parser.Position == before) __builtin_trap();
      if (++tokens > text.size() + 2) __builtin_trap();
      const bool sameValue = viewer.TokenReal == parser.TokenReal || viewer.TokenReal != viewer.TokenReal;  // NaN
      if (viewer.InputType != parser.InputType || viewer.Position != parser.Position ||
          viewer.TokenChars() != parser.TokenText || !sameValue)
        __builtin_trap();
    };
    do {
      if (std::uint32_t integer; stepper.NextIntegerCommaIdentifier(settings & 128 ? 256 : 1000000000, integer)) {
        next();
        if (parser.InputType != tkInteger || parser.TokenInteger != std::int32_t(integer)) __builtin_trap();
        next();
        next();
      } else {
        next();
        stepper.NextToken();
      }
      if (!SameToken(stepper, parser)) __builtin_trap();
    } while (parser.InputType != tkEndOfInput);
  }
  if (stepperMessages.Count() != messages.Count()) __builtin_trap();
  for (std::int32_t i = 0; i < messages.Count(); ++i) {
    if (messages[i].Level == mlError && (messages[i].StartColumn < 0 || messages[i].EndColumn < messages[i].StartColumn))
      __builtin_trap();
    if (TParserMessages::MessageToText(stepperMessages[i]) != TParserMessages::MessageToText(messages[i]))
      __builtin_trap();
  }
  return 0;
}

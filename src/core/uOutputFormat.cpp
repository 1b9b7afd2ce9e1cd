#include "core/uOutputFormat.h"

#include <charconv>
#include <limits>
#include <string_view>

TRegionalSettings RegionalSettings;
int DigitBase = 10;
bool GroupDigits = true;

namespace {
std::string PlainInteger(std::int64_t Num) {
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, Num).ptr;
  return std::string(text, end);
}

struct TSeparators {
  std::string_view Decimal = ".";
  std::string_view Group = ",";
  int IntegerGroup = 3;
  int FractionGroup = 3;
};

TSeparators SeparatorsFor(std::uint8_t Form) {
  TSeparators s;
  if (Form == ofPlain) {
    s.Group = "";
  } else if (Form == ofRegional) {
    s.Decimal = RegionalSettings.DecimalSeparator;
    s.Group = RegionalSettings.GroupSeparator;
    s.IntegerGroup = RegionalSettings.IntegerGroupSize;
    s.FractionGroup = RegionalSettings.FractionGroupSize;
  }
  if (!GroupDigits) s.Group = "";
  return s;
}

// Collects text written from right to left in a stack buffer; longer texts go to the heap.
class TReverseText {
 public:
  void Put(char c) {
    if (FLength < sizeof FBuffer) FBuffer[sizeof FBuffer - 1 - FLength] = c;
    else FOverflow.push_back(c);
    ++FLength;
  }
  void Put(std::string_view s) {
    for (auto it = s.rbegin(); it != s.rend(); ++it) Put(*it);
  }
  std::string Text() const {
    if (FLength <= sizeof FBuffer) return std::string(FBuffer + sizeof FBuffer - FLength, FLength);
    std::string text(FOverflow.rbegin(), FOverflow.rend());
    text.append(FBuffer, sizeof FBuffer);
    return text;
  }

 private:
  char FBuffer[128];
  std::size_t FLength = 0;
  std::string FOverflow;
};

// The text that stands left and right of a negative number.
struct TNegativeMarks {
  std::string_view Before;
  std::string_view BeforeSpace;
  std::string_view AfterSpace;
  std::string_view After;
};

TNegativeMarks NegativeMarks(std::uint8_t Form) {
  if (Form != ofRegional) return {"-", "", "", ""};
  const std::string_view sign = RegionalSettings.NegativeSign;
  switch (RegionalSettings.NegativeForm) {
    case 0: return {"(", "", "", ")"};
    case 2: return {sign, " ", "", ""};
    case 3: return {"", "", "", sign};
    case 4: return {"", "", " ", sign};
    default: return {sign, "", "", ""};
  }
}
}  // namespace

std::string NumberToText(std::int64_t Num, int Decimals, std::uint8_t Form) {
  if (Num == std::numeric_limits<std::int64_t>::min() || Num == std::numeric_limits<std::int64_t>::max())
    return "Out of 64-bit range";
  if (Form == ofPlain && DigitBase == 10 && Decimals == 0) return PlainInteger(Num);

  const TSeparators sep = SeparatorsFor(Form);
  const auto base = std::uint64_t(DigitBase);
  std::uint64_t rest = Num < 0 ? std::uint64_t(-Num) : std::uint64_t(Num);
  TReverseText text;
  const TNegativeMarks marks = Num < 0 ? NegativeMarks(Form) : TNegativeMarks{};
  text.Put(marks.After);
  text.Put(marks.AfterSpace);
  int p = Decimals < 0 ? Decimals : -Decimals;
  bool writeZeros = Decimals >= 0;
  for (;;) {
    const auto digit = unsigned(rest % base);
    rest /= base;
    if (digit != 0) {
      text.Put(char(digit < 10 ? '0' + digit : 'A' + digit - 10));
      writeZeros = true;
    } else if (writeZeros) {
      text.Put('0');
    }
    ++p;
    const bool usedUp = rest == 0;
    if (usedUp && p > 0) break;
    if (p == 0) {
      if (writeZeros) text.Put(sep.Decimal);
      writeZeros = true;
      if (usedUp) {
        if (Form != ofRegional || RegionalSettings.LeadingZero == 1) text.Put('0');
        break;
      }
    } else if (p < 0) {
      if (sep.FractionGroup > 0 && writeZeros && -p % sep.FractionGroup == 0) text.Put(sep.Group);
    } else if (sep.IntegerGroup > 0 && p % sep.IntegerGroup == 0) {
      text.Put(sep.Group);
    }
  }
  text.Put(marks.BeforeSpace);
  text.Put(marks.Before);
  return text.Text();
}

std::string IntToText(std::int32_t Num, int Decimals, std::uint8_t Form) {
  if (Decimals == 0 && Form == ofPlain && DigitBase == 10) return PlainInteger(Num);
  return NumberToText(Num, Decimals, Form);
}

std::string IntToText(std::int32_t Num, std::uint8_t Form) { return IntToText(Num, 0, Form); }

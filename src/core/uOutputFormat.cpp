/*
 * Writes numbers, byte counts, durations, dates and times as text. Form picks ofPlain, ofRegional
 * (the process-wide RegionalSettings, read from the user's locale at start-up), or, for any other
 * value, "." with groups of three. NumberToText is the core: it writes a fixed-point integer from
 * right to left into a TReverseText, and the float and byte writers scale their values into it.
 * Durations are assembled from AppendNumber pieces. DigitBase and GroupDigits are per thread, and
 * TDigitFormatScope sets them for a stretch of code.
 */
#include "core/uOutputFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/uMath.h"
#include "core/uStrings.h"
#include "core/uTranslate.h"
#include "platform/LocalTime.h"
#include "platform/Locale.h"

TRegionalSettings RegionalSettings = RegionalSettingsFrom(UserLocaleInfo());
thread_local int DigitBase = 10;
thread_local bool GroupDigits = true;

namespace {
// The C library's grouping byte CHAR_MAX, and an empty grouping, mean no grouping.
int IntegerGroupSizeOf(std::string_view Grouping) {
  if (Grouping.empty()) return 0;
  const int size = static_cast<unsigned char>(Grouping[0]);
  // A grouping of "\3" gives 3; a first byte of 0 or CHAR_MAX gives 0.
  return size > 0 && size < std::numeric_limits<char>::max() ? size : 0;
}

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
  // ofPlain keeps "." but drops the group separator, and other forms besides ofRegional keep ","
  // in groups of three; with GroupDigits off, no form groups.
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
    // Fills the buffer from its end backward; past 128 characters, the rest goes to FOverflow in
    // the order it is written.
    if (FLength < sizeof FBuffer) FBuffer[sizeof FBuffer - 1 - FLength] = c;
    else FOverflow.push_back(c);
    ++FLength;
  }
  void Put(std::string_view s) {
    for (auto it = s.rbegin(); it != s.rend(); ++it) Put(*it);
  }
  std::string Text() const {
    if (FLength <= sizeof FBuffer) return std::string(FBuffer + sizeof FBuffer - FLength, FLength);
    // The overflow holds the leftmost characters, written last, so reversing it puts them in
    // reading order in front of the buffer.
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
  // 0 wraps the number in parentheses, 2 puts the sign and a blank before it, 3 the sign after it,
  // 4 a blank and the sign after it; any other value puts the sign before.
  switch (RegionalSettings.NegativeForm) {
    case 0: return {"(", "", "", ")"};
    case 2: return {sign, " ", "", ""};
    case 3: return {"", "", "", sign};
    case 4: return {"", "", " ", sign};
    default: return {sign, "", "", ""};
  }
}
}  // namespace

TRegionalSettings RegionalSettingsFrom(const TLocaleInfo& Locale) {
  TRegionalSettings s;
  if (!Locale.DecimalSeparator.empty()) s.DecimalSeparator = Locale.DecimalSeparator;
  if (!Locale.GroupSeparator.empty()) s.GroupSeparator = Locale.GroupSeparator;
  s.IntegerGroupSize = IntegerGroupSizeOf(Locale.Grouping);
  s.FractionGroupSize = 0;
  s.NegativeForm = 1;
  s.LeadingZero = 1;
  // A decimal comma takes ";" as list separator, so lists of numbers stay unambiguous.
  s.ListSeparator = s.DecimalSeparator == "." ? "," : ";";
  s.TimeSeparator = ":";
  if (!Locale.DateFormat.empty()) s.DateFormat = Locale.DateFormat;
  if (!Locale.TimeFormat.empty()) s.TimeFormat = Locale.TimeFormat;
  return s;
}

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
  // Num is fixed point with |Decimals| fraction digits, and p climbs to 0 at the decimal point. A
  // positive Decimals writes every fraction digit; a negative one skips trailing fraction zeros
  // until the first non-zero digit. -12345 with Decimals 2 in ofPlain gives "-123.45", and 1500
  // with Decimals -3 gives "1.5".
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
      // The separator appears only when a fraction digit was written: 0 with Decimals -2 gives
      // "0".
      if (writeZeros) text.Put(sep.Decimal);
      writeZeros = true;
      if (usedUp) {
        // A number below one gets its leading zero here: 5 with Decimals -3 gives "0.005";
        // ofRegional writes it only when LeadingZero is 1.
        if (Form != ofRegional || RegionalSettings.LeadingZero == 1) text.Put('0');
        break;
      }
    } else if (p < 0) {
      // Fraction groups are counted from the decimal point, and only once a digit has been
      // written.
      if (sep.FractionGroup > 0 && writeZeros && -p % sep.FractionGroup == 0) text.Put(sep.Group);
    } else if (sep.IntegerGroup > 0 && p % sep.IntegerGroup == 0) {
      // Never in front of the first digit, because a used-up number has already left the loop.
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

std::string FloatToText(long double X, std::uint8_t Form) {
  // Scaling works on the magnitude so that negative values keep their decimals.
  const long double maxBeforeScale = std::numeric_limits<std::int64_t>::max() / (long double)DigitBase;
  long double limit = 5.6E-18L;
  long double whole;
  int decimals = 0;
  // Each step moves one more digit before the point, and the tolerance is scaled with X; it stops
  // before a step could leave the int64 range. 2.5 in base 10 becomes 25 with one decimal and is
  // written "2.5".
  while (std::fabs(std::modf(X, &whole)) > limit && std::fabs(X) < maxBeforeScale) {
    X *= DigitBase;
    limit *= DigitBase;
    ++decimals;
  }
  // Dropping trailing zeros inside NumberToText keeps fraction groups intact.
  return NumberToText(RoundHalfAway(X), -decimals, Form);
}

namespace {
std::uint64_t Magnitude(std::int64_t n) { return n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n); }

// The count of Unit in Bytes, written with up to two decimals as the size calls for.
std::string InUnit(std::uint64_t Bytes, int Shift, std::uint8_t Form) {
  const unsigned __int128 unit = (unsigned __int128)1 << Shift;
  // Adding half a unit before dividing rounds to nearest; 128 bits keep Bytes * 100 from
  // overflowing.
  auto divRound = [&](unsigned __int128 n) { return std::int64_t((n + unit / 2) / unit); };
  // Two decimals below 10 units, one below 100, else none, with trailing zeros dropped: 1536 bytes
  // in KiB give 150 hundredths, written "1.5".
  if (Bytes < 10 * unit) return NumberToText(divRound((unsigned __int128)Bytes * 100), -2, Form);
  if (Bytes < 100 * unit) return NumberToText(divRound((unsigned __int128)Bytes * 10), -1, Form);
  return NumberToText(divRound(Bytes), 0, Form);
}
}  // namespace

std::string BytesToText(std::int64_t Bytes, std::uint8_t Form) {
  const std::uint64_t count = Magnitude(Bytes);
  std::string text = Bytes < 0 ? "-" : "";
  // The dictionary's word for the count, as the duration words are.
  if (count < 1024) return text + NumberToText(std::int64_t(count), 0, Form) + ' ' + TranslateCount("byte", "bytes", count);
  constexpr std::string_view Letters = "KMGTPE";
  // Takes the largest unit the count reaches, up to E: 5000000 bytes stop at M and give "4.77
  // MiB".
  int power = 1;
  while (power < int(Letters.size()) && count >> (10 * (power + 1)) != 0) ++power;
  return text + InUnit(count, 10 * power, Form) + ' ' + Letters[power - 1] + "iB";
}

TSplitMs SplitMs(std::uint64_t Ms) {
  constexpr std::uint64_t Largest = 999 * (std::uint64_t(1) << 32) + 4294966296;
  if (Ms >= Largest) return {999, 59, 59, 999};
  // 3723004 ms gives 1 h, 2 min, 3 s and 4 ms; hours are not wrapped at 24.
  const std::uint64_t seconds = Ms / 1000;
  return {std::uint32_t(seconds / 3600), std::uint8_t(seconds / 60 % 60), std::uint8_t(seconds % 60),
          std::uint16_t(Ms % 1000)};
}

namespace {
void AppendNumber(std::string& Text, std::uint64_t Num, int Width) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, Num).ptr;
  const auto length = int(end - digits);
  // Zero-pads to Width, so 7 with Width 2 gives "07"; longer numbers are never cut.
  if (length < Width) Text.append(std::size_t(Width - length), '0');
  Text.append(digits, end);
}

// A field of one digit is preceded by a blank when the columns should line up.
void AppendUnpadded(std::string& Text, std::uint64_t Num, bool LeadingBlanks) {
  if (LeadingBlanks && Num < 10) Text += ' ';
  AppendNumber(Text, Num, 1);
}

std::uint64_t AppendYearsWeeksDays(std::string& Text, std::uint64_t Ms, std::string_view ListSeparator) {
  constexpr std::uint64_t Day = 86400000;
  // Whole words of the dictionary in the form its count asks for: an ending added after
  // translation fits English only.
  struct TUnit {
    std::uint64_t Length;
    const char *One, *Many;
  };
  for (const TUnit unit :
       {TUnit{365 * Day, "year", "years"}, TUnit{7 * Day, "week", "weeks"}, TUnit{Day, "day", "days"}}) {
    // Years are 365 days. Units with a count of 0 are skipped, and the remainder below a day is
    // returned: 8 days and 5 s give counts for 1 week and 1 day, each followed by the separator,
    // and return 5000.
    const std::uint64_t count = Ms / unit.Length;
    Ms %= unit.Length;
    if (count == 0) continue;
    AppendNumber(Text, count, 1);
    Text += ' ';
    Text += TranslateCount(unit.One, unit.Many, count);
    Text += ListSeparator;
    // A comma is followed by a blank in running text; "; " already carries its own.
    if (ListSeparator == ",") Text += ' ';
  }
  return Ms;
}

void AppendFraction(std::string& Text, std::uint16_t Milliseconds, int Decimals, bool LeadingBlanks,
                    std::string_view DecimalSeparator) {
  const int digits = Decimals < 0 ? -Decimals : Decimals;
  // A positive Decimals always writes that many digits; a negative one writes up to that many, and
  // none for 0 ms; 0, or more than three digits, writes none.
  if (digits < 1 || digits > 3 || (Decimals <= 0 && Milliseconds == 0)) return;
  const std::size_t start = Text.size();
  Text += DecimalSeparator;
  constexpr std::uint16_t Divisors[] = {0, 100, 10, 1};
  // Truncates rather than rounds: Divisors turns 1, 2 or 3 digits into tenths, hundredths or
  // milliseconds, so 459 ms with 2 digits gives "45".
  AppendNumber(Text, Milliseconds / Divisors[digits], digits);
  if (Decimals >= 0 || LeadingBlanks) return;
  // Trailing zeros go unless LeadingBlanks keeps the width: 450 ms with Decimals -3 gives ".45".
  Text.erase(Text.find_last_not_of('0') + 1);
  // Milliseconds below the shown precision leave no digit: the separator goes too.
  if (Text.size() == start + DecimalSeparator.size()) Text.erase(start);
}
}  // namespace

std::string MsToText(std::int64_t Ms, int Mode, int Decimals, bool LeadingBlanks, std::uint8_t Form) {
  const bool regional = Form == ofRegional;
  const std::string_view timeSeparator = regional ? std::string_view(RegionalSettings.TimeSeparator) : ":";
  const std::string_view decimalSeparator = regional ? std::string_view(RegionalSettings.DecimalSeparator) : ".";
  const std::string_view listSeparator = regional ? std::string_view(RegionalSettings.ListSeparator) : "; ";
  std::string text = Ms < 0 ? "-" : "";
  std::uint64_t rest = Magnitude(Ms);
  // Mode 0 writes whole seconds only below a minute; longer spans switch to mode 1.
  if (Mode == 0 && rest >= 60000) Mode = 1;
  if (Mode == 4) rest = AppendYearsWeeksDays(text, rest, listSeparator);
  const TSplitMs parts = SplitMs(rest);
  if (Mode == 0) {
    AppendNumber(text, rest / 1000, 1);
  } else {
    // Modes 2 to 4 always show hours, mode 1 only when there are any, and mode 3 pads them to two
    // digits. Mode 1 with 65500 ms and Decimals 1 gives "1:05.5".
    const bool withHours = Mode != 1 || parts.Hours != 0;
    if (!withHours) {
      // Three blanks take the place of a blank-padded one-digit hour and its separator, so the
      // columns line up with values that have hours.
      if (LeadingBlanks) text += "   ";
    } else {
      if (Mode == 3) AppendNumber(text, parts.Hours, 2);
      else AppendUnpadded(text, parts.Hours, LeadingBlanks);
      text += timeSeparator;
    }
    if (withHours || Mode >= 2) AppendNumber(text, parts.Minutes, 2);
    else AppendUnpadded(text, parts.Minutes, LeadingBlanks);
    text += timeSeparator;
    AppendNumber(text, parts.Seconds, 2);
  }
  AppendFraction(text, parts.Milliseconds, Decimals, LeadingBlanks, decimalSeparator);
  return text;
}

std::string MaskNumber(std::string_view Mask, std::uint64_t Num) {
  std::string text(Mask);
  // Each '0' of the mask, from the right, takes the next lower digit of Num; other characters
  // stay, and digits beyond the zeros are dropped: "000" with 12345 gives "345".
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    if (*it != '0') continue;
    *it = char('0' + Num % 10);
    Num /= 10;
  }
  return text;
}

namespace {
const char* const Unknown = "unknown";

bool IsDayZero(const TDateTimeParts& Parts) { return Parts.Year == 1899 && Parts.Month == 12 && Parts.Day == 30; }

std::string PlainDate(const TDateTimeParts& Parts) {
  return MaskNumber("0000", std::uint64_t(Parts.Year)) + '-' + MaskNumber("00", std::uint64_t(Parts.Month)) + '-' +
         MaskNumber("00", std::uint64_t(Parts.Day));
}

std::int64_t MsOfDay(const TDateTimeParts& Parts) {
  return ((Parts.Hour * 60LL + Parts.Minute) * 60 + Parts.Second) * 1000 + Parts.Millisecond;
}

std::string SystemText(const std::string& Format, const TDateTimeParts& Parts) {
  std::string text = FormatLocaleDateTime(Format, Parts);
  return text.empty() ? Unknown : text;
}
}  // namespace

std::string DateToText(double Date, std::uint8_t Form) {
  if (Date == 0) return {};
  TDateTimeParts parts;
  // trunc drops the time of day before decoding; a value that does not decode gives "unknown".
  if (!DecodeDateTime(std::trunc(Date), parts)) return Unknown;
  return Form == ofRegional ? SystemText(RegionalSettings.DateFormat, parts) : PlainDate(parts);
}

std::string TimeToText(double Time, int Decimals, std::uint8_t Form) {
  // Whole days count into the hours: 1.5 with Decimals 0 gives "36:00:00".
  if (Form != ofRegional) return MsToText(RoundHalfAway((long double)Time * 86400000), 3, Decimals, false, Form);
  TDateTimeParts parts;
  if (!DecodeDateTime(Time, parts)) return Unknown;
  return SystemText(RegionalSettings.TimeFormat, parts);
}

std::string DateTimeToText(double DateTime, int Decimals, std::uint8_t Form) {
  if (DateTime == 0) return {};
  TDateTimeParts parts;
  if (!DecodeDateTime(DateTime, parts)) return Unknown;
  // ofRegional joins the locale's date and time formats with a blank; otherwise day 0 leaves out
  // the date, which leaves a blank and the time of day.
  if (Form == ofRegional) return SystemText(RegionalSettings.DateFormat + ' ' + RegionalSettings.TimeFormat, parts);
  // The day is taken after rounding, so 23:59:59.9996 is written as the next midnight.
  return (IsDayZero(parts) ? std::string() : PlainDate(parts)) + ' ' +
         MsToText(MsOfDay(parts), 3, Decimals, false, Form);
}

// Saves the calling thread's settings and restores them on destruction, so nested scopes unwind in
// order; other threads keep their own values.
TDigitFormatScope::TDigitFormatScope(int Base, bool Group) : SavedBase(DigitBase), SavedGroup(GroupDigits) {
  DigitBase = Base;
  GroupDigits = Group;
}

TDigitFormatScope::~TDigitFormatScope() {
  DigitBase = SavedBase;
  GroupDigits = SavedGroup;
}

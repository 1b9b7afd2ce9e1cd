/*
 * Converts text typed by the user or kept in settings into numbers, durations, dates and times.
 * Numbers and durations are read by a TDParser whose decimal and thousands separators come from
 * the regional settings or are '.' and ','. TextToFloat is the core number reader; the
 * whole-number readers scale its bounds by a denominator, then round and clamp. Dates follow
 * either the system locale's formats or the program's own layouts, where the separator decides the
 * field order, and are checked against the calendar. Times are summed digit by digit from the
 * right into milliseconds.
 */
#include "parser/uInputFormat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "core/uLogger.h"
#include "core/uMath.h"
#include "core/uMsg.h"
#include "core/uOutputFormat.h"
#include "core/uStrings.h"
#include "parser/uDParser.h"
#include "parser/uParserMsg.h"
#include "platform/LocalTime.h"
#include "platform/Locale.h"

namespace {
constexpr std::int64_t MsPerDay = 86400000;
// Once the sum passes this, TextToMs reads no further digits; the digit weight also stops growing
// at this size.
constexpr std::int64_t MsReadLimit = 100000000;
constexpr const char* InvalidDate = "Invalid date %1.";

// The tokenizer reads single bytes: a no-break space (two or three bytes in UTF-8) stands as the
// byte 160, which it reads as a space; other multi-byte separators are not used for input.
std::string InputSeparator(const std::string& Separator) {
  if (Separator == "\xC2\xA0" || Separator == "\xE2\x80\xAF") return "\xA0";
  return Separator.size() == 1 ? Separator : std::string();
}

// The regional form groups digits with a no-break space in many languages; as the tokenizer's
// blank, which a no-break group separator matches, every number the program writes reads back.
std::string_view WithPlainBlanks(std::string_view Text, std::string& Buffer) {
  // Buffer is filled only when a no-break space occurs; it must start empty and outlive the
  // returned view, since the TDParser built on it keeps pointing into the text.
  constexpr std::string_view NoBreakSpaces[] = {"\xC2\xA0", "\xE2\x80\xAF"};
  for (const std::string_view space : NoBreakSpaces) {
    if (Text.find(space) == std::string_view::npos) continue;
    if (Buffer.empty()) Buffer = Text;
    Replace(Buffer, space, " ");
  }
  return Buffer.empty() ? Text : std::string_view(Buffer);
}

void SetSeparators(TDParser& Parser, bool UseRegional) {
  Parser.DecimalSep = UseRegional ? InputSeparator(RegionalSettings.DecimalSeparator) : ".";
  Parser.ThousandSep = UseRegional ? InputSeparator(RegionalSettings.GroupSeparator) : ",";
}

template <class T>
T TextToWhole(std::string_view Text, bool UseRegional, T Min, T Default, T Max, T Denominator,
              TParserMessages* Messages) {
  // The bounds and Default are divided by Denominator, and the float read is multiplied back: with
  // Denominator 1000, Min 0 and Max 60000, the text 1.5 is read within 0..60 and gives 1500.
  const auto d = static_cast<long double>(Denominator);
  const long double value =
      d * TextToFloat(Text, UseRegional, static_cast<long double>(Min) / d, static_cast<long double>(Default) / d,
                      static_cast<long double>(Max) / d, Messages);
  const std::int64_t rounded = RoundHalfAway(value);
  if constexpr (std::is_same_v<T, std::int64_t>) {
    return rounded;
  } else {
    // Types narrower than 64 bits are clamped to their own range after rounding; the 64-bit result
    // is returned as rounded.
    return T(std::clamp<std::int64_t>(rounded, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  }
}

double DaysOf(int Year, unsigned Month, unsigned Day) {
  return EncodeDateTime({Year, int(Month), int(Day), 0, 0, 0, 0});
}

bool IsValidDate(std::int64_t Year, std::int64_t Month, std::int64_t Day) {
  // The range test comes first so the int and unsigned conversions stay in range; ok() then
  // rejects days a month lacks, such as day 30 of month 2.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > 31) return false;
  return std::chrono::year_month_day{std::chrono::year{int(Year)}, std::chrono::month{unsigned(Month)},
                                     std::chrono::day{unsigned(Day)}}
      .ok();
}

struct TDateFields {
  std::int64_t Year = 0, Month = 0, Day = 0;
};

// Three numbers separated by Separator, in the order the layout names them.
TDateFields ReadSeparated(std::string_view Text, char Separator, int YearAt, int MonthAt, int DayAt) {
  std::int64_t fields[3];
  std::size_t pos = 1;
  // Fields are read in text order and then picked by index: '/' gives month/day/year, '-' and ':'
  // year-month-day, '.' day.month.year.
  for (std::int64_t& field : fields) field = StrToNum64(ReadToChar(Text, pos, Separator));
  return {fields[YearAt], fields[MonthAt], fields[DayAt]};
}

bool ReadLayout(std::string_view Text, TDateFields& Date) {
  auto has = [Text](char c) { return Text.find(c) != std::string_view::npos; };
  // Separators are tested in this order, so text holding both '/' and '-' uses the '/' layout;
  // with none, 8 characters read as YYYYMMDD and 6 as YYMMDD.
  if (has('/')) Date = ReadSeparated(Text, '/', 2, 0, 1);
  else if (has('-')) Date = ReadSeparated(Text, '-', 0, 1, 2);
  else if (has(':')) Date = ReadSeparated(Text, ':', 0, 1, 2);
  else if (has('.')) Date = ReadSeparated(Text, '.', 2, 1, 0);
  else if (Text.size() == 8) Date = {StrToNum64(Text.substr(0, 4)), StrToNum64(Text.substr(4, 2)), StrToNum64(Text.substr(6, 2))};
  else if (Text.size() == 6) {
    const std::int64_t year = StrToNum64(Text.substr(0, 2));
    // Two-digit years below 30 fall in the 2000s, others in the 1900s: 29 gives 2029, 30 gives
    // 1930.
    Date = {year + (year < 30 ? 2000 : 1900), StrToNum64(Text.substr(2, 2)), StrToNum64(Text.substr(4, 2))};
  } else {
    return false;
  }
  return true;
}

void ReportInvalidDate(std::string_view Text, TLogger* Log) {
  if (Log) Log->Add(ReplaceParam(InvalidDate, {std::string(Text)}), mlWarning);
  else ErrorMessage(InvalidDate, {std::string(Text)});
}

// The system's conversion of a date, a time or both; false when Text does not fit.
bool SystemDateTime(std::string_view Text, const std::string& Format, double& Result) {
  TDateTimeParts parts;
  // On failure Result is left unchanged, so callers that set it to 0 beforehand get 0.
  if (!ParseLocaleDateTime(Format, std::string(Text), parts)) return false;
  Result = EncodeDateTime(parts);
  return true;
}

double SystemTime(std::string_view Text) {
  double time = 0;
  SystemDateTime(Text, UserLocaleInfo().TimeFormat, time);
  // trunc drops the whole days of the encoded value, leaving the time of day as a fraction.
  return time - std::trunc(time);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

long double TextToFloat(std::string_view Text, bool UseRegional, long double Min, long double Default,
                        long double Max, TParserMessages* Messages) {
  TParserMessages ownMessages;
  long double result;
  std::string buffer;
  {
    // buffer is declared first because the parser reads from it, and the parser sits in its own
    // block so that its destructor adds the closing reports before the list is checked.
    TDParser parser(WithPlainBlanks(Text, buffer));
    SetSeparators(parser, UseRegional);
    parser.Messages = Messages ? Messages : &ownMessages;
    result = parser.ReadExpression(Min, Default, Max);
  }  // the closing report about unread text reaches the list too
  // Only without a caller's list do messages become an exception; with one, the limited value or
  // Default is returned and the messages stay in that list.
  if (!Messages && ownMessages.Count() > 0) {
    std::string text;
    ownMessages.ToText(text);
    throw EConversionError(text);
  }
  return result;
}

std::int32_t TextToInt(std::string_view Text, bool UseRegional, std::int32_t Min, std::int32_t Default,
                       std::int32_t Max, std::int32_t Denominator, TParserMessages* Messages) {
  return TextToWhole(Text, UseRegional, Min, Default, Max, Denominator, Messages);
}

std::uint32_t TextToUInt(std::string_view Text, bool UseRegional, std::uint32_t Min, std::uint32_t Default,
                         std::uint32_t Max, std::uint32_t Denominator, TParserMessages* Messages) {
  return TextToWhole(Text, UseRegional, Min, Default, Max, Denominator, Messages);
}

std::int64_t TextToInt64(std::string_view Text, bool UseRegional, std::int64_t Min, std::int64_t Default,
                         std::int64_t Max, std::int64_t Denominator, TParserMessages* Messages) {
  return TextToWhole(Text, UseRegional, Min, Default, Max, Denominator, Messages);
}

std::uint8_t TextToByte(std::string_view Text, bool UseRegional, std::uint8_t Default, TParserMessages* Messages) {
  return std::uint8_t(TextToUInt(Text, UseRegional, 0, Default, 255, 1, Messages));
}

std::int32_t TextToDuration(std::string_view Text, std::uint32_t Min, std::uint32_t Max, bool UseRegional,
                            TParserMessages* Messages) {
  std::string buffer;
  // buffer is declared before parser, so it is destroyed after it; the parser's closing report
  // runs as the function returns.
  TDParser parser(WithPlainBlanks(Text, buffer));
  SetSeparators(parser, UseRegional);
  parser.Messages = Messages;
  return parser.ReadDuration(Min, Max);
}

double TextToDate(std::string_view Text, int Format, TLogger* Log) {
  // Empty text is the empty date and gives 0 without a report.
  if (Text.empty()) return 0;
  if (Format == SystemDateFormat) {
    const TLocaleInfo& locale = UserLocaleInfo();
    double date;
    if (SystemDateTime(Text, locale.DateFormat + " " + locale.TimeFormat, date) ||
        SystemDateTime(Text, locale.DateFormat, date))
      return date;
    ReportInvalidDate(Text, Log);
    return 0;
  }
  TDateFields date;
  if (!ReadLayout(Text, date)) return 0;
  // A month of 51 or more is reduced by 50 before the check: 53 reads as 3.
  if (date.Month >= 51) date.Month -= 50;
  if (!IsValidDate(date.Year, date.Month, date.Day)) {
    ReportInvalidDate(Text, Log);
    return 0;
  }
  return DaysOf(int(date.Year), unsigned(date.Month), unsigned(date.Day));
}

double TextToTime(std::string_view Text, int Format) {
  if (Format == SystemDateFormat) return SystemTime(Text);
  return double(TextToMs(Text, Format)) / MsPerDay;
}

double TextToDateTime(std::string_view Text, int Format) {
  if (Format == SystemDateFormat) {
    const TLocaleInfo& locale = UserLocaleInfo();
    double dateTime = 0;
    // Unlike TextToDate, only the combined date-and-time format is tried; if it fails the result
    // stays 0.
    SystemDateTime(Text, locale.DateFormat + " " + locale.TimeFormat, dateTime);
    return dateTime;
  }
  const std::size_t blank = Text.find(' ');
  // Without a blank the whole text is the date and the empty time adds 0; the null log makes an
  // invalid date show as an error.
  const std::string_view time = blank == std::string_view::npos ? std::string_view() : Text.substr(blank + 1);
  return TextToDate(Text.substr(0, blank), Format, nullptr) + TextToTime(time.substr(0, time.find('\r')), Format);
}

std::int32_t TextToMs(std::string_view Text, int Format) {
  if (Format == SystemDateFormat) return std::int32_t(RoundHalfAway(SystemTime(Text) * MsPerDay));
  if (Text.empty()) return 0;
  // The fraction follows the last '.' or ',' that is not the last character.
  const std::size_t separator = Text.substr(0, Text.size() - 1).find_last_of(".,");
  std::int64_t ms = 0;
  if (separator != std::string_view::npos) {
    // Only three fraction digits count, weighing 100, 10 and 1; later weights become 0 by integer
    // division, and non-digits are skipped. With no separator before the last character, as in 5.,
    // whole is all of the text and the dot is ignored, giving 5000.
    std::int64_t weight = 100;
    for (char c : Text.substr(separator + 1))
      if (IsDigit(c)) {
        ms += (c - '0') * weight;
        weight /= 10;
      }
  }
  const std::string_view whole = Text.substr(0, separator);
  // The whole part is read from the right: seconds digits start at 1000 and each digit multiplies
  // the weight by 10; the first ':' switches to 60000 and any later one to 3600000. 1:30 gives 0 +
  // 30000 + 60000 = 90000. Signs and other characters are skipped.
  std::int64_t weight = 1000;
  int colons = 0;
  for (auto it = whole.rbegin(); it != whole.rend() && ms <= MsReadLimit; ++it) {
    if (IsDigit(*it)) {
      ms += (*it - '0') * weight;
      if (weight < MsReadLimit) weight *= 10;
    } else if (*it == ':') {
      weight = ++colons == 1 ? 60000 : 3600000;
    }
  }
  // Hour digits weigh up to 360000000 each: the sum may pass the 32-bit range.
  return std::int32_t(std::min<std::int64_t>(ms, std::numeric_limits<std::int32_t>::max()));
}

// Numbers, durations, dates and times read from text typed by the user or kept in settings.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

class TLogger;
class TParserMessages;

// Raised by TextToFloat without a message list; the text is the collected messages.
class EConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Numbers are expressions (2*60, MIN, MAX) limited to Min..Max. With Messages, problems are added
// there and the best value is returned; TextToFloat without a list raises EConversionError instead.
// UseRegional takes the decimal and thousands separators from the regional settings, else "." and ",".
long double TextToFloat(std::string_view Text, bool UseRegional, long double Min, long double Default,
                        long double Max, TParserMessages* Messages = nullptr);
// The value is read in units of 1 / Denominator: with 1000 the text gives seconds for milliseconds.
std::int32_t TextToInt(std::string_view Text, bool UseRegional, std::int32_t Min, std::int32_t Default,
                       std::int32_t Max, std::int32_t Denominator, TParserMessages* Messages);
std::uint32_t TextToUInt(std::string_view Text, bool UseRegional, std::uint32_t Min, std::uint32_t Default,
                         std::uint32_t Max, std::uint32_t Denominator, TParserMessages* Messages);
std::int64_t TextToInt64(std::string_view Text, bool UseRegional, std::int64_t Min, std::int64_t Default,
                         std::int64_t Max, std::int64_t Denominator, TParserMessages* Messages);
std::uint8_t TextToByte(std::string_view Text, bool UseRegional, std::uint8_t Default, TParserMessages* Messages);

// Up to four numbers separated by ':' (days:hours:minutes:seconds) in milliseconds, limited to
// Min..Max; unread text is reported by the tokenizer's closing report.
std::int32_t TextToDuration(std::string_view Text, std::uint32_t Min, std::uint32_t Max, bool UseRegional,
                            TParserMessages* Messages);

// Format 1 uses the system's conversions; any other value the program's own layouts.
inline constexpr int SystemDateFormat = 1;

// Day counts since 1899-12-30; 0 is the empty date. An impossible date is logged to Log as a
// warning, or shown as an error without one, and gives 0; an unknown layout gives 0 silently.
double TextToDate(std::string_view Text, int Format, TLogger* Log);
// The time of day as a fraction of a day.
double TextToTime(std::string_view Text, int Format);
// The date up to the first blank and the time after it, up to the first CR.
double TextToDateTime(std::string_view Text, int Format);
// [[h:]m:]s[.fff] in milliseconds: 1:30 gives 90000, 1.5 gives 1500.
std::int32_t TextToMs(std::string_view Text, int Format);

// Numbers, sizes, durations, dates and times as text, in a plain, fixed or regional form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TLocaleInfo;

// Output forms: one byte passed to every formatting call.
enum : std::uint8_t { ofPlain = 0, ofFixed = 1, ofRegional = 2 };

// The user's regional settings; read once at start. The members' initial values stand where
// the system gives nothing.
struct TRegionalSettings {
  std::string NativeDigits = "0123456789";
  std::string DecimalSeparator = ".";
  int FractionDigits = 0;
  // UTF-8 as the system gives it (a no-break space stays two or three bytes here).
  std::string GroupSeparator = ",";
  int IntegerGroupSize = 0;
  int FractionGroupSize = 0;
  std::string NegativeSign = "-";
  std::string PositiveSign = "+";
  int NegativeForm = 1;
  int LeadingZero = 2;
  std::string ListSeparator = ";";
  std::string TimeSeparator = ":";
  // strftime formats of the system's date and time texts.
  std::string DateFormat = "%m/%d/%y";
  std::string TimeFormat = "%H:%M:%S";
};

extern TRegionalSettings RegionalSettings;
// Both belong to the thread that sets them: a worker formatting its log lines never sees the
// hexadecimal base that the colour code sets on the main thread. Each thread starts at 10, grouped.
// Base of the digits; digits above 9 are capital letters.
extern thread_local int DigitBase;
// When false no digit-group separator is written in any form.
extern thread_local bool GroupDigits;

// Linux keeps no leading-zero, negative-form or list-separator setting: those take fixed values.
TRegionalSettings RegionalSettingsFrom(const TLocaleInfo& Locale);

// Num holds the value times 10^|Decimals|. Decimals < 0 drops trailing fraction zeros.
std::string NumberToText(std::int64_t Num, int Decimals, std::uint8_t Form);
std::string IntToText(std::int32_t Num, int Decimals, std::uint8_t Form);
std::string IntToText(std::int32_t Num, std::uint8_t Form);
// As many decimals as the value needs.
std::string FloatToText(long double X, std::uint8_t Form);
// Binary units from KiB on: 1536 gives "1.5 KiB".
std::string BytesToText(std::int64_t Bytes, std::uint8_t Form);

struct TSplitMs {
  std::uint32_t Hours;
  std::uint8_t Minutes, Seconds;
  std::uint16_t Milliseconds;
};
TSplitMs SplitMs(std::uint64_t Ms);

// Mode 0 seconds (minutes from one minute on), 1 [h:]m:ss, 2 h:mm:ss, 3 hh:mm:ss,
// 4 years, weeks and days before h:mm:ss. |Decimals| 1-3 adds the fraction of a second.
std::string MsToText(std::int64_t Ms, int Mode, int Decimals, bool LeadingBlanks, std::uint8_t Form);

// Date-times are day counts (days since 1899-12-30, the fraction is the time of day).
// DateTimeToText(x, 3, ofPlain) is the log's and the settings file's form: 2024-03-05 14:07:09.125.
std::string DateToText(double Date, std::uint8_t Form);
std::string TimeToText(double Time, int Decimals, std::uint8_t Form);
std::string DateTimeToText(double DateTime, int Decimals, std::uint8_t Form);

// Each '0' of the mask takes the next digit of Num from the right: 7 in "000" gives "007".
std::string MaskNumber(std::string_view Mask, std::uint64_t Num);

// Sets DigitBase and GroupDigits for its lifetime and restores the previous values, also when
// formatting throws: a base left at 16 would corrupt every later number.
class TDigitFormatScope {
 public:
  TDigitFormatScope(int Base, bool Group);
  ~TDigitFormatScope();
  TDigitFormatScope(const TDigitFormatScope&) = delete;
  TDigitFormatScope& operator=(const TDigitFormatScope&) = delete;

 private:
  int SavedBase;
  bool SavedGroup;
};

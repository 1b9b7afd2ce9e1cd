// Numbers, sizes, durations, dates and times as text, in a plain, fixed or regional form.
#pragma once

#include <cstdint>
#include <string>

// Output forms: one byte passed to every formatting call.
enum : std::uint8_t { ofPlain = 0, ofFixed = 1, ofRegional = 2 };

// The user's regional number settings; read once at start.
struct TRegionalSettings {
  std::string NativeDigits = "0123456789";
  std::string DecimalSeparator = ".";
  int FractionDigits = 0;
  std::string GroupSeparator = ",";
  int IntegerGroupSize = 0;
  int FractionGroupSize = 0;
  std::string NegativeSign = "-";
  std::string PositiveSign = "+";
  int NegativeForm = 1;
  int LeadingZero = 2;
  std::string ListSeparator = ";";
  std::string TimeSeparator = ":";
};

extern TRegionalSettings RegionalSettings;
// Base of the digits; digits above 9 are capital letters.
extern int DigitBase;
// When false no digit-group separator is written in any form.
extern bool GroupDigits;

// Num holds the value times 10^|Decimals|. Decimals < 0 drops trailing fraction zeros.
std::string NumberToText(std::int64_t Num, int Decimals, std::uint8_t Form);
std::string IntToText(std::int32_t Num, int Decimals, std::uint8_t Form);
std::string IntToText(std::int32_t Num, std::uint8_t Form);

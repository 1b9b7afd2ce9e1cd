/*
 * Tests the text formatting of numbers, byte sizes, durations, dates and times, which reads the
 * process-wide RegionalSettings, DigitBase and GroupDigits. A fixture saves all three, resets the
 * settings to US-style values before each test and restores everything afterwards, so each test
 * may change them freely. NumberToText takes a scaled integer and a decimal count: a positive
 * count shows that many digits, and a negative count shows up to that many, dropping trailing
 * zeros. It also takes a form: plain, fixed (always "," groups and "." point) or regional. The
 * other formatters build on it. The last test derives settings from a locale description.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/uOutputFormat.h"
#include "platform/LocalTime.h"
#include "platform/Locale.h"

namespace {
// Both extremes format as out of range, so the usable range lies one inside each end.
constexpr std::int64_t MaxI64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MinI64 = std::numeric_limits<std::int64_t>::min();

// Every test starts from US regional settings, whatever the machine's locale is.
class OutputFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    FSaved = RegionalSettings;
    FSavedBase = DigitBase;
    FSavedGroup = GroupDigits;
    // The tests expect "." and "," as point and group separator without setting them, so they
    // depend on the defaults of TRegionalSettings for those.
    RegionalSettings = TRegionalSettings{};
    RegionalSettings.IntegerGroupSize = 3;
    RegionalSettings.LeadingZero = 1;
    RegionalSettings.ListSeparator = ",";
    RegionalSettings.DateFormat = "%m/%d/%Y";
  }
  void TearDown() override {
    RegionalSettings = FSaved;
    DigitBase = FSavedBase;
    GroupDigits = FSavedGroup;
  }
  // The list separator moves to ";" so that it no longer equals the decimal comma.
  static void UseDecimalComma() {
    RegionalSettings.DecimalSeparator = ",";
    RegionalSettings.GroupSeparator = ".";
    RegionalSettings.ListSeparator = ";";
  }

 private:
  TRegionalSettings FSaved;
  int FSavedBase = 10;
  bool FSavedGroup = true;
};

struct TNumberCase {
  std::int64_t Num;
  int Decimals;
  std::uint8_t Form;
  const char* Expected;
};

TEST_F(OutputFormat, NumberToTextGroupsBothSidesOfThePoint) {
  // 1234567 with 3 decimals splits into 1,234 and 567. With 6 decimals it becomes 1 and 234567,
  // and the fraction is grouped from the point as 234,567.
  const TNumberCase cases[] = {
      {42, 6, ofRegional, "0.000042"},
      {1234567, 6, ofFixed, "1.234,567"},  // fraction groups count from the point
      {1234567, -9, ofFixed, "0.001,234,567"},
      {1234567, 3, ofFixed, "1,234.567"},
      {1500, -3, ofFixed, "1.5"},
      {120, -3, ofFixed, "0.12"},
      {1000000, -6, ofFixed, "1"},
      {1000, 0, ofFixed, "1,000"},
      {100, 0, ofFixed, "100"},
      {0, 6, ofFixed, "0.000,000"},  // written zeros are grouped like any digit
      {0, 6, ofPlain, "0.000000"},
      {0, -6, ofFixed, "0"},
      {0, 0, ofFixed, "0"},
      {1234567890, 0, ofPlain, "1234567890"},
      {-1234567, 3, ofPlain, "-1234.567"},
      {1234567, -9, ofPlain, "0.001234567"},
      {123456789, 0, ofRegional, "123,456,789"},
      {1234567, 6, ofRegional, "1.234567"},  // US fraction groups are 0
      {-1234, 2, ofFixed, "-12.34"},
      {MaxI64 - 1, 0, ofPlain, "9223372036854775806"},
      {MinI64 + 1, 0, ofFixed, "-9,223,372,036,854,775,807"},
      {MaxI64 - 1, 18, ofFixed, "9.223,372,036,854,775,806"},
      {MaxI64, 0, ofPlain, "Out of 64-bit range"},
      {MinI64, 0, ofPlain, "Out of 64-bit range"},
      {MaxI64, 6, ofRegional, "Out of 64-bit range"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberToText(c.Num, c.Decimals, c.Form), c.Expected) << c.Num << " " << c.Decimals << " " << int(c.Form);
}

TEST_F(OutputFormat, NegativeRegionalForms) {
  // The entries are indexed by NegativeForm: 0 uses brackets, 1 and 5 a leading sign, 2 a sign and
  // blank, 3 a trailing sign, and 4 a blank and trailing sign.
  const char* expected[] = {"(0.05)", "-0.05", "- 0.05", "0.05-", "0.05 -", "-0.05"};
  for (int form = 0; form <= 5; ++form) {
    RegionalSettings.NegativeForm = form;
    EXPECT_EQ(NumberToText(-5, 2, ofRegional), expected[form]) << form;
    EXPECT_EQ(NumberToText(-5, 2, ofFixed), "-0.05") << "only the regional form follows the setting";
  }
  RegionalSettings.NegativeForm = 3;
  RegionalSettings.NegativeSign = "~";
  // The configured sign replaces "-" in whichever position the form puts it.
  EXPECT_EQ(NumberToText(-1234, 0, ofRegional), "1,234~");
}

TEST_F(OutputFormat, DecimalCommaAndRegionalGroups) {
  UseDecimalComma();
  EXPECT_EQ(NumberToText(1234567, 2, ofRegional), "12.345,67");
  EXPECT_EQ(NumberToText(1234567, 2, ofFixed), "12,345.67");
  RegionalSettings.FractionGroupSize = 2;
  RegionalSettings.IntegerGroupSize = 4;
  // 123456789 with 5 decimals is 1234 and 56789. Integer groups of 4 add no separator, and
  // fraction groups of 2 from the point give 56.78.9.
  EXPECT_EQ(NumberToText(123456789, 5, ofRegional), "1234,56.78.9");
  RegionalSettings.IntegerGroupSize = 0;
  // A group size of 0 turns off integer grouping.
  EXPECT_EQ(NumberToText(123456789, 0, ofRegional), "123456789");
}

TEST_F(OutputFormat, LeadingZeroOnlyForTheRegionalSetting) {
  RegionalSettings.LeadingZero = 0;
  // Without the leading zero, a zero value with trimmed decimals gives an empty text. Only the
  // value 1 adds the zero, since 2 behaves like 0.
  EXPECT_EQ(NumberToText(5, 2, ofRegional), ".05");
  EXPECT_EQ(NumberToText(0, -2, ofRegional), "");
  EXPECT_EQ(NumberToText(5, 2, ofFixed), "0.05");
  RegionalSettings.LeadingZero = 2;
  EXPECT_EQ(NumberToText(5, 2, ofRegional), ".05");
}

TEST_F(OutputFormat, MultiByteSeparatorsKeepTheirByteOrder) {
  RegionalSettings.GroupSeparator = "\xE2\x80\xAF";  // U+202F narrow no-break space
  RegionalSettings.DecimalSeparator = "\xC2\xB7";    // U+00B7 middle dot
  // Separators are copied byte for byte between the digits.
  EXPECT_EQ(NumberToText(1234567, 1, ofRegional), "123\xE2\x80\xAF" "456\xC2\xB7" "7");
}

TEST_F(OutputFormat, GroupDigitsOffAndOtherBases) {
  GroupDigits = false;
  EXPECT_EQ(NumberToText(1234567, 0, ofFixed), "1234567");
  EXPECT_EQ(NumberToText(1234567, 6, ofFixed), "1.234567");
  EXPECT_EQ(NumberToText(1234567, 0, ofRegional), "1234567");
  GroupDigits = true;
  DigitBase = 16;
  // Digits above 9 are upper-case letters, and fixed grouping still uses threes: 0xFFFF gives
  // F,FFF.
  EXPECT_EQ(NumberToText(255, 0, ofPlain), "FF");
  EXPECT_EQ(NumberToText(0xFFFF, 0, ofFixed), "F,FFF");
  EXPECT_EQ(IntToText(-0x1A, 0, ofPlain), "-1A");
  DigitBase = 2;
  EXPECT_EQ(NumberToText(5, 0, ofPlain), "101");
}

TEST_F(OutputFormat, DigitFormatScopeRestoresBaseAndGroupingAlsoWhenFormattingThrows) {
  {
    // The scope sets base and grouping for its lifetime and restores the previous values in its
    // destructor.
    const TDigitFormatScope hex(16, false);
    EXPECT_EQ(NumberToText(0xFFFF, 0, ofFixed), "FFFF");
  }
  EXPECT_EQ(NumberToText(65535, 0, ofFixed), "65,535");
  try {
    // The exception unwinds through the scope, so the restore must also happen during unwinding.
    const TDigitFormatScope hex(16, false);
    throw std::runtime_error("formatting failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(DigitBase, 10);
  EXPECT_TRUE(GroupDigits);
  EXPECT_EQ(NumberToText(65535, 0, ofFixed), "65,535");
}

TEST_F(OutputFormat, LongFractionsGoBeyondTheStackBuffer) {
  // 1 with 200 decimals is a point followed by 199 zeros and a 1.
  const std::string expected = "0." + std::string(199, '0') + "1";
  EXPECT_EQ(NumberToText(1, 200, ofPlain), expected);
  EXPECT_EQ(NumberToText(-1, 200, ofPlain), "-" + expected);
}

TEST_F(OutputFormat, IntToTextIsThePlainIntegerOrNumberToText) {
  EXPECT_EQ(IntToText(12, ofPlain), "12");
  // INT32_MIN is printed without overflow.
  EXPECT_EQ(IntToText(std::numeric_limits<std::int32_t>::min(), ofPlain), "-2147483648");
  EXPECT_EQ(IntToText(std::numeric_limits<std::int32_t>::max(), ofFixed), "2,147,483,647");
  EXPECT_EQ(IntToText(1234, 2, ofPlain), "12.34");
  EXPECT_EQ(IntToText(1234, 0, ofRegional), "1,234");
}

TEST_F(OutputFormat, FloatToTextUsesTheDecimalsItNeeds) {
  // FloatToText chooses the decimal count itself. The double 0.1 is not exact, yet it prints as
  // 0.1, so the value is rounded before trailing zeros are dropped.
  const struct {
    long double X;
    std::uint8_t Form;
    const char* Expected;
  } cases[] = {
      {0.1, ofPlain, "0.1"},
      {1.5L, ofFixed, "1.5"},
      {-1.5L, ofPlain, "-1.5"},  // the magnitude is scaled, so the sign keeps the decimals
      {-0.125L, ofFixed, "-0.125"},
      {100, ofFixed, "100"},
      {1234.5L, ofFixed, "1,234.5"},
      {0, ofPlain, "0"},
      {1.1L, ofPlain, "1.1"},
      {0.000001, ofFixed, "0.000,001"},  // no trailing group separator after the zeros go
      {1e30L, ofPlain, "Out of 64-bit range"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToText(c.X, c.Form), c.Expected) << double(c.X);
  UseDecimalComma();
  EXPECT_EQ(FloatToText(1234.25L, ofRegional), "1.234,25");
  EXPECT_EQ(FloatToText(20, ofRegional), "20");
}

TEST_F(OutputFormat, BytesToTextSwitchesUnits) {
  // PiB is built from GiB << 20, which skips TiB, so TiB is written as GiB << 10 below. Traced
  // values: 1100 bytes is 1.074 KiB, shown as 1.07; 15000 is 14.65 KiB, shown as 14.6; 10239 is
  // 9.999 KiB, shown as 10. MiB − 1 is 1023.999 KiB and stays in KiB as 1,024, as EiB − 1 stays
  // 1,024 PiB. A single byte uses the singular "byte".
  constexpr std::int64_t KiB = 1024, MiB = KiB << 10, GiB = MiB << 10, PiB = GiB << 20, EiB = PiB << 10;
  const struct {
    std::int64_t Bytes;
    const char* Expected;
  } cases[] = {
      {0, "0 bytes"},
      {1, "1 byte"},
      {2, "2 bytes"},
      {1023, "1,023 bytes"},
      {1024, "1 KiB"},
      {1536, "1.5 KiB"},
      {1100, "1.07 KiB"},
      {10239, "10 KiB"},
      {10240, "10 KiB"},
      {15000, "14.6 KiB"},
      {102400, "100 KiB"},
      {MiB - 1, "1,024 KiB"},
      {MiB, "1 MiB"},
      {5 * GiB + GiB / 2, "5.5 GiB"},
      {123 * (GiB << 10), "123 TiB"},
      {100 * PiB, "100 PiB"},
      {EiB - 1, "1,024 PiB"},
      {EiB, "1 EiB"},
      {EiB + EiB / 2, "1.5 EiB"},
      {MaxI64, "8 EiB"},
      {-1536, "-1.5 KiB"},
      {-1, "-1 byte"},
      {MinI64, "-8 EiB"},
  };
  for (const auto& c : cases) EXPECT_EQ(BytesToText(c.Bytes, ofFixed), c.Expected) << c.Bytes;
  UseDecimalComma();
  EXPECT_EQ(BytesToText(1536, ofRegional), "1,5 KiB");
  // Regional grouping also applies to byte counts, while the plain form has none.
  EXPECT_EQ(BytesToText(1023, ofRegional), "1.023 bytes");
  EXPECT_EQ(BytesToText(1023, ofPlain), "1023 bytes");
}

TEST_F(OutputFormat, SplitMsAndItsCeiling) {
  // From Ceiling upward SplitMs returns 999:59:59.999 instead of splitting the value; one below it
  // still splits normally.
  constexpr std::uint64_t Ceiling = 999 * (std::uint64_t(1) << 32) + 4294966296;
  const struct {
    std::uint64_t Ms;
    std::uint32_t H;
    int M, S, Z;
  } cases[] = {
      {0, 0, 0, 0, 0},
      {3723004, 1, 2, 3, 4},
      {86399999, 23, 59, 59, 999},
      {Ceiling - 1, 1193046, 28, 14, 999},
      {Ceiling, 999, 59, 59, 999},
      {std::numeric_limits<std::uint64_t>::max(), 999, 59, 59, 999},
  };
  for (const auto& c : cases) {
    const TSplitMs parts = SplitMs(c.Ms);
    EXPECT_EQ(parts.Hours, c.H) << c.Ms;
    EXPECT_EQ(parts.Minutes, c.M) << c.Ms;
    EXPECT_EQ(parts.Seconds, c.S) << c.Ms;
    EXPECT_EQ(parts.Milliseconds, c.Z) << c.Ms;
  }
}

TEST_F(OutputFormat, MsToTextModes) {
  constexpr std::int64_t Day = 86400000;
  // Mode 0 shows only the units that are needed, and mode 1 always shows minutes. Mode 2 always
  // shows hours, and mode 3 shows two-digit hours. Mode 4 puts years of 365 days, weeks and days
  // in front of h:mm:ss; for example, 380 days and 3723004 ms give 1 year, 2 weeks and 1 day.
  // Blanks pads on the left to a fixed width, and with negative decimals it keeps all the digits,
  // so 1500 ms with −3 gives "    0:01.500".
  const struct {
    std::int64_t Ms;
    int Mode, Decimals;
    bool Blanks;
    const char* Expected;
  } cases[] = {
      {61000, 0, 0, false, "1:01"},
      {5000, 0, 0, false, "5"},
      {59999, 0, 3, false, "59.999"},
      {-61000, 0, 0, false, "-1:01"},
      {123004, 1, 3, false, "2:03.004"},
      {123004, 1, 3, true, "    2:03.004"},
      {723004, 1, 0, true, "   12:03"},
      {3723004, 1, 3, false, "1:02:03.004"},
      {3723004, 1, 0, true, " 1:02:03"},
      {123004, 2, 0, false, "0:02:03"},
      {123004, 3, 0, false, "00:02:03"},
      {360000000, 3, 0, false, "100:00:00"},
      {36000000, 2, 0, true, "10:00:00"},
      {1500, 1, -3, false, "0:01.5"},
      {1500, 1, -3, true, "    0:01.500"},
      {1000, 1, -3, false, "0:01"},
      {1005, 1, -1, false, "0:01"},  // below the shown precision: no lone separator
      {1250, 1, 1, false, "0:01.2"},
      {1250, 1, 2, false, "0:01.25"},
      {1000, 1, 2, false, "0:01.00"},
      {1250, 1, 5, false, "0:01"},
      {365 * Day + 15 * Day + 3723004, 4, 0, false, "1 year; 2 weeks; 1 day; 1:02:03"},
      {2 * 365 * Day + 7 * Day, 4, 0, false, "2 years; 1 week; 0:00:00"},
      {2 * Day, 4, 0, false, "2 days; 0:00:00"},
      {3600000, 4, 0, false, "1:00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MsToText(c.Ms, c.Mode, c.Decimals, c.Blanks, ofPlain), c.Expected)
        << c.Ms << " mode " << c.Mode << " decimals " << c.Decimals;
  // The magnitude of INT64_MIN reaches the ceiling of SplitMs, so it prints as the clamped
  // 999:59:59.
  EXPECT_EQ(MsToText(std::numeric_limits<std::int64_t>::min(), 3, 0, false, ofPlain), "-999:59:59");
}

TEST_F(OutputFormat, MsToTextRegionalSeparators) {
  UseDecimalComma();
  RegionalSettings.TimeSeparator = ".";
  // The regional form uses TimeSeparator and the decimal comma, and joins the parts with the list
  // separator and no blank. The fixed form keeps ":", "." and "; ".
  EXPECT_EQ(MsToText(86400000 + 3661500, 4, -3, false, ofRegional), "1 day;1.01.01,5");
  EXPECT_EQ(MsToText(86400000 + 3661500, 4, -3, false, ofFixed), "1 day; 1:01:01.5");
  // A comma as the list separator is followed by a blank, as in running text.
  RegionalSettings.ListSeparator = ",";
  EXPECT_EQ(MsToText(86400000 + 3661001, 4, 3, false, ofRegional), "1 day, 1.01.01,001");
}

TEST_F(OutputFormat, MaskNumberFillsFromTheRight) {
  // The result keeps the mask's length and fills digits from the right, so digits beyond the mask
  // are dropped: 12345 in four places gives 2345.
  EXPECT_EQ(MaskNumber("000", 7), "007");
  EXPECT_EQ(MaskNumber("0000", 12345), "2345");
  EXPECT_EQ(MaskNumber("00", 0), "00");
  EXPECT_EQ(MaskNumber("00000000", 20240305), "20240305");
}

TEST_F(OutputFormat, DatesAndTimesInTheMachineForm) {
  constexpr double March5th2024 = 45356;
  const double at14_07_09_125 = (14 * 3600 + 7 * 60 + 9.125) / 86400;
  // A whole day of 0 means no date and gives an empty text. A time alone on day 0 prints with a
  // leading blank.
  EXPECT_EQ(DateToText(0, ofPlain), "");
  EXPECT_EQ(DateToText(45723, ofPlain), "2025-03-07");
  EXPECT_EQ(DateToText(45723.75, ofFixed), "2025-03-07");
  EXPECT_EQ(DateToText(-693593, ofPlain), "0001-01-01");
  // A day number far outside the calendar gives "unknown".
  EXPECT_EQ(DateToText(1e10, ofPlain), "unknown");
  EXPECT_EQ(TimeToText(0.5, 0, ofPlain), "12:00:00");
  EXPECT_EQ(TimeToText(0, 0, ofPlain), "00:00:00");
  EXPECT_EQ(TimeToText(at14_07_09_125, 3, ofPlain), "14:07:09.125");
  EXPECT_EQ(DateTimeToText(0, 3, ofPlain), "");
  // The log's form.
  EXPECT_EQ(DateTimeToText(March5th2024 + at14_07_09_125, 3, ofPlain), "2024-03-05 14:07:09.125");
  EXPECT_EQ(DateTimeToText(March5th2024 + 14.0 / 24, -3, ofPlain), "2024-03-05 14:00:00");
  // Rounding to the millisecond may reach the next day.
  EXPECT_EQ(DateTimeToText(March5th2024 + 1 - 0.0004 / 86400, 3, ofPlain), "2024-03-06 00:00:00.000");
  EXPECT_EQ(DateTimeToText(0.5, 0, ofPlain), " 12:00:00");
  // −1.25 is day −1 at 06:00. The time comes from the magnitude of the fraction, not from
  // floor(−1.25) = −2 plus 0.75.
  EXPECT_EQ(DateTimeToText(-1.25, 0, ofPlain), "1899-12-29 06:00:00");
}

TEST_F(OutputFormat, SystemDateAndTimeTexts) {
  constexpr double March5th2024 = 45356;
  const double at14_07_09 = (14 * 3600 + 7 * 60 + 9) / 86400.0;
  // The regional form passes DateFormat and TimeFormat through as %-format strings.
  EXPECT_EQ(DateToText(March5th2024, ofRegional), "03/05/2024");
  RegionalSettings.DateFormat = "%d.%m.%Y";
  RegionalSettings.TimeFormat = "%H.%M";
  EXPECT_EQ(DateToText(March5th2024, ofRegional), "05.03.2024");
  EXPECT_EQ(TimeToText(at14_07_09, 3, ofRegional), "14.07");
  EXPECT_EQ(DateTimeToText(March5th2024 + at14_07_09, 3, ofRegional), "05.03.2024 14.07");
  EXPECT_EQ(DateTimeToText(0, 3, ofRegional), "");
  EXPECT_EQ(DateTimeToText(1e10, 3, ofRegional), "unknown");
  // An empty format gives "unknown".
  RegionalSettings.DateFormat = "";
  EXPECT_EQ(DateToText(March5th2024, ofRegional), "unknown");
}

TEST(RegionalSettingsFrom, FillsWhatLinuxDoesNotKeep) {
  // From the locale, an empty decimal becomes "." and an empty group separator becomes ",". A
  // grouping of "\3" or "\3\3" gives groups of 3, while an empty grouping or one starting with
  // CHAR_MAX gives 0. The list separator is ";" when the decimal is "," and "," otherwise. An
  // empty date format becomes "%m/%d/%y", and the remaining fields get the fixed values checked
  // below.
  const struct {
    TLocaleInfo Locale;
    const char* Decimal;
    const char* Group;
    int GroupSize;
    const char* List;
    const char* DateFormat;
  } cases[] = {
      {{".", ",", "\3\3", "%m/%d/%Y", "%r"}, ".", ",", 3, ",", "%m/%d/%Y"},
      {{",", ".", "\3", "%d.%m.%Y", "%T"}, ",", ".", 3, ";", "%d.%m.%Y"},
      {{",", "\xE2\x80\xAF", "\3", "%d/%m/%Y", "%T"}, ",", "\xE2\x80\xAF", 3, ";", "%d/%m/%Y"},
      {{".", "", "", "%m/%d/%y", "%H:%M:%S"}, ".", ",", 0, ",", "%m/%d/%y"},  // the C locale
      {{".", ",", "\x7f", "", ""}, ".", ",", 0, ",", "%m/%d/%y"},
      {{"", "", "", "", ""}, ".", ",", 0, ",", "%m/%d/%y"},
  };
  for (const auto& c : cases) {
    const TRegionalSettings s = RegionalSettingsFrom(c.Locale);
    EXPECT_EQ(s.DecimalSeparator, c.Decimal);
    EXPECT_EQ(s.GroupSeparator, c.Group);
    EXPECT_EQ(s.IntegerGroupSize, c.GroupSize);
    EXPECT_EQ(s.FractionGroupSize, 0);
    EXPECT_EQ(s.ListSeparator, c.List);
    EXPECT_EQ(s.DateFormat, c.DateFormat);
    EXPECT_EQ(s.LeadingZero, 1);
    EXPECT_EQ(s.NegativeForm, 1);
    EXPECT_EQ(s.TimeSeparator, ":");
  }
}
}  // namespace

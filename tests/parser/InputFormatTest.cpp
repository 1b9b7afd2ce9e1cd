/*
 * Tests the conversions that turn typed text into integers of several widths, floats, durations,
 * dates, times and date-times, checking the value, how it is clamped and which messages or log
 * lines each problem gives. Texts flattens a message list so a whole expected list compares at
 * once. TRecordingLog keeps log lines for the date tests. The InputFormatRegional fixture copies
 * the global RegionalSettings before a test and puts them back afterwards, so separators a test
 * changes do not reach later tests. Conversions given a message list report problems there, while
 * TextToFloat without one throws EConversionError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/uLogger.h"
#include "core/uOutputFormat.h"
#include "parser/uInputFormat.h"
#include "parser/uParserMsg.h"
#include "platform/Locale.h"

namespace {
// Copies each message text in order; an empty result means nothing was reported, which lets a test
// compare the whole expected list with one EXPECT_EQ.
std::vector<std::string> Texts(const TParserMessages& Messages) {
  std::vector<std::string> texts;
  for (std::int32_t i = 0; i < Messages.Count(); ++i) texts.push_back(Messages[i].Text);
  return texts;
}

// Keeps every logged line with its level instead of writing it, so tests can check the count,
// wording and level of date warnings.
class TRecordingLog : public TLogger {
 public:
  void Add(const std::string& Line, TMessageLevel Level) override { Entries.push_back({Line, Level}); }
  // The extra double is dropped, so both overloads record the same entry.
  void Add(const std::string& Line, TMessageLevel Level, double) override { Add(Line, Level); }
  struct TEntry {
    std::string Line;
    TMessageLevel Level;
  };
  std::vector<TEntry> Entries;
};

// Restores the regional settings a test changes.
class InputFormatRegional : public ::testing::Test {
 protected:
  void TearDown() override { RegionalSettings = FSaved; }

 private:
  // Initialised when the fixture is built, before the test body runs, so it holds the settings in
  // force before the test; TearDown restores them even after a failed expectation.
  TRegionalSettings FSaved = RegionalSettings;
};
}  // namespace

TEST(InputFormat, NumbersAreExpressionsWithinTheirRange) {
  struct Case { std::string text; std::int32_t min, def, max, denominator, expected; std::vector<std::string> messages; };
  // Worked cases: "200" is above max 100, so it is clamped to 100 with one message; "1.5" with
  // denominator 1000 keeps 1500; "2.5" gives 3 and "-2.5" gives -3, so halves round away from
  // zero; "1,234" reads as 1234 because a comma groups digits when the regional form is off; "2 3"
  // keeps 2 and reports the leftover text.
  const std::vector<Case> cases = {
      {"2*30", 0, 5, 100, 1, 60, {}},
      {"max", 0, 5, 100, 1, 100, {}},
      {"Min", 7, 5, 100, 1, 7, {}},
      {"x", 0, 5, 100, 1, 5, {}},  // an empty result gives the default
      {"200", 0, 5, 100, 1, 100, {"Value 200 out of range 0..100"}},
      {"1.5", 0, 0, 10000, 1000, 1500, {}},  // seconds typed, milliseconds kept
      {"2.5", 0, 0, 100, 1, 3, {}},
      {"-2.5", -100, 0, 100, 1, -3, {}},
      {"1,234", 0, 0, 10000, 1, 1234, {}},
      {"2 3", 0, 0, 100, 1, 2, {"Line too long, unused chars"}},
  };
  for (const Case& c : cases) {
    TParserMessages messages;
    // The false argument turns the regional form off, so the fixed '.' decimal and ',' grouping
    // apply whatever RegionalSettings holds.
    EXPECT_EQ(TextToInt(c.text, false, c.min, c.def, c.max, c.denominator, &messages), c.expected) << c.text;
    EXPECT_EQ(Texts(messages), c.messages) << c.text;
  }
}

TEST(InputFormat, OtherWholeTypes) {
  TParserMessages messages;
  // "-5" is below min 0, so the unsigned result is clamped to 0 and the range appears in the
  // message.
  EXPECT_EQ(TextToUInt("-5", false, 0, 1, 10, 1, &messages), 0u);
  EXPECT_EQ(Texts(messages), std::vector<std::string>{"Value -5 out of range 0..10"});
  // 4000000000 is above the signed 32-bit maximum and must still read exactly in the unsigned
  // variant; a null list is accepted when nothing goes wrong.
  EXPECT_EQ(TextToUInt("4000000000", false, 0, 1, 4294967295u, 1, nullptr), 4000000000u);
  // 2^62+1 needs 63 significant bits, more than a double holds, so this passes only if the
  // expression keeps full 64-bit precision.
  EXPECT_EQ(TextToInt64("2^62+1", false, 0, 0, INT64_MAX, 1, nullptr), (std::int64_t(1) << 62) + 1);
  EXPECT_EQ(TextToInt64("-2^63", false, INT64_MIN, 0, INT64_MAX, 1, nullptr), INT64_MIN);
  messages.Clear();
  // 300 is clamped to 255, the top of the byte range, with a single message.
  EXPECT_EQ(TextToByte("300", false, 9, &messages), 255);
  EXPECT_EQ(messages.Count(), 1);
  EXPECT_EQ(TextToByte("7", false, 9, nullptr), 7);
}

TEST(InputFormat, WithoutAListAProblemRaises) {
  try {
    TextToFloat("abc", false, 0, 0, 10);
    FAIL() << "no conversion error";
  } catch (const EConversionError& e) {
    EXPECT_STREQ(e.what(), "[Error] (1, 1..4): Undeclared identifier 'abc'");
  }
  // Out-of-range values throw here as well, rather than being clamped.
  EXPECT_THROW(TextToFloat("20", false, 0, 0, 10), EConversionError);
  // Text after the expression is no longer accepted silently.
  EXPECT_THROW(TextToFloat("1 2", false, 0, 0, 10), EConversionError);
  // Blanks around the expression, CR LF included, are skipped.
  EXPECT_EQ(TextToFloat(" 2*3 \r\n", false, 0, 0, 10), 6);
}

TEST_F(InputFormatRegional, RegionalSeparators) {
  RegionalSettings.DecimalSeparator = ",";
  RegionalSettings.GroupSeparator = ".";
  // With the regional form on, '.' groups and ',' is the decimal point; with it off, the same
  // settings are ignored and the fixed form reads "1,234.5".
  EXPECT_EQ(TextToFloat("1.234,5", true, 0, 0, 1e6L), 1234.5L);
  EXPECT_EQ(TextToFloat("1,234.5", false, 0, 0, 1e6L), 1234.5L);
  // A no-break space groups digits; the text may hold a plain space for it.
  RegionalSettings.GroupSeparator = "\xC2\xA0";
  EXPECT_EQ(TextToFloat("1 234,5", true, 0, 0, 1e6L), 1234.5L);
  RegionalSettings.GroupSeparator = "\xE2\x80\x99";  // a multi-byte separator is not used
  // The decimal comma still applies, so "1,5" reads as 1.5.
  EXPECT_EQ(TextToFloat("1,5", true, 0, 0, 1e6L), 1.5L);
}

// What each language's regional form writes must read back; several group digits with a
// no-break space, which reaches the reader as two or three bytes of UTF-8.
TEST_F(InputFormatRegional, EveryRegionalNumberReadsBack) {
  // The locale name only labels failure output; the separators are set directly.
  struct Case { const char* locale; const char* decimal; const char* group; };
  const Case cases[] = {
      {"cs_CZ", ",", "\xC2\xA0"}, {"ru_RU", ",", "\xC2\xA0"}, {"fr_FR", ",", "\xE2\x80\xAF"},
      {"de_DE", ",", "."},         {"en_US", ".", ","},         {"it_CH", ".", "'"},
  };
  for (const Case& c : cases) {
    RegionalSettings.DecimalSeparator = c.decimal;
    RegionalSettings.GroupSeparator = c.group;
    RegionalSettings.IntegerGroupSize = 3;
    // Values are in hundredths and written with two decimals, for example 1234567 as 12345.67 in
    // each form. Reading back, multiplying by 100 and rounding with llroundl absorbs binary
    // fraction error.
    for (const std::int64_t hundredths : {std::int64_t(1234567), std::int64_t(-98765432100), std::int64_t(100000)}) {
      const std::string text = NumberToText(hundredths, 2, ofRegional);
      TParserMessages messages;
      EXPECT_EQ(std::llroundl(TextToFloat(text, true, -1e12L, 0, 1e12L, &messages) * 100), hundredths) << c.locale << " " << text;
      EXPECT_EQ(Texts(messages), std::vector<std::string>{}) << c.locale << " " << text;
    }
    TParserMessages messages;
    // With no decimals the text is just the grouped whole number, and it must read both as an
    // integer and as a duration. The duration is in milliseconds, so 123456 seconds gives
    // 123456000, within the max of 1U << 31.
    const std::string whole = NumberToText(123456, 0, ofRegional);
    EXPECT_EQ(TextToInt(whole, true, 0, 0, 1000000, 1, &messages), 123456) << c.locale << " " << whole;
    EXPECT_EQ(TextToDuration(whole, 0, 1U << 31, true, &messages), 123456000) << c.locale << " " << whole;
    EXPECT_EQ(Texts(messages), std::vector<std::string>{}) << c.locale;
  }
}

TEST(InputFormat, Durations) {
  struct Case { std::string text; std::int32_t expected; std::vector<std::string> messages; };
  // Worked cases: "1:30" is one number of 90 seconds, so 90000 ms; "1 : 0 : 0 : 0" is four tokens
  // read as d:h:m:s, so one day is 86400000; "3 : 0 : 0 : 0" is 259200000, above the max of
  // 172800000, so it is clamped to the max and reported.
  const std::vector<Case> cases = {
      {"1:30", 90000, {}},
      // within one number ':' is a sexagesimal step; separate tokens count as d:h:m:s
      {"1:00:00", 3600000, {}},
      {"1 : 0 : 0 : 0", 86400000, {}},
      {"0.5", 500, {}},
      {"5 x", 5000, {"Line too long, unused chars"}},
      {"abc", 0, {"Expression expected but '' found", "Line too long, unused chars"}},
      {"3 : 0 : 0 : 0", 86400000 * 2, {"Value 259200000 out of range 0..172800000"}},
  };
  for (const Case& c : cases) {
    TParserMessages messages;
    // The arguments are min 0, max two days, and the regional form off; the result is in
    // milliseconds.
    EXPECT_EQ(TextToDuration(c.text, 0, 86400000 * 2, false, &messages), c.expected) << c.text;
    EXPECT_EQ(Texts(messages), c.messages) << c.text;
  }
}

TEST(InputFormat, DateLayouts) {
  constexpr double LeapDay2024 = 45351;
  struct Case { std::string text; double expected; };
  // Every readable layout gives the same day serial. Empty text, non-digits and a seven-digit run
  // give 0.
  const std::vector<Case> cases = {
      {"2024-02-29", LeapDay2024}, {"02/29/2024", LeapDay2024}, {"2024:2:29", LeapDay2024},
      {"29.2.2024", LeapDay2024},  {"20240229", LeapDay2024},   {"240229", LeapDay2024},
      {"2024-52-29", LeapDay2024},  // months 51..62 stand for 1..12
      {"991231", 36525},             // two-digit years from 30 on are 19xx
      {"", 0},                       {"abc", 0}, {"1234567", 0},
  };
  TRecordingLog log;
  for (const Case& c : cases) EXPECT_EQ(TextToDate(c.text, 0, &log), c.expected) << c.text;
  // None of the unreadable inputs above writes to the log; only well-formed but impossible dates
  // do, as the next test shows.
  EXPECT_TRUE(log.Entries.empty());
}

TEST(InputFormat, ImpossibleDatesAreReported) {
  // Each input has a readable layout but no valid day: 2023 is not a leap year, month 13, year 0,
  // April 31, and an eight-digit run.
  for (const std::string text : {"2023-02-29", "2024-13-01", "0-1-1", "2024-04-31", "99999999"}) {
    TRecordingLog log;
    EXPECT_EQ(TextToDate(text, 0, &log), 0) << text;
    // Exactly one warning per input, quoting the text as typed.
    ASSERT_EQ(log.Entries.size(), 1u) << text;
    EXPECT_EQ(log.Entries[0].Line, "Invalid date '" + text + "'.");
    EXPECT_EQ(log.Entries[0].Level, mlWarning);
  }
}

TEST(InputFormat, Milliseconds) {
  struct Case { std::string text; std::int32_t expected; };
  // Worked cases: "1:30" is m:s, so 90000; "2:00:00" is h:m:s, so 7200000; "0.1234" keeps whole
  // milliseconds, so 123; "1,5" takes the comma as a decimal point; "9000:00:00" is 32400000000 ms
  // and is clamped to 2147483647; the last expected value is 789012 seconds, the last six digits,
  // times 1000.
  const std::vector<Case> cases = {
      {"0:45.25", 45250}, {"1:30", 90000},   {"2:00:00", 7200000}, {"1.5", 1500},    {"12", 12000},
      {"", 0},            {"1,5", 1500},     {"1.", 1000},         {"0.1234", 123},  {"12:30", 750000},
      {"1:0:0:0", 3600000},  // a third ':' weighs hours again
      {"9000:00:00", 2147483647},
      {"123456789012", 789012000},  // reading stops once the sum passes 100000000
  };
  for (const Case& c : cases) EXPECT_EQ(TextToMs(c.text, 0), c.expected) << c.text;
}

TEST(InputFormat, TimesAndDateTimes) {
  // Times are fractions of a day: noon is 0.5, and half a second adds 500 of the 86400000 ms in a
  // day.
  EXPECT_DOUBLE_EQ(TextToTime("12:00:00", 0), 0.5);
  EXPECT_DOUBLE_EQ(TextToTime("6:00:00.5", 0), 0.25 + 500.0 / 86400000);
  // Only the first line is read, so "next" after CR LF is ignored; 18:00 adds 0.75 to the day
  // serial.
  EXPECT_DOUBLE_EQ(TextToDateTime("2024-02-29 18:00:00\r\nnext", 0), 45351.75);
  EXPECT_DOUBLE_EQ(TextToDateTime("2024-02-29", 0), 45351);
}

TEST(InputFormat, SystemConversionsReadWhatTheSystemWrites) {
  // Writes a fixed date and time with the user's own locale formats, then reads them back with
  // SystemDateFormat, so the test holds under any system locale.
  const TLocaleInfo& locale = UserLocaleInfo();
  const TDateTimeParts parts{2024, 2, 29, 18, 30, 15, 0};
  const std::string date = FormatLocaleDateTime(locale.DateFormat, parts);
  const std::string time = FormatLocaleDateTime(locale.TimeFormat, parts);
  ASSERT_FALSE(date.empty());
  ASSERT_FALSE(time.empty());
  // 18:30:15 is 66615 seconds, divided by the 86400 seconds in a day.
  const double expectedTime = (18 * 3600 + 30 * 60 + 15) / 86400.0;
  EXPECT_DOUBLE_EQ(TextToDate(date, SystemDateFormat, nullptr), 45351);
  EXPECT_NEAR(TextToTime(time, SystemDateFormat), expectedTime, 1e-9);
  EXPECT_EQ(TextToMs(time, SystemDateFormat), (18 * 3600 + 30 * 60 + 15) * 1000);
  EXPECT_NEAR(TextToDateTime(date + " " + time, SystemDateFormat), 45351 + expectedTime, 1e-9);
  TRecordingLog log;
  // Text that fails in system mode gives 0 and logs exactly one entry.
  EXPECT_EQ(TextToDate("no date", SystemDateFormat, &log), 0);
  EXPECT_EQ(log.Entries.size(), 1u);
}

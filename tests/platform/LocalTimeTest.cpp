/*
 * Checks the conversion between day-count date values and calendar parts, and the formatting of
 * such parts. The whole part of a value counts days from 30 December 1899 and the fraction is the
 * time of day. Decoding rounds to the millisecond and fails for values outside years 1 to 9999,
 * for NaN and for huge numbers.
 */
#include <gtest/gtest.h>

#include "platform/LocalTime.h"
#include "platform/Locale.h"

namespace {
bool SameParts(const TDateTimeParts& a, const TDateTimeParts& b) {
  return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour && a.Minute == b.Minute &&
         a.Second == b.Second && a.Millisecond == b.Millisecond;
}

TEST(LocalTime, DayCountsAndCalendarFields) {
  const struct {
    double DateTime;
    TDateTimeParts Parts;
  } cases[] = {
      {0, {1899, 12, 30, 0, 0, 0, 0}},
      {45356.5, {2024, 3, 5, 12, 0, 0, 0}},
      {45351, {2024, 2, 29, 0, 0, 0, 0}},
      {36526.25, {2000, 1, 1, 6, 0, 0, 0}},
      {-1.25, {1899, 12, 29, 6, 0, 0, 0}},
      {-693593, {1, 1, 1, 0, 0, 0, 0}},
      {2958465.5, {9999, 12, 31, 12, 0, 0, 0}},
  };
  // Negative values keep a positive time of day: -1.25 is two days back plus a quarter day, which
  // is 29 December 1899 at 06:00.
  for (const auto& c : cases) {
    TDateTimeParts parts;
    ASSERT_TRUE(DecodeDateTime(c.DateTime, parts)) << c.DateTime;
    EXPECT_TRUE(SameParts(parts, c.Parts)) << c.DateTime;
    // Encoding the expected parts must give back the exact double, so each case also checks the
    // inverse direction.
    EXPECT_DOUBLE_EQ(EncodeDateTime(c.Parts), c.DateTime);
  }
}

TEST(LocalTime, DecodeRoundsToTheMillisecondAndRejectsTheUnreal) {
  TDateTimeParts parts;
  ASSERT_TRUE(DecodeDateTime(45356 + (14 * 3600 + 7 * 60 + 9.125) / 86400, parts));
  EXPECT_TRUE(SameParts(parts, {2024, 3, 5, 14, 7, 9, 125}));
  // A value just short of midnight rounds up to 00:00:00.000, and the day carries over to the next
  // date.
  ASSERT_TRUE(DecodeDateTime(45356.99999999999, parts));
  EXPECT_TRUE(SameParts(parts, {2024, 3, 6, 0, 0, 0, 0}));
  // -693593 is 1 January of year 1, so one day earlier is rejected; 2958466 is the day after 31
  // December 9999.
  EXPECT_FALSE(DecodeDateTime(-693594, parts));
  EXPECT_FALSE(DecodeDateTime(2958466, parts));
  EXPECT_FALSE(DecodeDateTime(2958465.999999999, parts));  // rounds into the year 10000
  EXPECT_FALSE(DecodeDateTime(0.0 / 0.0, parts));
  EXPECT_FALSE(DecodeDateTime(1e300, parts));
}

TEST(LocalTime, NowIsToday) {
  const double now = Now();
  TDateTimeParts parts;
  ASSERT_TRUE(DecodeDateTime(now, parts));
  EXPECT_GE(parts.Year, 2024);
  // Encoding the decoded parts must come back within one millisecond of Now, which is the rounding
  // that decoding allows.
  EXPECT_NEAR(EncodeDateTime(parts), now, 0.001 / 86400);
}

TEST(Locale, FormatsDateTimesWithTheWeekAndYearDay) {
  const TDateTimeParts parts{2024, 3, 5, 14, 7, 9, 125};
  EXPECT_EQ(FormatLocaleDateTime("%Y-%m-%d %H:%M:%S", parts), "2024-03-05 14:07:09");
  // %w counts Sunday as 0 and %u counts Monday as 1, so a Tuesday gives 2 in both; 1 January 2000
  // was a Saturday, which gives 6.
  EXPECT_EQ(FormatLocaleDateTime("%w %j %u", parts), "2 065 2");  // a Tuesday, day 65
  EXPECT_EQ(FormatLocaleDateTime("%w", {2000, 1, 1, 0, 0, 0, 0}), "6");
  EXPECT_EQ(FormatLocaleDateTime("", parts), "");
  EXPECT_FALSE(UserLocaleInfo().DecimalSeparator.empty());
}
}  // namespace

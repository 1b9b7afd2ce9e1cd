// The local date and time as the system's day count.
#pragma once

// A date-time split into calendar fields; Millisecond 0-999.
struct TDateTimeParts {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};

// Days since 1899-12-30 in local time; the fraction is the time of day.
double Now();

// The fraction is the time of day also for negative values (-1.25 is 1899-12-29 06:00).
// Rounds to the millisecond; false outside the years 1 to 9999.
bool DecodeDateTime(double DateTime, TDateTimeParts& Parts);
double EncodeDateTime(const TDateTimeParts& Parts);

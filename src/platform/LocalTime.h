// The local date and time as the system's day count.
#pragma once

#include <cstdint>

// A date-time split into calendar fields; Millisecond 0-999.
struct TDateTimeParts {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};

// Days since 1899-12-30 in local time; the fraction is the time of day.
double Now();
// A moment given in seconds and nanoseconds since 1970-01-01 UTC, as a local day count.
double UnixTimeToDateTime(std::int64_t Seconds, std::int64_t Nanoseconds);

// The fraction is the time of day also for negative values (-1.25 is 1899-12-29 06:00).
// Rounds to the millisecond; false outside the years 1 to 9999.
bool DecodeDateTime(double DateTime, TDateTimeParts& Parts);
double EncodeDateTime(const TDateTimeParts& Parts);

/*
 * Converts between calendar fields and a day count from 1899-12-30, whose fraction is the time of
 * day. Unix times are first turned into local fields with localtime_r, so Now and
 * UnixTimeToDateTime go through EncodeDateTime.
 */
#include "platform/LocalTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {
using namespace std::chrono;

constexpr sys_days DayZero{year{1899} / 12 / 30};
// FirstDay and LastDay bound the years 1 to 9999 in this day count.
constexpr double FirstDay = double((sys_days{year{1} / 1 / 1} - DayZero).count());
constexpr double LastDay = double((sys_days{year{9999} / 12 / 31} - DayZero).count());
constexpr long long MsPerDay = 86400000;
}  // namespace

double Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return UnixTimeToDateTime(now.tv_sec, now.tv_nsec);
}

double UnixTimeToDateTime(std::int64_t Seconds, std::int64_t Nanoseconds) {
  const time_t seconds = time_t(Seconds);
  tm local{};
  localtime_r(&seconds, &local);
  return EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec, int(Nanoseconds / 1000000)});
}

bool DecodeDateTime(double DateTime, TDateTimeParts& Parts) {
  // An open interval, so fractions on the first and last day pass.
  if (!(DateTime > FirstDay - 1 && DateTime < LastDay + 1)) return false;
  const double whole = std::trunc(DateTime);
  auto day = static_cast<long long>(whole);
  // The fraction is taken as a magnitude: -1.25 gives day -1 and 21600000 ms, which is 1899-12-29
  // 06:00.
  long long ms = std::llround(std::fabs(DateTime - whole) * double(MsPerDay));
  // A time that rounds up to midnight belongs to the next calendar day.
  if (ms >= MsPerDay) {
    ms -= MsPerDay;
    ++day;
  }
  const year_month_day date{DayZero + days{day}};
  // A last-day time that rounds up to midnight lands in the year 10000 and is refused here.
  if (!date.ok() || date.year() > year{9999}) return false;
  Parts.Year = int(date.year());
  Parts.Month = int(unsigned(date.month()));
  Parts.Day = int(unsigned(date.day()));
  Parts.Hour = int(ms / 3600000);
  Parts.Minute = int(ms / 60000 % 60);
  Parts.Second = int(ms / 1000 % 60);
  Parts.Millisecond = int(ms % 1000);
  return true;
}

double EncodeDateTime(const TDateTimeParts& Parts) {
  const sys_days date{year{Parts.Year} / unsigned(Parts.Month) / unsigned(Parts.Day)};
  const double day = double((date - DayZero).count());
  const double time =
      double(((Parts.Hour * 60LL + Parts.Minute) * 60 + Parts.Second) * 1000 + Parts.Millisecond) / double(MsPerDay);
  // For days before day zero the time is subtracted, matching DecodeDateTime: day -1 with 0.25
  // gives -1.25.
  return day < 0 ? day - time : day + time;
}

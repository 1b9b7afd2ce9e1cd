#include "platform/LocalTime.h"

#include <chrono>
#include <ctime>

namespace {
constexpr std::chrono::sys_days DayZero{std::chrono::year{1899} / 12 / 30};
}

double Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const std::chrono::sys_days day{std::chrono::year{local.tm_year + 1900} /
                                  unsigned(local.tm_mon + 1) / unsigned(local.tm_mday)};
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                         double(now.tv_nsec / 1000000) / 1000.0;
  return double((day - DayZero).count()) + seconds / 86400.0;
}

#include "platform/Locale.h"

#include <chrono>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace {
// Owns the locale handle for the life of the process.
class TUserLocale {
 public:
  TUserLocale() {
    FHandle = newlocale(LC_ALL_MASK, "", locale_t(0));
    // An environment naming a locale that is not installed falls back to the C locale.
    if (FHandle == locale_t(0)) FHandle = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (FHandle == locale_t(0)) return;
    FInfo.DecimalSeparator = nl_langinfo_l(RADIXCHAR, FHandle);
    FInfo.GroupSeparator = nl_langinfo_l(THOUSEP, FHandle);
    FInfo.Grouping = nl_langinfo_l(GROUPING, FHandle);
    FInfo.DateFormat = nl_langinfo_l(D_FMT, FHandle);
    FInfo.TimeFormat = nl_langinfo_l(T_FMT, FHandle);
  }
  ~TUserLocale() {
    if (FHandle != locale_t(0)) freelocale(FHandle);
  }
  TUserLocale(const TUserLocale&) = delete;
  TUserLocale& operator=(const TUserLocale&) = delete;

  locale_t Handle() const { return FHandle; }
  const TLocaleInfo& Info() const { return FInfo; }

 private:
  locale_t FHandle = locale_t(0);
  TLocaleInfo FInfo;
};

const TUserLocale& UserLocale() {
  static const TUserLocale locale;
  return locale;
}

// The calendar fields only: what strptime_l starts from.
std::tm FieldsOf(const TDateTimeParts& Parts) {
  std::tm t{};
  t.tm_year = Parts.Year - 1900;
  t.tm_mon = Parts.Month - 1;
  t.tm_mday = Parts.Day;
  t.tm_hour = Parts.Hour;
  t.tm_min = Parts.Minute;
  t.tm_sec = Parts.Second;
  return t;
}

std::tm ToTm(const TDateTimeParts& Parts) {
  using namespace std::chrono;
  const year_month_day date{year{Parts.Year}, month{unsigned(Parts.Month)}, day{unsigned(Parts.Day)}};
  const sys_days dayNumber{date};
  std::tm t = FieldsOf(Parts);
  t.tm_wday = int(weekday{dayNumber}.c_encoding());
  t.tm_yday = int((dayNumber - sys_days{date.year() / 1 / 1}).count());
  t.tm_isdst = -1;
  return t;
}
}  // namespace

const TLocaleInfo& UserLocaleInfo() { return UserLocale().Info(); }

std::string FormatLocaleDateTime(const std::string& Format, const TDateTimeParts& Parts) {
  const locale_t handle = UserLocale().Handle();
  if (Format.empty() || handle == locale_t(0)) return {};
  const std::tm t = ToTm(Parts);
  char text[256];
  const std::size_t length = strftime_l(text, sizeof text, Format.c_str(), &t, handle);
  return std::string(text, length);
}

bool ParseLocaleDateTime(const std::string& Format, const std::string& Text, TDateTimeParts& Parts) {
  const locale_t handle = UserLocale().Handle();
  if (Format.empty() || handle == locale_t(0)) return false;
  std::tm t = FieldsOf(Parts);
  const char* end = strptime_l(Text.c_str(), Format.c_str(), &t, handle);
  if (!end) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (end != Text.c_str() + Text.size()) return false;
  const std::chrono::year_month_day date{std::chrono::year{t.tm_year + 1900}, std::chrono::month{unsigned(t.tm_mon + 1)},
                                         std::chrono::day{unsigned(t.tm_mday)}};
  if (!date.ok() || t.tm_hour > 23 || t.tm_min > 59 || t.tm_sec > 59) return false;
  Parts = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 0};
  return true;
}

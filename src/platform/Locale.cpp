/*
 * Reads the user's locale once through newlocale and uses only the _l variants of the C calls, so
 * the process locale stays as it is. TUserLocale caches the separators and formats the locale
 * gives; a separate LC_CTYPE handle, forced to UTF-8, serves upper-casing. Date-times are turned
 * into a struct tm for strftime_l and read back from strptime_l. The language name comes from the
 * environment, looked up by binary search in a sorted table.
 */
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

namespace {
// Owns the locale handle for the life of the process.
class TUserLocale {
 public:
  TUserLocale() {
    // An empty name takes the locale from the environment variables.
    FHandle = newlocale(LC_ALL_MASK, "", locale_t(0));
    // An environment naming a locale that is not installed falls back to the C locale.
    if (FHandle == locale_t(0)) FHandle = newlocale(LC_ALL_MASK, "C", locale_t(0));
    // With both attempts failed, the handle stays null and the info stays empty, so formatting
    // returns empty and parsing false.
    if (FHandle == locale_t(0)) return;
    // The texts are copied into std::string at once, before later langinfo calls can overwrite
    // them.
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
  // Built on first use; a function-local static is initialised only once, also under concurrent
  // calls.
  static const TUserLocale locale;
  return locale;
}

// The user's character classes, with UTF-8 characters.
class TUtf8CharLocale {
 public:
  TUtf8CharLocale() {
    FHandle = newlocale(LC_CTYPE_MASK, "", locale_t(0));
    // The user's character classes are kept only when the codeset is UTF-8; otherwise C.UTF-8 is
    // tried, and if that is missing too the handle stays null.
    if (FHandle != locale_t(0) && std::string_view(nl_langinfo_l(CODESET, FHandle)) == "UTF-8") return;
    if (FHandle != locale_t(0)) freelocale(FHandle);
    FHandle = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
  }
  ~TUtf8CharLocale() {
    if (FHandle != locale_t(0)) freelocale(FHandle);
  }
  TUtf8CharLocale(const TUtf8CharLocale&) = delete;
  TUtf8CharLocale& operator=(const TUtf8CharLocale&) = delete;

  locale_t Handle() const { return FHandle; }

 private:
  locale_t FHandle = locale_t(0);
};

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

// Adds the weekday (Sunday 0) and the 0-based day of the year that %a, %A and %j read: 2024-03-01
// gives a tm_yday of 31 + 29 = 60. A tm_isdst of -1 leaves daylight saving unknown.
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
struct TLanguage {
  std::string_view Code;
  std::string_view Name;
};

// The English names the C library gives the languages, by their code; sorted by code.
constexpr std::array<TLanguage, 46> Languages = {{
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"}, {"bs", "Bosnian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"cy", "Welsh"},      {"da", "Danish"},    {"de", "German"},
    {"el", "Greek"},     {"en", "English"},    {"eo", "Esperanto"},  {"es", "Spanish"},   {"et", "Estonian"},
    {"eu", "Basque"},    {"fa", "Persian"},    {"fi", "Finnish"},    {"fr", "French"},    {"ga", "Irish"},
    {"gl", "Galician"},  {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},  {"hu", "Hungarian"},
    {"id", "Indonesian"}, {"is", "Icelandic"}, {"it", "Italian"},    {"ja", "Japanese"},  {"ko", "Korean"},
    {"lt", "Lithuanian"}, {"lv", "Latvian"},   {"mk", "Macedonian"}, {"nb", "Norwegian Bokm\xC3\xA5l"},
    {"nl", "Dutch"},     {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},
    {"sk", "Slovak"},    {"sl", "Slovenian"},  {"sr", "Serbian"},    {"sv", "Swedish"},   {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"zh", "Chinese"},
}};
// Fails the build if an edit breaks the order that std::lower_bound relies on.
static_assert(std::is_sorted(Languages.begin(), Languages.end(),
                             [](const TLanguage& A, const TLanguage& B) { return A.Code < B.Code; }) &&
              !Languages.back().Code.empty());

std::string LanguageNameOfLocale(std::string_view Locale) {
  if (Locale == "C" || Locale.starts_with("C.") || Locale == "POSIX") return "English";
  // The language code ends at the first '_', '.' or '@': "de_DE.UTF-8" gives "de", and a name
  // without any of them is used whole.
  const std::string_view code = Locale.substr(0, Locale.find_first_of("_.@"));
  const auto found = std::lower_bound(Languages.begin(), Languages.end(), code,
                                      [](const TLanguage& L, std::string_view Code) { return L.Code < Code; });
  return found != Languages.end() && found->Code == code ? std::string(found->Name) : std::string();
}
}  // namespace

std::string SystemLanguageName() {
  // The first variable that is set and non-empty decides, even if its language is unknown.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return LanguageNameOfLocale(value);
  }
  return "English";
}

const TLocaleInfo& UserLocaleInfo() { return UserLocale().Info(); }

char32_t UpperCaseChar(char32_t Char) {
  static const TUtf8CharLocale locale;
  // Without any UTF-8 character locale, characters are returned unchanged.
  return locale.Handle() == locale_t(0) ? Char : char32_t(towupper_l(wint_t(Char), locale.Handle()));
}

std::string FormatLocaleDateTime(const std::string& Format, const TDateTimeParts& Parts) {
  const locale_t handle = UserLocale().Handle();
  if (Format.empty() || handle == locale_t(0)) return {};
  const std::tm t = ToTm(Parts);
  char text[256];
  // strftime_l returns 0 when the text does not fit in 256 bytes, which gives an empty result.
  const std::size_t length = strftime_l(text, sizeof text, Format.c_str(), &t, handle);
  return std::string(text, length);
}

bool ParseLocaleDateTime(const std::string& Format, const std::string& Text, TDateTimeParts& Parts) {
  const locale_t handle = UserLocale().Handle();
  if (Format.empty() || handle == locale_t(0)) return false;
  // strptime_l starts from the fields already in Parts, so fields the format lacks keep their
  // values.
  std::tm t = FieldsOf(Parts);
  const char* end = strptime_l(Text.c_str(), Format.c_str(), &t, handle);
  if (!end) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (end != Text.c_str() + Text.size()) return false;
  const std::chrono::year_month_day date{std::chrono::year{t.tm_year + 1900}, std::chrono::month{unsigned(t.tm_mon + 1)},
                                         std::chrono::day{unsigned(t.tm_mday)}};
  // strptime_l can accept a day such as 30 for February; chrono's check refuses it. Milliseconds
  // are set to 0 because the format has no field for them.
  if (!date.ok() || t.tm_hour > 23 || t.tm_min > 59 || t.tm_sec > 59) return false;
  Parts = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 0};
  return true;
}

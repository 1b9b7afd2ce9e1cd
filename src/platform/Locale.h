// The user's locale, read once from the environment; the process locale is never changed.
#pragma once

#include <string>

#include "platform/LocalTime.h"

// Texts as the system gives them; empty where it gives nothing.
struct TLocaleInfo {
  std::string DecimalSeparator;
  std::string GroupSeparator;
  // One byte per group from the decimal point on, as the C library keeps it.
  std::string Grouping;
  // strftime formats of the short date and the time.
  std::string DateFormat;
  std::string TimeFormat;
};

const TLocaleInfo& UserLocaleInfo();

// Char in upper case by the user's locale. The program's text is UTF-8 whatever the locale says,
// so a locale whose characters are not (C, POSIX) gives way to C.UTF-8 here.
char32_t UpperCaseChar(char32_t Char);

// The date-time written with a strftime format in the user's locale; empty on failure.
std::string FormatLocaleDateTime(const std::string& Format, const TDateTimeParts& Parts);

// Reads Text with a strptime format in the user's locale; false unless the whole text (up to
// trailing blanks) fits the format. Fields the format lacks keep their values in Parts.
bool ParseLocaleDateTime(const std::string& Format, const std::string& Text, TDateTimeParts& Parts);

// The English name of the user's language, from the first set of LC_ALL, LC_MESSAGES and LANG:
// "English" for none, C, C.* and POSIX; empty for a language code the program does not know.
std::string SystemLanguageName();

/*
 * Checks the language name SystemLanguageName derives from LC_ALL, LC_MESSAGES and LANG, in that
 * order of precedence. The first variable that is set and non-empty decides. Its language code is
 * mapped to a name whatever its region, charset or modifier, and "C" or "POSIX" give English. The
 * three variables are saved before the cases and restored when the test ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Locale.h"

namespace {
struct TLanguageCase {
  const char* LcAll;
  const char* LcMessages;
  const char* Lang;
  std::string Name;
};

void SetOrUnset(const char* Variable, const char* Value) {
  if (Value)
    setenv(Variable, Value, 1);
  else
    unsetenv(Variable);
}

// Puts the variables back as the test found them, for the tests that run after it.
class TSavedVariable {
 public:
  // The value is copied into a string, so the saved value survives the later setenv calls, which
  // may overwrite the storage getenv pointed to.
  explicit TSavedVariable(const char* Variable) : FVariable(Variable), FSet(std::getenv(Variable) != nullptr) {
    if (FSet) FValue = std::getenv(Variable);
  }
  ~TSavedVariable() { SetOrUnset(FVariable, FSet ? FValue.c_str() : nullptr); }

 private:
  const char* FVariable;
  bool FSet;
  std::string FValue;
};

// nullptr unsets the variable; "" sets it empty, which counts as not set.
TEST(SystemLanguage, FirstSetVariableDecides) {
  const TSavedVariable all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG");
  // A deciding value that names no known language gives an empty name rather than falling through
  // to LANG, as the "xx_YY.UTF-8" and "Czech" cases show.
  const TLanguageCase cases[] = {
      {"cs_CZ.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "Czech"},
      {nullptr, "de_DE.UTF-8", "cs_CZ.UTF-8", "German"},
      {"", "", "sk_SK", "Slovak"},
      {nullptr, nullptr, "de", "German"},
      {nullptr, nullptr, "de@euro", "German"},
      {nullptr, nullptr, "en_GB.UTF-8", "English"},
      {nullptr, nullptr, nullptr, "English"},
      {"", "", "", "English"},
      {"C", nullptr, "cs_CZ.UTF-8", "English"},
      {"C.UTF-8", nullptr, nullptr, "English"},
      {"POSIX", nullptr, nullptr, "English"},
      {"xx_YY.UTF-8", nullptr, "cs_CZ.UTF-8", ""},
      {"Czech", nullptr, nullptr, ""},
      {"zh_CN.GB18030", nullptr, nullptr, "Chinese"},
      {"af_ZA", nullptr, nullptr, "Afrikaans"},
  };
  // All three variables are set anew for each case, so no value carries over from the case before.
  for (const TLanguageCase& c : cases) {
    SetOrUnset("LC_ALL", c.LcAll);
    SetOrUnset("LC_MESSAGES", c.LcMessages);
    SetOrUnset("LANG", c.Lang);
    EXPECT_EQ(SystemLanguageName(), c.Name) << (c.LcAll ? c.LcAll : "-") << " / "
                                            << (c.LcMessages ? c.LcMessages : "-") << " / " << (c.Lang ? c.Lang : "-");
  }
}
}  // namespace

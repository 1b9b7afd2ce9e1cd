/*
 * Checks the order CompareStringsLocale gives under the collation chosen by SetCollation. "C",
 * "POSIX", "C.UTF-8" and a locale that cannot be loaded must all give the same fixed order. An
 * installed or freshly compiled English locale must sort accented letters beside their base
 * letters. The fixture resets the collation with an empty name after each test, so no test
 * inherits another's choice.
 */
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "platform/Collation.h"

// glibc's newlocale does not free the list it splits LOCPATH into.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace {
struct TCase {
  const char* A;
  const char* B;
  int Expected;
};

// Each pair is also compared the other way round and must give the negated result, so the
// comparison must be antisymmetric and return exactly -1, 0 or 1.
void ExpectOrder(std::span<const TCase> Cases) {
  for (const TCase& c : Cases) {
    EXPECT_EQ(CompareStringsLocale(c.A, c.B), c.Expected) << c.A << " " << c.B;
    EXPECT_EQ(CompareStringsLocale(c.B, c.A), -c.Expected) << c.B << " " << c.A;
  }
}

// ASCII letters without regard to case first, then the bytes; other bytes by value.
constexpr TCase COrder[] = {
    {"a", "B", -1}, {"A", "a", -1}, {"a", "a", 0}, {"a", "ab", -1}, {"[", "B", -1},
    {"_", "a", -1}, {"z", "é", -1}, {"", "a", -1}, {"Abc", "abd", -1},
};
}  // namespace

class CollationTest : public testing::Test {
 protected:
  void TearDown() override { SetCollation(""); }
};

TEST_F(CollationTest, CLocaleIgnoresAsciiCaseThenComparesBytes) {
  for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
    SCOPED_TRACE(name);
    SetCollation(name);
    ExpectOrder(COrder);
  }
}

TEST_F(CollationTest, LocaleThatCannotBeLoadedGivesTheCOrder) {
  SetCollation("xx_NOWHERE.UTF-8");
  ExpectOrder(COrder);
}

// Uses an installed English locale, or compiles one into a temporary directory.
TEST_F(CollationTest, UserCollationOrdersAccentedLettersWithTheirBase) {
  const std::string name = "en_US.UTF-8";
  std::filesystem::path compiled;
  // A handle from newlocale means the locale is installed; it is freed at once, because only
  // SetCollation's own loading is under test.
  if (const locale_t installed = newlocale(LC_COLLATE_MASK, name.c_str(), locale_t(0))) {
    freelocale(installed);
  } else {
    if (!std::filesystem::exists("/usr/share/i18n/locales/en_US"))
      GTEST_SKIP() << "no English locale is installed and none can be compiled";
    compiled = std::filesystem::temp_directory_path() / ("collation-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(compiled);
    const std::string command = "localedef -i en_US -f UTF-8 '" + (compiled / name).string() + "' >/dev/null 2>&1";
    [[maybe_unused]] const int status = std::system(command.c_str());
    ASSERT_TRUE(std::filesystem::exists(compiled / name)) << command;
    // LOCPATH points glibc at the compiled directory only until SetCollation has loaded the
    // locale. The variable is then unset and the files removed, so the loaded collation must keep
    // working without them.
    setenv("LOCPATH", compiled.c_str(), 1);
  }
  SetCollation(name);
  if (!compiled.empty()) {
    unsetenv("LOCPATH");
    std::filesystem::remove_all(compiled);
  }
  // "résumé" sorts after "resume", so the accents only decide once the base letters tie.
  const TCase cases[] = {{"e", "é", -1}, {"é", "f", -1}, {"a", "B", -1}, {"a", "A", -1}, {"résumé", "resume", 1}};
  ExpectOrder(cases);
}

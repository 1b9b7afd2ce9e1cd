/*
 * Compares strings by the collation of a locale. The locale is loaded lazily into one shared
 * TCollation. A locale whose collation is C, POSIX or C.* is dropped to null, so that
 * CompareCOrder's case-folded ASCII order is used instead of plain bytes.
 */
#include "platform/Collation.h"

#include <langinfo.h>
#include <locale.h>
#include <string.h>

#include <memory>
#include <string_view>

namespace {
// The loaded collation, or null for the C order.
class TCollation {
 public:
  explicit TCollation(const std::string& LocaleName) {
    // An empty name takes the collation from the environment; if loading fails, FLocale stays null
    // and the C order applies.
    FLocale = newlocale(LC_COLLATE_MASK, LocaleName.c_str(), locale_t(0));
    // This asks for the name the collation actually resolved to (a glibc extension), so "" that
    // resolves to C is caught as well.
    if (FLocale && IsCLocale(nl_langinfo_l(_NL_LOCALE_NAME(LC_COLLATE), FLocale))) {
      freelocale(FLocale);
      FLocale = locale_t(0);
    }
  }
  ~TCollation() {
    if (FLocale) freelocale(FLocale);
  }
  TCollation(const TCollation&) = delete;
  TCollation& operator=(const TCollation&) = delete;

  locale_t Locale() const { return FLocale; }

 private:
  // C.UTF-8 and the like order by bytes too, which puts every capital before every small letter.
  static bool IsCLocale(std::string_view Name) {
    return Name == "C" || Name == "POSIX" || Name.starts_with("C.");
  }

  locale_t FLocale;
};

// Stays null until the first comparison or SetCollation; replacing it frees the old locale through
// the destructor.
std::unique_ptr<TCollation> Current;

const TCollation& Collation() {
  if (!Current) Current = std::make_unique<TCollation>("");
  return *Current;
}

int Sign(int x) { return (x > 0) - (x < 0); }

unsigned char AsciiLower(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
}

// Example: "apple" and "Banana" give -1 because 'a' < 'b', although the bytes put 'B' first. For
// "abc" and "ABC" the folded bytes tie, so a.compare decides: 'a' (97) is greater than 'A' (65),
// which gives 1.
int CompareCOrder(std::string_view a, std::string_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i)
    if (const int diff = AsciiLower(a[i]) - AsciiLower(b[i])) return Sign(diff);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return Sign(a.compare(b));
}
}  // namespace

int CompareStringsLocale(const std::string& a, const std::string& b) {
  const locale_t locale = Collation().Locale();
  // strcoll_l may return any magnitude; Sign narrows it to -1, 0 or 1.
  return locale ? Sign(strcoll_l(a.c_str(), b.c_str(), locale)) : CompareCOrder(a, b);
}

void SetCollation(const std::string& LocaleName) {
  Current = std::make_unique<TCollation>(LocaleName);
}

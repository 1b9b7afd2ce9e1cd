/*
 * Checks TTextFilter's matching and its change notification. A parameterised table tries Match
 * under the intelligent, case and diacritic options on word beginnings, substrings, single
 * characters, windows-1250 and other UTF-8 letters, and malformed bytes. Plain tests cover the
 * defaults, Reset, which setters call OnChange, option changes reprocessing the stored pattern,
 * and a derived Normalize applied to pattern and text alike.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/uTextFilter.h"

namespace {
// All three options default to on. A case turns them off by giving the trailing fields in
// declaration order, as in {"t", "Tree", false, true, false}.
struct TMatchCase {
  const char* Pattern;
  const char* Text;
  bool Expected;
  bool IntelligentMode = true;
  bool IgnoreCase = true;
  bool IgnoreDiacriticMarks = true;
};

// gtest finds this by name lookup, so a failing parameter prints its pattern, text and flags
// rather than raw bytes.
void PrintTo(const TMatchCase& Case, std::ostream* Out) {
  *Out << '"' << Case.Pattern << "\" in \"" << Case.Text << "\" intelligent " << Case.IntelligentMode << " case "
       << Case.IgnoreCase << " marks " << Case.IgnoreDiacriticMarks;
}

class TextFilterMatch : public ::testing::TestWithParam<TMatchCase> {};

TEST_P(TextFilterMatch, Decides) {
  const TMatchCase& c = GetParam();
  TTextFilter filter;
  filter.SetIntelligentMode(c.IntelligentMode);
  filter.SetIgnoreCase(c.IgnoreCase);
  filter.SetIgnoreDiacriticMarks(c.IgnoreDiacriticMarks);
  filter.SetPattern(c.Pattern);
  EXPECT_EQ(filter.Match(c.Text), c.Expected);
}

// In intelligent mode "t i m p" needs words beginning with t, i, m and p in that order. "this is
// my pen" matches, "this is pen my" does not, and trailing words are allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFilterMatch,
    ::testing::Values(
        // Word beginnings, compared in place.
        TMatchCase{"t i m p", "this is my pen", true}, TMatchCase{"t i m p", "this is pen my", false},
        TMatchCase{"t i m p", "this is my", false}, TMatchCase{"t i m p", "this is my pen too", true},
        // Two characters or more: anywhere in the text.
        TMatchCase{"is", "this is my pen", true}, TMatchCase{"pe", "this is my pen", true},
        // One character: the first character only.
        TMatchCase{"T", "tree", true}, TMatchCase{"T", "Tree", true}, TMatchCase{"T", "a tree", false},
        TMatchCase{"T", "", false}, TMatchCase{"t", "Tree", false, true, false},
        // Without the intelligent mode the text must begin with the pattern.
        TMatchCase{"pen", "this is my pen", false, false}, TMatchCase{"this is", "this is my pen", true, false},
        TMatchCase{"THIS", "this is", true, false}, TMatchCase{"THIS", "this is", false, false, false},
        // Two blanks give an empty word, unless the pattern occurs as a whole.
        TMatchCase{"t i", "this  is", false}, TMatchCase{"s  i", "this  is", true},
        TMatchCase{"t  i", "this  is", true},
        // Diacritical marks of windows-1250 letters, in UTF-8.
        TMatchCase{"cesky", "Český", true}, TMatchCase{"CESKY", "český jazyk", true},
        TMatchCase{"cesky", "Český", false, true, true, false}, TMatchCase{"česk", "Český", true, true, true, false},
        TMatchCase{"Český", "Český", true, true, false, false}, TMatchCase{"český", "Český", false, true, false, false},
        TMatchCase{"zlutoucky kun", "Žluťoučký kůň", true}, TMatchCase{"c", "Čáp", true},
        // Letters windows-1250 lacks keep their identity and are upper-cased by the locale.
        TMatchCase{"жук", "ЖУК", true}, TMatchCase{"жук", "ЖУК", false, true, false},
        TMatchCase{"ж", "Жаба", true}, TMatchCase{"Ж", "Яблоко", false}, TMatchCase{"ж", "аж", false},
        TMatchCase{"жу", "большой жук", true}, TMatchCase{"б ж", "большой жук", true},
        TMatchCase{"ü", "Über", true}, TMatchCase{"uber", "Über", true},
        // Malformed bytes stay as they are.
        TMatchCase{"b\xFF" "c", "AB\xFF" "CD", true}, TMatchCase{"\xC3", "\xC3", true},
        TMatchCase{"\xC3", "\xC3\xA9t\xC3\xA9", false}, TMatchCase{"x", "\xE2\x82", false},
        TMatchCase{"e", "\xC3\xA9t\xE2", true}, TMatchCase{"ab", "\xF0\x9F\x98\x80 ab", true}));

// Reset calls OnChange even when every setting already has its default, as the first call shows.
// The five setters that follow each change something, bringing the count to 6.
TEST(TextFilter, DefaultsAndResetAnnounceEveryTime) {
  TTextFilter filter;
  EXPECT_TRUE(filter.IsEmpty());
  EXPECT_TRUE(filter.IgnoreCase());
  EXPECT_TRUE(filter.IgnoreDiacriticMarks());
  EXPECT_FALSE(filter.WholeWordsOnly());
  EXPECT_TRUE(filter.IntelligentMode());

  int changes = 0;
  filter.OnChange = [&](TTextFilter& Sender) {
    EXPECT_EQ(&Sender, &filter);
    ++changes;
  };
  filter.Reset();
  EXPECT_EQ(changes, 1);
  filter.SetPattern("Pen");
  filter.SetIgnoreCase(false);
  filter.SetIgnoreDiacriticMarks(false);
  filter.SetWholeWordsOnly(true);
  filter.SetIntelligentMode(false);
  EXPECT_EQ(changes, 6);
  filter.Reset();
  EXPECT_EQ(changes, 7);
  EXPECT_TRUE(filter.IsEmpty());
  EXPECT_TRUE(filter.IgnoreCase());
  EXPECT_TRUE(filter.IgnoreDiacriticMarks());
  EXPECT_FALSE(filter.WholeWordsOnly());
  EXPECT_TRUE(filter.IntelligentMode());
}

// Setting a value equal to the current one calls no handler. Of the seven calls only "pen" and
// "Pen" count; the four option setters repeat the defaults.
TEST(TextFilter, SettersAnnounceOnlyRealChanges) {
  TTextFilter filter;
  std::vector<std::string> seen;
  filter.OnChange = [&](TTextFilter& Sender) { seen.push_back(Sender.Pattern()); };
  filter.SetPattern("pen");
  filter.SetPattern("pen");
  filter.SetPattern("Pen");  // the comparison of patterns is exact
  filter.SetIgnoreCase(true);
  filter.SetIgnoreDiacriticMarks(true);
  filter.SetWholeWordsOnly(false);
  filter.SetIntelligentMode(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"pen", "Pen"}));
}

// The WholeWordsOnly flag is kept but does not restrict Match: "hi" still matches inside "this".
TEST(TextFilter, WholeWordsOnlyTakesNoPartInMatching) {
  TTextFilter filter;
  filter.SetPattern("hi");
  filter.SetWholeWordsOnly(true);
  EXPECT_TRUE(filter.Match("this"));
}

// Trace: with marks kept, "Cesky" fails and "český" matches by case alone. With case kept too,
// "český" fails. With marks ignored again, "Cesky" matches while "cesky" still fails on its c, so
// each option change reprocesses the pattern set earlier.
TEST(TextFilter, OptionChangesRenormaliseThePattern) {
  TTextFilter filter;
  filter.SetPattern("Český");
  filter.SetIgnoreDiacriticMarks(false);
  EXPECT_FALSE(filter.Match("Cesky"));
  EXPECT_TRUE(filter.Match("český"));
  filter.SetIgnoreCase(false);
  EXPECT_FALSE(filter.Match("český"));
  filter.SetIgnoreDiacriticMarks(true);
  EXPECT_TRUE(filter.Match("Cesky"));
  EXPECT_FALSE(filter.Match("cesky"));
}

// OnChange runs after the new pattern is in force: "pe" matches "pen" and "pa" does not.
TEST(TextFilter, ChangeHandlerSeesTheNewPatternAtWork) {
  TTextFilter filter;
  std::vector<bool> results;
  filter.OnChange = [&](TTextFilter& Sender) { results.push_back(Sender.Match("pen")); };
  filter.SetPattern("pe");
  filter.SetPattern("pa");
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

// A filter comparing digits only, as a derived filter may.
class TDigitFilter : public TTextFilter {
 protected:
  // The override replaces the whole normalised form, keeping only ASCII digits.
  void Normalize(std::string_view Text, std::string& Result) const override {
    Result.clear();
    for (const char c : Text)
      if (c >= '0' && c <= '9') Result += c;
  }
};

// Both sides pass through the override: "tel. 12" becomes "12". "12-34" becomes "1234" and begins
// with it, while "tel. 34" becomes "34" and does not.
TEST(TextFilter, DerivedNormalizeDecidesForBothSides) {
  TDigitFilter filter;
  filter.SetIntelligentMode(false);
  filter.SetPattern("tel. 12");
  EXPECT_TRUE(filter.Match("12-34"));
  EXPECT_FALSE(filter.Match("tel. 34"));
}
}  // namespace

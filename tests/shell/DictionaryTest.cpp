/*
 * Tests TDictionary, which finds language CSV files in the program's Languages folder, picks one
 * from the system locale or the stored setting, and translates texts whole word by whole word. The
 * tests also cover the global Dictionary pointer, the free Translate, and the message and
 * formatting helpers that pass through them. The fixture saves LC_ALL and sets a Czech locale, so
 * Czech is the system language unless a test changes it. Tests that point IniFile or Dictionary at
 * a local object reset the pointer to nullptr before that object dies. The cases span word
 * boundaries and capitals, the & accelerator, encodings, entry order and growth, language
 * discovery and choice, lazy loading, and the shipped Czech file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../files/FilesFixture.h"
#include "core/uOutputFormat.h"
#include "files/uCSVFile.h"
#include "files/uCharset.h"
#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "parser/uDParser.h"
#include "shell/uDictionary.h"

namespace {
// The UTF-8 byte order mark; the shipped Czech file must begin with it.
const std::string Mark = "\xEF\xBB\xBF";

struct TTranslateCase {
  std::string Text;
  std::string Translated;
};

// Dictionary files go to the program's Languages folder; LC_ALL names the system language.
class DictionaryTest : public FilesFixture {
 protected:
  void SetUp() override {
    FilesFixture::SetUp();
    // An unset LC_ALL is saved as nullopt, so TearDown unsets it again instead of setting it to an
    // empty value.
    const char* lcAll = std::getenv("LC_ALL");
    FSavedLcAll = lcAll ? std::optional<std::string>(lcAll) : std::nullopt;
    setenv("LC_ALL", "cs_CZ.UTF-8", 1);
  }
  void TearDown() override {
    // Cleared first, so no later test can reach a settings object that lived on a finished test's
    // stack.
    IniFile = nullptr;
    if (FSavedLcAll)
      setenv("LC_ALL", FSavedLcAll->c_str(), 1);
    else
      unsetenv("LC_ALL");
    FilesFixture::TearDown();
  }

  // The file name without ".csv" becomes the language name that the dictionary matches against the
  // locale and the setting.
  void Language(const std::string& Name, const std::string& Content) {
    std::filesystem::create_directories(ProgramDir + "Languages");
    Put(ProgramDir + "Languages/" + Name + ".csv", Content);
  }

  void ExpectTranslations(TDictionary& Dictionary, const std::vector<TTranslateCase>& Cases) {
    for (const TTranslateCase& c : Cases) EXPECT_EQ(Dictionary.Translate(c.Text), c.Translated) << c.Text;
  }

 private:
  std::optional<std::string> FSavedLcAll;
};

// What a Czech user meets besides the windows' captions: the expression parser's reports in the
// value dialogs, the update check's reasons, the option hints and messages, the file description.
TEST_F(DictionaryTest, TheShippedCzechCoversTheTextsAUserMeetsInMessages) {
  std::string shipped;
  ASSERT_TRUE(ReadStringFromFile(TL_SOURCE_DIR "/resources/Languages/Czech.csv", shipped));
  Language("Czech", shipped);
  TDictionary dictionary;
  Dictionary = &dictionary;
  std::vector<std::string> texts = {"Expression nested deeper than %1 levels.",
                                    "Read error",
                                    "Old copy not deleted",
                                    "No private temporary folder for the copy",
                                    "No Linux desktop shows a Quick Launch bar.",
                                    "No program is set to open this kind of file.",
                                    "Level order of binary trees",
                                    "The value of %1 in section %2 is not a number: %3",
                                    "Not enough memory to solve %1: %2 bytes were asked for.",
                                    // Split at its ';' while it stood unquoted.
                                    "Unknown logging level %1; the accepted levels are %2."};
  // Parser message kinds whose text is only "%1" are skipped, since a bare placeholder has nothing
  // to translate.
  for (const int kind : {mkValueOutOfRange, mkParameterCount, mkNumberOutOfRange, mkUnterminatedString,
                            mkIllegalCharacter, mkExpressionExpected, mkExpectedFound, mkUndeclaredIdentifier,
                            mkColonExpected, mkCommentNotClosed, mkUnexpectedEnd, mkUnusedChars, mkTooManyErrors})
    if (std::string(MessageKindTexts[kind]) != "%1") texts.push_back(MessageKindTexts[kind]);
  for (const std::string& text : texts) EXPECT_NE(dictionary.Translate(text), text);
  // The range message is built from a translated pattern, with the three values put into it.
  EXPECT_EQ(OutOfRangeText("12", "0", "10"), "Hodnota 12 je mimo rozsah 0..10");
  Dictionary = nullptr;
}

TEST_F(DictionaryTest, WholeWordsOnlyAndTheStartKeepsItsCapital) {
  // A "#" line, tab-separated entries, a one-byte source "x" and a two-byte source "č". Czech is
  // the only language, so its index is 0.
  Language("Czech", Mark + "# English\tCzech\ntime\tdoba\nx\ty\n\xC4\x8D\tch\n");
  TDictionary dictionary;
  ASSERT_EQ(dictionary.LanguageIndex, 0);
  // Digits and a following "/" end a word, but a leading "/" or "_" and accented letters adjacent
  // to it do not. A text starting with a capital gets only its first letter capitalised, even for
  // "TIME". A single "&" is dropped as an accelerator, "&&" yields one "&", and a lone "&" leaves
  // nothing.
  ExpectTranslations(dictionary, {
                                     {"Time:", "Doba:"},
                                     {"The time", "The doba"},
                                     {"time", "doba"},
                                     {"TIME", "Doba"},
                                     {"Timer", "Timer"},
                                     {"Times", "Times"},
                                     {"Time2", "Doba2"},
                                     {"/time", "/time"},
                                     {"a/time b", "a/time b"},
                                     {"time/", "doba/"},
                                     {"_time", "_time"},
                                     {"time time", "doba doba"},
                                     {"\xC3\xA9time", "\xC3\xA9time"},
                                     {"time\xC3\xA9", "time\xC3\xA9"},
                                     {"&Time", "Doba"},
                                     {"&File", "File"},
                                     {"A&&B", "A&B"},
                                     {"&&&", "&"},
                                     {"&", ""},
                                     {"", ""},
                                     // One byte is matched against nothing, one character of two bytes is.
                                     {"x", "x"},
                                     {"x x", "y y"},
                                     {"\xC4\x8D", "Ch"},
                                     {"a \xC4\x8D", "a ch"},
                                 });
}

TEST_F(DictionaryTest, TimeBecomesCasWithACzechCapital) {
  Language("Czech", Mark + "time\t\xC4\x8D" "as\n");
  TDictionary dictionary;
  ExpectTranslations(dictionary, {
                                     {"Time: 5", "\xC4\x8C" "as: 5"},
                                     {"time: 5", "\xC4\x8D" "as: 5"},
                                     {"TIME", "\xC4\x8C" "as"},
                                     {"Run time", "Run \xC4\x8D" "as"},
                                 });
}

// What many editors write as "Unicode": every character two bytes, after their order's mark.
std::string AsUtf16(const std::u16string& Text, bool BigEndian) {
  std::string bytes = BigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t c : Text) {
    const char high = char(c >> 8), low = char(c & 0xFF);
    bytes += BigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

TEST_F(DictionaryTest, AUtf16DictionaryTranslatesAndABadOneIsToldOfOnce) {
  const std::u16string lines = u"# English\tCzech\r\ntime\t\u010Das\r\nfile\tsoubor\r\n";
  // Each line holds a lone surrogate, so each one decodes to U+FFFD, while only one message is
  // expected for the whole file.
  const std::u16string broken = u"time\t\xD800" u"as\r\nfile\t\xDC00" u"x\r\nred\t\xD801" u"y\r\n";
  const struct {
    const char* Name;
    std::string Bytes;
    std::string Time;
    std::size_t Messages;
  } cases[] = {
      {"little-endian", AsUtf16(lines, false), "\xC4\x8C" "as", 0},
      {"big-endian", AsUtf16(lines, true), "\xC4\x8C" "as", 0},
      {"a lone surrogate on every line", AsUtf16(broken, false), "\xEF\xBF\xBD" "as", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Cleared in each case, so the count below covers only this dictionary's file.
    Ignores.clear();
    Language("Czech", c.Bytes);
    TDictionary dictionary;
    EXPECT_EQ(dictionary.Translate("Time"), c.Time);
    EXPECT_EQ(Ignores.size(), c.Messages);
  }
}

TEST_F(DictionaryTest, EnglishAndNoDictionaryLeaveTextsAsWritten) {
  // A ";" separator also splits entries. Under the "C" locale, English is chosen, so nothing is
  // translated or loaded and LoadState stays 0.
  Language("Czech", "file;soubor\n");
  setenv("LC_ALL", "C", 1);
  TDictionary english;
  EXPECT_EQ(english.LanguageIndex, -1);
  EXPECT_EQ(english.DefaultLanguage, -1);
  EXPECT_EQ(english.Translate("&File"), "&File");
  EXPECT_EQ(english.LoadState, 0);

  // With no global dictionary, the free Translate returns the text unchanged, keeping its "&".
  ASSERT_EQ(Dictionary, nullptr);
  EXPECT_EQ(Translate("&File"), "&File");
}

TEST_F(DictionaryTest, SkipsEntriesThatCannotTranslate) {
  // Skipped are the empty translation, the empty source, and the source and translation that are
  // not valid UTF-8. Extra columns are ignored, so only "file" and "bye" count as entries.
  Language("Czech", "open;\n;orphan\nfile;soubor\ncaf\xE9;kafe\nsave;ulo\xBEit\nbye;nashle;extra;columns\n");
  TDictionary dictionary;
  ExpectTranslations(dictionary, {
                                     {"open file", "open soubor"},
                                     {"orphan", "orphan"},
                                     {"caf\xE9", "caf\xE9"},
                                     {"save", "save"},
                                     {"bye", "nashle"},
                                 });
  EXPECT_EQ(dictionary.EntryCount, 2);
}

TEST_F(DictionaryTest, LongerTranslationsGoFirstAndLaterEntriesSeeTheirResult) {
  Language("Czech", "hound;pes\nbig dog;hound\ndog;cat\nbig cat;lion\n");
  TDictionary dictionary;
  // "big dog" → "hound" (5) before "dog" → "cat" (3) and "hound" → "pes" (3); "lion" (4) came too early.
  EXPECT_EQ(dictionary.Translate("big dog"), "pes");
  // "dog" matches as a whole word only, and "small" has no entry, so it stays.
  EXPECT_EQ(dictionary.Translate("small dog"), "small cat");
  EXPECT_EQ(dictionary.Translate("big cat"), "lion");
}

TEST_F(DictionaryTest, EntriesFeedingEachOtherStopAtTheBound) {
  std::string entries;
  // Each of the 40 entries turns "w" into "w w", so every pass doubles the text.
  for (int i = 0; i < 40; ++i) entries += "w;w w\n";
  Language("Czech", entries);
  TDictionary dictionary;
  const std::string text = "w w";
  // 65536 + 16 × 3 = 65584. The result must fit within this bound yet exceed half of it (32792),
  // so growth stops near the bound rather than early.
  const std::size_t bound = 64 * 1024 + 16 * text.size();
  const std::string translated = dictionary.Translate(text);
  EXPECT_LE(translated.size(), bound);
  EXPECT_GT(translated.size(), bound / 2);
  EXPECT_EQ(translated.find_first_not_of("w "), std::string::npos);
  // The second translation hits the bound again, yet the log must hold only one warning.
  dictionary.Translate(text);
  int warnings = 0;
  for (const auto& entry : Log.Entries) warnings += entry.second == mlWarning;
  EXPECT_EQ(warnings, 1);
}

TEST_F(DictionaryTest, FindsLanguagesAndChoosesTheSystemOne) {
  Language("German", "file;Datei\n");
  Language("Czech", "file;soubor\n");
  Language("Upper", "");
  // Discovery accepts ".CSV" in any case but ignores a .txt file, a folder named Old.csv and files
  // in subfolders. Names come out sorted: Czech, German, Slovak.
  std::filesystem::rename(ProgramDir + "Languages/Upper.csv", ProgramDir + "Languages/Slovak.CSV");
  Put(ProgramDir + "Languages/notes.txt", "not a language");
  std::filesystem::create_directories(ProgramDir + "Languages/Old.csv");
  std::filesystem::create_directories(ProgramDir + "Languages/Sub");
  Put(ProgramDir + "Languages/Sub/French.csv", "file;fichier\n");

  struct TChoiceCase {
    const char* LcAll;
    std::int32_t DefaultLanguage;
    std::int32_t LanguageIndex;
    std::string File;
  };
  // DefaultLanguage is -2 when the system language has no file, such as French (whose file sits
  // only in a subfolder), and -1 for "C" and English. In both cases the index falls back to -1 and
  // nothing is translated.
  const TChoiceCase cases[] = {
      {"cs_CZ.UTF-8", 0, 0, "soubor"},
      {"de_DE.UTF-8", 1, 1, "Datei"},
      {"fr_FR.UTF-8", -2, -1, "file"},
      {"xx_XX", -2, -1, "file"},
      {"C", -1, -1, "file"},
      {"en_US.UTF-8", -1, -1, "file"},
  };
  for (const TChoiceCase& c : cases) {
    setenv("LC_ALL", c.LcAll, 1);
    TDictionary dictionary;
    EXPECT_EQ(dictionary.LanguageNames, (TArrayOfString{"Czech", "German", "Slovak"})) << c.LcAll;
    EXPECT_EQ(dictionary.LanguageCount, 3);
    EXPECT_EQ(dictionary.DefaultLanguage, c.DefaultLanguage) << c.LcAll;
    EXPECT_EQ(dictionary.LanguageIndex, c.LanguageIndex) << c.LcAll;
    EXPECT_EQ(dictionary.Translate("file"), c.File) << c.LcAll;
  }
  TDictionary dictionary;
  // -1 names English and an index past the last language gives "Unknown".
  EXPECT_EQ(dictionary.LanguageName(-1), "English");
  EXPECT_EQ(dictionary.LanguageName(2), "Slovak");
  EXPECT_EQ(dictionary.LanguageName(3), "Unknown");
}

TEST_F(DictionaryTest, TheSettingOverridesTheSystemLanguage) {
  Language("Czech", "file;soubor\n");
  Language("German", "file;Datei\n");
  struct TSettingCase {
    std::string Settings;
    std::int32_t LanguageIndex;
    std::string Written;
  };
  // An empty or unrelated setting keeps the system's Czech. A stored name matches without case and
  // is written back in the file's spelling, and an unknown name falls back to English.
  const TSettingCase cases[] = {
      {"", 0, "Czech"},
      {"[Options]\nLanguage=German\n", 1, "German"},
      {"[Options]\nLanguage=gERMAN\n", 1, "German"},
      {"[Options]\nLanguage=English\n", -1, "English"},
      {"[Options]\nLanguage=Klingon\n", -1, "English"},
      {"[Other]\nLanguage=German\n", 0, "Czech"},
  };
  for (const TSettingCase& c : cases) {
    Put(Work + "settings.ini", c.Settings);
    TDIniFile settings(Work + "settings.ini");
    IniFile = &settings;
    {
      TDictionary dictionary;
      EXPECT_EQ(dictionary.DefaultLanguage, 0) << c.Settings;
      EXPECT_EQ(dictionary.LanguageIndex, c.LanguageIndex) << c.Settings;
      // The dictionary's RWOptions is unregistered inside this block, while the dictionary still
      // exists; the value written to the settings is read after the block.
      settings.UnregisterRW(RWMethod<&TDictionary::RWOptions>(dictionary));
    }
    EXPECT_EQ(settings.ReadString("Options", "Language", ""), c.Written) << c.Settings;
    IniFile = nullptr;
  }
}

TEST_F(DictionaryTest, AChosenLanguageIsReadAtTheNextStart) {
  Language("Czech", "file;soubor\n");
  Language("German", "file;Datei\n");
  const std::string name = Work + "settings.ini";
  // Each choice is stored through one settings object and dictionary, then read by a fresh pair on
  // the same file. The last choice, Czech, is written to disk by name.
  for (const std::int32_t chosen : {1, -1, 0}) {
    {
      TDIniFile settings(name);
      IniFile = &settings;
      TDictionary dictionary;
      dictionary.LanguageIndex = chosen;
      settings.UnregisterRW(RWMethod<&TDictionary::RWOptions>(dictionary));
      IniFile = nullptr;
    }
    TDIniFile settings(name);
    IniFile = &settings;
    const TDictionary dictionary;
    EXPECT_EQ(dictionary.LanguageIndex, chosen);
    IniFile = nullptr;
  }
  EXPECT_NE(Get(name).find("Language=Czech"), std::string::npos);
}

TEST_F(DictionaryTest, LanguageNamesCompareWithoutCase) {
  // A lowercase file name still matches the Czech system locale.
  Language("czech", "file;soubor\n");
  TDictionary dictionary;
  EXPECT_EQ(dictionary.DefaultLanguage, 0);
  EXPECT_EQ(dictionary.Translate("file"), "soubor");
}

TEST_F(DictionaryTest, NoLanguagesFolderMeansNoTranslation) {
  TDictionary dictionary;
  EXPECT_EQ(dictionary.LanguageCount, 0);
  EXPECT_EQ(dictionary.LanguageIndex, -1);
  EXPECT_EQ(dictionary.Translate("&File"), "&File");
  // A missing folder is not reported to the user.
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DictionaryTest, UnreadableFileCountsAsLoadedWithoutEntries) {
  Language("Czech", "file;soubor\n");
  TDictionary dictionary;
  // The file disappears after construction, so the first Translate tries to load it and fails.
  // This gives one message, LoadState 2 and no entries, while "&" is still stripped. Recreating
  // the file afterwards brings no translation, since loading is not retried.
  std::filesystem::remove(ProgramDir + "Languages/Czech.csv");
  EXPECT_EQ(dictionary.Translate("&File"), "File");
  EXPECT_EQ(dictionary.LoadState, 2);
  EXPECT_EQ(dictionary.EntryCount, 0);
  EXPECT_EQ(Messages().size(), 1u);
  Language("Czech", "file;soubor\n");
  EXPECT_EQ(dictionary.Translate("file"), "file");
}

TEST_F(DictionaryTest, ChoosingALanguageLaterLoadsItAtTheNextTranslation) {
  Language("Czech", "file;soubor\n");
  Language("German", "file;Datei\n");
  TDictionary dictionary;
  // Set before the first translation, the index decides what is loaded; changing it after loading
  // keeps the German entries.
  dictionary.LanguageIndex = 1;
  EXPECT_EQ(dictionary.Translate("file"), "Datei");
  dictionary.LanguageIndex = 0;
  EXPECT_EQ(dictionary.Translate("file"), "Datei");
}

TEST_F(DictionaryTest, TheGlobalTranslateGoesThroughTheDictionary) {
  Language("Czech", "file;soubor\n");
  TDictionary dictionary;
  Dictionary = &dictionary;
  // The free Translate strips the "&" and keeps the capital.
  EXPECT_EQ(Translate("&File"), "Soubor");
  Dictionary = nullptr;
}

TEST_F(DictionaryTest, EveryEntryOfOurCzechFileTranslatesItsOwnSource) {
  const std::string ours = TL_SOURCE_DIR "/resources/Languages/Czech.csv";
  ASSERT_TRUE(Get(ours).starts_with(Mark));
  Language("Czech", Get(ours));
  TDictionary dictionary;
  // Reads the same file with two columns. Each record with a source must translate to exactly its
  // own target, so no other entry may change it first. The entry count must match, so nothing is
  // skipped.
  TCSVFile csv(2);
  ASSERT_TRUE(csv.Open(ours));
  int entries = 0;
  while (!csv.Eof()) {
    const TArrayOfString record = csv.ReadLine();
    if (record[0].empty()) continue;
    ++entries;
    EXPECT_FALSE(record[1].empty()) << record[0];
    EXPECT_EQ(record[0].find('&'), std::string::npos) << record[0];
    EXPECT_EQ(dictionary.Translate(record[0]), record[1]) << record[0];
  }
  EXPECT_EQ(dictionary.EntryCount, entries);
  EXPECT_GT(entries, 0);
}

// The plural is a word of its own: an "s" added after translation gave "2 roks", and one plural
// for every count gave "5 roky".
std::vector<std::string> Durations() {
  // Milliseconds per day. The first value is 1 year, 2 weeks, 1 day and 3723004 ms, which is
  // 1:02:03 plus 4 ms, as the expected "1 year; 2 weeks; 1 day; 1:02:03" shows.
  constexpr std::int64_t Day = 86400000;
  std::vector<std::string> texts;
  for (const std::int64_t ms : {365 * Day + 15 * Day + 3723004, 2 * 365 * Day + 7 * Day, 3 * Day,
                                5 * 365 * Day + 14 * 7 * Day + 5 * Day, 22 * 365 * Day + 4 * 7 * Day + 6 * Day})
    texts.push_back(MsToText(ms, 4, 0, false, ofPlain));
  return texts;
}

TEST_F(DictionaryTest, DurationWordsInEnglishAndInOurCzech) {
  const std::vector<std::string> english = {"1 year; 2 weeks; 1 day; 1:02:03", "2 years; 1 week; 0:00:00",
                                            "3 days; 0:00:00", "5 years; 14 weeks; 5 days; 0:00:00",
                                            "22 years; 4 weeks; 6 days; 0:00:00"};
  // Czech has a form for 2 to 4 and another for 5 and more.
  const std::vector<std::string> czech = {"1 rok; 2 týdny; 1 den; 1:02:03", "2 roky; 1 týden; 0:00:00",
                                          "3 dny; 0:00:00", "5 let; 14 týdnů; 5 dní; 0:00:00",
                                          "22 let; 4 týdny; 6 dní; 0:00:00"};
  EXPECT_EQ(Durations(), english);
  Language("Czech", Get(TL_SOURCE_DIR "/resources/Languages/Czech.csv"));
  TDictionary dictionary;
  Dictionary = &dictionary;
  EXPECT_EQ(Durations(), czech);
  // English chosen: the words as written.
  dictionary.LanguageIndex = -1;
  EXPECT_EQ(Durations(), english);
  Dictionary = nullptr;
}

// A byte count takes the dictionary's word too: the Czech window showed "0 bytes".
TEST_F(DictionaryTest, ByteCountsInEnglishAndInOurCzech) {
  const auto counts = [] {
    return std::vector<std::string>{BytesToText(0, ofPlain), BytesToText(1, ofPlain), BytesToText(3, ofPlain),
                                    BytesToText(2048, ofPlain)};
  };
  const std::vector<std::string> english = {"0 bytes", "1 byte", "3 bytes", "2 KiB"};
  EXPECT_EQ(counts(), english);
  Language("Czech", Get(TL_SOURCE_DIR "/resources/Languages/Czech.csv"));
  TDictionary dictionary;
  Dictionary = &dictionary;
  // In Czech, "byte" and "bytes" both become "B", while "KiB" stays unchanged.
  EXPECT_EQ(counts(), (std::vector<std::string>{"0 B", "1 B", "3 B", "2 KiB"}));
  Dictionary = nullptr;
}
}  // namespace

#include "shell/uDictionary.h"

#include <bitset>
#include <utility>

#include "core/uCharTable.h"
#include "core/uLogger.h"
#include "core/uSorts.h"
#include "core/uStrings.h"
#include "files/uCSVFile.h"
#include "files/uCharset.h"
#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "platform/Locale.h"

TDictionary* Dictionary = nullptr;

namespace {
// Translations that feed later entries could otherwise double a text with every entry.
constexpr std::size_t GrowthAllowance = 64 * 1024;
constexpr std::size_t GrowthFactor = 16;

constexpr std::string_view SettingSection = "Options";
constexpr std::string_view SettingKey = "Language";

std::string LanguageDir() { return ProgramDir + "Languages/"; }

char UpperAscii(char C) { return C >= 'a' && C <= 'z' ? char(C - 'a' + 'A') : C; }

std::string UpperCaseAscii(std::string_view Text) {
  std::string upper(Text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

bool SameNameAscii(std::string_view A, std::string_view B) {
  return A.size() == B.size() && UpperCaseAscii(A) == UpperCaseAscii(B);
}

// The byte at a 0-based position, 0 outside the text.
unsigned char ByteAt(std::string_view Text, std::size_t Pos) {
  return Pos < Text.size() ? static_cast<unsigned char>(Text[Pos]) : 0;
}

// A byte of 128 or above belongs to a multi-byte character, which a match never splits.
bool EndsWord(unsigned char C) { return C < 0x80 && CharTable[C] != ccLetter; }

bool IsWholeWord(std::string_view UpperText, std::size_t Start, std::size_t Length) {
  const unsigned char before = Start > 0 ? ByteAt(UpperText, Start - 1) : 0;
  return EndsWord(before) && before != '/' && EndsWord(ByteAt(UpperText, Start + Length));
}

// Length in bytes of the character that starts valid UTF-8 text.
std::size_t FirstCharLength(std::string_view Text) {
  const unsigned char lead = ByteAt(Text, 0);
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// At the start of the text a capital stays a capital: "time" as "čas" makes "Time" "Čas".
std::string Replacement(const std::string& Translation, std::string_view Matched, bool AtStart) {
  const std::string_view translatedFirst = std::string_view(Translation).substr(0, FirstCharLength(Translation));
  const std::string_view matchedFirst = Matched.substr(0, FirstCharLength(Matched));
  const char first = Matched.front();
  if (!AtStart || translatedFirst == matchedFirst || (first >= 'a' && first <= 'z')) return Translation;
  return UpperCaseCzUtf8(translatedFirst) + Translation.substr(translatedFirst.size());
}
}  // namespace

// The pairs of adjacent bytes that occur in a text: a pattern with a pair the text lacks cannot
// match, which spares most entries their search. Pairs are only ever added, so the set may hold
// more than the text has now, never less.
class TDictionary::TBytePairs {
 public:
  explicit TBytePairs(std::string_view Text) { Add(Text); }
  void Add(std::string_view Text) {
    for (std::size_t i = 1; i < Text.size(); ++i) FPairs.set(Pair(Text[i - 1], Text[i]));
  }
  bool MayContain(std::string_view Pattern) const {
    for (std::size_t i = 1; i < Pattern.size(); ++i)
      if (!FPairs.test(Pair(Pattern[i - 1], Pattern[i]))) return false;
    return true;
  }

 private:
  static std::size_t Pair(char First, char Second) {
    return std::size_t(static_cast<unsigned char>(First)) << 8 | static_cast<unsigned char>(Second);
  }
  std::bitset<65536> FPairs;
};

namespace {
std::string TranslateThroughDictionary(std::string_view Text) {
  return Dictionary ? Dictionary->Translate(Text) : std::string(Text);
}
}  // namespace

TDictionary::TDictionary() {
  SetTranslator(TranslateThroughDictionary);
  FindLanguages();
  // Registering reads the language at once.
  if (IniFile)
    IniFile->RegisterRW(RWMethod<&TDictionary::RWOptions>(*this));
  else
    RWOptions(false);
}

void TDictionary::FindLanguages() {
  LanguageNames.clear();
  LanguageCount = 0;
  if (!DirectoryExistsEx(LanguageDir())) return;
  ReadDir(LanguageNames, LanguageCount, LanguageDir(), {"csv"}, true, false, false, true);
  LanguageNames.resize(std::size_t(LanguageCount));
  for (std::string& name : LanguageNames) name = DelFileExt(name);
}

std::int32_t TDictionary::IndexOfLanguage(std::string_view Name) const {
  for (std::int32_t i = 0; i < LanguageCount; ++i)
    if (SameNameAscii(LanguageNames[std::size_t(i)], Name)) return i;
  return -1;
}

std::string TDictionary::LanguageName(std::int32_t Index) const {
  if (Index < 0) return "English";
  if (Index >= LanguageCount) return "Unknown";
  return LanguageNames[std::size_t(Index)];
}

void TDictionary::RWOptions(bool Save) {
  if (Save) {
    if (IniFile) IniFile->WriteString(SettingSection, SettingKey, LanguageName(LanguageIndex));
    return;
  }
  const std::string system = SystemLanguageName();
  const std::int32_t systemIndex = IndexOfLanguage(system);
  DefaultLanguage = system == "English" ? -1 : systemIndex >= 0 ? systemIndex : -2;
  LanguageIndex = IndexOfLanguage(IniFile ? IniFile->ReadString(SettingSection, SettingKey, system) : system);
  if (LanguageMenu) LanguageMenu->CheckLanguage(LanguageIndex);
}

void TDictionary::Load() {
  if (LoadState != 0) return;
  LoadState = 1;
  if (LanguageIndex < 0) return;
  Entries.clear();
  FPatterns.clear();
  EntryCount = 0;
  TCSVFile csv(2);
  if (csv.Open(LanguageDir() + LanguageName(LanguageIndex) + ".csv")) {
    while (!csv.Eof()) {
      TArrayOfString record = csv.ReadLine();
      AddEntry(std::move(record[0]), std::move(record[1]));
    }
    csv.Close();
  }
  Order.resize(std::size_t(EntryCount));
  OrderKeys.resize(std::size_t(EntryCount));
  for (std::int32_t i = 0; i < EntryCount; ++i) {
    Order[std::size_t(i)] = i;
    OrderKeys[std::size_t(i)] = std::uint32_t(Entries[std::size_t(i)].Translation.size());
  }
  SortIndex(false, true, Order.data(), OrderKeys.data(), EntryCount);
  LoadState = 2;
}

// An empty source would match everywhere and an empty translation would only delete; a text
// that is not UTF-8 would break every text it went into.
void TDictionary::AddEntry(std::string Source, std::string Translation) {
  if (Source.empty() || Translation.empty() || !IsValidUtf8(Source) || !IsValidUtf8(Translation)) return;
  FPatterns.push_back(UpperCaseAscii(Source));
  Entries.push_back({std::move(Source), std::move(Translation)});
  ++EntryCount;
}

std::string TDictionary::Translate(std::string_view Text) {
  if (LanguageIndex < 0 || LanguageIndex >= LanguageCount) return std::string(Text);
  if (LoadState == 0) Load();
  if (LoadState != 2) return std::string(Text);
  std::string text(Text);
  DelAmpersands(text);
  std::string upper = UpperCaseAscii(text);
  TBytePairs pairs(upper);
  const std::size_t limit = GrowthAllowance + GrowthFactor * Text.size();
  for (const TIndex entry : Order) {
    if (!pairs.MayContain(FPatterns[std::size_t(entry)])) continue;
    if (ApplyEntry(entry, text, upper, pairs, limit)) continue;
    if (!std::exchange(FGrowthLogged, true))
      MainLogAdd("Translation stopped at " + std::to_string(text.size()) + " bytes: entries feed each other", mlWarning);
    break;
  }
  return text;
}

bool TDictionary::ApplyEntry(TIndex Entry, std::string& Text, std::string& UpperText, TBytePairs& Pairs,
                             std::size_t Limit) const {
  const std::string& pattern = FPatterns[std::size_t(Entry)];
  const std::string& translation = Entries[std::size_t(Entry)].Translation;
  std::size_t pos = 0;
  while (pos + 1 < Text.size()) {
    const std::size_t start = UpperText.find(pattern, pos);
    if (start == std::string::npos) break;
    if (!IsWholeWord(UpperText, start, pattern.size())) {
      pos = start + pattern.size();
      continue;
    }
    const std::string replacement =
        Replacement(translation, std::string_view(Text).substr(start, pattern.size()), start == 0);
    if (Text.size() - pattern.size() + replacement.size() > Limit) return false;
    Text.replace(start, pattern.size(), replacement);
    UpperText.replace(start, pattern.size(), UpperCaseAscii(replacement));
    // With the bytes on either side, for the pairs the replacement made at its edges.
    const std::size_t from = start > 0 ? start - 1 : 0;
    Pairs.Add(std::string_view(UpperText).substr(from, start - from + replacement.size() + 1));
    pos = start + replacement.size();
  }
  return true;
}


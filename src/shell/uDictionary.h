// Translation of user-visible text through the dictionary file of the chosen language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/uTranslate.h"
#include "core/uTypes.h"

struct TDictEntry {
  std::string Source;
  std::string Translation;
};

// The "Language" submenu as the dictionary sees it; the window side builds and owns it.
class TLanguageMenu {
 public:
  virtual ~TLanguageMenu() = default;
  // Language -1 is English.
  virtual void CheckLanguage(std::int32_t Language) = 0;
};

class TDictionary {
 public:
  // Finds the languages and reads the chosen one from the settings.
  TDictionary();
  TDictionary(const TDictionary&) = delete;
  TDictionary& operator=(const TDictionary&) = delete;

  std::string Translate(std::string_view Text);
  // "English" for a negative index, "Unknown" past the last language.
  std::string LanguageName(std::int32_t Index) const;
  // The settings procedure: reads the language when Save is false, writes it when true.
  void RWOptions(bool Save);

  // Into LanguageNames; -1 is English.
  std::int32_t LanguageIndex = 0;
  // Dictionary file names without ".csv", sorted.
  TArrayOfString LanguageNames;
  std::int32_t LanguageCount = 0;
  // The system's language: -1 English, -2 when no dictionary has its name.
  std::int32_t DefaultLanguage = -2;
  // Entries of an invalid or empty source or an empty translation are not kept.
  std::vector<TDictEntry> Entries;
  std::int32_t EntryCount = 0;
  // 0 not loaded yet, 1 loading, 2 loaded.
  std::uint8_t LoadState = 0;
  // The order entries are applied in: longest translation first.
  std::vector<TIndex> Order;
  std::vector<std::uint32_t> OrderKeys;
  // Null while there is no submenu.
  TLanguageMenu* LanguageMenu = nullptr;

 private:
  void FindLanguages();
  // -1 when no language has the name (ASCII letters compared without case).
  std::int32_t IndexOfLanguage(std::string_view Name) const;
  void Load();
  void AddEntry(std::string Source, std::string Translation);
  class TBytePairs;
  // False when the next replacement would outgrow Limit; the text keeps the ones made so far.
  bool ApplyEntry(TIndex Entry, std::string& Text, std::string& UpperText, TBytePairs& Pairs,
                  std::size_t Limit) const;

  // Sources upper-cased, by entry.
  TArrayOfString FPatterns;
  bool FGrowthLogged = false;
};

// Null before start-up and after shut-down; texts then stay as written.
extern TDictionary* Dictionary;


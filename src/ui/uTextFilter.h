// A typed pattern and its options, deciding whether a text matches: without regard to case and
// diacritical marks by default, and in the intelligent mode by word beginnings, so that
// "t i m p" finds "this is my pen".
#pragma once

#include <functional>
#include <string>
#include <string_view>

class TTextFilter {
 public:
  TTextFilter();
  virtual ~TTextFilter() = default;

  // Called after every change, and by every Reset.
  std::function<void(TTextFilter& Sender)> OnChange;

  // The empty pattern and the default options.
  void Reset();
  bool IsEmpty() const { return FPattern.empty(); }

  const std::string& Pattern() const { return FPattern; }
  bool IgnoreCase() const { return FIgnoreCase; }
  bool IgnoreDiacriticMarks() const { return FIgnoreDiacriticMarks; }
  // Kept and announced like the others; matching does not use it.
  bool WholeWordsOnly() const { return FWholeWordsOnly; }
  bool IntelligentMode() const { return FIntelligentMode; }
  void SetPattern(std::string_view Value);
  void SetIgnoreCase(bool Value);
  void SetIgnoreDiacriticMarks(bool Value);
  void SetWholeWordsOnly(bool Value);
  void SetIntelligentMode(bool Value);

  // Callers leave an empty pattern alone: it shows everything.
  bool Match(std::string_view Text);

 protected:
  // Text as compared, into Result (cleared first). On UTF-8: with IgnoreDiacriticMarks a character
  // of windows-1250 becomes its ASCII replacement; with IgnoreCase every character is upper-cased
  // in the user's locale. Other characters and malformed bytes stay.
  virtual void Normalize(std::string_view Text, std::string& Result) const;

 private:
  std::string FPattern;
  bool FIgnoreCase = true;
  bool FIgnoreDiacriticMarks = true;
  bool FWholeWordsOnly = false;
  bool FIntelligentMode = true;

  // The pattern is normalised once per change, cells into one buffer that keeps its capacity.
  std::string NormalizedPattern;
  bool PatternStale = true;
  std::string NormalizedText;

  void Changed();
  void SetOption(bool& Option, bool Value);
};

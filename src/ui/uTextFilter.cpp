/*
 * Decides whether a text matches the typed pattern. Match normalises the pattern lazily after a
 * change and the text on every call, each into a reused buffer, then tries a prefix, a
 * single-character start, a substring or word beginnings, depending on the mode. Each setter that
 * changes a value marks the pattern stale and notifies OnChange.
 */
#include "ui/uTextFilter.h"

#include "files/uCharset.h"
#include "platform/Locale.h"

namespace {
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; }

// The text up to the next blank; Pos moves past that blank. Two blanks in a row give an empty
// word, and so does reading past the end.
std::string_view NextWord(std::string_view Text, std::size_t& Pos) {
  if (Pos >= Text.size()) return {};
  const std::size_t blank = Text.find(' ', Pos);
  const std::size_t end = blank == std::string_view::npos ? Text.size() : blank;
  const std::string_view word = Text.substr(Pos, end - Pos);
  Pos = end + 1;
  return word;
}

// Each word of the pattern begins the word of the text in the same place.
bool WordsBegin(std::string_view Pattern, std::string_view Text) {
  std::size_t patternPos = 0, textPos = 0;
  while (patternPos < Pattern.size()) {
    const std::string_view patternWord = NextWord(Pattern, patternPos);
    // A text with fewer words fails once its words run out, since an empty text word starts only
    // with an empty pattern word; two blanks in the pattern give an empty word that any text word
    // starts with.
    if (!NextWord(Text, textPos).starts_with(patternWord)) return false;
  }
  return true;
}

// Bytes of the first character: a well-formed sequence, or one malformed byte.
std::size_t FirstCharLength(std::string_view Text) {
  if (Text.empty()) return 0;
  std::size_t end = 0;
  return DecodeUtf8(Text, end) == MalformedUtf8Char ? 1 : end;
}
}  // namespace

TTextFilter::TTextFilter() { Reset(); }

void TTextFilter::Reset() {
  FPattern.clear();
  FIgnoreCase = true;
  FIgnoreDiacriticMarks = true;
  FWholeWordsOnly = false;
  FIntelligentMode = true;
  Changed();
}

void TTextFilter::Changed() {
  // The options change how the pattern is normalised, so an option change makes the cached pattern
  // stale too.
  PatternStale = true;
  if (OnChange) OnChange(*this);
}

void TTextFilter::SetOption(bool& Option, bool Value) {
  // An unchanged value neither marks the pattern stale nor calls OnChange.
  if (Option == Value) return;
  Option = Value;
  Changed();
}

void TTextFilter::SetPattern(std::string_view Value) {
  if (FPattern == Value) return;
  FPattern = Value;
  Changed();
}

void TTextFilter::SetIgnoreCase(bool Value) { SetOption(FIgnoreCase, Value); }
void TTextFilter::SetIgnoreDiacriticMarks(bool Value) { SetOption(FIgnoreDiacriticMarks, Value); }
void TTextFilter::SetWholeWordsOnly(bool Value) { SetOption(FWholeWordsOnly, Value); }
void TTextFilter::SetIntelligentMode(bool Value) { SetOption(FIntelligentMode, Value); }

void TTextFilter::Normalize(std::string_view Text, std::string& Result) const {
  Result.clear();
  for (std::size_t i = 0; i < Text.size();) {
    if (const char c = Text[i]; static_cast<unsigned char>(c) < 0x80) {
      Result += FIgnoreCase ? AsciiUpper(c) : c;
      ++i;
      continue;
    }
    const std::size_t start = i;
    const char32_t c = DecodeUtf8(Text, i);
    if (c == MalformedUtf8Char) {
      Result += Text[i++];
    } else if (const char ascii = FIgnoreDiacriticMarks ? Cp1250AsciiOf(c) : '\0') {
      Result += FIgnoreCase ? AsciiUpper(ascii) : ascii;
    } else if (FIgnoreCase) {
      AppendUtf8(Result, UpperCaseChar(c));
    } else {
      Result.append(Text.substr(start, i - start));
    }
  }
}

bool TTextFilter::Match(std::string_view Text) {
  if (PatternStale) {
    Normalize(FPattern, NormalizedPattern);
    PatternStale = false;
  }
  const std::string_view pattern = NormalizedPattern;
  Normalize(Text, NormalizedText);
  const std::string_view text = NormalizedText;
  if (!FIntelligentMode) return text.starts_with(pattern);
  // A one-character pattern matches only texts that begin with that character: "T" matches "TEN"
  // but not "AT".
  if (const std::size_t length = FirstCharLength(pattern); length == pattern.size() && length > 0)
    return FirstCharLength(text) == length && text.starts_with(pattern);
  // An empty pattern reaches here and is found at position 0, so it matches. "T I M P" is no
  // substring of "THIS IS MY PEN", but each of its words begins the text word in the same place.
  return text.find(pattern) != std::string_view::npos || WordsBegin(pattern, text);
}

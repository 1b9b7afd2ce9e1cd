/*
 * Text helpers over std::string and string_view using 1-based positions; the reading functions
 * treat Pos 0 as 1. The Read functions walk a text through a caller-held Pos that each call
 * advances, so repeated calls split it into fields, lines or numbers. ReadNumAt and ReadNum64At
 * share one template: skip tabs and spaces, take signs, then take digits. Trimming reduces to
 * DelBeginChars and DelEndChars over a character set. EnumNames chains prefix removal with
 * AddSpace.
 */
#include "core/uStrings.h"

#include <algorithm>
#include <vector>

#include "core/uCharTable.h"

namespace {
// The explicit length puts the leading NUL in the set; a plain literal would end at that NUL and
// leave the set empty.
constexpr std::string_view Blanks("\0\t\n\v\r ", 6);
constexpr std::string_view TabSpace = "\t ";
}  // namespace

std::size_t PosEx(std::string_view Sub, std::string_view S, std::size_t From, std::size_t To) {
  if (Sub.empty() || Sub.size() > S.size()) return 0;
  if (To == std::string_view::npos) To = S.size();
  // Last 1-based position where Sub still fits: a text of 10 with a Sub of 3 gives 8. Clamping
  // From and To to at least 1 also stops the backward loop before pos wraps below zero.
  const std::size_t lastStart = S.size() - Sub.size() + 1;
  From = std::max<std::size_t>(From, 1);
  To = std::max<std::size_t>(To, 1);
  auto matchesAt = [&](std::size_t pos) { return S.compare(pos - 1, Sub.size(), Sub) == 0; };
  if (From < To) {
    To = std::min(To, lastStart);
    if (From >= To) return matchesAt(To) ? To : 0;
    for (std::size_t pos = From; pos <= To; ++pos)
      if (matchesAt(pos)) return pos;
    return 0;
  }
  From = std::min(From, lastStart);
  for (std::size_t pos = From; pos >= To; --pos)
    if (matchesAt(pos)) return pos;
  return 0;
}

void Replace(std::string& S, std::string_view From, std::string_view To) {
  // An empty From matches at every position and, with an empty To, would never advance.
  if (From.empty()) return;
  std::size_t pos = 0;
  while ((pos = S.find(From, pos)) != std::string::npos) {
    S.replace(pos, From.size(), To);
    pos += To.size();
  }
}

std::string ReplaceF(std::string S, std::string_view From, std::string_view To) {
  Replace(S, From, To);
  return S;
}

void DelBESpace(std::string& S) {
  DelEndSpace(S);
  DelBeginSpace(S);
}

std::string AddSpace(std::string_view S) {
  std::string result;
  result.reserve(S.size() + S.size() / 2);
  for (std::size_t i = 0; i < S.size(); ++i) {
    // Only a small letter followed by a capital splits: "ThisIsX" gives "This Is X", while
    // "HTMLFile" stays whole.
    if (i > 0 && S[i - 1] >= 'a' && S[i - 1] <= 'z' && S[i] >= 'A' && S[i] <= 'Z') result += ' ';
    result += S[i];
  }
  return result;
}

TArrayOfString EnumNamesRaw(std::span<const char* const> Identifiers) {
  TArrayOfString names;
  names.reserve(Identifiers.size());
  // An identifier shorter than two characters gives an empty name instead of throwing; "ofPlain"
  // gives "Plain".
  for (std::string_view id : Identifiers) names.emplace_back(id.substr(std::min<std::size_t>(2, id.size())));
  return names;
}

TArrayOfString EnumNames(std::span<const char* const> Identifiers) {
  TArrayOfString names = EnumNamesRaw(Identifiers);
  for (auto& name : names) name = AddSpace(name);
  return names;
}

bool StartStr(std::string_view Prefix, std::string_view S) { return S.starts_with(Prefix); }

char FirstChar(std::string_view S) { return S.empty() ? '\0' : S.front(); }

char LastChar(std::string_view S) { return S.empty() ? '\0' : S.back(); }

char CharAt(std::string_view S, std::size_t Index) { return Index >= 1 && Index <= S.size() ? S[Index - 1] : '\0'; }

void DelChars(std::string& S, char C) { std::erase(S, C); }

std::string AddQuote(std::string_view S) {
  std::string quoted;
  quoted.reserve(S.size() + 2);
  quoted += '"';
  quoted += S;
  quoted += '"';
  return quoted;
}

// The two checks are independent, so a lone '"' becomes empty.
void DelQuote(std::string& S) {
  if (S.starts_with('"')) S.erase(0, 1);
  if (S.ends_with('"')) S.pop_back();
}

void DelQuote(std::string_view& S) {
  if (S.starts_with('"')) S.remove_prefix(1);
  if (S.ends_with('"')) S.remove_suffix(1);
}

void DelBeginChars(std::string& S, std::string_view Set) { S.erase(0, std::min(S.find_first_not_of(Set), S.size())); }

void DelEndChars(std::string& S, std::string_view Set) {
  const std::size_t last = S.find_last_not_of(Set);
  S.erase(last == std::string::npos ? 0 : last + 1);
}

void DelEndChar(std::string& S, char C) { DelEndChars(S, std::string_view(&C, 1)); }

void DelBeginSpace(std::string& S) { DelBeginChars(S, Blanks); }

void DelEndSpace(std::string& S) { DelEndChars(S, Blanks); }

void DelFirstChars(std::string& S, std::size_t Count) { S.erase(0, std::min(Count, S.size())); }

void DelLastChars(std::string& S, std::size_t Count) { S.erase(S.size() - std::min(Count, S.size())); }

void DelLastNumber(std::string& S) {
  DelEndChars(S, "0123456789");
  if (S.ends_with('_')) S.pop_back();
}

void DelAmpersands(std::string& S) {
  std::size_t kept = 0;
  bool afterRemoved = false;
  // Compacts in place, since kept never passes the read position. The flag keeps the character
  // after a removed '&', so "A&&B" gives "A&B" and "&&&" gives "&".
  for (const char c : S) {
    if (c == '&' && !afterRemoved) {
      afterRemoved = true;
      continue;
    }
    afterRemoved = false;
    S[kept++] = c;
  }
  S.resize(kept);
}

void CorrectDir(std::string& S) {
  if (!S.empty() && !S.ends_with('/')) S += '/';
}

std::string ReadToChar(std::string_view S, std::size_t& Pos, char C) {
  const std::size_t start = std::max<std::size_t>(Pos, 1) - 1;
  if (start >= S.size()) {
    Pos = S.size() + 2;
    return {};
  }
  const std::size_t found = S.find(C, start);
  if (found == std::string_view::npos) {
    Pos = S.size() + 2;
    return std::string(S.substr(start));
  }
  // For "a,b" with ',': Pos 1 gives "a" and Pos 3, then "b" and Pos 5 (length + 2). A text ending
  // in C leaves Pos at length + 1, so one empty last field is read before Pos reaches length + 2.
  Pos = found + 2;
  return std::string(S.substr(start, found - start));
}

std::string ReadToNewLine(std::string_view S, std::size_t& Pos) {
  const std::size_t start = std::min(std::max<std::size_t>(Pos, 1) - 1, S.size());
  const std::size_t end = std::min(S.find_first_of("\r\n", start), S.size());
  std::size_t next = end;
  // CR LF counts as one line end, LF CR as two: "ab\r\ncd" from 1 gives "ab" and Pos 5, then "cd"
  // and Pos 7. At the end every call returns empty with Pos length + 1, so callers stop on Pos,
  // not on an empty line.
  if (next < S.size()) next += S.compare(next, 2, "\r\n") == 0 ? 2 : 1;
  Pos = next + 1;
  return std::string(S.substr(start, end - start));
}

std::string ReadToCharFromStart(std::string_view S, char C) { return std::string(S.substr(0, S.find(C))); }

void SkipSpace(std::string_view S, std::size_t& Pos) {
  Pos = std::max<std::size_t>(Pos, 1);
  while (Pos <= S.size() && TabSpace.find(S[Pos - 1]) != std::string_view::npos) ++Pos;
}

namespace {
// Overflow wraps at the width of T, as the integer reader always did.
template <class T>
T ReadIntegerAt(std::string_view S, std::size_t& Pos) {
  using TUnsigned = std::make_unsigned_t<T>;
  // An empty S returns without moving Pos.
  if (S.empty()) return 0;
  SkipSpace(S, Pos);
  bool negative = false;
  for (; Pos <= S.size() && (S[Pos - 1] == '+' || S[Pos - 1] == '-'); ++Pos)
    if (S[Pos - 1] == '-') negative = !negative;
  // Digits accumulate in the unsigned type so wrapping is defined. The 32-bit reader turns
  // "2147483648" into -2147483648; "-5" negates 5 modulo 2^32 before the conversion back.
  TUnsigned value = 0;
  for (; Pos <= S.size() && S[Pos - 1] >= '0' && S[Pos - 1] <= '9'; ++Pos)
    value = TUnsigned(value * 10u + TUnsigned(S[Pos - 1] - '0'));
  return T(negative ? TUnsigned(0u - value) : value);
}
}  // namespace

std::int32_t ReadNumAt(std::string_view S, std::size_t& Pos) { return ReadIntegerAt<std::int32_t>(S, Pos); }

std::int64_t ReadNum64At(std::string_view S, std::size_t& Pos) { return ReadIntegerAt<std::int64_t>(S, Pos); }

std::int32_t StrToNum(std::string_view S) {
  std::size_t pos = 1;
  return ReadNumAt(S, pos);
}

std::int64_t StrToNum64(std::string_view S) {
  std::size_t pos = 1;
  return ReadNum64At(S, pos);
}

void ReplaceMulti(std::string& S, std::span<const std::string> Froms, std::span<const std::string> Tos) {
  const std::size_t count = std::min(Froms.size(), Tos.size());
  // matched[i] counts how many leading characters of Froms[i] end at the current character. When
  // several patterns complete at the same character, the earliest in Froms wins.
  std::vector<std::size_t> matched(count, 0);
  std::size_t p = 0;
  while (p < S.size()) {
    std::size_t next = p + 1;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& from = Froms[i];
      if (from.empty()) continue;
      if (S[p] != from[matched[i]]) {
        matched[i] = 0;
        continue;
      }
      if (++matched[i] < from.size()) continue;
      const std::size_t start = p + 1 - from.size();
      // "cat" with "at" to "og" completes at p 2, replaces from start 1 and resumes at 3, after
      // the inserted text.
      S.replace(start, from.size(), Tos[i]);
      next = start + Tos[i].size();
      std::fill(matched.begin(), matched.end(), 0);
      break;
    }
    p = next;
  }
}

std::string FirstUpper(std::string_view S) {
  std::string text(S);
  // Only ASCII letters change: "hELLO" gives "Hello", and bytes above 127 stay as they are.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  return text;
}

std::string_view Plural(std::int64_t N) { return N == 1 || N == -1 ? "" : "s"; }

std::string ComponentNameToKey(std::string_view Name) {
  std::string upper(Name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  // The prefix test runs on an upper-cased copy, so case is ignored, but the returned rest keeps
  // Name's case: "buttonOK" gives "OK".
  for (const std::string_view typeWord : {"DBUTTON", "BUTTON", "COMBOBOX", "EDIT", "MEMO"})
    if (upper.starts_with(typeWord)) return std::string(Name.substr(typeWord.size()));
  std::string key(Name);
  DelLastNumber(key);
  return key;
}

std::string ToIdentifier(std::string_view S) {
  std::string id;
  id.reserve(S.size() + 1);
  for (const char c : S) {
    // The cast to unsigned char makes bytes above 127 index the table's upper half rather than a
    // negative position.
    const auto kind = CharTable[static_cast<unsigned char>(c)];
    if (kind == ccLetter || kind == ccDigit) id += c;
  }
  if (id.empty() || CharTable[static_cast<unsigned char>(id[0])] == ccDigit) id.insert(0, 1, 'N');
  return id;
}

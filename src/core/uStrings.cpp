#include "core/uStrings.h"

#include <algorithm>

std::size_t PosEx(std::string_view Sub, std::string_view S, std::size_t From, std::size_t To) {
  if (Sub.empty() || Sub.size() > S.size()) return 0;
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
  constexpr std::string_view Blanks("\0\t\n\v\r ", 6);
  const std::size_t last = S.find_last_not_of(Blanks);
  if (last == std::string::npos) {
    S.clear();
    return;
  }
  S.erase(last + 1);
  S.erase(0, S.find_first_not_of(Blanks));
}

std::string AddSpace(std::string_view S) {
  std::string result;
  result.reserve(S.size() + S.size() / 2);
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (i > 0 && S[i - 1] >= 'a' && S[i - 1] <= 'z' && S[i] >= 'A' && S[i] <= 'Z') result += ' ';
    result += S[i];
  }
  return result;
}

TArrayOfString EnumNamesRaw(std::span<const char* const> Identifiers) {
  TArrayOfString names;
  names.reserve(Identifiers.size());
  for (std::string_view id : Identifiers) names.emplace_back(id.substr(std::min<std::size_t>(2, id.size())));
  return names;
}

TArrayOfString EnumNames(std::span<const char* const> Identifiers) {
  TArrayOfString names = EnumNamesRaw(Identifiers);
  for (auto& name : names) name = AddSpace(name);
  return names;
}

// Positioned messages collected while a text is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/uTypes.h"

class TStrings;

struct TParserMessage {
  std::int32_t Number = 0;  // not shown
  std::int32_t Line = 0;    // 0-based
  std::int32_t StartColumn = 0;  // 0-based, where the offending token starts
  std::int32_t EndColumn = 0;    // 0-based, just after it
  std::string Text;
  TMessageLevel Level = mlError;
};

class TParserMessages {
 public:
  void Add(std::int32_t Number, std::int32_t Line, std::int32_t StartColumn, std::int32_t EndColumn,
           std::string Text, TMessageLevel Level);
  void Clear() { FMessages.clear(); }
  std::int32_t Count() const { return std::int32_t(FMessages.size()); }
  const TParserMessage& operator[](std::int32_t Index) const { return FMessages[std::size_t(Index)]; }

  // "[Level] (line, start..end): text" with 1-based numbers in the regional form.
  static std::string MessageToText(const TParserMessage& Message);
  // Appends every message, separated by CR LF.
  void ToText(std::string& S) const;
  // Replaces the lines of Strings with one line per message.
  void ToStrings(TStrings& Strings) const;

 private:
  std::vector<TParserMessage> FMessages;
};

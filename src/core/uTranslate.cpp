#include "core/uTranslate.h"

namespace {
TTranslator ActiveTranslator = nullptr;
TCountTranslator ActiveCountTranslator = nullptr;
}  // namespace

void SetTranslator(TTranslator Translator) { ActiveTranslator = Translator; }

std::string Translate(std::string_view Text) { return ActiveTranslator ? ActiveTranslator(Text) : std::string(Text); }

void SetCountTranslator(TCountTranslator Translator) { ActiveCountTranslator = Translator; }

std::string TranslateCount(std::string_view One, std::string_view Many, std::uint64_t Count) {
  if (ActiveCountTranslator) return ActiveCountTranslator(One, Many, Count);
  return Translate(Count == 1 ? One : Many);
}

// Translation of user-visible texts. The dictionary installs the translator when it is created;
// until then texts stay as written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using TTranslator = std::string (*)(std::string_view Text);

// Null takes the translator away again.
void SetTranslator(TTranslator Translator);
std::string Translate(std::string_view Text);

// Texts that carry a count. One and Many are the English forms; the translator gives the form the
// language's plural rule asks for. Without one, English: One for a count of 1, Many otherwise.
using TCountTranslator = std::string (*)(std::string_view One, std::string_view Many, std::uint64_t Count);

void SetCountTranslator(TCountTranslator Translator);
std::string TranslateCount(std::string_view One, std::string_view Many, std::uint64_t Count);

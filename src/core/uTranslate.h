// Translation of user-visible texts. The dictionary installs the translator when it is created;
// until then texts stay as written.
#pragma once

#include <string>
#include <string_view>

using TTranslator = std::string (*)(std::string_view Text);

// Null takes the translator away again.
void SetTranslator(TTranslator Translator);
std::string Translate(std::string_view Text);

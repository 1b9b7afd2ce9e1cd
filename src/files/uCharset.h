// Character sets: UTF-8 and the Central European code pages.
#pragma once

#include <string_view>

inline constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// True when Text is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view Text);

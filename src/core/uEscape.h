// Backslash escapes that keep any text on one line.
#pragma once

#include <string>
#include <string_view>

// Control characters with a letter escape become "\a", "\b", "\t", "\n", "\v", "\f", "\r", "\e" and
// "\" becomes "\\". Other bytes outside 32-127 stay when KeepOther is set, else become "\ooo".
std::string AddEscape(std::string_view S, bool KeepOther);
// Reads C-like escapes, plus "\e", "\u" (low byte of up to four hex digits) and "\" + any character.
std::string RemoveEscape(std::string_view S);

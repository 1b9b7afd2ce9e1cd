// Translation of user-visible text.
#pragma once

#include <string>
#include <string_view>

class TDictionary;

// Null until a dictionary is loaded; texts then stay as written.
extern TDictionary* Dictionary;

std::string Translate(std::string_view Text);

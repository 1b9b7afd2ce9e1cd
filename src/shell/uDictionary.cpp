#include "shell/uDictionary.h"

TDictionary* Dictionary = nullptr;

// The dictionary's lookup joins here once dictionaries can be loaded.
std::string Translate(std::string_view Text) { return std::string(Text); }

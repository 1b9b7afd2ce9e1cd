// String order of the user's collation.
#pragma once

#include <string>

// -1, 0 or 1. In the C or POSIX locale: ASCII letters without regard to case, then the bytes.
int CompareStringsLocale(const std::string& a, const std::string& b);

// Chooses the collation by locale name; "" is the user's (from the environment). A name that
// cannot be loaded gives the C order.
void SetCollation(const std::string& LocaleName);

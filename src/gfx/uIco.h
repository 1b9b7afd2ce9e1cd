// Windows icons: the largest image of the file (a device-independent bitmap with its mask, or a
// PNG), drawn over IconBackground, which becomes the transparent colour.
#pragma once

#include <string>

#include "gfx/uDBitmap.h"

inline constexpr TColor IconBackground = 8487555;

// Returns the error text, empty on success.
std::string DecodeIco(TBytes Bytes, TDBitmap& Bitmap);

// PNG pictures through libpng: decoded from and encoded to bytes in memory.
#pragma once

#include <string>

#include "gfx/uDBitmap.h"

// A key colour (tRNS) becomes the bitmap's transparent colour; an alpha channel is drawn over
// AlphaBackground, which then becomes the transparent colour. Returns the error text, empty on success.
inline constexpr TColor AlphaBackground = 8487555;
std::string DecodePng(TBytes Bytes, TDBitmap& Bitmap);
// Compression level 9; the transparent colour, when set, is written as the key colour.
std::string EncodePng(const TDBitmap& Bitmap, std::string& Out);

// Draws straight BGRA pixels (alpha in the fourth byte) over a background pixel: fully
// transparent pixels take the background, and every fourth byte becomes 0.
void CompositeOver(TPixel* Pixels, std::size_t Count, TPixel Background);

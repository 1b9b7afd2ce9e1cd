// GIF pictures through giflib: the first image decoded from bytes; encoding with colour
// quantisation (median cut) and Floyd-Steinberg dithering.
#pragma once

#include <string>

#include "gfx/uDBitmap.h"

// Transparent pixels of a GIF are drawn in this colour.
inline constexpr TColor GifTransparentColor = 1088;

// Returns the error text, empty on success.
std::string DecodeGif(TBytes Bytes, TDBitmap& Bitmap);
std::string EncodeGif(const TDBitmap& Bitmap, std::string& Out);

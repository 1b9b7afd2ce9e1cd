// Portable pixmaps: P3 and P6 (and the grey P2 and P5) read from bytes; P6 written.
#pragma once

#include <string>

#include "gfx/uDBitmap.h"

// Returns the error text, empty on success.
std::string DecodePpm(TBytes Bytes, TDBitmap& Bitmap);
std::string EncodePpm(const TDBitmap& Bitmap, std::string& Out);

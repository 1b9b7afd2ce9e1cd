// Truevision Targa pictures: colour-mapped, true-colour and grey, plain or run-length encoded,
// read from bytes; 24-bit uncompressed written.
#pragma once

#include <string>

#include "gfx/uDBitmap.h"

// Returns the error text, empty on success.
std::string DecodeTga(TBytes Bytes, TDBitmap& Bitmap);
std::string EncodeTga(const TDBitmap& Bitmap, std::string& Out);

// JPEG pictures through libjpeg-turbo: decoded from and encoded to bytes in memory.
#pragma once

#include <string>

#include "gfx/uDBitmap.h"

// Returns the error text, empty on success.
std::string DecodeJpeg(TBytes Bytes, TDBitmap& Bitmap);
// Quality 1..100, 24-bit, the slow exact transform.
std::string EncodeJpeg(const TDBitmap& Bitmap, int Quality, std::string& Out);

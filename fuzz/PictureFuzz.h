// Arbitrary bytes through one picture reader: it must not crash, and what it accepts must be a
// whole bitmap of sane size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/uMsg.h"
#include "gfx/uDBitmap.h"

inline int FuzzPicture(const std::uint8_t* Data, std::size_t Size, std::string_view Extension) {
  TDBitmap bitmap;
  const TBytes bytes(Data, Size);
  int own = -1;
  if (Extension == "bmp") own = bitmap.ReadBmp(bytes, "fuzz.bmp");
  const bool loaded = own >= 0 ? own == 1 : bitmap.LoadFromStream(bytes, Extension, "fuzz");
  // The history keeps every reported failure; a long run must not grow it without end.
  Ignores.clear();
  if (!loaded || bitmap.Empty()) return 0;
  if (std::uint64_t(bitmap.Width()) * std::uint64_t(bitmap.Height()) > MaxPicturePixels) __builtin_trap();
  // Every pixel must be there to read.
  if (bitmap.ColorCount(1u << 30) == 0) __builtin_trap();
  return 0;
}

// Any text read as a colour must not fault; every colour read must be written and read back as
// the same value, and a failure must leave the colour as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gfx/uColor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  constexpr TColor untouched = 0x12345678;
  TColor color = untouched;
  std::string error;
  if (!StringToColor(text, color, &error)) {
    if (color != untouched || error.empty()) std::abort();
    return 0;
  }
  TColor back = untouched;
  if (!StringToColor(ColorToString(color), back) || back != color) std::abort();
  return 0;
}

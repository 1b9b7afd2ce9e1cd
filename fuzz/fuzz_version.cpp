// Whatever the web's version file holds must read without fault into numbers within their range,
// and compare with itself as equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/uWebUpdate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  const TVersion version = ParseVersion(text);
  for (const std::int32_t number : {version.Major, version.Minor, version.Release, version.Build})
    if (number < 0) std::abort();
  if (CompareVersion(text, text) != 0) std::abort();
  if (CompareVersion(text, "N/A") < 0) std::abort();
  return 0;
}

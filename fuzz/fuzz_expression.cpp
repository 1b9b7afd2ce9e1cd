// Any text typed as a number must parse and evaluate without fault, with its problems in the list.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "parser/uInputFormat.h"
#include "parser/uParserMsg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  for (const bool useRegional : {false, true}) {
    TParserMessages messages;
    const long double value = TextToFloat(text, useRegional, -1e6L, 0, 1e6L, &messages);
    // The range holds for every result.
    if (!(value >= -1e6L && value <= 1e6L)) std::abort();
  }
  return 0;
}

// Escaping and unescaping must give back every input, in both forms of AddEscape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/uEscape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  for (const bool keepOther : {false, true})
    if (RemoveEscape(AddEscape(text, keepOther)) != text) std::abort();
  // Any text at all must unescape without fault.
  RemoveEscape(text);
  return 0;
}

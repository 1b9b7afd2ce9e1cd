// Any bytes a peer sends: the decoder never fails, and a frame it accepts is exactly what the
// sender would have written for its text, which is UTF-8 and within the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/uCharset.h"
#include "shell/uHandover.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view input(reinterpret_cast<const char*>(Data), Size);
  const THandover result = DecodeHandover(input);
  if (result.State == THandoverState::hsComplete) {
    if (EncodeHandover(result.Text) != input) std::abort();
    if (!IsValidUtf8(result.Text) || result.Text.size() > MaxHandoverText) std::abort();
  } else if (!result.Text.empty()) {
    std::abort();
  }
  return 0;
}

// UTF-8 from outside: decoding must agree with the validator and round-trip what it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/uCharset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  // The validity of the whole text, including any bytes after a NUL, is what every check below is
  // measured against.
  const bool valid = IsValidUtf8(text);

  const std::string narrow = ConvertCharsetCopy(text, cpUTF8, cp1250);
  // A non-empty cp1250 result counts as acceptance, so valid non-empty text must never convert to
  // nothing, and invalid text must always convert to nothing.
  if (valid != (!narrow.empty() || text.empty())) std::abort();
  if (narrow.size() > text.size()) std::abort();

  const std::string_view beforeNul = text.substr(0, text.find('\0'));
  const std::u16string wide = Utf8ToWide(text);
  // Only the part before the first NUL must round-trip; with no NUL, find gives npos and substr
  // keeps the whole text.
  if (IsValidUtf8(beforeNul) && WideToUtf8(wide) != beforeNul) std::abort();

  const std::string upper = UpperCaseCzUtf8(text);
  // Upper-casing must keep both the byte length and the validity.
  if (upper.size() != text.size() || IsValidUtf8(upper) != valid) std::abort();
  return 0;
}

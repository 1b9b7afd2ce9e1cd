// Patterns and cell texts from the user and from files: any bytes. The first byte chooses the
// options; the rest is the pattern, a NUL, and the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/uCharset.h"
#include "ui/uTextFilter.h"

namespace {
class TOpenFilter : public TTextFilter {
 public:
  using TTextFilter::Normalize;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(Data) + 1, Size - 1);
  const std::size_t nul = input.find('\0');
  const std::string_view pattern = input.substr(0, nul);
  const std::string_view text = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

  TOpenFilter filter;
  filter.SetIgnoreCase(Data[0] & 1);
  filter.SetIgnoreDiacriticMarks(Data[0] & 2);
  filter.SetIntelligentMode(Data[0] & 4);
  filter.SetPattern(pattern);
  filter.Match(text);

  std::string normalized;
  filter.Normalize(text, normalized);
  if (IsValidUtf8(text) && !IsValidUtf8(normalized)) std::abort();

  if (pattern.empty()) return 0;
  if (!filter.Match(pattern)) std::abort();
  // After a whole character nothing reaches back into the pattern.
  if (IsValidUtf8(pattern) && !filter.Match(std::string(pattern) + std::string(text))) std::abort();
  return 0;
}

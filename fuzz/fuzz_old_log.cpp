// Any bytes found as an old log must become a readable log: the header, then whole CR LF lines
// of valid UTF-8, each an Information entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/uCharset.h"
#include "shell/uLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string log = ConvertOldLog(std::string_view(reinterpret_cast<const char*>(Data), Size));
  if (!log.starts_with(LogHeader) || !IsValidUtf8(log)) std::abort();
  for (std::size_t at = LogHeader.size(); at < log.size();) {
    const std::size_t end = log.find("\r\n", at);
    if (end == std::string::npos) std::abort();
    const std::string_view line(log.data() + at, end - at);
    if (line.find_first_of("\r\n") != std::string_view::npos || line.find("\tI\t") == std::string_view::npos)
      std::abort();
    at = end + 2;
  }
  return 0;
}

// Any text read as settings and written again must read back to the same written form: parse,
// save, parse, save, and both saves equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/uCharset.h"
#include "files/uDIniFile.h"

namespace {
std::string Written(std::string_view Text) {
  // A missing file loads as empty and saved, so nothing touches the disk.
  TDIniFile ini("/nonexistent/fuzz.ini");
  ini.LoadFromFile();
  ini.AddText(Text);
  return ini.Text();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view input(reinterpret_cast<const char*>(Data), Size);
  const std::string first = Written(input);
  if (Written(first) != first) std::abort();
  // What reaches the file is UTF-8 whatever the input held.
  if (!IsValidUtf8(ReplaceInvalidUtf8(first))) std::abort();
  return 0;
}

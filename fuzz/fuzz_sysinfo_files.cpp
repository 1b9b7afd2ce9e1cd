// proc/stat, proc/meminfo and os-release texts as the kernel or a distribution might garble them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/SystemInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);

  TCpuTimes times;
  // Idle time above the total counts as a fault only when parsing reports success.
  if (ParseCpuTimes(text, times) && times.Idle > times.Total) std::abort();

  TMemoryStatus status;
  const bool complete = ParseMemInfo(text, status);
  // These bounds are checked even when ParseMemInfo returns false, so a partly read status must
  // still have its available amounts no larger than its totals.
  if (status.AvailPhys > status.TotalPhys || status.AvailPageFile > status.TotalPageFile) std::abort();
  if (complete && (status.TotalPhys % 1024 != 0 || status.TotalPageFile % 1024 != 0)) std::abort();

  const std::string name = ParsePrettyName(text);
  if (name.size() > Size || name.find('\n') != std::string::npos) std::abort();

  // Needs 14 bytes: the first 12 are the name text, and the low four bits of bytes 12 and 13 are
  // the other two arguments. The name must never come out empty.
  if (Size >= 14 && CpuName(text.substr(0, 12), Data[12] & 15, Data[13] & 15).empty()) std::abort();
  return 0;
}

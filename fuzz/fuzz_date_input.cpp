// Any date, time or duration text must read without fault, in both the own and the system forms.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/uLogger.h"
#include "parser/uInputFormat.h"
#include "parser/uParserMsg.h"

namespace {
// Keeps impossible dates away from the message history, which would grow without end.
class TNullLog : public TLogger {
 public:
  void Add(const std::string&, TMessageLevel) override {}
  void Add(const std::string&, TMessageLevel, double) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  TNullLog log;
  for (const int format : {0, SystemDateFormat}) {
    const double date = TextToDate(text, format, &log);
    if (!(date >= -693594 && date <= 2958466)) std::abort();  // years 1 to 9999
    const double time = TextToTime(text, format);
    if (format == SystemDateFormat && !(time >= 0 && time < 1)) std::abort();
    TextToMs(text, format);
  }
  TParserMessages messages;
  const std::int32_t duration = TextToDuration(text, 1000, 3600000, false, &messages);
  if (duration < 1000 || duration > 3600000) std::abort();
  return 0;
}

// The message dialog's text and layout from any message and parameters: every inserted
// parameter's range must hold exactly that parameter between quotes, and the view must stay
// inside the work area.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shellui/uMsgDlg.h"

namespace {
// The first byte gives the number of parameters; parameters follow the message, each after a NUL.
TIgnore EntryOf(std::string_view Bytes) {
  TIgnore entry;
  entry.Buttons = {"OK", "&Retry", "Cancel"};
  if (Bytes.empty()) return entry;
  const std::size_t count = std::uint8_t(Bytes[0]) % 12;
  Bytes.remove_prefix(1);
  const std::size_t end = Bytes.find('\0');
  entry.Msg = std::string(Bytes.substr(0, end));
  std::size_t p = end == std::string_view::npos ? Bytes.size() : end + 1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t next = std::min(Bytes.find('\0', p), Bytes.size());
    entry.Params.emplace_back(p < Bytes.size() ? Bytes.substr(p, next - p) : std::string_view());
    p = next + 1;
  }
  return entry;
}

void CheckText(const TIgnore& Entry) {
  const TMessageText text = RenderMessageText(Entry.Msg, Entry.Params);
  std::size_t previous = 0;
  for (std::size_t i = 0; i < text.Params.size(); ++i) {
    const TParamRange& r = text.Params[i];
    if (r.Param >= Entry.Params.size() || (i > 0 && r.Param <= previous)) std::abort();
    previous = r.Param;
    if (r.Start == 0 || r.Start + r.Length >= text.Text.size()) std::abort();
    if (text.Text[r.Start - 1] != '\'' || text.Text[r.Start + r.Length] != '\'') std::abort();
    if (text.Text.compare(r.Start, r.Length, Entry.Params[r.Param]) != 0) std::abort();
  }
}

void CheckLayout(const TIgnore& Entry) {
  const TMsgDlgMeasure measure{[](const std::string& Text) { return int(Text.size() % 100000) * 7; }, 14,
                               {1024, 768}, {8, 30}};
  const TMsgDlgLayout layout = LayoutMessageView(Entry, measure);
  if (layout.ClientWidth > 1024 - 16 || layout.ClientHeight > 768 - 60) std::abort();
  if (layout.MemoHeight < 14 || layout.Answers.size() != Entry.Buttons.size()) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const TIgnore entry = EntryOf(std::string_view(reinterpret_cast<const char*>(Data), Size));
  CheckText(entry);
  CheckLayout(entry);
  return 0;
}

// Any bytes as a command line reach only their handlers' rules; and arguments joined from the
// bytes (split at NUL) come back as they were, unless they hold a double quote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/uMsg.h"
#include "files/uFiles.h"
#include "shell/uParams.h"

namespace {
std::vector<std::string> Values;

void Register() {
  for (const char* name : {"Log", "Help", "Minimized", "Exit", "A"})
    RegisterParam(name, "", [](std::string_view Value) { Values.emplace_back(Value); });
  RegisterParam("--number", "", [](std::string_view Token) {
    if (Token.empty() || Token.front() < '0' || Token.front() > '9') std::abort();
  });
  RegisterParam("--file", "", [](std::string_view Token) {
    const std::string path = ExpandDir(std::string(Token));
    if (!FileExists(path) && !DirectoryExists(path)) std::abort();
  });
}

void RoundTrip(std::string_view Input) {
  std::vector<std::string> arguments = {"/opt/some dir/treelevels"};
  std::vector<std::string> expected;
  for (std::size_t from = 0; from <= Input.size();) {
    const std::size_t end = std::min(Input.find('\0', from), Input.size());
    const std::string_view piece = Input.substr(from, end - from);
    from = end + 1;
    if (piece.find('"') != std::string_view::npos) continue;
    // "=" is taken off after the name, so that a value beginning with one stays whole.
    arguments.push_back("-A=" + std::string(piece));
    expected.emplace_back(piece);
  }
  Values.clear();
  ReadCommandLine(CommandLineText(arguments));
  if (Values != expected) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const bool registered = (Register(), true);
  (void)registered;
  const std::string_view input(reinterpret_cast<const char*>(Data), Size);
  ReadCommandLine(input);
  RoundTrip(input);
  Ignores.clear();
  return 0;
}

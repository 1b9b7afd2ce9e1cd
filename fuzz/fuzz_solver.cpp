// Arbitrary bytes as tree descriptions: every answer must be one of the three kinds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "parser/uParserMsg.h"
#include "solver/uTreeSolver.h"

namespace {
// True only for a nonempty string of digits and spaces that ends with a space: "5 4 8 " passes,
// while "5 4 8" and "" fail.
bool IsLevelOrderLine(const std::string& Answer) {
  if (Answer.empty() || Answer.back() != ' ') return false;
  for (const char c : Answer)
    if (c != ' ' && (c < '0' || c > '9')) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  TParserMessages messages;
  SolveTrees(
      text,
      [](const std::string& Answer, std::uint64_t) {
        // An answer that is neither of the two fixed texts nor such a digit line traps at once, so
        // the fuzzer keeps the input that produced it.
        if (Answer != "not complete" && Answer != "duplicate node" && !IsLevelOrderLine(Answer)) __builtin_trap();
      },
      Size % 2 ? &messages : nullptr);
  // Releases the tree the solver left in Root after each input.
  FreeTree(Root);
  return 0;
}

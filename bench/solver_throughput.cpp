// Runs SolveTrees on each file and prints MB/s and ns per (value,path) pair.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/FileIO.h"
#include "solver/uTreeSolver.h"

namespace {
// Counts each '(' not directly followed by ')', so the "()" closing a tree is no pair: "(3,L) (5,)
// ()" gives 2.
std::size_t CountPairs(std::string_view Text) {
  std::size_t pairs = 0;
  for (std::size_t i = 0; i + 1 < Text.size(); ++i)
    if (Text[i] == '(' && Text[i + 1] != ')') ++pairs;
  return pairs;
}
}  // namespace

int main(int argc, char** argv) {
  std::printf("%-20s %10s %10s %10s %12s\n", "input", "MB", "pairs", "MB/s", "ns/pair");
  for (int i = 1; i < argc; ++i) {
    TLargeBuffer bytes;
    if (const int error = ReadWholeFile(argv[i], bytes)) {
      std::fprintf(stderr, "cannot read %s (%d)\n", argv[i], error);
      return 1;
    }
    const std::string_view text = bytes.View();
    const std::size_t pairs = CountPairs(text);
    double best = 1e30;
    // Keeps the fastest of three runs; a run that yields no answers ends the program with status
    // 1.
    for (int run = 0; run < 3; ++run) {
      std::size_t answers = 0;
      const auto start = std::chrono::steady_clock::now();
      SolveTrees(text, [&](const std::string&, std::uint64_t) { ++answers; });
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      // The tree is freed after the clock stops, so freeing is not in the time.
      FreeTree(Root);
      if (answers == 0) return 1;
      best = std::min(best, seconds);
    }
    // With no '/', find_last_of gives npos and npos + 1 wraps to 0, keeping the whole argument.
    const std::string name = std::string(argv[i]).substr(std::string(argv[i]).find_last_of('/') + 1);
    // ns/pair is best seconds times 1e9 over pairs: 0.5 s for 10,000,000 pairs gives 50.
    std::printf("%-20s %10.1f %10zu %10.1f %12.1f\n", name.c_str(), text.size() / 1e6, pairs,
                text.size() / 1e6 / best, best * 1e9 / double(pairs));
  }
  return 0;
}

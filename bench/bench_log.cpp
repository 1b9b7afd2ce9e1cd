#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "shell/uLog.h"

namespace {
// A log in a private folder, removed afterwards.
class TBenchLog {
 public:
  TBenchLog() {
    char pattern[] = "/tmp/tl-bench-log-XXXXXX";
    Dir = mkdtemp(pattern) ? std::string(pattern) + "/" : std::string("/tmp/");
  }
  ~TBenchLog() { std::filesystem::remove_all(Dir); }
  std::string Dir;
};

// Every entry is one write call, as a running program writes it.
void BM_LogImmediateEntry(benchmark::State& State) {
  const TBenchLog dir;
  TLog log(dir.Dir + "bench.log", mlInformation, true);
  const std::string line = "Opening for Read Only /home/user/.local/share/Morvek/treelevels/Time.txt";
  for (auto _ : State) log.Add(line, mlInformation);
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_LogImmediateEntry);

// What every file operation pays for its debug entry while the level is Information.
void BM_LogDroppedDebug(benchmark::State& State) {
  const TBenchLog dir;
  TLog log(dir.Dir + "bench.log", mlInformation, true);
  MainLog = &log;
  const std::string line = "Reading 131072 from /home/user/data.txt";
  for (auto _ : State) MainLogAdd(line, mlDebug);
  MainLog = nullptr;
}
BENCHMARK(BM_LogDroppedDebug);
}  // namespace

/*
 * Times loading a generated settings file of 10,000 keys in 100 sections, and writing 10,000 keys
 * to a new file and saving it. One static TBenchSettings makes a private mkdtemp folder on first
 * use, writes the key file once when it is first asked for, and removes the folder at exit.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/uDIniFile.h"

namespace {
// A private folder, removed at exit.
class TBenchSettings {
 public:
  TBenchSettings() {
    char pattern[] = "/tmp/tl-bench-settings-XXXXXX";
    Dir = mkdtemp(pattern) ? std::string(pattern) + "/" : std::string("/tmp/");
  }
  ~TBenchSettings() { std::filesystem::remove_all(Dir); }

  // 10,000 keys in 100 sections, as the settings object writes them.
  const std::string& TenThousandKeys() {
    // An empty name means the file has not been written yet.
    if (FKeys.empty()) {
      FKeys = Dir + "keys.ini";
      std::ofstream out(FKeys, std::ios::binary);
      out << "\xEF\xBB\xBF\r\n";
      for (int s = 0; s < 100; ++s) {
        out << (s ? "\r\n[Section" : "[Section") << s << "]\r\n";
        for (int k = 0; k < 100; ++k) out << "Key" << k << "=Value " << s * 100 + k << "\r\n";
      }
    }
    return FKeys;
  }
  std::string Dir;

 private:
  std::string FKeys;
};

TBenchSettings& Files() {
  static TBenchSettings files;
  return files;
}

void SettingsLoad10000Keys(benchmark::State& state) {
  const std::string& name = Files().TenThousandKeys();
  for (auto _ : state) {
    TDIniFile ini(name);
    // 99 * 100 + 99 gives 9999, the value of the last key written.
    if (ini.ReadString("Section99", "Key99", "") != "Value 9999") state.SkipWithError("wrong value");
  }
}
BENCHMARK(SettingsLoad10000Keys)->Unit(benchmark::kMillisecond);

void SettingsWrite10000KeysAndSave(benchmark::State& state) {
  const std::string name = Files().Dir + "written.ini";
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Removed while timing is paused, so every save creates the file anew.
    std::filesystem::remove(name);
    ++run;
    state.ResumeTiming();
    TDIniFile ini(name);
    // Values are offset by the pass number: pass 1 writes Key0=1, pass 2 writes Key0=2, so each
    // save's content differs from the last.
    for (int k = 0; k < 10000; ++k) ini.WriteString("Section", "Key" + std::to_string(k), std::to_string(k + run));
    if (!ini.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(SettingsWrite10000KeysAndSave)->Unit(benchmark::kMillisecond);
}  // namespace

/*
 * Times reading a 200 MB UTF-8 file into one string, reading a million lines through TFile,
 * loading a settings file of 10,000 keys, and writing 10,000 keys to a new settings file and
 * saving it. One static TBenchFiles makes a private mkdtemp folder on first use, writes each test
 * file only when it is first asked for, and removes the folder when the program ends. Each
 * benchmark checks its result and calls SkipWithError when a read, count, value or save comes out
 * wrong.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/uDIniFile.h"
#include "files/uFile.h"
#include "files/uFiles.h"

namespace {
// Test files in a private folder, made once and removed at exit.
class TBenchFiles {
 public:
  TBenchFiles() {
    char pattern[] = "/tmp/tl-bench-files-XXXXXX";
    // mkdtemp fills in the XXXXXX of pattern in place, so pattern then holds the folder's name;
    // the trailing slash lets file names be appended directly.
    Dir = mkdtemp(pattern) ? std::string(pattern) + "/" : std::string("/tmp/");
  }
  ~TBenchFiles() { std::filesystem::remove_all(Dir); }

  // 200 MB of UTF-8 text behind the mark.
  const std::string& Big() {
    // An empty name means the file has not been made yet.
    if (FBig.empty()) {
      FBig = Dir + "big.txt";
      std::ofstream out(FBig, std::ios::binary);
      out << "\xEF\xBB\xBF";
      const std::string line = "(12345,LRLRLLRR) P\xC5\x99\xC3\xAD" "klad \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88\n";
      // Whole lines are written until at least 200,000,000 bytes are out, so the file can run past
      // that by up to one line.
      for (std::size_t size = 0; size < 200'000'000; size += line.size()) out << line;
    }
    return FBig;
  }

  // 1,000,000 lines of varying length.
  const std::string& Lines() {
    if (FLines.empty()) {
      FLines = Dir + "lines.txt";
      std::ofstream out(FLines, std::ios::binary);
      for (int i = 0; i < 1'000'000; ++i) out << '(' << i << ',' << std::string(std::size_t(i % 40), 'L') << ")\r\n";
    }
    return FLines;
  }

  // A settings file of 10,000 keys in 100 sections, as the settings object writes it.
  const std::string& SettingsKeys() {
    if (FKeys.empty()) {
      FKeys = Dir + "keys.ini";
      std::ofstream out(FKeys, std::ios::binary);
      out << "\xEF\xBB\xBF\r\n";
      for (int s = 0; s < 100; ++s) {
        // A blank line goes before every section but the first.
        out << (s ? "\r\n[Section" : "[Section") << s << "]\r\n";
        // The value is s * 100 + k, so Key99 of Section99 holds Value 9999, which the load
        // benchmark checks.
        for (int k = 0; k < 100; ++k) out << "Key" << k << "=Value " << s * 100 + k << "\r\n";
      }
    }
    return FKeys;
  }

  std::string Dir;

 private:
  std::string FBig, FLines, FKeys;
};

TBenchFiles& Files() {
  static TBenchFiles files;
  return files;
}

void ReadStringFromFile200MB(benchmark::State& state) {
  const std::string& name = Files().Big();
  std::string text;
  for (auto _ : state) {
    // The same string is reused across passes.
    if (!ReadStringFromFile(name, text)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(ReadStringFromFile200MB)->Unit(benchmark::kMillisecond);

void ReadLine1MLines(benchmark::State& state) {
  const std::string& name = Files().Lines();
  std::int64_t bytes = 0;
  for (auto _ : state) {
    TFile file;
    if (!file.Open(name, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN)) state.SkipWithError("open failed");
    std::string line;
    std::int64_t lines = 0;
    while (file.ReadLine(line)) ++lines;
    // Exactly one million lines are expected.
    if (lines != 1'000'000) state.SkipWithError("wrong line count");
    bytes = file.FileSize();
    file.Close();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes);
  state.SetItemsProcessed(std::int64_t(state.iterations()) * 1'000'000);
}
BENCHMARK(ReadLine1MLines)->Unit(benchmark::kMillisecond);

void SettingsLoad10000Keys(benchmark::State& state) {
  const std::string& name = Files().SettingsKeys();
  for (auto _ : state) {
    TDIniFile ini(name);
    if (ini.ReadString("Section99", "Key99", "") != "Value 9999") state.SkipWithError("wrong value");
  }
}
BENCHMARK(SettingsLoad10000Keys)->Unit(benchmark::kMillisecond);

// Into a new file each run, so that every save really writes and nothing is read first.
void SettingsWrite10000KeysAndSave(benchmark::State& state) {
  const std::string name = Files().Dir + "written.ini";
  for (auto _ : state) {
    state.PauseTiming();
    // The file is removed while timing is paused, so the deletion is not measured.
    std::filesystem::remove(name);
    state.ResumeTiming();
    TDIniFile ini(name);
    // All 10,000 keys go into a single section.
    for (int k = 0; k < 10000; ++k) ini.WriteString("Section", "Key" + std::to_string(k), std::to_string(k));
    if (!ini.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(SettingsWrite10000KeysAndSave)->Unit(benchmark::kMillisecond);
}  // namespace

// The CSV reader's throughput, and the dictionary: loading 5,000 entries, translating a text.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchLanguage.h"
#include "files/uCSVFile.h"
#include "shell/uDictionary.h"

namespace {
constexpr int DictionaryEntries = 5000;

// 20 MB of two- and three-column lines, some quoted, behind the UTF-8 mark.
const std::string& CsvFile() {
  // The lambda runs only on the first call, so the 20 MB file is written once per process and
  // later calls return the same path.
  static const std::string name = [] {
    const std::string path = (std::filesystem::temp_directory_path() / "tl-bench-csv.csv").string();
    std::ofstream out(path, std::ios::binary);
    out << "\xEF\xBB\xBF# source\ttranslation\n";
    // Counts bytes written and stops once the count reaches 20,000,000, so the file can run past
    // that by up to one line.
    for (std::size_t size = 0; size < 20'000'000;) {
      const std::string line = "Generate Samples " + std::to_string(size) +
                               "\tVytvo\xC5\x99it vzorky;\"quoted, with \"\"quotes\"\"\"\r\n";
      out << line;
      size += line.size();
    }
    return path;
  }();
  return name;
}

void BM_CSVRead(benchmark::State& State) {
  const std::string& name = CsvFile();
  for (auto _ : State) {
    // A new reader each pass, so that every pass opens the file and reads it from the start.
    TCSVFile csv(2);
    csv.Open(name);
    while (!csv.Eof()) benchmark::DoNotOptimize(csv.ReadLine());
    csv.Close();
  }
  // Bytes per pass are the file's size on disk, UTF-8 mark included.
  State.SetBytesProcessed(std::int64_t(State.iterations()) * std::int64_t(std::filesystem::file_size(name)));
}
BENCHMARK(BM_CSVRead)->Unit(benchmark::kMillisecond);

void BM_DictionaryLoad(benchmark::State& State) {
  // Rewrites the language file and sets LC_ALL, so that a new dictionary picks the Czech file.
  WriteBenchLanguage(DictionaryEntries);
  for (auto _ : State) {
    TDictionary dictionary;
    // The new dictionary and one short translation are both timed.
    benchmark::DoNotOptimize(dictionary.Translate("a b"));
  }
}
BENCHMARK(BM_DictionaryLoad)->Unit(benchmark::kMillisecond);

void BM_Translate200Bytes(benchmark::State& State) {
  WriteBenchLanguage(DictionaryEntries);
  // Built once outside the loop, so only Translate is timed.
  TDictionary dictionary;
  // Entry i is written as word i, open file i or the quoted read phrase, chosen by i mod 3; so
  // word3 and word300 (remainder 0) and open file 4000 (remainder 1) are written entries.
  const std::string text =
      "Open file 17 and word3, then read, then 4998 times the &Time: 5 words of word300 "
      "and open file 4000; nothing else here matches any of the entries at all, so it ends "
      "with some more words: two hundred!.";
  for (auto _ : State) benchmark::DoNotOptimize(dictionary.Translate(text));
  // A plain counter, not a rate: it records the text's length.
  State.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_Translate200Bytes)->Unit(benchmark::kMicrosecond);
}  // namespace

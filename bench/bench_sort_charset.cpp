/*
 * Times charset conversion of 1 MiB of generated text between windows-1250, 852, ASCII and UTF-8,
 * and index sorting of a million random 32-bit keys, both quicksort and stable. Fixed mt19937
 * seeds give every run the same input. The text is made in windows-1250 and converted to the
 * source charset before timing begins. Each pass copies it fresh, since ConvertCharset works on
 * its argument in place.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/uSorts.h"
#include "files/uCharset.h"

namespace {
constexpr std::size_t TextSize = 1 << 20;
constexpr std::int32_t KeyCount = 1000000;

// Czech-like windows-1250 text: mostly ASCII with about one national letter in eight.
std::string Cp1250Text() {
  const std::string letters = "abcdefghijklmnoprstuvyz ,.\n\xE1\xE8\xE9\xEC\xED\x9A\xF8\x9E\xF9\xFD";
  std::mt19937 random(1);
  std::string text(TextSize, ' ');
  for (char& c : text) c = letters[random() % letters.size()];
  return text;
}

// Counts TextSize bytes per pass, whatever the source charset is.
void SetBytes(benchmark::State& state) { state.SetBytesProcessed(std::int64_t(state.iterations()) * TextSize); }

void ConvertCharset1MB(benchmark::State& state, TCodePage From, TCodePage To) {
  const std::string source = ConvertCharsetCopy(Cp1250Text(), cp1250, From);
  std::string text;
  for (auto _ : state) {
    text = source;
    ConvertCharset(text, From, To);
    benchmark::DoNotOptimize(text.data());
  }
  SetBytes(state);
}

void SortIndex1M(benchmark::State& state, bool Stable) {
  std::mt19937 random(2);
  std::vector<std::uint32_t> randomKeys(KeyCount);
  for (auto& key : randomKeys) key = random();
  std::vector<std::uint32_t> keys(KeyCount);
  std::vector<TIndex> indexes(KeyCount);
  for (auto _ : state) {
    state.PauseTiming();
    // Keys and indexes are reset while timing is paused, so every sort starts from the same
    // unsorted input rather than from the previous pass's sorted one.
    keys = randomKeys;
    // Indexes start as 0, 1, 2 and so on, in key order.
    std::iota(indexes.begin(), indexes.end(), 0);
    state.ResumeTiming();
    SortIndex(Stable, false, indexes.data(), keys.data(), KeyCount);
    benchmark::DoNotOptimize(keys.data());
  }
}
}  // namespace

BENCHMARK_CAPTURE(ConvertCharset1MB, cp1250_to_cp852, cp1250, cp852)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ConvertCharset1MB, cp1250_to_ascii, cp1250, cpAscii)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ConvertCharset1MB, cp1250_to_utf8, cp1250, cpUTF8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ConvertCharset1MB, utf8_to_cp1250, cpUTF8, cp1250)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SortIndex1M, quicksort, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortIndex1M, stable, true)->Unit(benchmark::kMillisecond);

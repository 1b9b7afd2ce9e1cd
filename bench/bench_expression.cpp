// Reading typed numbers, expressions, dates and durations.
#include <benchmark/benchmark.h>

#include <string>

#include "parser/uInputFormat.h"
#include "parser/uParserMsg.h"

namespace {
void BM_TextToFloat(benchmark::State& State, const std::string& Text) {
  TParserMessages messages;
  // One message list serves every pass.
  for (auto _ : State) benchmark::DoNotOptimize(TextToFloat(Text, false, -1e9L, 0, 1e9L, &messages));
  // Bytes per pass are the text's length, so the rate reads as input throughput.
  State.SetBytesProcessed(std::int64_t(State.iterations()) * std::int64_t(Text.size()));
}
BENCHMARK_CAPTURE(BM_TextToFloat, number, std::string("120"));
BENCHMARK_CAPTURE(BM_TextToFloat, expression, std::string("2*60+sqrt(16)-7 mod 3"));
BENCHMARK_CAPTURE(BM_TextToFloat, statistics, std::string("Avg(1;2;3;4;5;6;7;8) + Variance0(1;2;3;4)"));

void BM_LongSum(benchmark::State& State) {
  std::string text = "1";
  // The text is "1" followed by 10,000 "+1" pieces: 10,001 numbers and 10,000 operators, which
  // gives the 20,001 nodes counted below.
  for (int i = 0; i < 10000; ++i) text += "+1";
  for (auto _ : State) benchmark::DoNotOptimize(TextToFloat(text, false, 0, 0, 1e9L, nullptr));
  State.SetItemsProcessed(std::int64_t(State.iterations()) * 20001);  // nodes
}
BENCHMARK(BM_LongSum);

void BM_TextToMs(benchmark::State& State) {
  // A fixed input; DoNotOptimize keeps the result, so the call is not removed.
  for (auto _ : State) benchmark::DoNotOptimize(TextToMs("12:34:56.789", 0));
}
BENCHMARK(BM_TextToMs);

void BM_TextToDate(benchmark::State& State) {
  for (auto _ : State) benchmark::DoNotOptimize(TextToDate("2024-02-29", 0, nullptr));
}
BENCHMARK(BM_TextToDate);
}  // namespace

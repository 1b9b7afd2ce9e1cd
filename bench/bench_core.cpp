/*
 * Times NumberToText with six fixed decimals on a 64-bit integer that grows each pass.
 */
#include <benchmark/benchmark.h>

#include "core/uOutputFormat.h"

static void NumberToTextSixDecimals(benchmark::State& state) {
  std::int64_t n = 1234567;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberToText(n, 6, ofFixed));
    n += 7919;
  }
}
BENCHMARK(NumberToTextSixDecimals);

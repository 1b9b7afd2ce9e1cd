/*
 * Times NumberToText and IntToText in fixed, regional and plain output. Each loop adds 7919 to its
 * input every pass, so that consecutive passes format different values.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/uOutputFormat.h"

// The solver's times: seconds with six decimals.
static void NumberToTextSixDecimals(benchmark::State& state) {
  std::int64_t n = 1234567;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberToText(n, 6, ofFixed));
    n += 7919;
  }
}
BENCHMARK(NumberToTextSixDecimals);

static void NumberToTextRegionalLarge(benchmark::State& state) {
  // Starts from a thirteen-digit value, far larger than the other inputs.
  std::int64_t n = 1234567890123;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberToText(n, -3, ofRegional));
    n += 7919;
  }
}
BENCHMARK(NumberToTextRegionalLarge);

static void IntToTextPlain(benchmark::State& state) {
  // Starts at 1, so the first passes format short numbers that grow as n climbs.
  std::int32_t n = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IntToText(n, ofPlain));
    n += 7919;
  }
}
BENCHMARK(IntToTextPlain);

static void IntToTextRegional(benchmark::State& state) {
  std::int32_t n = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IntToText(n, 0, ofRegional));
    n += 7919;
  }
}
BENCHMARK(IntToTextRegional);

#include <benchmark/benchmark.h>

#include "platform/SystemInfo.h"

// One refresh of the system information window's record: memory, usage and the memory loop
// with the window's default buffer of 64 KiB.
static void GatherSystemInfoRefresh(benchmark::State& state) {
  LoopBufferIndex = DefaultLoopBufferIndex;
  for (auto _ : state) GatherSystemInfo();
  state.counters["MHz"] = double(SysInfo().CpuFrequency) / 1e6;
}
BENCHMARK(GatherSystemInfoRefresh)->Unit(benchmark::kMillisecond);

// The memory loop alone, by buffer size in 32-bit words (2^index).
static void MeasureCpuByBuffer(benchmark::State& state) {
  LoopBufferIndex = int(state.range(0));
  TSystemInfo info;
  for (auto _ : state) MeasureCpu(info);
  LoopBufferIndex = DefaultLoopBufferIndex;
}
BENCHMARK(MeasureCpuByBuffer)->Arg(2)->Arg(14)->Arg(20)->Arg(MaxLoopBufferIndex)->Unit(benchmark::kMillisecond);

static void ReadMemoryStatusFromProc(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadMemoryStatus("/"));
}
BENCHMARK(ReadMemoryStatusFromProc)->Unit(benchmark::kMicrosecond);

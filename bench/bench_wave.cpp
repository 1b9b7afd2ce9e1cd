// A 50 MB wave read from the page cache, A-law expansion and panning to stereo.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/uWave.h"

namespace {
constexpr std::uint32_t WaveBytes = 50'000'000;

std::string Le32(std::uint32_t Value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[std::size_t(i)] = char(Value >> (8 * i));
  return bytes;
}

// The waves' private folder, removed at exit.
struct TWaveDir {
  TWaveDir() {
    char pattern[] = "/tmp/tl-bench-wave-XXXXXX";
    Dir = mkdtemp(pattern) ? std::string(pattern) + "/" : std::string("/tmp/");
  }
  ~TWaveDir() { std::filesystem::remove_all(Dir); }
  std::string Dir;
};

// Mono at 8000 per second: 16-bit PCM, or 8-bit codes of the tag.
std::string WaveFile(std::uint16_t Tag, std::uint16_t Bits) {
  static const TWaveDir folder;
  const std::string name = folder.Dir + std::to_string(Tag) + ".wav";
  if (std::filesystem::exists(name)) return name;
  const std::uint16_t block = Bits / 8;
  std::string format(16, '\0');
  const std::uint16_t fields16[] = {Tag, 1};
  std::memcpy(format.data(), fields16, 4);
  const std::uint32_t rates[] = {8000, 8000u * block};
  std::memcpy(format.data() + 4, rates, 8);
  const std::uint16_t tail[] = {block, Bits};
  std::memcpy(format.data() + 12, tail, 4);
  std::ofstream out(name, std::ios::binary);
  out << "RIFF" << Le32(36 + WaveBytes) << "WAVEfmt " << Le32(16) << format << "data" << Le32(WaveBytes);
  std::string chunk(1 << 20, '\x55');
  for (std::uint32_t written = 0; written < WaveBytes; written += std::uint32_t(chunk.size()))
    out.write(chunk.data(), std::streamsize(std::min<std::uint32_t>(std::uint32_t(chunk.size()), WaveBytes - written)));
  return name;
}

// Items are samples: for A-law each byte read is one expanded. A load takes longer than the
// run's default minimum time, so each gets a warm-up and a second of runs: a single first load
// measures the system handing out fresh pages more than the wave reader.
void LoadWave(benchmark::State& State, std::uint16_t Tag, std::uint16_t Bits) {
  const std::string name = WaveFile(Tag, Bits);
  for (auto _ : State) {
    TWave wave;
    benchmark::DoNotOptimize(wave.LoadFromFile(name));
  }
  State.SetBytesProcessed(std::int64_t(State.iterations()) * WaveBytes);
  State.SetItemsProcessed(std::int64_t(State.iterations()) * WaveBytes * 8 / Bits);
}
BENCHMARK_CAPTURE(LoadWave, Pcm16, 1, 16)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.3)->MinTime(1);
BENCHMARK_CAPTURE(LoadWave, ALaw, 6, 8)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.3)->MinTime(1);

// Items are frames: 25 million mono 16-bit samples to stereo.
void PanToStereo(benchmark::State& State) {
  TWave wave;
  wave.LoadFromFile(WaveFile(1, 16));
  for (auto _ : State) benchmark::DoNotOptimize(wave.ConvertChannels(2, 20000, 45536));
  State.SetItemsProcessed(std::int64_t(State.iterations()) * wave.SampleCount);
}
BENCHMARK(PanToStereo)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.3)->MinTime(1);
}  // namespace

// The Sounds dialog over 100 entries with their wave files: from creation (the working copy reads
// every file's length) to its first paint. A program of its own, since widgets need the
// application object first.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "WidgetBenchMain.h"
#include "shell/uSounds.h"
#include "shellui/ufSounds.h"
#include "ui/uDView.h"

namespace {
constexpr int Entries = 100;

// 100 table entries, nine in ten with a wave file in a private folder, removed at exit.
struct TSoundFiles {
  TSoundFiles() {
    char pattern[] = "/tmp/tl-bench-sounds-XXXXXX";
    Dir = mkdtemp(pattern) ? std::string(pattern) + "/" : std::string("/tmp/");
    // 1,000 silent mono 16-bit samples at 8000 per second.
    TWave silence(1, 8000, 16);
    silence.SetSampleCount(1000);
    std::memset(silence.Samples, 0, silence.DataSize);
    const std::string wave(silence.Buffer.Data(), silence.HeadSize + silence.DataSize);
    for (int i = 0; i < Entries; ++i) {
      const std::string name = "Sound" + std::to_string(i);
      AddSounds({name}, i % 3 == 0);
      Sounds.back().FileName = Dir + name + ".wav";
      if (i % 10) std::ofstream(Sounds.back().FileName, std::ios::binary) << wave;
    }
  }
  ~TSoundFiles() { std::filesystem::remove_all(Dir); }
  std::string Dir;
};

void SoundsDialogFirstPaint(benchmark::State& State) {
  static const TSoundFiles files;
  for (auto _ : State) {
    TfSounds dialog;
    dialog.show();
    benchmark::DoNotOptimize(dialog.DViewSounds->grab());
  }
}
BENCHMARK(SoundsDialogFirstPaint)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }

// Pixel throughput of the bitmap routines on a 1920 x 1080 bitmap, in Mpixel/s.
#include <benchmark/benchmark.h>

#include "gfx/uDBitmap.h"

namespace {
constexpr int Width = 1920, Height = 1080;

// The kIsRate flag divides the value by the run's elapsed seconds, so pixels per pass times passes
// over 1e6 gives Mpixel/s; 2,073,600 pixels a pass at 100 passes a second gives about 207.4.
void CountPixels(benchmark::State& State, double PixelsPerPass) {
  State.counters["Mpixel/s"] =
      benchmark::Counter(PixelsPerPass * double(State.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// Sizes the bitmap to 1920 x 1080 and fills it with generated style 2 content, so every benchmark
// starts from the same pixels.
void Prepared(TDBitmap& B) {
  B.SetSize(Width, Height, clNone);
  B.GenerateRGB(2, {clBlack, clWhite, clBlack, clWhite}, ef16);
}

void BarEffect(benchmark::State& State) {
  TDBitmap b;
  Prepared(b);
  // The benchmark's argument picks the effect, and its EffectNames entry becomes the result's
  // label.
  const auto effect = TEffect(State.range(0));
  for (auto _ : State) {
    b.Bar(RGBColor(30, 60, 90), effect);
    // Keeps the pixel buffer observable, so that the drawing cannot be optimized away.
    benchmark::DoNotOptimize(b.Data());
  }
  State.SetLabel(EffectNames[effect]);
  CountPixels(State, double(Width) * Height);
}
BENCHMARK(BarEffect)->Arg(ef16)->Arg(ef08)->Arg(ef04)->Arg(efAdd);

void BmpEf08(benchmark::State& State) {
  TDBitmap b, source;
  Prepared(b);
  Prepared(source);
  for (auto _ : State) {
    b.Bmp(0, 0, source, ef08);
    benchmark::DoNotOptimize(b.Data());
  }
  CountPixels(State, double(Width) * Height);
}
BENCHMARK(BmpEf08);

void GenerateStyle(benchmark::State& State) {
  TDBitmap b;
  b.SetSize(Width, Height, clNone);
  // Arguments 0 and 12 are passed through as the generated style.
  const auto style = std::uint8_t(State.range(0));
  for (auto _ : State) {
    b.GenerateRGB(style, {clRed, clBlue, clLime, clWhite}, ef16);
    benchmark::DoNotOptimize(b.Data());
  }
  CountPixels(State, double(Width) * Height);
}
BENCHMARK(GenerateStyle)->Arg(0)->Arg(12);

// Counted in destination pixels.
void ResizeTo(benchmark::State& State) {
  TDBitmap source, b;
  Prepared(source);
  // Argument 1 gives 960 x 540 and argument 4 gives 3840 x 2160; the rate counts those destination
  // pixels.
  const int w = int(Width * State.range(0) / 2), h = int(Height * State.range(0) / 2);
  for (auto _ : State) {
    b.Resize(w, h, {}, &source);
    benchmark::DoNotOptimize(b.Data());
  }
  State.SetLabel(State.range(0) == 1 ? "half" : "double");
  CountPixels(State, double(w) * h);
}
BENCHMARK(ResizeTo)->Arg(1)->Arg(4);

void RotatedBmpCenter(benchmark::State& State) {
  TDBitmap b, source;
  Prepared(b);
  Prepared(source);
  for (auto _ : State) {
    b.RotatedBmpCenter(source, 100, ef16);
    benchmark::DoNotOptimize(b.Data());
  }
  CountPixels(State, double(Width) * Height);
}
BENCHMARK(RotatedBmpCenter);
}  // namespace

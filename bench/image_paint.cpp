// One repaint of a shown 1920 x 1080 image viewer on a 4000 x 3000 picture, from the
// invalidation to the pixels on the window, at zoom 0.25, 1 and 4 with the pixel grid; and a
// paint right after a zoom change below 1, which averages the picture down again. A program of
// its own, since a widget needs the application object first.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "ui/uDImage.h"

namespace {
const TDBitmap& Picture() {
  static TDBitmap picture;
  if (picture.Empty()) {
    picture.SetSize(4000, 3000, clBlack);
    picture.GenerateRGB(0, 0, 3999, 2999, 0, {clRed, clLime, clBlue, clWhite}, ef16, 0);
  }
  return picture;
}

void Repaint(benchmark::State& State, double Zoom, bool Grate, bool ChangeZoom) {
  TDImage viewer("ImageBench", nullptr);
  viewer.resize(1920, 1080);
  viewer.SetEnableZoom(true);
  viewer.SetPicture(&Picture());
  viewer.SetZoom(Zoom);
  viewer.SetGrate(Grate);
  viewer.ScrollTo(viewer.MaxOfsX() / 2, viewer.MaxOfsY() / 2);
  viewer.show();
  QApplication::processEvents();
  bool odd = false;
  for (auto _ : State) {
    if (ChangeZoom) viewer.SetZoom((odd = !odd) ? Zoom * 1.01 : Zoom);
    viewer.Invalidate();
    viewer.repaint();
  }
}

void Zoom025(benchmark::State& State) { Repaint(State, 0.25, false, false); }
BENCHMARK(Zoom025)->Unit(benchmark::kMillisecond);

void Zoom1(benchmark::State& State) { Repaint(State, 1, false, false); }
BENCHMARK(Zoom1)->Unit(benchmark::kMillisecond);

void Zoom4Grate(benchmark::State& State) { Repaint(State, 4, true, false); }
BENCHMARK(Zoom4Grate)->Unit(benchmark::kMillisecond);

void Zoom025AfterZoomChange(benchmark::State& State) { Repaint(State, 0.25, false, true); }
BENCHMARK(Zoom025AfterZoomChange)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

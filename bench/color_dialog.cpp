// The colour dialog: created and shown to its first paint, and one step of a drag along a strip
// (the new value, every control refreshed and the window repainted). A program of its own, since
// the widgets need the application object first.
#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "WidgetBenchMain.h"
#include "ui/uDImage.h"
#include "ui/uGColor.h"

namespace {
void ColorDialogShown(benchmark::State& State) {
  for (auto _ : State) {
    auto owner = std::make_unique<TDForm>("fMain");
    TColor color = clBtnFace;
    GetColor("Enter color", color, clWhite, [](TColor) {});
    GColorDialog()->repaint();
    State.PauseTiming();
    owner.reset();  // the dialog goes with its owner
    State.ResumeTiming();
  }
}
BENCHMARK(ColorDialogShown)->Unit(benchmark::kMillisecond);

void StripDragStep(benchmark::State& State) {
  TDForm owner("fMain");
  TColor color = RGBColor(40, 120, 200);
  GetColor("Enter color", color, clWhite, [](TColor) {});
  TfGColor& dialog = *GColorDialog();
  QApplication::processEvents();
  TDImage& strip = *dialog.Images[0];
  int x = 0;
  for (auto _ : State) {
    x = (x + 7) % strip.width();
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 8), strip.mapToGlobal(QPointF(x, 8)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&strip, &move);
    dialog.repaint();
  }
}
BENCHMARK(StripDragStep)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }

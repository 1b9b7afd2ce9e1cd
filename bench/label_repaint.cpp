// One repaint of a shown label, from the invalidation to the pixels on the window: the label's
// bitmap fill (bevel, gradient face, caption) and the copy to the screen. A program of its own,
// since a widget needs the application object first.
#include <QApplication>
#include <functional>

#include "WidgetBenchMain.h"
#include "ui/uDLabel.h"

namespace {
void Repaint(benchmark::State& State, const char* Caption, QSize Size, const std::function<void(TDLabel&)>& Style) {
  TDLabel label("LabelBench", nullptr);
  label.resize(Size);
  label.SetCaption(Caption);
  Style(label);
  label.show();
  QApplication::processEvents();
  for (auto _ : State) {
    label.Invalidate();
    label.repaint();
  }
}

void PlainCaption(benchmark::State& State) {
  Repaint(State, "&File name:", {240, 24}, [](TDLabel&) {});
}
BENCHMARK(PlainCaption)->Unit(benchmark::kMillisecond);

void ShadowedAndBlended(benchmark::State& State) {
  Repaint(State, "A caption that wraps over two lines", {240, 48}, [](TDLabel& l) {
    l.SetWordWrap(true);
    l.SetFontShadow(1);
    l.SetFontEffect(ef08);
    l.SetBorderStyle(bsSingle);
  });
}
BENCHMARK(ShadowedAndBlended)->Unit(benchmark::kMillisecond);

void Rotated(benchmark::State& State) {
  Repaint(State, "Rotated", {120, 120}, [](TDLabel& l) { l.SetFontAngle(100); });
}
BENCHMARK(Rotated)->Unit(benchmark::kMillisecond);

void SegmentDigits(benchmark::State& State) {
  Repaint(State, "12:34.5", {240, 64}, [](TDLabel& l) {
    l.Displ().SetSize(3);
    l.Displ().SetEnabled(true);
  });
}
BENCHMARK(SegmentDigits)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }

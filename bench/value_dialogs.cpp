// The number dialog: shown the first time (created, laid out, translated, painted), shown again,
// and one keystroke read as an expression with every control brought in step. A program of its
// own, since the widgets need the application object first.
#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "WidgetBenchMain.h"
#include "ui/uDLabeledEdit.h"
#include "ui/uGetInt.h"

namespace {
void Open() {
  std::int64_t value = 25;
  GetNumber("Spin Count", value, 0, 10, 1000000, [](std::int64_t) {});
  QApplication::processEvents();
}

void NumberDialogFirstShown(benchmark::State& State) {
  TDForm main("fMain");
  for (auto _ : State) {
    Open();
    State.PauseTiming();
    delete fGetInt;
    State.ResumeTiming();
  }
}
BENCHMARK(NumberDialogFirstShown)->Unit(benchmark::kMillisecond);

void NumberDialogShownAgain(benchmark::State& State) {
  TDForm main("fMain");
  Open();
  for (auto _ : State) {
    State.PauseTiming();
    fGetInt->close();
    QApplication::processEvents();
    State.ResumeTiming();
    Open();
  }
}
BENCHMARK(NumberDialogShownAgain)->Unit(benchmark::kMillisecond);

void NumberDialogKeystroke(benchmark::State& State) {
  TDForm main("fMain");
  Open();
  QLineEdit& edit = *fGetInt->EditInput;
  edit.setText("2*3");
  edit.end(false);
  bool typed = false;
  for (auto _ : State) {
    if (typed)
      edit.backspace();
    else
      edit.insert("0");
    typed = !typed;
  }
  benchmark::DoNotOptimize(fGetInt->NowValue);
}
BENCHMARK(NumberDialogKeystroke)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }

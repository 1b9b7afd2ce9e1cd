// The options dialog: Global Options built and shown, a group of 1,000 options built, and Apply
// re-evaluated after one keystroke in that group. A program of its own, since the widgets need
// the application object first.
#include <QApplication>
#include <QLineEdit>
#include <memory>
#include <vector>

#include "WidgetBenchMain.h"
#include "shellui/uCommon.h"
#include "shellui/uOptionRow.h"
#include "shellui/ufOptions.h"

namespace {
// A thousand options of the kinds a real group holds, numbers first among them.
std::vector<TOption> LargeGroup() {
  const TVisualStyle kinds[] = {vsSpin, vsCheck, vsFloat, vsString, vsCombo, vsTime, vsColor, vsStrings};
  std::vector<TOption> options;
  for (int i = 0; i < 1000; ++i) {
    const TVisualStyle kind = kinds[i % std::size(kinds)];
    options.push_back({"Option" + std::to_string(i), kind, kind == vsColor ? 0xC0C0C0 : 1, 0, 1000000,
                       kind == vsCombo ? "One\tTwo\tThree" : "text", ""});
  }
  return options;
}

void GlobalOptionsShown(benchmark::State& State) {
  for (auto _ : State) {
    TfOptions dialog(nullptr, "Global Options", GlobalOptions, GlobalParams, GlobalOptionChanged, {});
    dialog.show();
    dialog.repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(GlobalOptionsShown)->Unit(benchmark::kMillisecond);

void ThousandOptionsBuilt(benchmark::State& State) {
  const std::vector<TOption> options = LargeGroup();
  std::vector<TParam> params(options.size());
  DefaultOptions(options, params);
  for (auto _ : State) {
    auto dialog = std::make_unique<TfOptions>(nullptr, "Options", options, params, TOptionChanged(),
                                              std::span<const TOptionTemplate>());
    // Tearing down 4,000 widgets is no part of building them.
    State.PauseTiming();
    dialog.reset();
    QApplication::processEvents();
    State.ResumeTiming();
  }
}
BENCHMARK(ThousandOptionsBuilt)->Unit(benchmark::kMillisecond);

// One keystroke into a number's edit: a character typed, or taken away again.
void KeystrokeInThousandOptions(benchmark::State& State) {
  const std::vector<TOption> options = LargeGroup();
  std::vector<TParam> params(options.size());
  DefaultOptions(options, params);
  TfOptions dialog(nullptr, "Options", options, params, {}, {});
  dialog.show();
  QApplication::processEvents();
  auto* edit = static_cast<QLineEdit*>(dialog.Row(0).Editor);
  bool typed = false;
  for (auto _ : State) {
    if (typed)
      edit->backspace();
    else
      edit->insert("7");
    typed = !typed;
  }
}
BENCHMARK(KeystrokeInThousandOptions)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }

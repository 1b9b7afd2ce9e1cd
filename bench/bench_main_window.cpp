// Read Samples in the main window over the 42 generated files: from the click to the last line
// painted in the memo, the solver's own time included; and the main window's translation.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <memory>

#include "BenchLanguage.h"
#include "app/uMain.h"
#include "files/uFiles.h"
#include "shell/uDictionary.h"
#include "ui/uDictionaryUi.h"

namespace {
TfMain& SampleWindow() {
  static int argc = 1;
  static char name[] = "tl_bench";
  static char* argv[] = {name, nullptr};
  static const bool ready = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto root = std::filesystem::temp_directory_path() / "tl-bench-window";
    qputenv("XDG_DATA_HOME", root.c_str());
    InitPaths((root / "treelevels").string());
    return true;
  }();
  static QApplication application(argc, argv);
  static const std::unique_ptr<TfMain> form = [] {
    auto f = std::make_unique<TfMain>();
    f->show();
    f->ButtonGenerateSamplesClick();
    return f;
  }();
  (void)ready;
  return *form;
}

void BM_ReadSamplesWindow(benchmark::State& State) {
  TfMain& form = SampleWindow();
  for (auto _ : State) {
    form.ButtonTreeClick(*form.ButtonSamples);
    // The run goes on a worker; the window takes its answers as it would.
    while (form.Running()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    form.MemoOutput->viewport()->repaint();
    State.PauseTiming();
    form.MemoOutput->clear();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_ReadSamplesWindow)->Unit(benchmark::kMillisecond);
}  // namespace

namespace {
// A new main window translated through a 5,000-entry dictionary, as the shell does at start.
void BM_TranslateMainWindow(benchmark::State& State) {
  SampleWindow();
  WriteBenchLanguage(5000);
  auto dictionary = std::make_unique<TDictionary>();
  Dictionary = dictionary.get();
  Dictionary->Translate("a b");
  for (auto _ : State) {
    State.PauseTiming();
    auto form = std::make_unique<TfMain>();
    State.ResumeTiming();
    TranslateForm(*form);
    State.PauseTiming();
    form.reset();
    State.ResumeTiming();
  }
  Dictionary = nullptr;
}
BENCHMARK(BM_TranslateMainWindow)->Unit(benchmark::kMillisecond);
}  // namespace

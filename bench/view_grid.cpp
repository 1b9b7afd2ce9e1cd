// The grid over 100,000 rows of four columns: sorting by one and by three keys, one keystroke
// of the find dialog that leaves no row (filter, sort, paint), and a full-HD paint with 100 and
// with 1,000,000 rows. A program of its own, since widgets need the application object first.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <random>
#include <string>
#include <vector>

#include "WidgetBenchMain.h"
#include "ui/uDView.h"

namespace {
constexpr int BenchRows = 100000, Columns = 4;

// Words from a small vocabulary, so that the sort keys have many ties.
std::vector<std::string> RandomTexts(std::mt19937& Random, int Count) {
  static const char* const syllables[] = {"ka", "lo", "mi", "ne", "po", "ru", "se", "ta", "vi", "zu"};
  std::vector<std::string> texts(static_cast<std::size_t>(Count));
  for (std::string& text : texts)
    for (int k = 0; k < 3; ++k) text += syllables[Random() % 10];
  return texts;
}

struct TStoredRows {
  std::vector<std::vector<std::string>> Columns;
  TStoredRows() {
    std::mt19937 random(15);
    for (int c = 0; c < ::Columns; ++c) Columns.push_back(RandomTexts(random, BenchRows));
  }
};

const TStoredRows& Stored() {
  static const TStoredRows rows;
  return rows;
}

void SetUpGrid(TDView& Grid, int Rows, TDView::TOnGetData Data) {
  Grid.resize(1920, 1080);
  Grid.OnGetData = std::move(Data);
  for (int c = 0; c < Columns; ++c) Grid.AddColumn("Column " + std::to_string(c), 200, false, true, taLeftJustify);
  Grid.SetRowCount(Rows);
  Grid.show();
  QApplication::processEvents();
}

void StoredData(TDView&, std::string& Data, std::int32_t Column, std::int32_t Row, const TDRect&) {
  Data = Stored().Columns[std::size_t(Column)][std::size_t(Row)];
}

void Sort(benchmark::State& State, std::vector<std::int32_t> Keys) {
  TDView grid("Grid", nullptr);
  SetUpGrid(grid, BenchRows, StoredData);
  grid.SortColumns = Keys;
  grid.SortDescending.assign(Keys.size(), false);
  grid.SortDescending[0] = true;
  for (auto _ : State) grid.Resort();
}

void SortOneKey(benchmark::State& State) { Sort(State, {0}); }
BENCHMARK(SortOneKey)->Unit(benchmark::kMillisecond);

void SortThreeKeys(benchmark::State& State) { Sort(State, {0, 1, 2}); }
BENCHMARK(SortThreeKeys)->Unit(benchmark::kMillisecond);

// Each pattern differs from the last, as a keystroke makes it.
void FindKeystrokeMatchingNoRow(benchmark::State& State) {
  TDView grid("Grid", nullptr);
  SetUpGrid(grid, BenchRows, StoredData);
  grid.SortColumns = {0};
  grid.SortDescending = {false};
  TTextFilter& filter = grid.Filter();
  bool odd = false;
  for (auto _ : State) {
    filter.SetPattern((odd = !odd) ? "kaxq" : "kaxz");
    grid.repaint();
  }
  State.counters["shown"] = grid.ShownCount;
}
BENCHMARK(FindKeystrokeMatchingNoRow)->Unit(benchmark::kMillisecond);

// Texts made from the row number: a million rows need no storage.
void Paint(benchmark::State& State) {
  TDView grid("Grid", nullptr);
  SetUpGrid(grid, int(State.range(0)), [](TDView&, std::string& Data, std::int32_t Column, std::int32_t Row, const TDRect&) {
    Data = "cell " + std::to_string(Row) + "." + std::to_string(Column);
  });
  grid.ScrollLines(std::int32_t(State.range(0) / 2));
  for (auto _ : State) {
    grid.Invalidate();
    grid.repaint();
  }
}
BENCHMARK(Paint)->Arg(100)->Arg(1000000)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }

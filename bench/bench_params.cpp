// The command-line reader on a 1 MiB line of 100,000 tokens, and an options group of 1,000
// options read from and written to a settings section.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/uDIniFile.h"
#include "shell/uOptions.h"
#include "shell/uParams.h"

namespace {
constexpr std::size_t Tokens = 100'000;
constexpr std::size_t LineBytes = 1 << 20;
constexpr int Options = 1'000;

// Every token names a parameter; every tenth is quoted around a blank.
std::string CommandLine() {
  std::string line = "/usr/bin/treelevels";
  for (std::size_t i = 0; i < Tokens; ++i) {
    // Lengths spread so that the line is 1 MiB.
    const std::size_t length = ((i + 1) * LineBytes / Tokens) - (i * LineBytes / Tokens) - 1;
    const bool quoted = i % 10 == 0;
    std::string token = quoted ? "\"-V=a b" : "-V=" + std::to_string(i);
    token.resize(length - quoted, 'x');
    if (quoted) token += '"';
    line += ' ';
    line += token;
  }
  return line;
}

void ReadCommandLine1MiB(benchmark::State& state) {
  FreeParams();
  for (const char* name : {"Log", "Help", "Minimized", "Exit"}) RegisterParam(name, "", [](std::string_view) {});
  std::int64_t values = 0;
  RegisterParam("V", "", [&values](std::string_view Value) { values += std::int64_t(Value.size()); });
  const std::string line = CommandLine();
  for (auto _ : state) {
    values = 0;
    ReadCommandLine(line);
    benchmark::DoNotOptimize(values);
  }
  state.counters["MiB"] = double(line.size()) / double(1 << 20);
  FreeParams();
}
BENCHMARK(ReadCommandLine1MiB)->Unit(benchmark::kMillisecond);

struct TGroup {
  std::vector<TOption> Options;
  std::vector<TParam> Params;
};

// The kinds in turn, each key stored with a value that needs reading, not a default.
TGroup Group(TDIniFile& Ini) {
  constexpr TVisualStyle kinds[] = {vsCheck, vsSpin, vsFloat, vsCombo, vsString, vsStrings, vsTime, vsColor};
  TGroup group;
  for (int i = 0; i < Options; ++i) {
    const TVisualStyle kind = kinds[i % std::size(kinds)];
    group.Options.push_back({"Option" + std::to_string(i), kind, 1, 0, 1000, "First\tSecond\tThird", ""});
    TParam value{"some text\nover two lines", 500, 12.375};
    if (kind == vsCombo) value.Num = 2;
    group.Params.push_back(value);
  }
  RWParams(group.Options, group.Params, true, "Options", Ini);
  return group;
}

void RWParams1000Read(benchmark::State& state) {
  TDIniFile ini("/nonexistent/bench.ini");
  ini.LoadFromFile();
  TGroup group = Group(ini);
  for (auto _ : state) {
    RWParams(group.Options, group.Params, false, "Options", ini);
    benchmark::DoNotOptimize(group.Params.data());
  }
  // Marked saved, so that it does not try to write where it cannot.
  ini.LoadFromFile();
}
BENCHMARK(RWParams1000Read)->Unit(benchmark::kMicrosecond);

void RWParams1000Write(benchmark::State& state) {
  TDIniFile ini("/nonexistent/bench.ini");
  ini.LoadFromFile();
  TGroup group = Group(ini);
  for (auto _ : state) RWParams(group.Options, group.Params, true, "Options", ini);
  ini.LoadFromFile();
}
BENCHMARK(RWParams1000Write)->Unit(benchmark::kMicrosecond);
}  // namespace

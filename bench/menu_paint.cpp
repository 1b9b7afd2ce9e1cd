// A drop-down of 12 items (pictures, a shortcut, a separator, a submenu) opened for the first
// time: measured by our style and painted, texture on and off; and a repaint of one already
// measured. A program of its own, since a menu needs the application object first.
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <memory>

#include "WidgetBenchMain.h"
#include "files/uFiles.h"
#include "platform/FileSystem.h"
#include "shell/uGlobalOptions.h"
#include "ui/uMenus.h"

namespace {
constexpr const char* ItemNames[] = {"GlobalOptions1", "Sounds1",   "ViewIniFile1", "ViewLogFile1",
                                     "ViewAllLogFiles1", "Messages1", "Parameters1",  "WebHomepage1",
                                     "LocalHomepage1", "CheckForUpdate1", "About",    "Exit1"};

// The bar owns the drop-down; the images come from the Graphics folder beside the program.
std::unique_ptr<QMenuBar> TwelveItems() {
  auto bar = std::make_unique<QMenuBar>();
  QMenu* menu = bar->addMenu("&Options");
  menu->setObjectName("Options1");
  for (const char* name : ItemNames) {
    QAction* item = menu->addAction(QString(name).chopped(1) + "...");
    item->setObjectName(name);
  }
  menu->insertSeparator(menu->actions().value(6));
  menu->actions().last()->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  menu->actions().value(3)->setMenu(new QMenu(menu));
  PrepareMenu(*bar);
  return bar;
}

QMenu& DropDown(QMenuBar& Bar) { return *Bar.findChild<QMenu*>("Options1"); }

void FirstOpen(benchmark::State& State, bool Texture) {
  SetBackgroundTexture(Texture);
  for (auto _ : State) {
    State.PauseTiming();
    const std::unique_ptr<QMenuBar> bar = TwelveItems();
    State.ResumeTiming();
    QMenu& menu = DropDown(*bar);
    menu.adjustSize();
    QImage picture(menu.size(), QImage::Format_RGB32);
    menu.render(&picture);
    benchmark::DoNotOptimize(picture.constBits());
  }
}

void MeasuredAndPaintedTexture(benchmark::State& State) { FirstOpen(State, true); }
BENCHMARK(MeasuredAndPaintedTexture)->Unit(benchmark::kMillisecond);

void MeasuredAndPaintedPlain(benchmark::State& State) { FirstOpen(State, false); }
BENCHMARK(MeasuredAndPaintedPlain)->Unit(benchmark::kMillisecond);

void Repainted(benchmark::State& State) {
  SetBackgroundTexture(true);
  const std::unique_ptr<QMenuBar> bar = TwelveItems();
  QMenu& menu = DropDown(*bar);
  menu.adjustSize();
  QImage picture(menu.size(), QImage::Format_RGB32);
  for (auto _ : State) {
    menu.render(&picture);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(Repainted)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  // The program's folder, whose Graphics the images come from, is the build directory above.
  const auto root = std::filesystem::temp_directory_path() / "tl-bench-menu";
  qputenv("XDG_DATA_HOME", root.c_str());
  InitPaths((std::filesystem::path(ExecutablePath()).parent_path().parent_path() / "treelevels").string());
  return RunWidgetBenchmarks(argc, argv);
}

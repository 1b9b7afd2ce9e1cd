// The main window while it solves a large file: how long a click on the menu bar waits to be
// answered, when the progress first shows, and how long Stop takes to give an idle window.
// Usage: window_during_run [MB] (50 by default), offscreen.
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/uMain.h"
#include "files/uFiles.h"
#include "ui/uDLabel.h"

namespace {
// Many small trees of a few nodes each, about MB megabytes.
void WriteInput(const std::string& FileName, std::size_t MB) {
  std::ofstream out(FileName, std::ios::binary);
  const std::string tree = "(5,) (3,L) (8,R) (1,LL) (4,LR) ()\n";
  for (std::size_t written = 0; written < MB << 20; written += tree.size()) out << tree;
}

double Ms(const QElapsedTimer& Timer) { return double(Timer.nsecsElapsed()) / 1e6; }

// From posting a click on the Help menu's title to its menu being shown, in ms.
double MenuClick(TfMain& Form) {
  QMenuBar* bar = Form.MainMenu();
  const QPoint title = bar->actionGeometry(Form.Help1->menuAction()).center();
  QElapsedTimer timer;
  timer.start();
  double shown = -1;
  QTimer::singleShot(0, bar, [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, title); });
  const QDeadlineTimer deadline(10000);
  while (shown < 0 && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (Form.Help1->isVisible()) shown = Ms(timer);
  }
  Form.Help1->hide();
  return shown;
}
}  // namespace

int main(int argc, char** argv) {
  const std::size_t mb = argc > 1 ? std::size_t(std::atoi(argv[1])) : 50;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const auto root = std::filesystem::temp_directory_path() / "tl-bench-run";
  std::filesystem::create_directories(root);
  qputenv("XDG_DATA_HOME", root.c_str());
  InitPaths((root / "treelevels").string());
  QApplication application(argc, argv);
  const std::string input = (root / "large.txt").string();
  WriteInput(input, mb);

  TfMain form;
  form.show();
  // The whole run, to its end, with menu clicks all along.
  QElapsedTimer run;
  run.start();
  form.SolveFile(input);
  double progressShown = -1, worstClick = 0;
  std::vector<double> clicks;
  while (form.Running()) {
    clicks.push_back(MenuClick(form));
    worstClick = std::max(worstClick, clicks.back());
    if (progressShown < 0 && form.LabelProgress->isVisible()) progressShown = Ms(run);
    QTest::qWait(20);
  }
  const double whole = Ms(run);
  std::sort(clicks.begin(), clicks.end());
  std::printf("%zu MB solved in %.0f ms; progress shown after %.0f ms\n", mb, whole, progressShown);
  if (!clicks.empty())
    std::printf("menu click to menu shown during the run (%zu clicks): median %.1f ms, worst %.1f ms\n", clicks.size(),
                clicks[clicks.size() / 2], worstClick);

  // Stop in the middle of a run, to the window idle again.
  form.MemoOutput->clear();
  form.SolveFile(input);
  QTest::qWait(int(whole / 2));
  QElapsedTimer stop;
  stop.start();
  QTest::keyClick(&form, Qt::Key_Escape);
  const double toIdle = Ms(stop);
  std::printf("Escape at %.0f ms to an idle window: %.2f ms (running afterwards: %s)\n", whole / 2, toIdle,
              form.Running() ? "yes" : "no");
  std::filesystem::remove_all(root);
  return 0;
}

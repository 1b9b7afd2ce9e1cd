// Milliseconds from a message's DoMessage call to the end of the dialog's first paint, for a
// short message and for one of 200 lines; best and median of the runs.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/uFiles.h"
#include "shellui/uMsgDlg.h"

namespace {
using TClock = std::chrono::steady_clock;

// Closes each dialog right after its first paint and notes when that paint ended.
class TFirstPaint : public QObject {
 public:
  TClock::time_point Painted;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    auto* client = qobject_cast<QWidget*>(Watched);
    auto* dialog = client ? dynamic_cast<TfMsgDlg*>(client->parentWidget()) : nullptr;
    if (Event->type() == QEvent::Paint && dialog && client == dialog->Client() && !Pending) {
      Pending = true;
      QTimer::singleShot(0, dialog, [this, dialog] {
        Painted = TClock::now();
        Pending = false;
        dialog->close();
      });
    }
    return false;
  }

 private:
  bool Pending = false;
};

double Measure(TFirstPaint& Watch, const std::string& Text) {
  const TClock::time_point start = TClock::now();
  DoMessage(Text, {}, 15, {"OK"}, mlError, false);
  return std::chrono::duration<double, std::milli>(Watch.Painted - start).count();
}

void Report(const char* Name, TFirstPaint& Watch, const std::string& Text) {
  std::vector<double> times;
  for (int i = 0; i < 15; ++i) times.push_back(Measure(Watch, Text));
  std::sort(times.begin(), times.end());
  std::printf("%-28s best %6.2f  median %6.2f  worst %6.2f ms\n", Name, times.front(), times[times.size() / 2],
              times.back());
}
}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const auto root = std::filesystem::temp_directory_path() / "tl-bench-msgdlg";
  qputenv("XDG_DATA_HOME", root.c_str());
  InitPaths((root / "treelevels").string());
  QApplication application(argc, argv);
  InstallMessageDialog();
  TFirstPaint watch;
  application.installEventFilter(&watch);
  std::string lines;
  for (int i = 1; i <= 200; ++i) lines += "Line " + std::to_string(i) + " of a long report\n";
  Report("short message", watch, "Saved.");
  Report("200-line message", watch, lines);
  return 0;
}

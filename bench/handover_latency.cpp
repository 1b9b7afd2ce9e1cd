// From the start of a second treelevels to the moment the running instance reads its command
// line. This program stands as the running instance of the built treelevels' installation.
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/uFiles.h"
#include "shellui/uMultiIns.h"
#include "ui/uDApplication.h"

int main(int argc, char** argv) {
  TDApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: handover_latency BUILD_DIR/treelevels\n");
    return 2;
  }
  // Spelled as the second start will find itself.
  const std::string program = std::filesystem::canonical(argv[1]).string();
  InitPaths(program);
  if (!InitInstance(program)) return 1;
  QElapsedTimer clock;
  std::vector<double> times;
  AcceptHandovers([&](const std::string&) {
    times.push_back(double(clock.nsecsElapsed()) / 1e6);
    QCoreApplication::exit(0);
  });
  QTimer rescue;
  rescue.setSingleShot(true);
  QObject::connect(&rescue, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  for (int run = 0; run < 5; ++run) {
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    clock.start();
    second.start(QString::fromStdString(program), {"-Bench", "an argument with blanks"});
    rescue.start(10000);
    if (application.exec() != 0) {
      second.kill();
      second.waitForFinished();
      return 1;
    }
    second.waitForFinished();
  }
  std::sort(times.begin(), times.end());
  std::printf("best %.1f  median %.1f  worst %.1f\n", times[0], times[2], times[4]);
  FreeInstance();
  return 0;
}

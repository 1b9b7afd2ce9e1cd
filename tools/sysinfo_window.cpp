// Shows the system information window with this machine's readings and saves a picture of it
// to the file named by the first argument.
#include <QTimer>

#include "platform/SystemInfo.h"
#include "ui/uDApplication.h"
#include "ui/uSysInfo.h"

int main(int argc, char** argv) {
  TDApplication application(argc, argv);
  GatherSystemInfo();
  TfSysInfo window(nullptr);
  window.Fill(SysInfo());
  window.show();
  // Let the window finish painting all its controls before it is photographed.
  QTimer::singleShot(300, qApp, &QCoreApplication::quit);
  application.exec();
  return argc > 1 && window.grab().save(argv[1]) ? 0 : 1;
}

// Shows the system information window with this machine's readings and saves a picture of it
// to the file named by the first argument.
#include <QTimer>

#include "Photograph.h"
#include "platform/SystemInfo.h"
#include "ui/uDApplication.h"
#include "ui/uSysInfo.h"

int main(int argc, char** argv) {
  TDApplication application(argc, argv);
  LoadLanguage();
  GatherSystemInfo();
  fSysInfo = new TfSysInfo(nullptr);
  fSysInfo->Fill(SysInfo());
  fSysInfo->show();
  // One refresh a second later, as the About window's timer gives it, so that the usage has
  // a reading; then time to paint before the picture is taken.
  QTimer::singleShot(1000, [] {
    GatherSystemInfo();
    RefreshSystemInfo();
  });
  LetPaint(1300);
  const bool saved = argc > 1 && FramedPicture(*fSysInfo).save(argv[1]);
  delete fSysInfo;
  return saved ? 0 : 1;
}

// The splash screen as start-up shows it, photographed for the screenshot command.
#include <QPixmap>

#include "files/uFiles.h"
#include "shellui/uSplash.h"
#include "ui/uDApplication.h"

int main(int argc, char** argv) {
  TDApplication application(argc, argv);
  if (argc < 2) return 2;
  InitPaths();
  ShowSplashScreen();
  // Qt's own rendering of the window: reading the X server back under xvfb gives black pixels.
  const bool saved = fSplash->grab().save(argv[1]);
  HideSplashScreen(true);
  delete fSplash;
  return saved ? 0 : 1;
}

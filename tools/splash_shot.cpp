// The splash screen as start-up shows it, photographed for the screenshot command.
#include <QPixmap>

#include "Photograph.h"
#include "files/uFiles.h"
#include "shellui/uSplash.h"
#include "ui/uDApplication.h"

int main(int argc, char** argv) {
  TDApplication application(argc, argv);
  if (argc < 2) return 2;
  LoadLanguage();
  ShowSplashScreen();
  const bool saved = Photograph(*fSplash, argv[1]) == 0;
  HideSplashScreen(true);
  delete fSplash;
  return saved ? 0 : 1;
}

// The program entry of the window program.
#include "app/uMain.h"
#include "platform/CanberraEventSound.h"
#include "platform/SdlWaveOutput.h"
#include "ui/uDApplication.h"

int main(int argc, char** argv) {
  TDApplication application(argc, argv);
  application.setApplicationName(TL_PRODUCT_NAME);
  SetWaveOutput(NewSdlWaveOutput());
  SetEventSound(NewCanberraEventSound());
  RunMainWindow();
  SetEventSound(nullptr);
  SetWaveOutput(nullptr);
  return 0;
}

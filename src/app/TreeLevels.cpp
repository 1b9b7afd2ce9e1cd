// The program entry of the window program.
#include "app/uMain.h"
#include "platform/CanberraEventSound.h"
#include "platform/SdlWaveOutput.h"
#include "shellui/uCommon.h"
#include "ui/uDApplication.h"

int main(int argc, char** argv) {
  TDApplication application(argc, argv);
  application.setApplicationName(TL_PRODUCT_NAME);
  SetWaveOutput(NewSdlWaveOutput());
  SetEventSound(NewCanberraEventSound());
  CreateMainForm();
  // -Exit or a signal during start-up ends the program here, before the main form shows.
  if (!TDApplication::Terminated()) fMain->show();
  application.Run();
  CommonFree();
  SetEventSound(nullptr);
  SetWaveOutput(nullptr);
  return 0;
}

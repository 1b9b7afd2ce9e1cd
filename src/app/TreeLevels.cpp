// The program entry of the window program.
#include <cstdio>
#include <string>
#include <vector>

#include "app/uMain.h"
#include "platform/CanberraEventSound.h"
#include "platform/SdlWaveOutput.h"
#include "shellui/uCommon.h"
#include "ui/uDApplication.h"

int main(int argc, char** argv) {
  // Asked from a terminal: answered there, before any window or a running instance is involved.
  const std::string answer = CommandLineAnswer(std::vector<std::string>(argv, argv + argc));
  if (!answer.empty()) {
    std::fputs(answer.c_str(), stdout);
    return 0;
  }
  TDApplication application(argc, argv);
  application.setApplicationName(TL_PRODUCT_NAME);
  SetWaveOutput(NewSdlWaveOutput());
  SetEventSound(NewCanberraEventSound());
  RunMainWindow();
  SetEventSound(nullptr);
  SetWaveOutput(nullptr);
  return 0;
}

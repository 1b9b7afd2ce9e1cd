// The Sounds dialog over the program's sound table, with one sound playing (bold) and one whose
// file is missing (dimmed), saved to the file named by the first argument.
#include <stdlib.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "Photograph.h"
#include "platform/SdlWaveOutput.h"
#include "shell/uSounds.h"
#include "shellui/uCommon.h"
#include "shellui/ufSounds.h"
#include "ui/uDApplication.h"
#include "ui/uDButton.h"
#include "ui/uDView.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
    return 2;
  }
  // A picture needs no sound card.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TDApplication application(argc, argv);
  CommonCreate();
  CloseSplash();
  SetWaveOutput(NewSdlWaveOutput());
  // The buttons' sounds, as the first button registers them, and two more.
  TDButton("ButtonRegister", nullptr);
  AddSounds({"Warning", "Chime"}, false);
  auto* dialog = new TfSounds();
  dialog->show();
  bool saved = false;
  QTimer::singleShot(300, [&] {
    dialog->DViewSounds->Select(0, 0, Qt::NoModifier);
    dialog->DoAction(saPreview);
    saved = FramedPicture(*dialog).save(argv[1]);
    QApplication::quit();
  });
  application.exec();
  delete dialog;
  CommonFree();
  SetWaveOutput(nullptr);
  std::printf("%s\n", argv[1]);
  return saved ? 0 : 1;
}

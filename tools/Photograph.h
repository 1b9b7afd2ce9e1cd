// What the screenshot programs share: the picture file named on the command line, the
// program's texts in the system's language, and a photograph of a window as the screen shows it.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "files/uFiles.h"
#include "shell/uDictionary.h"
#include "shellui/uSplash.h"

// The texts in the language a start of the program would choose, as its dictionary reads them.
inline void LoadLanguage() {
  InitPaths();
  if (!Dictionary) Dictionary = new TDictionary();
}

// An existing per-user folder, made before the program looks for it: the usual start, not a
// first run whose Global Options dialog would wait for a user.
inline void MakeUserFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const std::filesystem::path data = dataHome && dataHome[0] == '/'
                                         ? std::filesystem::path(dataHome)
                                         : std::filesystem::path(home ? home : "/") / ".local/share";
  std::filesystem::create_directories(data / "Morvek" / "treelevels");
}

// The start's splash closed at once, so that it stands in front of no window photographed.
inline void CloseSplash() {
  if (fSplash) fSplash->close();
}

// Lets the program work and paint for Ms milliseconds; not through the application's quit,
// which closes the windows first.
inline void LetPaint(int Ms) {
  QEventLoop painting;
  QTimer::singleShot(Ms, &painting, &QEventLoop::quit);
  painting.exec();
}

// The window as a user sees it: read back from the screen, with the frame the window manager
// drew around it (waited for a while: a splash or a dialog has none).
inline QPixmap FramedPicture(const QWidget& Window) {
  for (int waited = 0; (Window.frameGeometry() == Window.geometry() || Window.frameGeometry().width() <= 1) && waited < 1000;
       waited += 50)
    LetPaint(50);
  const QRect frame = Window.frameGeometry();
  return Window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
}

// The picture file named by the first argument; null, after printing the usage, without one.
inline const char* PictureFileArgument(int argc, char** argv) {
  if (argc >= 2) return argv[1];
  std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
  return nullptr;
}

// Shows the window, lets it finish painting all its controls, and saves a picture of it.
inline int Photograph(QWidget& Window, const char* FileName) {
  Window.show();
  LetPaint(300);
  return FramedPicture(Window).save(FileName) ? 0 : 1;
}

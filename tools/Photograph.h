// What the screenshot programs share: the picture file named on the command line, and a
// photograph of a window once it has finished painting.
#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

// The picture file named by the first argument; null, after printing the usage, without one.
inline const char* PictureFileArgument(int argc, char** argv) {
  if (argc >= 2) return argv[1];
  std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
  return nullptr;
}

// Shows the window, lets it finish painting all its controls, and saves a picture of it.
inline int Photograph(QWidget& Window, const char* FileName) {
  Window.show();
  QTimer::singleShot(300, qApp, &QCoreApplication::quit);
  QCoreApplication::exec();
  return Window.grab().save(FileName) ? 0 : 1;
}

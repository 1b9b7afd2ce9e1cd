// Opens the colour dialog on a pale colour with its system-colour menu dropped from the
// "Current" swatch and saves a picture of the screen to the file named by the first argument.
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include "Photograph.h"
#include "files/uFiles.h"
#include "ui/uDApplication.h"
#include "ui/uDButton.h"
#include "ui/uGColor.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  TDApplication application(argc, argv);
  LoadLanguage();
  TDForm owner("fMain");
  TColor color = clSkyBlue;
  GetColor("Enter color", color, clBtnFace, [](TColor) {});
  TfGColor& dialog = *GColorDialog();
  dialog.move(20, 20);
  bool saved = false;
  QTimer::singleShot(300, [&] {
    const QPoint below = dialog.PanelCurrent->mapToGlobal(QPoint(0, dialog.PanelCurrent->height()));
    dialog.PopupMenu1->popup(below);
    dialog.PopupMenu1->setActiveAction(dialog.PopupMenu1->actions().value(15));
  });
  QTimer::singleShot(800, [&] {
    saved = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 640, 768).save(argv[1]);
    application.quit();
  });
  application.exec();
  return saved ? 0 : 1;
}

// Opens Options > Log > Logging Level of a window with the common menu and saves a picture of
// the screen with the window texture on (first argument) and off (second argument).
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "Photograph.h"
#include "core/uLogger.h"
#include "files/uFiles.h"
#include "shell/uGlobalOptions.h"
#include "shellui/uCommonMenu.h"
#include "ui/uDApplication.h"
#include "ui/uDForm.h"
#include "ui/uDictionaryUi.h"

namespace {
class TQuietLog : public TLogger {
 public:
  void Add(const std::string&, TMessageLevel) override {}
  void Add(const std::string&, TMessageLevel, double) override {}
};

QMenu* Submenu(QMenu& Menu, const char* Name) { return Menu.findChild<QMenu*>(Name); }

// Each menu opens beside the item of its parent, as a click would open it.
void OpenChain(TDForm& Form) {
  QMenu* options = Form.MainMenu()->findChild<QMenu*>("Options1");
  QMenu* log = Submenu(*options, "Log1");
  QMenu* levels = Submenu(*log, "LoggingLevel1");
  const QRect bar = Form.MainMenu()->actionGeometry(options->menuAction());
  options->popup(Form.MainMenu()->mapToGlobal(bar.bottomLeft()));
  options->setActiveAction(log->menuAction());
  log->popup(options->mapToGlobal(options->actionGeometry(log->menuAction()).topRight()));
  log->setActiveAction(levels->menuAction());
  levels->popup(log->mapToGlobal(log->actionGeometry(levels->menuAction()).topRight()));
}

bool SaveScreen(const char* File) {
  return QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 640, 360).save(File);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  TDApplication application(argc, argv);
  LoadLanguage();
  TQuietLog log;
  MainLog = &log;
  TDForm form("fMain");
  for (const char* name : {"File1", "Options1", "Help1"}) {
    QMenu* menu = form.MainMenu()->addMenu(QString(name).chopped(1));
    menu->setObjectName(name);
  }
  AddCommonMenu(form);
  // As the program's main window does once its menu is complete.
  TranslateForm(form);
  form.setGeometry(20, 20, 560, 300);
  form.show();
  bool saved = true;
  QTimer::singleShot(300, [&] { OpenChain(form); });
  QTimer::singleShot(800, [&] {
    saved &= SaveScreen(argv[1]);
    SetBackgroundTexture(false);
    for (QWidget* window : QApplication::topLevelWidgets()) window->update();
  });
  QTimer::singleShot(1300, [&] {
    saved &= SaveScreen(argv[2]);
    application.quit();
  });
  application.exec();
  MainLog = nullptr;
  return saved ? 0 : 1;
}

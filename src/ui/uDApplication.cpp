#include "ui/uDApplication.h"

#include <clocale>
#include <exception>

#include "platform/RepeatingTimer.h"
#include "shell/uMsg.h"
#include "ui/uQtRepeatingTimer.h"

TDApplication::TDApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
  // Qt takes the C library's locale from the environment; machine text stays in the C form.
  std::setlocale(LC_NUMERIC, "C");
  InstallQtRepeatingTimers();
}

// Qt's timers cannot outlive the application object.
TDApplication::~TDApplication() { SetRepeatingTimerFactory({}); }

bool TDApplication::notify(QObject* Receiver, QEvent* Event) {
  try {
    return QApplication::notify(Receiver, Event);
  } catch (const std::exception& E) {
    ErrorMessage(E.what());
  } catch (...) {
    ErrorMessage("Unknown error.");
  }
  return false;
}

#include "ui/uDApplication.h"

#include <clocale>
#include <exception>

#include "shell/uMsg.h"

TDApplication::TDApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
  // Qt takes the C library's locale from the environment; machine text stays in the C form.
  std::setlocale(LC_NUMERIC, "C");
}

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

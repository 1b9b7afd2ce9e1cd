#include "ui/uDApplication.h"

#include <clocale>
#include <exception>

#include "platform/MainThread.h"
#include "platform/RepeatingTimer.h"
#include "shell/uMsg.h"
#include "ui/uQtRepeatingTimer.h"

namespace {
void PostToEventLoop(std::function<void()> Task) {
  QMetaObject::invokeMethod(qApp, std::move(Task), Qt::QueuedConnection);
}
}  // namespace

TDApplication::TDApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
  // Qt takes the C library's locale from the environment; machine text stays in the C form.
  std::setlocale(LC_NUMERIC, "C");
  InstallQtRepeatingTimers();
  SetMainThreadPoster(PostToEventLoop);
  // Once the message loop ended nothing a worker hands over would run.
  connect(this, &QCoreApplication::aboutToQuit, [] { BeginMainThreadShutdown(); });
}

TDApplication::~TDApplication() {
  BeginMainThreadShutdown();
  SetMainThreadPoster(nullptr);
  // Qt's timers cannot outlive the application object.
  SetRepeatingTimerFactory({});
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

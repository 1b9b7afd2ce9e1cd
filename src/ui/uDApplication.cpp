#include "ui/uDApplication.h"

#include <clocale>
#include <exception>

#include <QWidget>

#include "platform/MainThread.h"
#include "platform/RepeatingTimer.h"
#include "platform/WindowActivation.h"
#include "shell/uMsg.h"
#include "ui/uQtRepeatingTimer.h"

namespace {
void PostToEventLoop(std::function<void()> Task) {
  QMetaObject::invokeMethod(qApp, std::move(Task), Qt::QueuedConnection);
}

// Menus and tool tips take the activation only for a moment; the user did not come back.
bool IsOwnWindowActivation(QObject* Receiver, QEvent* Event) {
  if (Event->type() != QEvent::WindowActivate || !Receiver->isWidgetType()) return false;
  const auto* widget = static_cast<QWidget*>(Receiver);
  const Qt::WindowType type = widget->windowType();
  return widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip;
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
    // Told after the activation was delivered, from the loop: a question asked then must not run
    // inside Qt's own switch of the active window.
    if (IsOwnWindowActivation(Receiver, Event)) PostToEventLoop(WindowActivated);
    return QApplication::notify(Receiver, Event);
  } catch (const std::exception& E) {
    ErrorMessage(E.what());
  } catch (...) {
    ErrorMessage("Unknown error.");
  }
  return false;
}

#include "ui/uDApplication.h"

#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <exception>

#include "core/uMsg.h"
#include "platform/MainThread.h"
#include "platform/RepeatingTimer.h"
#include "platform/WindowActivation.h"
#include "ui/uDForm.h"
#include "ui/uQtRepeatingTimer.h"

namespace {
void PostToEventLoop(std::function<void()> Task) {
  QMetaObject::invokeMethod(qApp, std::move(Task), Qt::QueuedConnection);
}

// A mouse button still held means a click in progress, which a modal message would swallow.
void PostWhenInputDone(std::function<void()> Task) {
  QTimer::singleShot(QGuiApplication::mouseButtons() == Qt::NoButton ? 0 : 50, qApp, [Task = std::move(Task)]() mutable {
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
      Task();
    else
      PostWhenInputDone(std::move(Task));
  });
}

constexpr std::array<int, 3> EndingSignals = {SIGTERM, SIGINT, SIGHUP};
// The handler may only write a byte; the event loop reads it on the main thread.
std::array<int, 2> SignalPipe = {-1, -1};

void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const auto written = write(SignalPipe[1], &byte, 1);
  errno = saved;
}

void CancelModalWindows() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || window->windowModality() == Qt::NonModal) continue;
    if (auto* form = dynamic_cast<TDForm*>(window))
      form->SetModalResult(mrCancel);
    else
      window->close();
  }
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
  SetLaterPoster(PostWhenInputDone);
  // Once the message loop ended nothing a worker hands over would run.
  connect(this, &QCoreApplication::aboutToQuit, [] { BeginMainThreadShutdown(); });
  CatchSignals();
}

TDApplication::~TDApplication() {
  for (const int signal : EndingSignals) std::signal(signal, SIG_DFL);
  delete SignalNotifier;
  for (int& end : SignalPipe) close(std::exchange(end, -1));
  BeginMainThreadShutdown();
  SetMainThreadPoster(nullptr);
  SetLaterPoster(nullptr);
  // Qt's timers cannot outlive the application object.
  SetRepeatingTimerFactory({});
}

void TDApplication::CatchSignals() {
  if (pipe2(SignalPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
  SignalNotifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read);
  connect(SignalNotifier, &QSocketNotifier::activated, [] {
    char bytes[16];
    while (read(SignalPipe[0], bytes, sizeof bytes) > 0) {
    }
    Terminate();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : EndingSignals) sigaction(signal, &action, nullptr);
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

int TDApplication::Run() {
  if (std::exchange(FTerminated, false)) {
    // Asked before the main form existed: its close handler has not run yet.
    if (MainForm && !std::exchange(FTerminating, true)) {
      MainForm->close();
      FTerminating = false;
    }
    return 0;
  }
  FRunning = true;
  // An earlier loop of this process, which ended, turned hand-overs away.
  EndMainThreadShutdown();
  const int result = exec();
  FRunning = false;
  FTerminated = false;
  return result;
}

void TDApplication::Terminate() {
  // The main form's close comes back here.
  if (FTerminating) return;
  FTerminating = true;
  FTerminated = true;
  CancelModalWindows();
  if (MainForm) MainForm->close();
  FTerminating = false;
  // Before the loop runs Qt drops an exit; Run then does not start it.
  if (FRunning) QCoreApplication::exit(0);
}

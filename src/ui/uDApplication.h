// The application object: Qt's, with errors thrown by event handlers reported through the
// message service instead of ending the program, the main thread's side of work handed over by
// workers, and one way to end the program from anywhere, at any time.
#pragma once

#include <QApplication>

class QSocketNotifier;

class TDApplication : public QApplication {
 public:
  TDApplication(int& Argc, char** Argv);
  ~TDApplication() override;
  bool notify(QObject* Receiver, QEvent* Event) override;

  // The message loop; returns at once when Terminate came before it.
  int Run();
  // Ends modal windows as Cancel, closes the main form through its close handler (which saves
  // its placement) and ends the message loop, also when it has not begun yet. SIGTERM, SIGINT
  // and SIGHUP come here.
  static void Terminate();
  // Asked to end and the loop has not ended yet.
  static bool Terminated() { return FTerminated; }

 private:
  static inline bool FTerminated = false;
  static inline bool FTerminating = false;
  static inline bool FRunning = false;
  QSocketNotifier* SignalNotifier = nullptr;
  void CatchSignals();
};

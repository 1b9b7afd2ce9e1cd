// The application object: Qt's, with errors thrown by event handlers reported through the
// message service instead of ending the program.
#pragma once

#include <QApplication>

class TDApplication : public QApplication {
 public:
  TDApplication(int& Argc, char** Argv);
  ~TDApplication() override;
  bool notify(QObject* Receiver, QEvent* Event) override;
};

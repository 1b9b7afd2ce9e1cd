// Plays a test's part in message dialogs: the actions are queued before the modal loop starts
// and run inside it, one whenever a dialog is open. A watchdog closes a dialog that the actions
// leave open, so that the test fails instead of hanging.
#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/uStrings.h"
#include "shellui/uMsgDlg.h"
#include "ui/uDButton.h"

class TMsgDlgDriver {
 public:
  using TAction = std::function<void(TfMsgDlg&)>;

  explicit TMsgDlgDriver(std::vector<TAction> Actions, int WatchdogMs = 10000) : Actions(std::move(Actions)) {
    Poll.setInterval(1);
    QObject::connect(&Poll, &QTimer::timeout, [this] { Step(); });
    Poll.start();
    Watchdog.setSingleShot(true);
    QObject::connect(&Watchdog, &QTimer::timeout, [this] {
      TimedOut = true;
      if (TfMsgDlg* dialog = OpenDialog()) dialog->close();
    });
    Watchdog.start(WatchdogMs);
  }

  // Every action ran and no dialog had to be closed by the watchdog.
  bool Finished() const { return !TimedOut && Next == Actions.size(); }

  static TfMsgDlg* OpenDialog() {
    auto* dialog = dynamic_cast<TfMsgDlg*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() ? dialog : nullptr;
  }

  // The shown answer button with this caption (accelerator marks ignored), or null.
  static TDButton* Answer(TfMsgDlg& Dialog, std::string Caption) {
    DelAmpersands(Caption);
    for (TDButton* button : Dialog.AnswerButtons) {
      std::string shown = button->Caption();
      DelAmpersands(shown);
      if (button->isVisible() && shown == Caption) return button;
    }
    return nullptr;
  }

  static TAction Click(const std::string& Caption) {
    return [Caption](TfMsgDlg& Dialog) {
      if (TDButton* button = Answer(Dialog, Caption)) QTest::mouseClick(button, Qt::LeftButton);
    };
  }

  std::size_t Next = 0;
  bool TimedOut = false;

 private:
  std::vector<TAction> Actions;
  QTimer Poll, Watchdog;

  void Step() {
    TfMsgDlg* dialog = OpenDialog();
    if (!dialog || Next >= Actions.size()) return;
    Actions[Next++](*dialog);
  }
};

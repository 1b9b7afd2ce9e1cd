// What the value dialogs' tests share: a main form to own the dialogs, plain regional settings,
// and modal use driven from inside the dialog's loop with a watchdog that fails instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "PlainRegionalSettings.h"
#include "ui/uDForm.h"

class ValueDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegionalSettings.TimeSeparator = ":";
    ASSERT_EQ(MainForm, nullptr);
    Main = std::make_unique<TDForm>("fMain");
    MainForm = Main.get();
  }
  // The dialogs die with their owner.
  void TearDown() override {
    Main.reset();
  }

  // Action runs once the modal loop that Open starts is running; a dialog still open after the
  // action and the watchdog's time is closed and the test fails.
  static void WhileModal(std::function<void(QWidget& Dialog)> Action, const std::function<void()>& Open) {
    bool acted = false;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      acted = true;
      Action(*dialog);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      timedOut = true;
      if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    watchdog.start(5000);
    Open();
    // What the dialog left queued runs before the next use, as it would while a user moves on.
    QCoreApplication::processEvents();
    EXPECT_TRUE(acted);
    EXPECT_FALSE(timedOut) << "the dialog stayed open";
  }

  // Alt keys reach the active window only.
  static void Activate(QWidget& Window) {
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  }

  std::unique_ptr<TDForm> Main;

 private:
  TPlainRegionalSettings Regional;
};

/*
 * Sends a window-activation event to each kind of widget and counts the listener's calls. The
 * listener is never called while the event is being delivered. Once queued events run, it is
 * called once for a plain window or a dialog, and not at all for a popup, a tool tip or a child
 * widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "platform/WindowActivation.h"

namespace {
TEST(WindowActivation, OnlyOurTopLevelWindowsTellAfterTheEventWasDelivered) {
  struct TCase {
    const char* Name;
    Qt::WindowType Type;
    bool Child;
    int Told;
  };
  const TCase cases[] = {
      {"window", Qt::Window, false, 1},
      {"dialog", Qt::Dialog, false, 1},
      {"popup menu", Qt::Popup, false, 0},
      {"tool tip", Qt::ToolTip, false, 0},
      {"a window's child", Qt::Widget, true, 0},
  };
  // What earlier tests' windows left queued is not this test's to count.
  QApplication::processEvents();
  int told = 0;
  SetWindowActivatedListener([&] { ++told; });
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    told = 0;
    QWidget top;
    QWidget* target = c.Child ? new QWidget(&top) : new QWidget(nullptr, c.Type);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(target, &activate);
    EXPECT_EQ(told, 0);
    QApplication::processEvents();
    EXPECT_EQ(told, c.Told);
    // A child is owned by top, which deletes it; the others have no parent and must be deleted
    // here.
    if (!c.Child) delete target;
  }
  SetWindowActivatedListener(nullptr);
}
}  // namespace

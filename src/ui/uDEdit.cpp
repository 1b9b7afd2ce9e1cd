/*
 * A one-line edit box named by its component name, where Ctrl+A selects all text.
 */
#include "ui/uDEdit.h"

#include <QKeyEvent>

TDEdit::TDEdit(const std::string& Name, QWidget* Parent) : QLineEdit(Parent) {
  setObjectName(QString::fromStdString(Name));
}

void TDEdit::keyPressEvent(QKeyEvent* Event) {
  // Only Ctrl alone matches: Ctrl+Shift+A and other combinations go to the base handler.
  if (Event->key() == Qt::Key_A && Event->modifiers() == Qt::ControlModifier) {
    selectAll();
    return;
  }
  QLineEdit::keyPressEvent(Event);
}

/*
 * Names the QPlainTextEdit, appends UTF-8 text, and selects all on Ctrl+A before the base class
 * sees the key.
 */
#include "ui/uDMemo.h"

#include <QKeyEvent>

TDMemo::TDMemo(const std::string& Name, QWidget* Parent) : QPlainTextEdit(Parent) {
  setObjectName(QString::fromStdString(Name));
}

void TDMemo::AddLines(std::string_view Lines) {
  appendPlainText(QString::fromUtf8(Lines.data(), qsizetype(Lines.size())));
}

void TDMemo::keyPressEvent(QKeyEvent* Event) {
  // Only Ctrl with no other modifier counts; Ctrl+Shift+A goes to the base class.
  if (Event->key() == Qt::Key_A && Event->modifiers() == Qt::ControlModifier) {
    selectAll();
    return;
  }
  QPlainTextEdit::keyPressEvent(Event);
}

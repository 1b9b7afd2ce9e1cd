/*
 * Keeps a QLabel above the edit. The label is created as a sibling with the edit as its buddy, and
 * PlaceLabel moves and sizes it after construction and after every move or resize of the edit.
 */
#include "ui/uDLabeledEdit.h"

#include <QLabel>

namespace {
constexpr int LabelSpacing = 3;
}  // namespace

TDLabeledEdit::TDLabeledEdit(const std::string& Name, QWidget* Parent)
    : TDEdit(Name, Parent), EditLabel(new QLabel(Parent)) {
  EditLabel->setObjectName(QString::fromStdString(Name + "Label"));
  EditLabel->setBuddy(this);
  PlaceLabel();
}

void TDLabeledEdit::PlaceLabel() {
  const int height = EditLabel->fontMetrics().height();
  EditLabel->setGeometry(x(), y() - LabelSpacing - height, width(), height);
}

void TDLabeledEdit::moveEvent(QMoveEvent* Event) {
  TDEdit::moveEvent(Event);
  PlaceLabel();
}

void TDLabeledEdit::resizeEvent(QResizeEvent* Event) {
  TDEdit::resizeEvent(Event);
  PlaceLabel();
}

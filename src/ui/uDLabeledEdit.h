// An edit box with its label above it; the label's accelerator focuses the edit.
#pragma once

#include <string>

#include "ui/uDEdit.h"

class QLabel;

class TDLabeledEdit : public TDEdit {
 public:
  // The label is a sibling of the edit, so that a form's translation reaches it as a label.
  TDLabeledEdit(const std::string& Name, QWidget* Parent);

  QLabel* EditLabel;

 protected:
  // The label follows the edit: its bottom 3 pixels above the edit's top, as wide as the edit.
  void moveEvent(QMoveEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void PlaceLabel();
};

// The "Find Text" dialog: edits a text filter while the grid behind it shows the result live.
#pragma once

#include "ui/uDForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TDButton;
class TTextFilter;

class TfFindDialog : public TDForm {
 public:
  // Reads the last pattern, the check boxes and the placement from the settings file.
  explicit TfFindDialog(QWidget* Parent = nullptr);

  QLabel* LabelText;
  QComboBox* cbPattern;
  QCheckBox* cbIgnoreCaseSensitive;
  QCheckBox* cbIgnoreDiacriticMarks;
  QCheckBox* cbWholeWordsOnly;
  QCheckBox* cbInteligentMode;
  TDButton* ButtonOk;
  TDButton* ButtonCancel;

  TTextFilter* Filter() const { return FFilter; }
  // Set after creation, so that the states read from the settings do not reach the filter
  // until the dialog is shown.
  void SetFilter(TTextFilter* Value) { FFilter = Value; }

 protected:
  void Resized() override;
  // Showing applies the shown check boxes, then the pattern.
  void showEvent(QShowEvent* Event) override;
  // Closing writes the settings, then resets the filter.
  void hideEvent(QHideEvent* Event) override;

 private:
  TTextFilter* FFilter = nullptr;

  void CreateComponents();
  void ConnectFilter();
  void ApplyBoxesToFilter();
  void ApplyToFilter();
  void RWOptions(bool Save);
};

// Shows the find dialog on Filter until the user closes it.
void ShowFindDialog(TTextFilter& Filter);

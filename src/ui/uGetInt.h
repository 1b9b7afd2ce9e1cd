// The number dialog: one whole number typed as an expression, or picked with the track bar, the
// spin buttons and the jump buttons, within a range; modal, or non-modal with a live preview.
#pragma once

#include <cstdint>
#include <string>

#include "ui/uValueDialog.h"

class QFrame;
class TDLabel;
class TDLabeledEdit;
class TDSpinButton;
class TDTrackBar;

class TfGetInt : public TValueDialog {
 public:
  explicit TfGetInt(QWidget* Parent = nullptr);
  ~TfGetInt() override;

  TDLabeledEdit* EditInput;
  TDTrackBar* TrackBar;
  TDSpinButton* UpDown;
  TDLabel* LabelMin;
  TDLabel* LabelNow;
  TDLabel* LabelMax;
  QFrame* Bevel1;

 protected:
  void InitControls() override;
  void ShowValue(const QObject* Source) override;
  QLineEdit* InputControl() const override;

 private:
  void CreateComponents();
  void ConnectComponents();
  void EditChanged();
};

// The dialog while it exists; created on first use with the main window as owner.
extern TfGetInt* fGetInt;

bool GetNumber(const std::string& Caption, std::int64_t& Value, std::int64_t Min, std::int64_t Default,
               std::int64_t Max, TApplyProc ApplyProc = {});
bool GetInt(const std::string& Caption, std::int32_t& Value, std::int32_t Min, std::int32_t Max,
            std::int32_t Default, TApplyProc ApplyProc = {});

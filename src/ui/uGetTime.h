// The duration dialog: milliseconds typed as [[[d:]h:]m:]s or set with a track bar and spin
// buttons for hours, minutes, seconds and milliseconds; modal, or non-modal with a live preview.
#pragma once

#include <cstdint>
#include <string>

#include "ui/uValueDialog.h"

class TDEdit;
class TDLabel;
class TDSpinButton;
class TDTrackBar;

class TfGetTime : public TValueDialog {
 public:
  explicit TfGetTime(QWidget* Parent = nullptr);
  ~TfGetTime() override;

  TDEdit* EditInput;
  TDTrackBar* TrackBarH;
  TDTrackBar* TrackBarM;
  TDTrackBar* TrackBarS;
  TDTrackBar* TrackBarD;
  TDLabel* Label1;
  TDLabel* Label2;
  TDLabel* Label3;
  TDLabel* Label4;
  TDLabel* LabelH;
  TDLabel* LabelM;
  TDLabel* LabelS;
  TDLabel* LabelD;
  // Their tags hold their steps in milliseconds.
  TDSpinButton* SpinButtonH;
  TDSpinButton* SpinButtonM;
  TDSpinButton* SpinButtonS;
  TDSpinButton* SpinButtonD;

 protected:
  void InitControls() override;
  void ShowValue(const QObject* Source) override;
  QLineEdit* InputControl() const override;

 private:
  void CreateComponents();
  void CreatePartRow(int Part);
  void ConnectComponents();
  void EditChanged();
  void TrackBarChanged(const QObject* Source);
  void Spin(const TDSpinButton& Sender, bool Up);
};

// The dialog while it exists; created on first use with the main window as owner.
extern TfGetTime* fGetTime;

// Milliseconds. The typed text is read up to 2147483647 ms.
bool GetTime(const std::string& Caption, std::int64_t& Milliseconds, std::int64_t Min, std::int64_t Default,
             std::int64_t Max, TApplyProc ApplyProc = {});
bool GetTime(const std::string& Caption, std::int32_t& Milliseconds, std::int32_t Min, std::int32_t Default,
             std::int32_t Max, TApplyProc ApplyProc = {});

// The duration dialog: milliseconds typed as [[[d:]h:]m:]s or set with a track bar and spin
// buttons for hours, minutes, seconds and milliseconds; modal, or non-modal with a live preview.
#pragma once

#include <cstdint>
#include <string>

#include "parser/uParserMsg.h"
#include "ui/uDForm.h"
#include "ui/uGetInt.h"

class TDButton;
class TDEdit;
class TDLabel;
class TDMemo;
class TDSpinButton;
class TDTrackBar;

class TfGetTime : public TDForm {
 public:
  explicit TfGetTime(QWidget* Parent = nullptr);
  ~TfGetTime() override;

  TDEdit* EditInput;
  TDMemo* EditError;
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
  TDSpinButton* SpinButtonH;
  TDSpinButton* SpinButtonM;
  TDSpinButton* SpinButtonS;
  TDSpinButton* SpinButtonD;
  TDButton* ButtonMin;
  TDButton* ButtonCur;
  TDButton* ButtonDef;
  TDButton* ButtonMax;
  TDButton* ButtonOk;
  TDButton* ButtonCancel;
  TDButton* ButtonApply;

  // Milliseconds.
  std::int64_t MinValue = 0, CurValue = 0, DefValue = 0, MaxValue = 0, NowValue = 0;
  TApplyProc ApplyProc;
  TParserMessages Messages;

  // True when the modal dialog ended with OK; always true when non-modal.
  bool Execute(const std::string& Caption, std::int64_t& Value, std::int64_t Min, std::int64_t Default,
               std::int64_t Max, TApplyProc Apply);

 protected:
  void Resized() override;
  void keyPressEvent(QKeyEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  bool Updating = false;
  bool NonModal = false;

  void CreateComponents();
  void ConnectComponents();
  void SetRange(std::int64_t Value, std::int64_t Min, std::int64_t Default, std::int64_t Max);
  void InitTrackBars();
  void ChangeValue(std::int64_t Value, const QObject* Source);
  void ShowValue(const QObject* Source);
  void EditChanged();
  void TrackBarChanged(const QObject* Source);
  void Spin(TDSpinButton& Sender, bool Up);
  void Apply();
  void CancelNonModal();
  void EndNonModal();
};

extern TfGetTime* fGetTime;

bool GetTime(const std::string& Caption, std::int64_t& Milliseconds, std::int64_t Min, std::int64_t Default,
             std::int64_t Max, TApplyProc ApplyProc = {});
bool GetTime(const std::string& Caption, std::int32_t& Milliseconds, std::int32_t Min, std::int32_t Default,
             std::int32_t Max, TApplyProc ApplyProc = {});

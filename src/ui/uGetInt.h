// The number dialog: one whole number typed as an expression, or picked with the track bar, the
// spin buttons and the jump buttons, within a range; modal, or non-modal with a live preview.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "parser/uParserMsg.h"
#include "ui/uDForm.h"

class QFrame;
class TDButton;
class TDLabel;
class TDLabeledEdit;
class TDMemo;
class TDSpinButton;
class TDTrackBar;

// Receives every new value of a non-modal dialog; none makes the dialog modal.
using TApplyProc = std::function<void(std::int64_t Value)>;

class TfGetInt : public TDForm {
 public:
  explicit TfGetInt(QWidget* Parent = nullptr);
  ~TfGetInt() override;

  TDLabeledEdit* EditInput;
  TDMemo* EditError;
  TDTrackBar* TrackBar;
  TDSpinButton* UpDown;
  TDLabel* LabelMin;
  TDLabel* LabelNow;
  TDLabel* LabelMax;
  TDButton* ButtonMin;
  TDButton* ButtonCur;
  TDButton* ButtonDef;
  TDButton* ButtonMax;
  TDButton* ButtonOk;
  TDButton* ButtonCancel;
  TDButton* ButtonApply;
  QFrame* Bevel1;

  std::int64_t MinValue = 0, CurValue = 0, DefValue = 0, MaxValue = 0, NowValue = 0;
  TApplyProc ApplyProc;
  TParserMessages Messages;

  // The opening steps: range, caption, controls, then shown (modal without ApplyProc).
  // True when the modal dialog ended with OK; always true when non-modal.
  bool Execute(const std::string& Caption, std::int64_t& Value, std::int64_t Min, std::int64_t Default,
               std::int64_t Max, TApplyProc Apply);

 protected:
  void Resized() override;
  void keyPressEvent(QKeyEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  // Set while the controls are brought in step, so that their change events do not echo.
  bool Updating = false;
  bool NonModal = false;

  void CreateComponents();
  void ConnectComponents();
  void SetRange(std::int64_t Value, std::int64_t Min, std::int64_t Default, std::int64_t Max);
  void InitTrackBar();
  // NowValue := Value, every control but Source shown again, then ApplyProc.
  void ChangeValue(std::int64_t Value, const QObject* Source);
  void ShowValue(const QObject* Source);
  void EditChanged();
  void SpinUp();
  void SpinDown();
  void Apply();
  // Non-modal: the caller gets CurValue back when NowValue moved away from it.
  void CancelNonModal();
  void EndNonModal();
};

// The dialog while it exists; created on first use with the main window as owner.
extern TfGetInt* fGetInt;

// A call while the dialog is open non-modally ends that use as Cancel first.
bool GetNumber(const std::string& Caption, std::int64_t& Value, std::int64_t Min, std::int64_t Default,
               std::int64_t Max, TApplyProc ApplyProc = {});
bool GetInt(const std::string& Caption, std::int32_t& Value, std::int32_t Min, std::int32_t Max,
            std::int32_t Default, TApplyProc ApplyProc = {});

// What the number and the duration dialog share: the range with the current and the default
// value, the jump buttons, the message memo, the OK, Cancel and Apply row, and the modal and the
// non-modal use with its apply function.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "parser/uParserMsg.h"
#include "ui/uDForm.h"

class QLineEdit;
class TDButton;
class TDMemo;

// Receives every new value of a non-modal dialog; none makes the dialog modal.
using TApplyProc = std::function<void(std::int64_t Value)>;

class TValueDialog : public TDForm {
 public:
  TDMemo* EditError;
  TDButton* ButtonMin;
  TDButton* ButtonCur;
  TDButton* ButtonDef;
  TDButton* ButtonMax;
  TDButton* ButtonOk;
  TDButton* ButtonCancel;
  TDButton* ButtonApply;

  std::int64_t MinValue = 0, CurValue = 0, DefValue = 0, MaxValue = 0, NowValue = 0;
  TApplyProc ApplyProc;
  TParserMessages Messages;

  // The opening steps: range, caption, controls, then shown; modal without Apply. A dialog still
  // open non-modally ends that use as Cancel first. True when the modal dialog ended with OK
  // (Value is then the new value); always true when non-modal.
  bool Execute(const std::string& Caption, std::int64_t& Value, std::int64_t Min, std::int64_t Default,
               std::int64_t Max, TApplyProc Apply);
  bool NonModal() const { return FNonModal; }

 protected:
  // JumpCaptions are the captions of the Min, Cur, Def and Max buttons, placed in a row at JumpTop.
  TValueDialog(const std::string& Name, QWidget* Parent, const char* const (&JumpCaptions)[4], int JumpTop);

  // The range is set; the controls take it.
  virtual void InitControls() = 0;
  // Shows NowValue in every control but Source, the one the user is changing.
  virtual void ShowValue(const QObject* Source) = 0;
  // The edit to select and focus when the dialog opens.
  virtual QLineEdit* InputControl() const = 0;

  // NowValue := Value, the others brought in step without echo, then ApplyProc when it changed.
  void ChangeValue(std::int64_t Value, const QObject* Source);
  // The messages of the last reading replace EditError's text, and the list is emptied.
  void ShowMessages();
  // While set, the controls' change events come from the dialog itself.
  bool Updating() const { return FUpdating; }

  void Resized() override;
  // Showing selects the edit's text and focuses it.
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  bool FUpdating = false;
  bool FNonModal = false;

  void CreateButtons(const char* const (&JumpCaptions)[4], int JumpTop);
  void ConnectButtons();
  void SetRange(std::int64_t Value, std::int64_t Min, std::int64_t Default, std::int64_t Max);
  void UpdateJumpButtons();
  void CallApplyProc(std::int64_t Value);
  void Show(bool Modal);
  // Non-modal: OK keeps the value; anything else gives the caller CurValue back when it moved.
  void EndNonModal(bool Ok);
};

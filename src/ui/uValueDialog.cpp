/*
 * Runs a dialog that edits one 64-bit value within a range: four jump buttons set it to the
 * minimum, the starting value, the default or the maximum, and OK, Cancel and Apply finish.
 * Without an apply function Execute shows it modally and returns the value on OK; with one it
 * shows it non-modally and reports each change, reapplying the starting value when cancelled or
 * closed. ChangeValue stores a value from a control, refreshes the display and calls the apply
 * function.
 */
#include "ui/uValueDialog.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <algorithm>
#include <array>

#include "core/uStrings.h"
#include "core/uTranslate.h"
#include "ui/uButtonRow.h"
#include "ui/uDButton.h"
#include "ui/uDMemo.h"

namespace {
constexpr int JumpLeft = 8;
constexpr int JumpPitch = 84;
}  // namespace

TValueDialog::TValueDialog(const std::string& Name, QWidget* Parent, const char* const (&JumpCaptions)[4],
                           int JumpTop)
    : TDForm(Name, Parent) {
  SetBorderStyle(bsDialog);
  EditError = new TDMemo("EditError", Client());
  EditError->setReadOnly(true);
  EditError->setFocusPolicy(Qt::ClickFocus);
  CreateButtons(JumpCaptions, JumpTop);
  ConnectButtons();
}

void TValueDialog::CreateButtons(const char* const (&JumpCaptions)[4], int JumpTop) {
  QWidget* client = Client();
  ButtonMin = new TDButton("ButtonMin", client, JumpCaptions[0]);
  ButtonCur = new TDButton("ButtonCur", client, JumpCaptions[1]);
  ButtonDef = new TDButton("ButtonDef", client, JumpCaptions[2]);
  ButtonMax = new TDButton("ButtonMax", client, JumpCaptions[3]);
  // The jump buttons sit 84 apart from x = 8, at 8, 92, 176 and 260; OK, Cancel and Apply are
  // placed by Resized.
  int left = JumpLeft;
  for (TDButton* button : {ButtonMin, ButtonCur, ButtonDef, ButtonMax}) {
    button->move(left, JumpTop);
    left += JumpPitch;
  }
  ButtonOk = new TDButton("ButtonOk", client, "&OK");
  ButtonOk->setDefault(true);
  ButtonCancel = new TDButton("ButtonCancel", client, "&Cancel");
  ButtonCancel->Cancel = true;
  ButtonApply = new TDButton("ButtonApply", client, "&Apply");
}

void TValueDialog::ConnectButtons() {
  const std::array<std::pair<TDButton*, std::int64_t TValueDialog::*>, 4> jumps = {
      {{ButtonMin, &TValueDialog::MinValue},
       {ButtonCur, &TValueDialog::CurValue},
       {ButtonDef, &TValueDialog::DefValue},
       {ButtonMax, &TValueDialog::MaxValue}}};
  for (const auto& jump : jumps) {
    const auto value = jump.second;
    // The lambda keeps a member pointer, so a click reads the value Execute set last, not the one
    // at connection time.
    connect(jump.first, &QPushButton::clicked, this, [this, value] { ChangeValue(this->*value, nullptr); });
  }
  connect(ButtonOk, &QPushButton::clicked, this, [this] {
    if (!FNonModal) return SetModalResult(mrOk);
    // Ending the non-modal session first leaves the close event that follows nothing to revert.
    EndNonModal(true);
    close();
  });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] {
    if (!FNonModal) return SetModalResult(mrCancel);
    EndNonModal(false);
    close();
  });
  connect(ButtonApply, &QPushButton::clicked, this, [this] { CallApplyProc(NowValue); });
}

bool TValueDialog::Execute(const std::string& Caption, std::int64_t& Value, std::int64_t Min, std::int64_t Default,
                           std::int64_t Max, TApplyProc Apply) {
  // A dialog still open non-modally from an earlier call is ended as cancelled, reverting through
  // the old apply function before it is replaced.
  EndNonModal(false);
  ApplyProc = std::move(Apply);
  ButtonApply->setEnabled(bool(ApplyProc));
  SetRange(Value, Min, Default, Max);
  std::string caption = Caption;
  DelAmpersands(caption);
  SetCaption(Translate(caption));
  Messages.Clear();
  EditError->clear();
  FUpdating = true;
  InitControls();
  ShowValue(nullptr);
  UpdateJumpButtons();
  FUpdating = false;
  if (ApplyProc) {
    // Returns at once with Value untouched; the caller learns of changes through the apply
    // function.
    Show(false);
    return true;
  }
  Show(true);
  if (ModalResult() != mrOk) return false;
  Value = NowValue;
  return true;
}

void TValueDialog::SetRange(std::int64_t Value, std::int64_t Min, std::int64_t Default, std::int64_t Max) {
  MinValue = Min;
  DefValue = Default;
  // A maximum below the minimum is raised to it and the value clamped: 150 with range 0 to 100
  // starts at 100. The default is not clamped.
  MaxValue = std::max(Max, Min);
  CurValue = std::clamp(Value, MinValue, MaxValue);
  NowValue = CurValue;
}

void TValueDialog::Show(bool Modal) {
  FNonModal = !Modal;
  // Over the window that asks; one already open stays where the user put it.
  if (!isVisible()) Center();
  // Changing a window's flags hides it: only when they change.
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == Modal) setWindowFlag(Qt::WindowStaysOnTopHint, !Modal);
  if (!Modal) {
    show();
    raise();
    activateWindow();
    return;
  }
  ShowModal();
}

void TValueDialog::ChangeValue(std::int64_t Value, const QObject* Source) {
  // Compared before storing, so the apply function runs only for a real change while the display
  // is refreshed every time.
  const bool changed = Value != NowValue;
  NowValue = Value;
  // What was said about a typed text does not hold for a value another control set.
  if (Source != InputControl()) EditError->clear();
  FUpdating = true;
  ShowValue(Source);
  UpdateJumpButtons();
  FUpdating = false;
  if (changed) CallApplyProc(NowValue);
}

// Through a copy: the apply function may open the dialog again, which replaces ApplyProc.
void TValueDialog::CallApplyProc(std::int64_t Value) {
  if (!ApplyProc) return;
  const TApplyProc apply = ApplyProc;
  apply(Value);
}

void TValueDialog::UpdateJumpButtons() {
  ButtonMin->setEnabled(NowValue != MinValue);
  ButtonCur->setEnabled(NowValue != CurValue);
  ButtonDef->setEnabled(NowValue != DefValue);
  ButtonMax->setEnabled(NowValue != MaxValue);
}

void TValueDialog::ShowMessages() {
  std::string text;
  Messages.ToText(text);
  Messages.Clear();
  EditError->setPlainText(QString::fromStdString(text));
}

void TValueDialog::EndNonModal(bool Ok) {
  if (!FNonModal) return;
  FNonModal = false;
  // A revert is needed only when the applied value differs from the starting one.
  if (!Ok && NowValue != CurValue) CallApplyProc(CurValue);
}

void TValueDialog::Resized() {
  const std::array<QWidget*, 3> row = {ButtonOk, ButtonCancel, ButtonApply};
  PlaceButtonRow(row, ClientWidth(), ClientHeight(), LayoutScale());
}

void TValueDialog::showEvent(QShowEvent* Event) {
  TDForm::showEvent(Event);
  // A show coming from the window system keeps the user's selection; a show by the program focuses
  // the input and selects all of it.
  if (Event->spontaneous()) return;
  InputControl()->setFocus();
  InputControl()->selectAll();
}

void TValueDialog::closeEvent(QCloseEvent* Event) {
  EndNonModal(false);
  TDForm::closeEvent(Event);
}

/*
 * Asks for one line of text in a shared modal TfGetStr. Execute sets the caption, length limit and
 * echo mode, then shows the current text through ShowText, which also records in Shown whether the
 * edit displays that text unchanged. Result returns Shown when it is set, so an untouched text
 * comes back with its original bytes, and any user edit clears Shown. UpdateButtons disables Cur
 * or Def whenever the result already equals that text.
 */
#include "ui/uGetStr.h"

#include <QProxyStyle>
#include <QShowEvent>
#include <array>
#include <limits>

#include "core/uStrings.h"
#include "core/uTranslate.h"
#include "ui/uButtonRow.h"
#include "ui/uDButton.h"
#include "ui/uDEdit.h"
#include "ui/uDictionaryUi.h"

TfGetStr* fGetStr = nullptr;

namespace {
constexpr int FormClientWidth = 345;
constexpr int FormClientHeight = 72;

// Masks with "*" whatever the platform's style would use.
class TStarMaskStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* ReturnData) const override {
    if (Hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(Hint, Option, Widget, ReturnData);
  }
};
}  // namespace

TfGetStr::TfGetStr(QWidget* Parent) : TDForm("fGetStr", Parent) {
  SetBorderStyle(bsDialog);
  CreateComponents();
  ConnectComponents();
  SetClientSize(FormClientWidth, FormClientHeight);
  TranslateForm(*this);
}

TfGetStr::~TfGetStr() {
  if (fGetStr == this) fGetStr = nullptr;
}

void TfGetStr::CreateComponents() {
  QWidget* client = Client();
  EditInput = new TDEdit("EditInput", client);
  EditInput->setGeometry(8, 8, 329, 21);
  auto* mask = new TStarMaskStyle;
  // setStyle does not give the edit ownership of the style; parenting the style to the edit
  // deletes it along with the edit.
  mask->setParent(EditInput);
  EditInput->setStyle(mask);
  ButtonOK = new TDButton("ButtonOK", client, "&OK");
  ButtonOK->setDefault(true);
  ButtonCancel = new TDButton("ButtonCancel", client, "&Cancel");
  ButtonCancel->Cancel = true;
  ButtonCur = new TDButton("ButtonCur", client, "C&ur");
  ButtonDef = new TDButton("ButtonDef", client, "&Def");
}

void TfGetStr::ConnectComponents() {
  connect(EditInput, &QLineEdit::textEdited, this, [this] {
    // textEdited fires only for user edits and not for SetText, so only typing drops the kept text
    // and makes Result read the edit.
    Shown.reset();
    UpdateButtons();
  });
  connect(ButtonCur, &QPushButton::clicked, this, [this] { ShowText(CurText); });
  connect(ButtonDef, &QPushButton::clicked, this, [this] { ShowText(DefText); });
  connect(ButtonOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TfGetStr::Resized() {
  const std::array<QWidget*, 2> row = {ButtonOK, ButtonCancel};
  PlaceButtonRow(row, ClientWidth(), ClientHeight(), LayoutScale());
  // Cur and Def take OK's row and size at the left, after PlaceButtonRow has placed OK.
  ButtonCur->setGeometry(8, ButtonOK->y(), ButtonOK->width(), ButtonOK->height());
  ButtonDef->setGeometry(92, ButtonOK->y(), ButtonOK->width(), ButtonOK->height());
}

void TfGetStr::ShowText(const std::string& Text) {
  EditInput->SetText(Text);
  EditInput->selectAll();
  // A text cut at the maximum length is no longer the one given.
  if (EditInput->text() == QString::fromUtf8(Text.data(), qsizetype(Text.size())))
    Shown = Text;
  else
    Shown.reset();
  UpdateButtons();
}

void TfGetStr::showEvent(QShowEvent* Event) {
  TDForm::showEvent(Event);
  // A spontaneous show comes from the window system, as when a minimised window is restored; the
  // focus and selection the user left are kept then.
  if (Event->spontaneous()) return;
  EditInput->setFocus();
  EditInput->selectAll();
}

std::string TfGetStr::Result() const { return Shown ? *Shown : EditInput->Text(); }

void TfGetStr::UpdateButtons() {
  const std::string text = Result();
  // On opening, the result is CurText, so Cur starts disabled, and Def does too when DefaultText
  // equals it.
  ButtonCur->setEnabled(text != CurText);
  ButtonDef->setEnabled(text != DefText);
}

bool TfGetStr::Execute(const std::string& Caption, std::string& Text, const std::string& DefaultText, bool Password,
                       std::int32_t MaxLength) {
  std::string caption = Caption;
  DelAmpersands(caption);
  SetCaption(Translate(caption));
  CurText = Text;
  DefText = DefaultText;
  // The limit and echo mode are set before ShowText, so its comparison sees this call's limit; a
  // MaxLength of 0 or below sets none.
  EditInput->setMaxLength(MaxLength > 0 ? MaxLength : std::numeric_limits<int>::max());
  EditInput->setEchoMode(Password ? QLineEdit::Password : QLineEdit::Normal);
  ShowText(CurText);
  // Cancel or closing the window leaves Text as it was.
  if (ShowModal() != mrOk) return false;
  Text = Result();
  return true;
}

bool GetStr(const std::string& Caption, std::string& Text, const std::string& DefaultText, bool Password,
            std::int32_t MaxLength) {
  if (!fGetStr) fGetStr = new TfGetStr(MainForm);
  return fGetStr->Execute(Caption, Text, DefaultText, Password, MaxLength);
}

/*
 * Asks for one whole number through a shared TfGetInt, a TValueDialog whose edit, track bar, spin
 * buttons and value labels all show the same NowValue. Each control's change goes to ChangeValue
 * with that control as its source, and ShowValue then updates every other control, so the text
 * being typed or the bar being dragged is not overwritten. InitControls sets the bound labels and
 * the bar's range from MinValue and MaxValue. GetNumber creates the dialog on first use, and
 * GetInt wraps it for 32-bit values.
 */
#include "ui/uGetInt.h"

#include <QFrame>
#include <QLabel>
#include <algorithm>
#include <limits>

#include "core/uOutputFormat.h"
#include "parser/uInputFormat.h"
#include "ui/uDLabel.h"
#include "ui/uDLabeledEdit.h"
#include "ui/uDMemo.h"
#include "ui/uDSpinButton.h"
#include "ui/uDTrackBar.h"
#include "ui/uDictionaryUi.h"

TfGetInt* fGetInt = nullptr;

namespace {
bool AskJpegQuality(std::int32_t& Quality) { return GetInt("JPEG Quality", Quality, 1, 100, 90); }
// The comma expression stores AskJpegQuality in JpegQualityQuery during static initialisation, so
// that hook asks through this dialog for a value from 1 to 100, default 90.
[[maybe_unused]] const bool JpegQualityAsked = (JpegQualityQuery = AskJpegQuality, true);

constexpr int FormClientWidth = 345;
constexpr int FormClientHeight = 224;
constexpr const char* JumpCaptions[4] = {"&Min", "C&ur", "&Def", "Ma&x"};
constexpr int JumpTop = 150;

// The track bar holds 32-bit positions.
int TrackPosition(std::int64_t Value) {
  // Values beyond the int range sit at the bar's ends, while the edit and labels still show the
  // full value; e.g. 5000000000 takes position 2147483647.
  return int(std::clamp<std::int64_t>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// About twenty ticks over the range.
int TickFrequency(std::int64_t Min, std::int64_t Max) {
  // The difference is taken in unsigned 64 bits, so even the full int64 span cannot overflow; e.g.
  // 1 to 100 gives span 99 and (99 + 19) / 20 = 5.
  const std::uint64_t span = std::uint64_t(Max) - std::uint64_t(Min);
  return int((std::min<std::uint64_t>(span, 1073741823) + 19) / 20);
}

TDLabel* CreateValueLabel(QWidget* Parent, const char* Name, TAlignment Alignment, int Left) {
  auto* label = new TDLabel(Name, Parent);
  label->SetAlignment(Alignment);
  label->setGeometry(Left, 94, 105, 17);
  return label;
}

std::string ValueText(std::int64_t Value) { return NumberToText(Value, 0, ofRegional); }
}  // namespace

TfGetInt::TfGetInt(QWidget* Parent) : TValueDialog("fGetInt", Parent, JumpCaptions, JumpTop) {
  CreateComponents();
  ConnectComponents();
  SetClientSize(FormClientWidth, FormClientHeight);
  TranslateForm(*this);
}

TfGetInt::~TfGetInt() {
  // Clears the shared pointer only when it names this dialog, so GetNumber makes a new one once
  // the owner has destroyed it.
  if (fGetInt == this) fGetInt = nullptr;
}

void TfGetInt::CreateComponents() {
  QWidget* client = Client();
  EditInput = new TDLabeledEdit("EditInput", client);
  EditInput->EditLabel->setText("&Value");
  EditInput->SetText("0");
  // A pasted text is read whole, never cut at Qt's default length.
  EditInput->setMaxLength(std::numeric_limits<int>::max());
  EditInput->setGeometry(8, 24, 305, 21);
  UpDown = new TDSpinButton("UpDown", client);
  UpDown->setGeometry(317, 24, 20, 21);
  EditError->setGeometry(8, 50, 329, 38);
  LabelMin = CreateValueLabel(client, "LabelMin", taLeftJustify, 8);
  LabelNow = CreateValueLabel(client, "LabelNow", taCenter, 120);
  LabelMax = CreateValueLabel(client, "LabelMax", taRightJustify, 232);
  TrackBar = new TDTrackBar("TrackBar", client);
  TrackBar->setGeometry(8, 114, 329, 30);
  Bevel1 = new QFrame(client);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(8, 182, 329, 2);
  setTabOrder(EditInput, TrackBar);
}

void TfGetInt::ConnectComponents() {
  connect(EditInput, &QLineEdit::textEdited, this, [this] { EditChanged(); });
  connect(TrackBar, &QSlider::valueChanged, this, [this](int Position) {
    // Positions that arrive while Updating() holds are ignored, so a setValue made from ShowValue,
    // which emits this signal too, is not read back as a pick.
    if (!Updating()) ChangeValue(Position, TrackBar);
  });
  UpDown->OnUpClick = [this](TDSpinButton&) {
    // Steps only while inside the range, so NowValue + 1 can neither pass MaxValue nor overflow.
    if (NowValue < MaxValue) ChangeValue(NowValue + 1, UpDown);
  };
  UpDown->OnDownClick = [this](TDSpinButton&) {
    if (NowValue > MinValue) ChangeValue(NowValue - 1, UpDown);
  };
}

void TfGetInt::EditChanged() {
  // The result goes to ChangeValue with the edit as source, so ShowValue leaves the text as typed
  // instead of reformatting it.
  const std::int64_t value =
      TextToInt64(EditInput->Text(), true, MinValue, NowValue, MaxValue, 1, &Messages);
  ShowMessages();
  ChangeValue(value, EditInput);
}

void TfGetInt::InitControls() {
  LabelMin->SetCaption(ValueText(MinValue));
  LabelMax->SetCaption(ValueText(MaxValue));
  const int frequency = TickFrequency(MinValue, MaxValue);
  TrackBar->setTickInterval(frequency);
  TrackBar->setPageStep(frequency);
  TrackBar->setRange(TrackPosition(MinValue), TrackPosition(MaxValue));
  TrackBar->SetSelection(TrackPosition(CurValue));
}

void TfGetInt::ShowValue(const QObject* Source) {
  if (Source != TrackBar) TrackBar->setValue(TrackPosition(NowValue));
  if (Source != EditInput) {
    EditInput->SetText(ValueText(NowValue));
    // Selecting all lets the next keystroke replace the shown number.
    EditInput->selectAll();
  }
  LabelNow->SetCaption(ValueText(NowValue));
}

QLineEdit* TfGetInt::InputControl() const { return EditInput; }

bool GetNumber(const std::string& Caption, std::int64_t& Value, std::int64_t Min, std::int64_t Default,
               std::int64_t Max, TApplyProc ApplyProc) {
  if (!fGetInt) fGetInt = new TfGetInt(MainForm);
  return fGetInt->Execute(Caption, Value, Min, Default, Max, std::move(ApplyProc));
}

bool GetInt(const std::string& Caption, std::int32_t& Value, std::int32_t Min, std::int32_t Max,
            std::int32_t Default, TApplyProc ApplyProc) {
  std::int64_t value = Value;
  // GetNumber takes Default before Max, while GetInt takes Max before Default, so the order is
  // swapped here.
  if (!GetNumber(Caption, value, Min, Default, Max, std::move(ApplyProc))) return false;
  Value = std::int32_t(value);
  return true;
}

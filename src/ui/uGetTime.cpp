/*
 * Asks for a duration in milliseconds through a shared TfGetTime, a TValueDialog with a text edit
 * and four rows for hours, minutes, seconds and milliseconds, each with a label, a track bar, a
 * value label and a spin button. The PartRows table reaches each row's members through member
 * pointers, so creating, connecting and updating the rows are each a single loop. Every change
 * goes to ChangeValue with its control as source. ShowValue splits NowValue into parts and moves
 * every bar except the source, while InitControls sets the bars' ranges from MinValue and
 * MaxValue.
 */
#include "ui/uGetTime.h"

#include <algorithm>
#include <limits>

#include "core/uOutputFormat.h"
#include "parser/uInputFormat.h"
#include "ui/uDEdit.h"
#include "ui/uDLabel.h"
#include "ui/uDMemo.h"
#include "ui/uDSpinButton.h"
#include "ui/uDTrackBar.h"
#include "ui/uDictionaryUi.h"

TfGetTime* fGetTime = nullptr;

namespace {
constexpr int FormClientWidth = 345;
constexpr int FormClientHeight = 280;
constexpr const char* JumpCaptions[4] = {"&Min", "C&ur", "&Def", "Ma&x"};
constexpr int JumpTop = 206;
constexpr int FirstRowTop = 78;
constexpr int RowPitch = 30;

constexpr std::int64_t HourMs = 3600000, MinuteMs = 60000, SecondMs = 1000;
// Beyond this many hours the hour bar's ticks would run together.
constexpr std::int64_t MaxTickedHours = 113;

// One row per part of a duration: hours, minutes, seconds, milliseconds.
struct TPartRow {
  TDLabel* TfGetTime::*Name;
  TDTrackBar* TfGetTime::*Bar;
  TDLabel* TfGetTime::*Value;
  TDSpinButton* TfGetTime::*Spin;
  const char* Letter;
  // Ms is what one bar position is worth and Step what one spin click adds; for the millisecond
  // row these differ, 1 and 100.
  std::int64_t Ms;
  std::int64_t Step;
  // The bar's end when the range is longer than the next larger unit.
  std::int64_t FullMax;
};
// Rows run from the largest unit to the smallest, and PartRange reads the row before each one as
// its next larger unit. The hour row's FullMax is never read, because row 0 always spans the
// range.
constexpr TPartRow PartRows[4] = {
    {&TfGetTime::Label1, &TfGetTime::TrackBarH, &TfGetTime::LabelH, &TfGetTime::SpinButtonH, "H", HourMs, HourMs, 0},
    {&TfGetTime::Label2, &TfGetTime::TrackBarM, &TfGetTime::LabelM, &TfGetTime::SpinButtonM, "M", MinuteMs, MinuteMs, 59},
    {&TfGetTime::Label3, &TfGetTime::TrackBarS, &TfGetTime::LabelS, &TfGetTime::SpinButtonS, "S", SecondMs, SecondMs, 59},
    {&TfGetTime::Label4, &TfGetTime::TrackBarD, &TfGetTime::LabelD, &TfGetTime::SpinButtonD, "D", 1, 100, 1000},
};

struct TPartRange {
  std::int64_t Min, Max;
};

// The hour bar spans the range; each smaller part spans its unit, or the range when that is
// shorter than the next larger unit.
TPartRange PartRange(int Part, std::int64_t Min, std::int64_t Max) {
  const TPartRow& row = PartRows[Part];
  // Example with Min 0 and Max 90000: hours span 0 to 0, and minutes span 0 to 1 because 90000 is
  // under an hour. Seconds span 0 to 59 and milliseconds 0 to 1000, because 90000 reaches a minute
  // and a second.
  if (Part == 0 || Max < PartRows[Part - 1].Ms) return {Min / row.Ms, Max / row.Ms};
  return {0, row.FullMax};
}

// Clamped to 0 through the int maximum; a negative value shows at 0.
int BarPosition(std::int64_t Value) { return int(std::clamp<std::int64_t>(Value, 0, std::numeric_limits<int>::max())); }

int PartPosition(const TSplitMs& Split, int Part) {
  switch (Part) {
    case 0: return BarPosition(Split.Hours);
    case 1: return Split.Minutes;
    case 2: return Split.Seconds;
    default: return Split.Milliseconds;
  }
}

TDLabel* CreateRowLabel(QWidget* Parent, const std::string& Name, const char* Caption, QRect Bounds) {
  auto* label = new TDLabel(Name, Parent);
  label->SetCaption(Caption);
  label->SetAlignment(taCenter);
  label->setGeometry(Bounds);
  return label;
}
}  // namespace

TfGetTime::TfGetTime(QWidget* Parent) : TValueDialog("fGetTime", Parent, JumpCaptions, JumpTop) {
  CreateComponents();
  ConnectComponents();
  SetClientSize(FormClientWidth, FormClientHeight);
  TranslateForm(*this);
}

TfGetTime::~TfGetTime() {
  if (fGetTime == this) fGetTime = nullptr;
}

void TfGetTime::CreateComponents() {
  QWidget* client = Client();
  EditInput = new TDEdit("EditInput", client);
  EditInput->setMaxLength(std::numeric_limits<int>::max());
  EditInput->setGeometry(8, 8, 329, 21);
  EditError->setGeometry(8, 34, 329, 38);
  for (int part = 0; part < 4; ++part) CreatePartRow(part);
}

void TfGetTime::CreatePartRow(int Part) {
  QWidget* client = Client();
  const TPartRow& row = PartRows[Part];
  const std::string letter = row.Letter;
  const int top = FirstRowTop + Part * RowPitch;
  // The name labels are called Label1 to Label4 and the value labels Label plus the row's letter,
  // matching the members.
  this->*row.Name = CreateRowLabel(client, "Label" + std::to_string(Part + 1), row.Letter, {8, top + 2, 17, 24});
  TDTrackBar* bar = this->*row.Bar = new TDTrackBar("TrackBar" + letter, client);
  bar->setGeometry(28, top, 232, 28);
  this->*row.Value = CreateRowLabel(client, "Label" + letter, "0", {264, top + 2, 49, 24});
  TDSpinButton* spin = this->*row.Spin = new TDSpinButton("SpinButton" + letter, client);
  // Spin reads the step back from this tag.
  spin->Tag = row.Step;
  spin->setGeometry(317, top + 2, 20, 24);
}

void TfGetTime::ConnectComponents() {
  connect(EditInput, &QLineEdit::textEdited, this, [this] { EditChanged(); });
  for (const TPartRow& row : PartRows) {
    TDTrackBar* bar = this->*row.Bar;
    // Each bar passes itself as the source, so ShowValue leaves it where the user holds it.
    // Changes made while Updating() holds are ignored, because ShowValue's own setValue calls emit
    // this signal too.
    connect(bar, &QSlider::valueChanged, this, [this, bar] {
      if (!Updating()) TrackBarChanged(bar);
    });
    TDSpinButton* spin = this->*row.Spin;
    spin->OnUpClick = [this](TDSpinButton& Sender) { Spin(Sender, true); };
    spin->OnDownClick = [this](TDSpinButton& Sender) { Spin(Sender, false); };
  }
}

void TfGetTime::EditChanged() {
  // The reading holds 32 bits: the range is cut to it.
  constexpr std::int64_t Limit = std::numeric_limits<std::int32_t>::max();
  const auto min = std::uint32_t(std::clamp<std::int64_t>(MinValue, 0, Limit));
  const auto max = std::uint32_t(std::clamp<std::int64_t>(MaxValue, 0, Limit));
  // Example: a MaxValue of 5000000000 is passed as 2147483647, and the reading is then clamped
  // again to the full MinValue to MaxValue range.
  const std::int64_t value = TextToDuration(EditInput->Text(), min, max, true, &Messages);
  ShowMessages();
  ChangeValue(std::clamp(value, MinValue, MaxValue), EditInput);
}

void TfGetTime::TrackBarChanged(const QObject* Source) {
  std::int64_t value = 0;
  // The positions are summed by unit: hours 1, minutes 2, seconds 3 and milliseconds 4 give
  // 3600000 + 120000 + 3000 + 4 = 3723004.
  for (const TPartRow& row : PartRows) value += (this->*row.Bar)->value() * row.Ms;
  ChangeValue(std::clamp(value, MinValue, MaxValue), Source);
}

void TfGetTime::Spin(const TDSpinButton& Sender, bool Up) {
  // The step stops at the range's ends: with NowValue 59000, MaxValue 90000 and the minute button,
  // up gives min(119000, 90000) = 90000.
  const std::int64_t value = Up ? std::min(NowValue + Sender.Tag, MaxValue) : std::max(NowValue - Sender.Tag, MinValue);
  ChangeValue(value, &Sender);
}

void TfGetTime::InitControls() {
  for (int part = 0; part < 4; ++part) {
    const TPartRange range = PartRange(part, MinValue, MaxValue);
    (this->*PartRows[part].Bar)->setRange(BarPosition(range.Min), BarPosition(range.Max));
  }
  const TPartRange hours = PartRange(0, MinValue, MaxValue);
  TrackBarH->setTickPosition(hours.Max - hours.Min < MaxTickedHours ? QSlider::TicksBelow : QSlider::NoTicks);
}

void TfGetTime::ShowValue(const QObject* Source) {
  // A negative value is split as 0.
  const TSplitMs split = SplitMs(std::uint64_t(std::max<std::int64_t>(NowValue, 0)));
  for (int part = 0; part < 4; ++part) {
    const int position = PartPosition(split, part);
    TDTrackBar* bar = this->*PartRows[part].Bar;
    // Every bar except the source is moved, but the value labels below are set for all four, so
    // they follow a drag.
    if (Source != bar) bar->setValue(position);
    (this->*PartRows[part].Value)->SetCaption(std::to_string(position));
  }
  if (Source != EditInput) {
    EditInput->SetText(MsToText(NowValue, MaxValue < HourMs ? 2 : 1, -3, false, ofRegional));
    EditInput->selectAll();
  }
}

QLineEdit* TfGetTime::InputControl() const { return EditInput; }

bool GetTime(const std::string& Caption, std::int64_t& Milliseconds, std::int64_t Min, std::int64_t Default,
             std::int64_t Max, TApplyProc ApplyProc) {
  if (!fGetTime) fGetTime = new TfGetTime(MainForm);
  return fGetTime->Execute(Caption, Milliseconds, Min, Default, Max, std::move(ApplyProc));
}

bool GetTime(const std::string& Caption, std::int32_t& Milliseconds, std::int32_t Min, std::int32_t Default,
             std::int32_t Max, TApplyProc ApplyProc) {
  std::int64_t value = Milliseconds;
  // The 32-bit overload keeps the same Min, Default, Max order; the result is narrowed back only
  // when GetTime returns true.
  if (!GetTime(Caption, value, Min, Default, Max, std::move(ApplyProc))) return false;
  Milliseconds = std::int32_t(value);
  return true;
}

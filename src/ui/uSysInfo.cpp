/*
 * Builds the system information dialog from fixed layout constants, fills its read-only edits from
 * a TSystemInfo record and keeps one instance in fSysInfo. The constructor adds the reading rows,
 * the buffer-size combo beside the loop rate, the memory table and the OK button, each step
 * starting at the row the previous one returned. The combo writes the global LoopBufferIndex, and
 * the destructor puts it back to its default.
 */
#include "ui/uSysInfo.h"

#include <QComboBox>
#include <algorithm>
#include <limits>

#include "core/uOutputFormat.h"
#include "core/uTranslate.h"
#include "ui/uDLabel.h"
#include "ui/uDictionaryUi.h"

TfSysInfo* fSysInfo = nullptr;

namespace {
// Edits start at 8 + 100 + 4 = 112 and a full-width edit is 440 - 112 - 8 = 320 wide; the memory
// columns start at 112, 220 and 328, so the last ends at 432, one margin inside the form.
constexpr int Margin = 8, RowHeight = 21, RowStep = 26, CaptionWidth = 100;
constexpr int EditLeft = Margin + CaptionWidth + 4, FormWidth = 440;
constexpr int ColumnWidth = 104, ColumnStep = ColumnWidth + 4, TwoColumns = ColumnStep + ColumnWidth;
constexpr int FullWidth = FormWidth - EditLeft - Margin;
// Buffer sizes stop below 2^30 bytes and below half of the available memory.
constexpr int SmallestSizeBits = 2, SizeBitsLimit = 30;

int RowTop(int Row) { return Margin + Row * RowStep; }

void NewCaption(const char* Name, QWidget* Parent, QRect Place, const char* Caption) {
  auto* label = new TDLabel(Name, Parent);
  label->setGeometry(Place);
  label->SetBevelOuter(bvNone);
  label->SetCaption(Caption);
}

TDEdit* NewEdit(const char* Name, QWidget* Parent, QRect Place) {
  auto* edit = new TDEdit(Name, Parent);
  edit->setGeometry(Place);
  edit->setReadOnly(true);
  return edit;
}

// The formatting takes signed counts, and the largest one reads as out of range.
std::int64_t Signed(std::uint64_t Value) {
  // Counts at or above the signed maximum become the maximum minus one.
  return std::int64_t(std::min<std::uint64_t>(Value, std::numeric_limits<std::int64_t>::max() - 1));
}

std::string Hertz(std::uint64_t Value) { return NumberToText(Signed(Value), 0, ofRegional) + " Hz"; }

std::string Bytes(std::uint64_t Value) { return BytesToText(Signed(Value), ofRegional); }

std::string OsText(const TOsVersion& Version) {
  return Version.Name + " (" + Translate("Build") + " " + Version.Release + ")";
}

std::string CpuText(const TSystemInfo& Info) {
  const std::string& separator = RegionalSettings.ListSeparator;
  // The system's own name knows processors far newer than the table.
  const std::string name = Info.ModelName.empty()
                               ? CpuName(Info.Vendor, CpuFamily(Info.Signature), CpuModel(Info.Signature))
                               : Info.ModelName;
  // The name is never empty: unknown processors are named so.
  std::string text = name + separator;
  const auto field = [](const char* Caption, std::uint32_t Value) {
    return Translate(Caption) + ": " + IntToText(std::int32_t(Value), ofPlain);
  };
  // For example "Name; Family: 6; Model: 15; Stepping: 2; Cores: 4" when the regional list
  // separator is a semicolon.
  return text + field("Family", CpuFamily(Info.Signature)) + separator + field("Model", CpuModel(Info.Signature)) +
         separator + field("Stepping", CpuStepping(Info.Signature)) + separator + field("Cores", Info.Cores);
}

// From the start: a long name shows its beginning.
void Show(TDEdit& Edit, const std::string& Text) {
  Edit.SetText(Text);
  Edit.setCursorPosition(0);
}

void ShowMemory(TDEdit& Used, TDEdit& Free, TDEdit& Total, std::uint64_t TotalBytes, std::uint64_t FreeBytes) {
  // Free is capped at the total, so a report with more free than total memory shows 0 used instead
  // of wrapping around.
  Show(Used, Bytes(TotalBytes - std::min(FreeBytes, TotalBytes)));
  Show(Free, Bytes(FreeBytes));
  Show(Total, Bytes(TotalBytes));
}
}  // namespace

TfSysInfo::TfSysInfo(QWidget* Owner) : TDForm("fSysInfo", Owner) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
  SetCaption("System Info");
  // The combo is placed from EditDuron's position, so the reading rows come first; the form's size
  // needs the button, and translation runs last, once every caption exists.
  const int memoryRow = AddReadingRows();
  AddComboBoxSize();
  const int buttonRow = AddMemoryRows(memoryRow);
  AddButtonOk(buttonRow);
  // With the button at 8 + 9 * 26 + 4 = 246, its bottom pixel 270 plus one and the margin gives a
  // client height of 279.
  SetClientSize(FormWidth, ButtonOk->geometry().bottom() + 1 + Margin);
  setFixedSize(size());
  TranslateForm(*this);
}

int TfSysInfo::AddReadingRows() {
  const struct {
    const char *LabelName, *Caption, *EditName;
    TDEdit** Edit;
    int Width;
  } rows[] = {
      {"LabelOS", "OS Id", "EditOS", &EditOS, FullWidth},
      {"LabelCPU", "CPU Id", "EditCPU", &EditCPU, FullWidth},
      {"LabelCPUFrequency", "CPU Frequency", "EditCPUFrequency", &EditCPUFrequency, TwoColumns},
      {"LabelDuron", "AMD Duron Cmp", "EditDuron", &EditDuron, ColumnWidth},
      {"LabelCPUUsage", "CPU Usage", "EditCPUUsage", &EditCPUUsage, TwoColumns},
      {"LabelCounter", "M-Board Counter", "EditCounter", &EditCounter, TwoColumns},
  };
  int row = 0;
  for (const auto& r : rows) {
    NewCaption(r.LabelName, Client(), {Margin, RowTop(row), CaptionWidth, RowHeight}, r.Caption);
    *r.Edit = NewEdit(r.EditName, Client(), {EditLeft, RowTop(row), r.Width, RowHeight});
    ++row;
  }
  return row;
}

// Beside the loop rate, which the buffer size changes.
void TfSysInfo::AddComboBoxSize() {
  ComboBoxSize = new QComboBox(Client());
  ComboBoxSize->setObjectName("ComboBoxSize");
  ComboBoxSize->setGeometry(EditLeft + ColumnStep, EditDuron->y(), TwoColumns, RowHeight);
  FillComboBoxSize(SysInfo().MemoryStatus.AvailPhys);
  // Connected after filling, so the fill's own index change sets LoopBufferIndex directly; an
  // index of -1, as an empty or cleared list reports, counts as 0.
  connect(ComboBoxSize, &QComboBox::currentIndexChanged, this, [](int Index) { LoopBufferIndex = std::max(Index, 0); });
}

int TfSysInfo::AddMemoryRows(int Row) {
  const char* columns[] = {"Used", "Free", "Total"};
  for (int c = 0; c < 3; ++c)
    NewCaption((std::string("Label") + columns[c]).c_str(), Client(),
               {EditLeft + c * ColumnStep, RowTop(Row), ColumnWidth, RowHeight}, columns[c]);
  // The caller passes 6, so the column heads take row 6, the memory rows 7 and 8, and 9 is
  // returned.
  ++Row;
  const struct {
    const char *LabelName, *Caption;
    TDEdit** Edits[3];
    const char* EditNames[3];
  } rows[] = {
      {"LabelPhysical", "Physical Memory", {&edMU, &edMF, &edMT}, {"edMU", "edMF", "edMT"}},
      {"LabelCommit", "Commit Charge", {&edFU, &edFF, &edFT}, {"edFU", "edFF", "edFT"}},
  };
  for (const auto& r : rows) {
    NewCaption(r.LabelName, Client(), {Margin, RowTop(Row), CaptionWidth, RowHeight}, r.Caption);
    for (int c = 0; c < 3; ++c)
      *r.Edits[c] = NewEdit(r.EditNames[c], Client(), {EditLeft + c * ColumnStep, RowTop(Row), ColumnWidth, RowHeight});
    ++Row;
  }
  return Row;
}

void TfSysInfo::AddButtonOk(int Row) {
  ButtonOk = new TDButton("ButtonOk", Client(), "&OK");
  ButtonOk->setGeometry(FormWidth - Margin - 75, RowTop(Row) + 4, 75, 25);
  ButtonOk->setDefault(true);
  // The window's only way out: Escape takes it too.
  ButtonOk->Cancel = true;
  connect(ButtonOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
}

TfSysInfo::~TfSysInfo() {
  // Only the kept instance clears the pointer; the buffer size chosen here lasts only while a
  // window exists.
  if (fSysInfo == this) fSysInfo = nullptr;
  LoopBufferIndex = DefaultLoopBufferIndex;
}

void TfSysInfo::FillComboBoxSize(std::uint64_t AvailableMemory) {
  // Sizes double from 4 bytes: with 64 bytes available only 4, 8 and 16 stay below half, giving
  // three items, while with gigabytes the 2^29 limit ends the list at 28 items.
  for (int bits = SmallestSizeBits; bits < SizeBitsLimit && (std::uint64_t(1) << bits) < AvailableMemory / 2; ++bits)
    ComboBoxSize->addItem(QString::fromStdString(BytesToText(std::int64_t(1) << bits, ofRegional)));
  // With no items the index becomes -1, which is stored as 0.
  ComboBoxSize->setCurrentIndex(std::min(DefaultLoopBufferIndex, ComboBoxSize->count() - 1));
  LoopBufferIndex = std::max(ComboBoxSize->currentIndex(), 0);
}

void TfSysInfo::Fill(const TSystemInfo& Info) {
  Show(*EditOS, OsText(Info.OsVersion));
  Show(*EditCPU, CpuText(Info));
  Show(*EditCPUUsage, NumberToText(Info.CpuUsage, 2, ofRegional) + "%");
  Show(*EditCPUFrequency, Hertz(Info.CpuFrequency));
  Show(*EditDuron, Hertz(Info.LoopRate));
  Show(*EditCounter, Hertz(Info.CounterFrequency));
  const TMemoryStatus& memory = Info.MemoryStatus;
  ShowMemory(*edMU, *edMF, *edMT, memory.TotalPhys, memory.AvailPhys);
  ShowMemory(*edFU, *edFF, *edFT, memory.TotalPageFile, memory.AvailPageFile);
}

void ShowSystemInfo(QWidget* Owner) {
  // Owner is used only on the first call; later calls reuse the kept window and refill it with a
  // fresh SysInfo() reading before showing it.
  if (!fSysInfo) fSysInfo = new TfSysInfo(Owner);
  fSysInfo->Fill(SysInfo());
  fSysInfo->ShowModal();
}

void RefreshSystemInfo() {
  // A hidden or never-created window is left alone.
  if (fSysInfo && fSysInfo->isVisible()) fSysInfo->Fill(SysInfo());
}

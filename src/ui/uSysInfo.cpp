#include "ui/uSysInfo.h"

#include <QComboBox>
#include <algorithm>
#include <limits>

#include "core/uOutputFormat.h"
#include "shell/uDictionary.h"
#include "shell/uDictionaryUi.h"
#include "ui/uDLabel.h"

TfSysInfo* fSysInfo = nullptr;

namespace {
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
  return std::int64_t(std::min<std::uint64_t>(Value, std::numeric_limits<std::int64_t>::max() - 1));
}

std::string Hertz(std::uint64_t Value) { return NumberToText(Signed(Value), 0, ofRegional) + " Hz"; }

std::string Bytes(std::uint64_t Value) { return BytesToText(Signed(Value), ofRegional); }

std::string OsText(const TOsVersion& Version) {
  return Version.Name + " (" + Translate("Build") + " " + Version.Release + ")";
}

std::string CpuText(const TSystemInfo& Info) {
  const std::string& separator = RegionalSettings.ListSeparator;
  const std::string name = CpuName(Info.Vendor, CpuFamily(Info.Signature), CpuModel(Info.Signature));
  std::string text = name.empty() ? "" : name + separator;
  const auto field = [](const char* Caption, std::uint32_t Value) {
    return Translate(Caption) + ": " + IntToText(std::int32_t(Value), ofPlain);
  };
  return text + field("Family", CpuFamily(Info.Signature)) + separator + field("Model", CpuModel(Info.Signature)) +
         separator + field("Stepping", CpuStepping(Info.Signature)) + separator + field("Cores", Info.Cores);
}

// From the start: a long name shows its beginning.
void Show(TDEdit& Edit, const std::string& Text) {
  Edit.SetText(Text);
  Edit.setCursorPosition(0);
}

void ShowMemory(TDEdit& Used, TDEdit& Free, TDEdit& Total, std::uint64_t TotalBytes, std::uint64_t FreeBytes) {
  Show(Used, Bytes(TotalBytes - std::min(FreeBytes, TotalBytes)));
  Show(Free, Bytes(FreeBytes));
  Show(Total, Bytes(TotalBytes));
}
}  // namespace

TfSysInfo::TfSysInfo(QWidget* Owner) : TDForm("fSysInfo", Owner) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
  SetCaption("System Info");
  QWidget* client = Client();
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
    NewCaption(r.LabelName, client, {Margin, RowTop(row), CaptionWidth, RowHeight}, r.Caption);
    *r.Edit = NewEdit(r.EditName, client, {EditLeft, RowTop(row), r.Width, RowHeight});
    ++row;
  }
  ComboBoxSize = new QComboBox(client);
  ComboBoxSize->setObjectName("ComboBoxSize");
  ComboBoxSize->setGeometry(EditLeft + ColumnStep, RowTop(3), TwoColumns, RowHeight);
  FillComboBoxSize(SysInfo().MemoryStatus.AvailPhys);
  connect(ComboBoxSize, &QComboBox::currentIndexChanged, this, [](int Index) { LoopBufferIndex = std::max(Index, 0); });

  const char* columns[] = {"Used", "Free", "Total"};
  for (int c = 0; c < 3; ++c)
    NewCaption((std::string("Label") + columns[c]).c_str(), client,
               {EditLeft + c * ColumnStep, RowTop(row), ColumnWidth, RowHeight}, columns[c]);
  ++row;
  const struct {
    const char* Name;
    const char* Caption;
    TDEdit **Used, **Free, **Total;
    const char *UsedName, *FreeName, *TotalName;
  } memoryRows[] = {
      {"LabelPhysical", "Physical Memory", &edMU, &edMF, &edMT, "edMU", "edMF", "edMT"},
      {"LabelCommit", "Commit Charge", &edFU, &edFF, &edFT, "edFU", "edFF", "edFT"},
  };
  for (const auto& m : memoryRows) {
    NewCaption(m.Name, client, {Margin, RowTop(row), CaptionWidth, RowHeight}, m.Caption);
    *m.Used = NewEdit(m.UsedName, client, {EditLeft, RowTop(row), ColumnWidth, RowHeight});
    *m.Free = NewEdit(m.FreeName, client, {EditLeft + ColumnStep, RowTop(row), ColumnWidth, RowHeight});
    *m.Total = NewEdit(m.TotalName, client, {EditLeft + 2 * ColumnStep, RowTop(row), ColumnWidth, RowHeight});
    ++row;
  }

  ButtonOk = new TDButton("ButtonOk", client);
  ButtonOk->SetCaption("&OK");
  ButtonOk->setGeometry(FormWidth - Margin - 75, RowTop(row) + 4, 75, 25);
  ButtonOk->setDefault(true);
  connect(ButtonOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });

  SetClientSize(FormWidth, ButtonOk->geometry().bottom() + 1 + Margin);
  setFixedSize(size());
  TranslateForm(*this);
}

TfSysInfo::~TfSysInfo() {
  if (fSysInfo == this) fSysInfo = nullptr;
  LoopBufferIndex = DefaultLoopBufferIndex;
}

void TfSysInfo::FillComboBoxSize(std::uint64_t AvailableMemory) {
  for (int bits = SmallestSizeBits; bits < SizeBitsLimit && (std::uint64_t(1) << bits) < AvailableMemory / 2; ++bits)
    ComboBoxSize->addItem(QString::fromStdString(BytesToText(std::int64_t(1) << bits, ofRegional)));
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
  if (!fSysInfo) fSysInfo = new TfSysInfo(Owner);
  fSysInfo->Fill(SysInfo());
  fSysInfo->ShowModal();
}

void RefreshSystemInfo() {
  if (fSysInfo && fSysInfo->isVisible()) fSysInfo->Fill(SysInfo());
}

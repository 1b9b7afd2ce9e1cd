#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <QTimer>

#include "PlainRegionalSettings.h"
#include "core/uOutputFormat.h"
#include "ui/uSysInfo.h"

namespace {
constexpr std::uint64_t GiB = std::uint64_t(1) << 30;

// The record and the regional settings as a test sets them, restored afterwards.
class SysInfoWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    SavedInfo = SysInfo();
    RegionalSettings.ListSeparator = ";";
  }
  void TearDown() override {
    delete fSysInfo;
    SysInfo() = SavedInfo;
  }

  // An Intel processor of family 6, model 7, stepping 3 with two cores.
  static TSystemInfo IntelExample() {
    TSystemInfo info;
    info.Vendor = "GenuineIntel";
    info.Signature = 0x673;
    info.Cores = 2;
    info.CpuFrequency = 2394000123;
    info.LoopRate = 4000000000;
    info.CounterFrequency = 1000;
    info.CpuUsage = 1234;
    info.MemoryStatus = {8 * GiB, 2 * GiB, 10 * GiB, GiB + GiB / 2};
    info.OsVersion = {"Debian GNU/Linux 12 (bookworm)", "6.1.0-13-amd64"};
    return info;
  }

  TSystemInfo SavedInfo;
  TPlainRegionalSettings Regional;
};

std::string Text(const TDEdit* Edit) { return Edit->Text(); }
}  // namespace

TEST_F(SysInfoWindow, ShowsTheIntelExample) {
  fSysInfo = new TfSysInfo(nullptr);
  fSysInfo->Fill(IntelExample());
  EXPECT_EQ(Text(fSysInfo->EditCPU), "Intel Pentium III;Family: 6;Model: 7;Stepping: 3;Cores: 2");
  EXPECT_EQ(Text(fSysInfo->EditOS), "Debian GNU/Linux 12 (bookworm) (Build 6.1.0-13-amd64)");
  EXPECT_EQ(Text(fSysInfo->EditCPUUsage), "12.34%");
  EXPECT_EQ(Text(fSysInfo->EditCPUFrequency), "2,394,000,123 Hz");
  EXPECT_EQ(Text(fSysInfo->EditDuron), "4,000,000,000 Hz");
  // A millisecond timer source.
  EXPECT_EQ(Text(fSysInfo->EditCounter), "1,000 Hz");
  const struct {
    TDEdit* Edit;
    const char* Text;
  } memory[] = {
      {fSysInfo->edMU, "6 GiB"}, {fSysInfo->edMF, "2 GiB"}, {fSysInfo->edMT, "8 GiB"},
      {fSysInfo->edFU, "8.5 GiB"}, {fSysInfo->edFF, "1.5 GiB"}, {fSysInfo->edFT, "10 GiB"},
  };
  for (const auto& m : memory) EXPECT_EQ(Text(m.Edit), m.Text) << m.Edit->objectName().toStdString();
}

// A processor the table does not know by family and model, named by the system.
TEST_F(SysInfoWindow, TheSystemsModelNameNamesTheProcessor) {
  fSysInfo = new TfSysInfo(nullptr);
  TSystemInfo info = IntelExample();
  info.Vendor = "AuthenticAMD";
  info.Signature = 0xA00F11;
  info.ModelName = "AMD EPYC 7B13";
  fSysInfo->Fill(info);
  EXPECT_EQ(Text(fSysInfo->EditCPU), "AMD EPYC 7B13;Family: 15;Model: 1;Stepping: 1;Cores: 2");
}

TEST_F(SysInfoWindow, FreshStartAndUnknownProcessorAndLongNames) {
  fSysInfo = new TfSysInfo(nullptr);
  TSystemInfo info;
  info.OsVersion = {std::string(300, 'N'), "1"};
  // More free than total, as a garbled reading might claim: nothing is used, never a wrap-around.
  info.MemoryStatus = {GiB, 2 * GiB, 0, 0};
  fSysInfo->Fill(info);
  EXPECT_EQ(Text(fSysInfo->EditCPU), "Unknown;Family: 0;Model: 0;Stepping: 0;Cores: 0");
  EXPECT_EQ(Text(fSysInfo->EditCPUUsage), "0.00%");
  EXPECT_EQ(Text(fSysInfo->EditCPUFrequency), "0 Hz");
  EXPECT_EQ(Text(fSysInfo->edMU), "0 bytes");
  EXPECT_EQ(Text(fSysInfo->edFT), "0 bytes");
  // The beginning of a long name is what shows.
  EXPECT_EQ(fSysInfo->EditOS->cursorPosition(), 0);
}

TEST_F(SysInfoWindow, EscapeClosesIt) {
  fSysInfo = new TfSysInfo(nullptr);
  fSysInfo->show();
  QTest::keyClick(fSysInfo, Qt::Key_Escape);
  EXPECT_EQ(fSysInfo->ModalResult(), mrOk);
}

TEST_F(SysInfoWindow, ADialogThatStaysOnTopWithReadOnlyEdits) {
  fSysInfo = new TfSysInfo(nullptr);
  EXPECT_EQ(fSysInfo->Caption(), "System Info");
  EXPECT_TRUE(fSysInfo->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(fSysInfo->windowType(), Qt::Dialog);
  EXPECT_EQ(fSysInfo->minimumSize(), fSysInfo->maximumSize());
  EXPECT_EQ(fSysInfo->Background(), baGradient);
  EXPECT_TRUE(fSysInfo->ButtonOk->isDefault());
  for (TDEdit* edit : {fSysInfo->EditOS, fSysInfo->EditCPU, fSysInfo->EditCPUFrequency, fSysInfo->EditDuron,
                       fSysInfo->EditCPUUsage, fSysInfo->EditCounter, fSysInfo->edMU, fSysInfo->edMF, fSysInfo->edMT,
                       fSysInfo->edFU, fSysInfo->edFF, fSysInfo->edFT})
    EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
  // Every control lies inside the client area.
  for (const QWidget* child : fSysInfo->Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    EXPECT_TRUE(fSysInfo->Client()->rect().contains(child->geometry())) << child->objectName().toStdString();
}

TEST_F(SysInfoWindow, BufferSizesFollowTheAvailableMemory) {
  const struct {
    std::uint64_t Available;
    int Count, Selected;
    const char* Last;
  } cases[] = {
      // Up to 2^29 bytes, the 64 KiB item selected.
      {64 * GiB, 28, 14, "512 MiB"},
      // Sizes below half of the memory only: 4 bytes ... 16 KiB, the largest selected.
      {64 * 1024, 13, 12, "16 KiB"},
      {8, 0, -1, nullptr},
  };
  for (const auto& c : cases) {
    SysInfo().MemoryStatus.AvailPhys = c.Available;
    LoopBufferIndex = 99;
    fSysInfo = new TfSysInfo(nullptr);
    QComboBox& sizes = *fSysInfo->ComboBoxSize;
    ASSERT_EQ(sizes.count(), c.Count) << c.Available;
    EXPECT_EQ(sizes.currentIndex(), c.Selected) << c.Available;
    EXPECT_EQ(LoopBufferIndex, std::max(c.Selected, 0)) << c.Available;
    if (c.Last) {
      EXPECT_EQ(sizes.itemText(0).toStdString(), "4 bytes");
      EXPECT_EQ(sizes.itemText(c.Count - 1).toStdString(), c.Last);
      sizes.setCurrentIndex(3);
      EXPECT_EQ(LoopBufferIndex, 3);
    }
    delete fSysInfo;
    EXPECT_EQ(fSysInfo, nullptr);
    // Without the window the loop uses 16384 words again.
    EXPECT_EQ(LoopBufferIndex, DefaultLoopBufferIndex);
  }
}

TEST_F(SysInfoWindow, ShownModallyAndRefreshedOnlyWhileVisible) {
  SysInfo() = IntelExample();
  bool checked = false;
  QTimer::singleShot(0, [&] {
    ASSERT_NE(fSysInfo, nullptr);
    EXPECT_TRUE(fSysInfo->isVisible());
    EXPECT_TRUE(fSysInfo->isModal());
    EXPECT_EQ(Text(fSysInfo->EditCPUUsage), "12.34%");
    SysInfo().CpuUsage = 5000;
    RefreshSystemInfo();
    EXPECT_EQ(Text(fSysInfo->EditCPUUsage), "50.00%");
    checked = true;
    QTest::mouseClick(fSysInfo->ButtonOk, Qt::LeftButton);
  });
  // Should the button fail, the window still closes and the test fails instead of hanging.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { fSysInfo->SetModalResult(mrAbort); });
  guard.start(5000);
  ShowSystemInfo(nullptr);
  guard.stop();
  ASSERT_TRUE(checked);
  ASSERT_NE(fSysInfo, nullptr);
  EXPECT_EQ(fSysInfo->ModalResult(), mrOk);
  EXPECT_FALSE(fSysInfo->isVisible());

  SysInfo().CpuUsage = 7;
  RefreshSystemInfo();
  EXPECT_EQ(Text(fSysInfo->EditCPUUsage), "50.00%");

  // Kept for the next showing, which fills it anew.
  const TfSysInfo* first = fSysInfo;
  QTimer::singleShot(0, [] { fSysInfo->ButtonOk->click(); });
  guard.start(5000);
  ShowSystemInfo(nullptr);
  guard.stop();
  EXPECT_EQ(fSysInfo, first);
  EXPECT_EQ(Text(fSysInfo->EditCPUUsage), "0.07%");
}

// The system information window: the system's name, the processor, its measured clock and
// usage, the counter frequency and the memory, from the process-wide record.
#pragma once

#include "platform/SystemInfo.h"
#include "ui/uDButton.h"
#include "ui/uDEdit.h"
#include "ui/uDForm.h"

class QComboBox;

class TfSysInfo : public TDForm {
 public:
  explicit TfSysInfo(QWidget* Owner);
  ~TfSysInfo() override;

  void Fill(const TSystemInfo& Info);

  TDEdit *EditOS, *EditCPU, *EditCPUFrequency, *EditDuron, *EditCPUUsage, *EditCounter;
  // Physical memory and commit charge: used, free, total.
  TDEdit *edMU, *edMF, *edMT, *edFU, *edFF, *edFT;
  // Sizes of the memory loop's buffer: item i is 2^(i + 2) bytes.
  QComboBox* ComboBoxSize;
  TDButton* ButtonOk;

 private:
  // The Add... of rows return the next free row.
  int AddReadingRows();
  void AddComboBoxSize();
  int AddMemoryRows(int Row);
  void FillComboBoxSize(std::uint64_t AvailableMemory);
  void AddButtonOk(int Row);
};

// Created on first use and kept.
extern TfSysInfo* fSysInfo;

// Creates the window with Owner on first use, fills it and shows it modally.
void ShowSystemInfo(QWidget* Owner);
// Refills the window when it is visible.
void RefreshSystemInfo();

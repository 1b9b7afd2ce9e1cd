// The main window: reads a tree file or the samples, shows each tree's answer and time, appends
// the times to "Time.txt", and generates the samples.
#pragma once

#include <memory>

#include "files/uFiles.h"
#include "ui/uDButton.h"
#include "ui/uDForm.h"
#include "ui/uDMemo.h"

class QMenu;

class TfMain : public TDForm {
 public:
  TfMain();
  ~TfMain() override;

  TDButton* ButtonTree;
  TDMemo* MemoOutput;
  TDMemo* MemoParser;
  std::unique_ptr<TFileDialog> OpenDialog1;
  TDButton* ButtonGenerateSamples;
  TDButton* ButtonSamples;
  TDButton* ButtonOutput;
  TDButton* ButtonTime;
  QMenu* File1;
  QMenu* Options1;
  QMenu* Help1;

  // Read Tree... (Tag 0) and Read Samples (Tag 1).
  void ButtonTreeClick(TDButton& Sender);
  void ButtonGenerateSamplesClick();
  // Solves a tree file as Read Tree... does after its dialog.
  void SolveFile(const std::string& FileName);

 protected:
  void Resized() override;
  bool CloseQuery() override;

 private:
  void FormCreate();
  void FormResize();
  bool ChooseTreeFile(std::string& FileName);
  // Source is a tree file, or with Samples the folder of the sample files.
  void Solve(const std::string& Source, bool Samples);
  // Solves Text, shows the answers and appends the times; false when memory ran out, with the
  // size asked for in Refused.
  bool SolveAndShow(const std::string& Text, std::size_t& Refused);
};

extern TfMain* fMain;

// The program entry's steps between the application object and the message loop: the shell's
// start, the main form, the shell's additions to it. The start-up timing tool takes the same road.
void CreateMainForm();

// The main window: reads a tree file or the samples, shows each tree's answer and time, appends
// the times to "Time.txt", and generates the samples.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "files/uFiles.h"
#include "solver/uTreeReports.h"
#include "ui/uDButton.h"
#include "ui/uDForm.h"
#include "ui/uDMemo.h"

class QMenu;
class QPoint;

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
  // MemoParser's context menu: the standard one and "Copy All"; the caller owns it.
  QMenu* CreateParserMenu();

 protected:
  void Resized() override;
  bool CloseQuery() override;

 private:
  void FormCreate();
  void FormResize();
  bool ChooseTreeFile(std::string& FileName);
  // Solves Text, whose files are Parts, shows the answers and the reports and appends the times;
  // false when memory ran out, with the size asked for in Refused.
  bool SolveAndShow(const std::string& Text, const std::vector<TTextPart>& Parts, std::size_t& Refused);
  void SelectParserLine(QPoint At);
};

extern TfMain* fMain;

// The program entry's steps between the application object and the message loop: the shell's
// start, the main form, the shell's additions to it. The start-up timing tool takes the same road.
void CreateMainForm();
// The whole run on the application object: CreateMainForm, the main form shown unless start-up
// was asked to end, the message loop, and the shell's end.
void RunMainWindow();

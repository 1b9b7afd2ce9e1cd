// The main window: reads a tree file or the samples, shows each tree's answer and time, appends
// the times to "Time.txt", and generates the samples.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "files/uFiles.h"
#include "solver/uTreeBatch.h"
#include "solver/uTreeRun.h"
#include "ui/uDButton.h"
#include "ui/uDForm.h"
#include "ui/uDMemo.h"

class QMenu;
class QPoint;
class QTimer;
class TDLabel;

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
  // "Tree Picture..." (Ctrl+T): the trees of the last run drawn.
  QMenu* View1;
  QMenu* Options1;
  QMenu* Help1;
  // Shown while a run lasts: what it has done, and the way to end it (also Escape).
  TDLabel* LabelProgress;
  TDButton* ButtonStop;

  // Read Tree... (Tag 0) and Read Samples (Tag 1).
  void ButtonTreeClick(TDButton& Sender);
  void ButtonGenerateSamplesClick();
  // MemoParser's context menu: the standard one and "Copy All"; the caller owns it.
  QMenu* CreateParserMenu();
  // Solves a tree file as Read Tree... does after its dialog; after the run in progress.
  void SolveFile(const std::string& FileName);
  // A run reads or solves on its worker.
  bool Running() const { return Run != nullptr; }
  // Ends the run in progress: the answers so far stay, and their times go to "Time.txt".
  void StopRun();

 protected:
  void Resized() override;
  bool CloseQuery() override;
  // Escape stops a run.
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void FormCreate();
  void FormResize();
  bool ChooseTreeFile(std::string& FileName);
  void SelectParserLine(QPoint At);
  // Source is a tree file, or with Samples the folder of the sample files; queued behind the
  // run in progress.
  void Solve(const std::string& Source, bool Samples);
  void StartNext();
  // Takes the answers found so far and moves them into the memo and the time block for at most
  // Budget timer ticks.
  void ShowAnswers(std::uint64_t Budget);
  void ShowProgress();
  void PollRun();
  void EndRun();
  void ShowReports(TTreeRun& Finished);
  // The finished run's text and tree ranges, for the tree picture; an unfinished run leaves none.
  void KeepTrees(TTreeRun& Ended);
  void FinishRun();

  struct TRunRequest {
    std::string Source;
    bool Samples;
  };
  std::deque<TRunRequest> Pending;
  std::unique_ptr<TTreeRun> Run;
  std::vector<TTreeAnswer> Backlog;
  // Of Backlog, in the memo already.
  std::size_t Shown = 0;
  // A stopped run whose worker still finishes its tree; the next starts after it.
  std::unique_ptr<TTreeRun> Stopping;
  TTimeBlock Times;
  // The last run's trees as the picture window reads them again: not the trees themselves.
  TSolvedTrees LastTrees;
  QTimer* RunTimer;
  std::uint64_t RunStarted = 0;
};

extern TfMain* fMain;

// The program entry's steps between the application object and the message loop: the shell's
// start, the main form, the shell's additions to it. The start-up timing tool takes the same road.
void CreateMainForm();
// The whole run on the application object: CreateMainForm, the main form shown unless start-up
// was asked to end, the message loop, and the shell's end.
void RunMainWindow();

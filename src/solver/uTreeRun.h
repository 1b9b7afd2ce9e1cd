// One run of the main window on a worker thread: reads a tree file or the samples and solves
// them, while the window takes the answers as they come, shows the progress and may stop it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "solver/uTreeReports.h"
#include "solver/uTreeShape.h"
#include "solver/uTreeSolver.h"

struct TTreeAnswer {
  std::string Answer;
  std::uint64_t Ticks = 0;
};

class TTreeRun {
 public:
  // Starts at once. Source is a tree file, or with Samples the folder of the sample files.
  TTreeRun(std::string Source, bool Samples);
  // Stops the worker and waits for it.
  ~TTreeRun();
  TTreeRun(const TTreeRun&) = delete;
  TTreeRun& operator=(const TTreeRun&) = delete;

  const std::string& Source() const { return FSource; }
  bool Samples() const { return FSamples; }
  // Asks the worker to end after the block it reads or the tree it solves; the answers so far
  // stay.
  void Stop();
  bool StopAsked() const { return FStopAsked; }
  // The worker has ended: every answer it found is waiting or taken.
  bool Finished() const { return FFinished; }
  // Moves the answers found since the last call to the end of Into, in input order. The worker
  // waits while MaxWaiting answers are not taken.
  void TakeAnswers(std::vector<TTreeAnswer>& Into);
  static constexpr std::size_t MaxWaiting = 2048;
  // Moves the reports about the trees found since the last call to the end of Into.
  void TakeReports(std::vector<TTreeReport>& Into);
  // The text solved and its files; stable once a report was taken or the worker finished.
  const std::string& Text() const { return FText; }
  const std::vector<TTextPart>& Parts() const { return FParts; }
  // Once finished: the text, its files and each solved tree's range, moved out for the trees'
  // pictures (Text and Parts are empty afterwards).
  TSolvedTrees TakeTrees();

  std::uint64_t BytesRead() const { return FBytesRead; }
  // 0 while unknown.
  std::uint64_t BytesTotal() const { return FBytesTotal; }
  std::uint64_t TreesSolved() const { return FTreesSolved; }
  // Once finished: the bytes the solver asked for when memory ran out, else 0.
  std::size_t Refused() const { return FRefused; }
  // Once finished: the input had no text, or text without a tree.
  bool Empty() const { return FEmpty; }

 private:
  void Work();
  bool ReadFile();
  void Solve();

  const std::string FSource;
  const bool FSamples;
  std::atomic<bool> FStopAsked{false};
  std::atomic<bool> FFinished{false};
  std::atomic<std::uint64_t> FBytesRead{0};
  std::atomic<std::uint64_t> FBytesTotal{0};
  std::atomic<std::uint64_t> FTreesSolved{0};
  std::size_t FRefused = 0;
  bool FEmpty = false;
  std::mutex FAnswersLock;
  std::condition_variable FAnswersTaken;
  std::vector<TTreeAnswer> FAnswers;
  std::vector<TTreeReport> FReports;
  std::string FText;
  std::vector<TTextPart> FParts;
  std::vector<TTreeRange> FRanges;
  std::thread FWorker;
};

/*
 * Runs one solve on a worker thread while the window thread polls it. The worker fills FText from
 * the source file, read block by block, or from the samples, then hands it to SolveTrees, whose
 * callbacks queue answers and reports under FAnswersLock and record each tree's range. The window
 * reads the atomic counters, drains the queues and may call Stop, which is checked between blocks
 * and after each tree.
 */
#include "solver/uTreeRun.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "solver/uTreeBatch.h"
#include "solver/uTreeSolver.h"
#include "files/uFile.h"
#include "files/uFiles.h"
#include "platform/LargeBuffer.h"

namespace {
// Read at a time: progress and a stop come between blocks.
constexpr std::size_t ReadBlockSize = 1 << 20;

// Thrown through the solver by the answer callback to end the run between two trees.
struct TRunStopped {};
}  // namespace

// FWorker is declared last, so every other member is built before the thread starts running Work.
TTreeRun::TTreeRun(std::string Source, bool Samples)
    : FSource(std::move(Source)), FSamples(Samples), FWorker([this] { Work(); }) {}

TTreeRun::~TTreeRun() {
  Stop();
  FWorker.join();
}

void TTreeRun::Stop() {
  {
    const std::lock_guard lock(FAnswersLock);
    // Set under the lock, so a worker between checking its wait condition and going to sleep
    // cannot miss the notify.
    FStopAsked = true;
  }
  FAnswersTaken.notify_one();
}

void TTreeRun::TakeAnswers(std::vector<TTreeAnswer>& Into) {
  {
    const std::lock_guard lock(FAnswersLock);
    std::move(FAnswers.begin(), FAnswers.end(), std::back_inserter(Into));
    FAnswers.clear();
  }
  FAnswersTaken.notify_one();
}

void TTreeRun::TakeReports(std::vector<TTreeReport>& Into) {
  const std::lock_guard lock(FAnswersLock);
  std::move(FReports.begin(), FReports.end(), std::back_inserter(Into));
  FReports.clear();
}

void TTreeRun::Work() {
  if (FSamples) {
    ReadSamples(FSource, FText, &FParts);
    FBytesTotal = FBytesRead = FText.size();
  } else {
    ReadFile();
    FParts.push_back({FSource, 0});
  }
  if (!FStopAsked) Solve();
  FFinished = true;
}

// As ReadStringFromFile reads, a block at a time.
bool TTreeRun::ReadFile() {
  TFile file;
  if (!file.Open(FSource, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN)) return false;
  const auto total = std::size_t(file.FileSize());
  FBytesTotal = total;
  FText.resize(total);
  bool read = true;
  // done follows the file position, so each block starts where the last read ended; the loop ends
  // on a failed read, at the end, or on a stop.
  for (std::size_t done = 0; read && done < total && !FStopAsked; done = std::size_t(file.FilePos())) {
    read = file.BlockRead(FText.data() + done, std::min(ReadBlockSize, total - done));
    FBytesRead = std::uint64_t(file.FilePos());
  }
  // Shrinks the text to what was read, so a stopped or failed read keeps only those bytes.
  FText.resize(std::size_t(file.FilePos()));
  DecodeFileText(FSource, file.Charset, FText);
  return file.Close(true, false) && read;
}

void TTreeRun::Solve() {
  try {
    SolveTrees(
        FText,
        [this](const std::string& Answer, std::uint64_t Ticks) {
          {
            // The window shows answers slower than they come: what waits stays bounded.
            std::unique_lock lock(FAnswersLock);
            // With 2048 answers waiting, the worker sleeps here until TakeAnswers empties the list
            // or a stop is asked.
            FAnswersTaken.wait(lock, [this] { return FAnswers.size() < MaxWaiting || FStopAsked; });
            FAnswers.push_back({Answer, Ticks});
          }
          ++FTreesSolved;
          // Thrown after the push, so the answer to the tree just solved is kept.
          if (FStopAsked) throw TRunStopped{};
        },
        [this](const TTreeReport& Report) {
          const std::lock_guard lock(FAnswersLock);
          FReports.push_back(Report);
        },
        [this](const TTreeRange& Range) { FRanges.push_back(Range); });
  } catch (const TRunStopped&) {
    FreeTree(Root);
  } catch (const TOutOfMemory& Failure) {
    FRefused = Failure.Size;
  }
  FEmpty = FTreesSolved == 0 && FRefused == 0 && !FStopAsked;
}

TSolvedTrees TTreeRun::TakeTrees() { return {std::move(FText), std::move(FRanges), std::move(FParts)}; }

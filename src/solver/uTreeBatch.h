// The main window's batch runs, shared with the command-line tool: the 42 sample files and the
// block of times appended to the time file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/uTreeReports.h"

#include "solver/uTreeSamples.h"

inline constexpr unsigned SampleFileCount = SampleModes * SampleDepths;

// Writes the 42 sample files into Dir (which ends with "/"); unchanged files stay untouched.
// Returns how many are in place: fewer when a file could not be written (reported through the
// message service).
unsigned WriteSamples(const std::string& Dir);

// The 42 sample files of Dir joined in their fixed order: modes 0, 1, 2, depths 0 to 13. A file
// that cannot be read adds nothing (and is reported); false when that happened. Parts, when
// given, receives each file read and where its text starts in Text.
bool ReadSamples(const std::string& Dir, std::string& Text, std::vector<TTextPart>* Parts = nullptr);

// Elapsed timer ticks as seconds with exactly six decimals.
std::string ElapsedSeconds(std::uint64_t Ticks, std::uint8_t Form);

// The times of one run: a "----" line, then one line per tree, in the regional form.
class TTimeBlock {
 public:
  void Add(const std::string& Seconds) { FText += Seconds + "\n"; }
  const std::string& Text() const { return FText; }
  // Appends the block to the file as UTF-8, on a line of its own; the mark is written only when
  // the file is new or empty.
  bool AppendTo(const std::string& FileName) const;

 private:
  std::string FText = "----\n";
};

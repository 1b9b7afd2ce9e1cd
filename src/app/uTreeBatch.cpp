/*
 * Writes and reads the sample tree files, formats timer ticks as seconds, and appends a time block
 * to a file; writing and reading walk samples in the same mode-then-depth order.
 */
#include "app/uTreeBatch.h"

#include "app/uTreeSamples.h"
#include "core/uMath.h"
#include "core/uOutputFormat.h"
#include "files/uCharset.h"
#include "files/uFile.h"
#include "files/uFiles.h"

bool WriteSamples(const std::string& Dir) {
  bool written = true;
  for (unsigned mode = 0; mode < SampleModes; ++mode)
    for (unsigned depth = 0; depth < SampleDepths; ++depth)
      written &= WriteStringToFile(Dir + SampleFileName(mode, depth), GenerateSample(mode, depth), false,
                                   FILE_FLAG_SEQUENTIAL_SCAN, fcUTF8);
  return written;
}

bool ReadSamples(const std::string& Dir, std::string& Text) {
  std::u16string joined;
  std::u16string text;
  bool allRead = true;
  for (unsigned mode = 0; mode < SampleModes; ++mode)
    for (unsigned depth = 0; depth < SampleDepths; ++depth) {
      // A file that cannot be read is skipped and turns the result false, while the remaining
      // files are still joined.
      if (ReadWideStringFromFile(Dir + SampleFileName(mode, depth), text)) joined += text;
      else allRead = false;
    }
  Text = WideToUtf8(joined);
  return allRead;
}

// Ticks are scaled to microseconds with rounding before formatting: at a frequency of 10,000,000,
// 25,000,000 ticks give 2,500,000.
std::string ElapsedSeconds(std::uint64_t Ticks, std::uint8_t Form) {
  return NumberToText(std::int64_t(DivRoundU64(Ticks * 1000000, TimerFrequency)), 6, Form);
}

bool TTimeBlock::AppendTo(const std::string& FileName) const {
  return WriteStringToFile(FileName, FText, true, FILE_FLAG_SEQUENTIAL_SCAN, fcUTF8);
}

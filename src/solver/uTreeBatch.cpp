#include "solver/uTreeBatch.h"

#include "core/uMath.h"
#include "core/uOutputFormat.h"
#include "files/uCharset.h"
#include "files/uFile.h"
#include "files/uFiles.h"
#include "solver/uTreeSamples.h"

unsigned WriteSamples(const std::string& Dir) {
  unsigned written = 0;
  for (unsigned mode = 0; mode < SampleModes; ++mode)
    for (unsigned depth = 0; depth < SampleDepths; ++depth)
      written += WriteStringToFile(Dir + SampleFileName(mode, depth), GenerateSample(mode, depth), false,
                                   FILE_FLAG_SEQUENTIAL_SCAN, fcUTF8);
  return written;
}

bool ReadSamples(const std::string& Dir, std::string& Text, std::vector<TTextPart>* Parts) {
  std::u16string joined;
  std::u16string text;
  bool allRead = true;
  std::size_t start = 0;
  for (unsigned mode = 0; mode < SampleModes; ++mode)
    for (unsigned depth = 0; depth < SampleDepths; ++depth) {
      const std::string fileName = Dir + SampleFileName(mode, depth);
      if (!ReadWideStringFromFile(fileName, text)) {
        allRead = false;
        continue;
      }
      joined += text;
      if (!Parts) continue;
      Parts->push_back({fileName, start});
      start += WideToUtf8(text).size();
    }
  Text = WideToUtf8(joined);
  return allRead;
}

std::string ElapsedSeconds(std::uint64_t Ticks, std::uint8_t Form) {
  return NumberToText(std::int64_t(DivRoundU64(Ticks * 1000000, TimerFrequency)), 6, Form);
}

namespace {
// What goes before a block appended to FileName: the UTF-8 mark when the file is new or empty, a
// line break when a run killed while appending left the last line without one.
std::string_view AppendPrefix(const std::string& FileName) {
  if (!FileExistsEx(FileName)) return Utf8Mark;
  TFile file;
  file.ReportErrors = false;  // the append reports it
  if (!file.Open(FileName, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN)) return {};
  const bool empty = file.FileSize() == 0 && file.HeaderSize() == 0;
  char last = '\n';
  if (file.FileSize() > 0 && file.Seek(file.FileSize() - 1)) file.BlockRead(&last, 1);
  file.Close(false, false);
  if (empty) return Utf8Mark;
  return last == '\n' ? "" : "\n";
}
}  // namespace

bool TTimeBlock::AppendTo(const std::string& FileName) const {
  const std::string_view prefix = AppendPrefix(FileName);
  // Prefix and block meet in the file's buffer, so a block of up to its size is one system call.
  TFile file;
  if (!file.Open(FileName, fmAppend, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_NO_SIGNATURE)) return false;
  const bool written = file.WriteStr(prefix) && file.WriteStr(FText);
  return file.Close(true, false) && written;
}

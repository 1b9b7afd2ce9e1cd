// Any bytes read as a wave file: no read outside the buffers, memory within twice the file
// (A-law and µ-law double), and what loads can be panned.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/uMsg.h"
#include "shell/uWave.h"

namespace {
// A file in memory, rewritten for each input.
struct TMemoryFile {
  int Fd = memfd_create("wave", 0);
  std::string Name = "/proc/self/fd/" + std::to_string(Fd);
};

void Check(const TWave& Wave, std::size_t FileSize) {
  if (!Wave.Samples) return;
  if (Wave.HeadSize + Wave.DataSize > 2 * FileSize + CanonicalHeadSize) std::abort();
  if (Wave.Samples != Wave.Buffer.Data() + Wave.HeadSize) std::abort();
  if (const auto panned = Wave.ConvertChannels(2, 20000, 50000)) {
    if (panned->SampleCount != Wave.SampleCount) std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const TMemoryFile file;
  if (ftruncate(file.Fd, 0) != 0 || pwrite(file.Fd, Data, Size, 0) != ssize_t(Size)) return 0;
  Ignores.clear();
  for (const bool infoOnly : {true, false}) {
    TWave wave;
    wave.InfoOnly = infoOnly;
    wave.LoadFromFile(file.Name);
    wave.Length();
    Check(wave, Size);
  }
  return 0;
}

#include "platform/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
constexpr std::size_t FirstPipeBlock = std::size_t(1) << 20;

ssize_t ReadSome(int Descriptor, char* Into, std::size_t Count) {
  ssize_t got;
  do got = read(Descriptor, Into, Count);
  while (got < 0 && errno == EINTR);
  return got;
}

// A regular file gets a block of its size plus one page, so its end is seen without growing;
// anything else (a pipe, a growing file) doubles the block as it comes.
int ReadAll(int Descriptor, TLargeBuffer& Bytes) {
  struct stat info {};
  Bytes.SetSize(0);
  std::size_t expected = FirstPipeBlock;
  if (fstat(Descriptor, &info) == 0) {
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (S_ISREG(info.st_mode)) expected = std::size_t(info.st_size) + 4096;
  }
  Bytes.Reserve(expected);
  for (;;) {
    if (Bytes.Size() == Bytes.Capacity()) Bytes.Reserve(Bytes.Capacity() * 2);
    const ssize_t got = ReadSome(Descriptor, Bytes.Data() + Bytes.Size(), Bytes.Capacity() - Bytes.Size());
    if (got < 0) return errno;
    if (got == 0) return 0;
    Bytes.SetSize(Bytes.Size() + std::size_t(got));
  }
}
}  // namespace

int ReadWholeFile(const std::string& Path, TLargeBuffer& Bytes) {
  if (Path == "-") return ReadAll(STDIN_FILENO, Bytes);
  const int descriptor = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
  const int error = ReadAll(descriptor, Bytes);
  close(descriptor);
  return error;
}

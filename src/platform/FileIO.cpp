#include "platform/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
constexpr std::size_t ChunkSize = 1 << 16;

ssize_t ReadSome(int Descriptor, char* Into, std::size_t Count) {
  ssize_t got;
  do got = read(Descriptor, Into, Count);
  while (got < 0 && errno == EINTR);
  return got;
}

// A regular file is read into a block of its size; what comes beyond it (a pipe, a growing
// file) is appended chunk by chunk. read() may return less than asked for.
int ReadAll(int Descriptor, std::string& Bytes) {
  struct stat info {};
  Bytes.clear();
  if (fstat(Descriptor, &info) == 0) {
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (S_ISREG(info.st_mode)) Bytes.resize(std::size_t(info.st_size));
  }
  std::size_t used = 0;
  while (used < Bytes.size()) {
    const ssize_t got = ReadSome(Descriptor, Bytes.data() + used, Bytes.size() - used);
    if (got < 0) return errno;
    if (got == 0) break;
    used += std::size_t(got);
  }
  Bytes.resize(used);
  char chunk[ChunkSize];
  for (;;) {
    const ssize_t got = ReadSome(Descriptor, chunk, sizeof chunk);
    if (got < 0) return errno;
    if (got == 0) return 0;
    Bytes.append(chunk, std::size_t(got));
  }
}
}  // namespace

int ReadWholeFile(const std::string& Path, std::string& Bytes) {
  if (Path == "-") return ReadAll(STDIN_FILENO, Bytes);
  const int descriptor = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
  const int error = ReadAll(descriptor, Bytes);
  close(descriptor);
  return error;
}

/*
 * Wraps POSIX descriptor calls so that each returns 0 or an errno, with TNotRegular codes placed
 * above every errno. ReadWholeFile feeds ReadAll, which sizes its buffer from fstat and grows it
 * while ReadFull fills it. OpenFile opens without blocking, rejects anything that is not a regular
 * file by checking the descriptor, switches back to blocking and takes a write lock.
 */
#include "platform/FileIO.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
// 1 MiB is the first block for pipes, for other non-regular files and when fstat fails.
constexpr std::size_t FirstPipeBlock = std::size_t(1) << 20;

// A regular file gets a block of its size plus one page, so its end is seen without growing;
// anything else (a pipe, a growing file) doubles the block as it comes.
int ReadAll(int Descriptor, TLargeBuffer& Bytes) {
  struct stat info {};
  Bytes.SetSize(0);
  std::size_t expected = FirstPipeBlock;
  if (fstat(Descriptor, &info) == 0) {
    if (S_ISDIR(info.st_mode)) return EISDIR;
    // A 10,000-byte file reserves 14,096 bytes, so the first ReadFull returns 10,000, which is
    // short of what was asked, and the read ends without growing the buffer or making a second
    // read.
    if (S_ISREG(info.st_mode)) expected = std::size_t(info.st_size) + 4096;
  }
  Bytes.Reserve(expected);
  for (;;) {
    // A pipe grows its buffer from 1 MiB to 2 MiB to 4 MiB and so on, each time it fills.
    if (Bytes.Size() == Bytes.Capacity()) Bytes.Reserve(Bytes.Capacity() * 2);
    const std::size_t wanted = Bytes.Capacity() - Bytes.Size();
    std::size_t got = 0;
    const int error = ReadFull(Descriptor, Bytes.Data() + Bytes.Size(), wanted, got);
    Bytes.SetSize(Bytes.Size() + got);
    // ReadFull stops short only at end of file, so a short read ends the loop; on an error, the
    // bytes read so far stay counted in Size.
    if (error != 0 || got < wanted) return error;
  }
}

int OpenFlags(TOpenAccess Access, bool Create) {
  int flags = O_CLOEXEC | (Create ? O_CREAT : 0);
  switch (Access) {
    case oaRead: return flags | O_RDONLY;
    case oaWrite: return flags | O_WRONLY;
    case oaReadWrite: return flags | O_RDWR;
  }
  return flags;
}

// Closes the descriptor and passes Error through, so each failure in OpenFile is a single return.
int Refuse(int Descriptor, int Error) {
  close(Descriptor);
  return Error;
}

int KindOf(mode_t Mode) {
  if (S_ISREG(Mode)) return 0;
  if (S_ISDIR(Mode)) return EISDIR;
  if (S_ISFIFO(Mode)) return nrNamedPipe;
  if (S_ISCHR(Mode)) return nrCharDevice;
  if (S_ISBLK(Mode)) return nrBlockDevice;
  if (S_ISSOCK(Mode)) return nrSocket;
  return nrOther;
}

int OpenRetrying(const std::string& Path, int Flags) {
  int opened;
  do opened = open(Path.c_str(), Flags, 0666);
  while (opened < 0 && errno == EINTR);
  return opened;
}
}  // namespace

// The codes run from 0x10000 through nrOther, above the errno values.
bool IsNotRegular(int Code) { return Code >= nrNamedPipe && Code <= nrOther; }

std::string_view NotRegularKind(int Code) {
  switch (Code) {
    case nrNamedPipe: return "a named pipe";
    case nrCharDevice: return "a character device";
    case nrBlockDevice: return "a block device";
    case nrSocket: return "a socket";
    default: return "a special file";
  }
}

int NotRegularFile(const std::string& Path) {
  struct stat info {};
  // A failing stat, a missing file included, gives 0.
  if (stat(Path.c_str(), &info) != 0) return 0;
  return KindOf(info.st_mode);
}

int ReadWholeFile(const std::string& Path, TLargeBuffer& Bytes) {
  if (Path == "-") return ReadAll(STDIN_FILENO, Bytes);
  const int descriptor = OpenRetrying(Path, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  AdviseSequential(descriptor);
  const int error = ReadAll(descriptor, Bytes);
  close(descriptor);
  return error;
}

int OpenFile(const std::string& Path, TOpenAccess Access, bool Create, int& Descriptor) {
  Descriptor = -1;
  // O_NONBLOCK keeps the open itself from waiting on a FIFO: a read open returns at once, and a
  // write open without a reader fails with ENXIO.
  const int opened = OpenRetrying(Path, OpenFlags(Access, Create) | O_NONBLOCK);
  if (opened < 0) {
    // A pipe without a reader refuses a writer so, as does a socket.
    const int error = errno;
    // ENXIO can have other causes, so stat tells a pipe or socket apart from a plain errno.
    const int kind = error == ENXIO ? NotRegularFile(Path) : 0;
    return kind ? kind : error;
  }
  struct stat info {};
  if (fstat(opened, &info) != 0) return Refuse(opened, errno);
  // The kind is checked on the opened descriptor rather than the path, so a file swapped in after
  // a path check cannot pass.
  if (const int kind = KindOf(info.st_mode)) return Refuse(opened, kind);
  // Blocking mode is restored so that later reads and writes on the regular file wait normally.
  if (fcntl(opened, F_SETFL, fcntl(opened, F_GETFL) & ~O_NONBLOCK) != 0) return Refuse(opened, errno);
  // LOCK_NB makes a lock held elsewhere fail with EWOULDBLOCK instead of waiting; the lock lasts
  // until the descriptor is closed.
  if (Access != oaRead && flock(opened, LOCK_EX | LOCK_NB) != 0) return Refuse(opened, errno);
  Descriptor = opened;
  return 0;
}

int ReadFull(int Descriptor, void* Into, std::size_t Count, std::size_t& Got) {
  Got = 0;
  while (Got < Count) {
    const ssize_t n = read(Descriptor, static_cast<char*>(Into) + Got, Count - Got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // At end of file the call returns 0 with Got below Count; the caller compares the two.
    if (n == 0) break;
    Got += std::size_t(n);
  }
  return 0;
}

int WriteFull(int Descriptor, const void* From, std::size_t Count, std::size_t& Done) {
  Done = 0;
  while (Done < Count) {
    const ssize_t n = write(Descriptor, static_cast<const char*>(From) + Done, Count - Done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A partial write advances Done, and the next write continues from there.
    Done += std::size_t(n);
  }
  return 0;
}

int SeekFile(int Descriptor, std::int64_t Offset) {
  return lseek(Descriptor, off_t(Offset), SEEK_SET) < 0 ? errno : 0;
}

int FileSizeOf(int Descriptor, std::int64_t& Size) {
  struct stat info {};
  if (fstat(Descriptor, &info) != 0) {
    Size = -1;
    return errno;
  }
  Size = info.st_size;
  return 0;
}

int TruncateFile(int Descriptor) {
  // After writing 300 bytes at the start of a 1000-byte file, the file ends at 300.
  const off_t here = lseek(Descriptor, 0, SEEK_CUR);
  if (here < 0) return errno;
  return ftruncate(Descriptor, here) != 0 ? errno : 0;
}

int SyncFile(int Descriptor) { return fsync(Descriptor) != 0 ? errno : 0; }

int TouchFile(int Descriptor) {
  // UTIME_OMIT leaves the access time as it is; UTIME_NOW sets the modification time to the
  // current time.
  const timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
  return futimens(Descriptor, times) != 0 ? errno : 0;
}

int CloseFile(int Descriptor) {
  // Linux releases the descriptor even when close fails, so it is never repeated.
  return close(Descriptor) != 0 ? errno : 0;
}

// This is only a hint, and its result is ignored.
void AdviseSequential(int Descriptor) { posix_fadvise(Descriptor, 0, 0, POSIX_FADV_SEQUENTIAL); }

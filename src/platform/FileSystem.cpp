#include "platform/FileSystem.h"

#include <dirent.h>
#include <stdio.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/FileIO.h"

extern char** environ;

namespace {
constexpr std::size_t CopyBlock = std::size_t(1) << 20;

int CopyDescriptor(int From, int To) {
  const auto block = std::make_unique_for_overwrite<char[]>(CopyBlock);
  for (;;) {
    std::size_t got = 0, done = 0;
    if (const int error = ReadFull(From, block.get(), CopyBlock, got)) return error;
    if (const int error = WriteFull(To, block.get(), got, done)) return error;
    if (got < CopyBlock) return 0;
  }
}

int CloseBoth(int From, int To, int Error) {
  close(From);
  const int closeError = CloseFile(To);
  return Error != 0 ? Error : closeError;
}

void MakeWritable(const std::string& Path) {
  struct stat info {};
  if (stat(Path.c_str(), &info) == 0 && !(info.st_mode & S_IWUSR)) chmod(Path.c_str(), info.st_mode | S_IWUSR);
}

// The file a link points to, or Path itself.
std::string FollowLink(const std::string& Path) {
  struct stat info {};
  if (lstat(Path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return Path;
  char resolved[PATH_MAX];
  return realpath(Path.c_str(), resolved) ? std::string(resolved) : Path;
}

std::string::size_type NameStart(const std::string& Path) {
  const auto slash = Path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// A new file beside Target that no other caller gets.
int CreateSibling(const std::string& Target, std::string& Sibling, int& Descriptor) {
  static std::atomic<unsigned> serial{0};
  const auto start = NameStart(Target);
  for (;;) {
    Sibling = Target.substr(0, start) + "." + Target.substr(start) + ".~" + std::to_string(getpid()) + "-" +
              std::to_string(serial++);
    Descriptor = open(Sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (Descriptor >= 0) return 0;
    if (errno != EEXIST) return errno;
  }
}

void SyncDirectoryOf(const std::string& Path) {
  const auto start = NameStart(Path);
  const std::string dir = start == 0 ? "." : Path.substr(0, start);
  const int descriptor = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

int FillSibling(const std::string& Source, const std::string& Target, int Sibling) {
  const int from = open(Source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return errno;
  int error = CopyDescriptor(from, Sibling);
  close(from);
  struct stat info {};
  if (error == 0 && stat(Target.c_str(), &info) == 0 && fchmod(Sibling, info.st_mode & 07777) != 0) error = errno;
  if (error == 0) error = SyncFile(Sibling);
  return error;
}

bool TakesNoNewFile(int Error) { return Error == EACCES || Error == EPERM || Error == EROFS; }

int CopyOverTarget(const std::string& Source, const std::string& Target) {
  if (const int error = CopyFileData(Source, Target, false)) return error;
  int descriptor = open(Target.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  const int error = SyncFile(descriptor);
  close(descriptor);
  return error;
}
}  // namespace

std::string CurrentDir() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) ? std::string(path) : std::string();
}

std::string ExecutablePath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  return length > 0 ? std::string(path, std::size_t(length)) : std::string();
}

std::vector<std::string_view> EnvironmentBlock() {
  std::vector<std::string_view> entries;
  for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
  return entries;
}

unsigned UserId() { return geteuid(); }

bool FileExists(const std::string& Path) {
  struct stat info {};
  return stat(Path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& Path) {
  struct stat info {};
  return stat(Path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int MakeDirectory(const std::string& Path) { return mkdir(Path.c_str(), 0777) != 0 ? errno : 0; }

int MakePrivateDirectory(const std::string& Path) {
  if (mkdir(Path.c_str(), 0700) == 0) return 0;
  if (errno != EEXIST) return errno;
  struct stat info {};
  if (lstat(Path.c_str(), &info) != 0) return errno;
  const bool ours = S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 0777) == 0700;
  return ours ? 0 : EACCES;
}

int RemoveFile(const std::string& Path) {
  MakeWritable(Path);
  return unlink(Path.c_str()) != 0 ? errno : 0;
}

int CopyFileData(const std::string& Source, const std::string& Dest, bool FailIfExists) {
  const int from = open(Source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return errno;
  struct stat info {};
  if (fstat(from, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(from);
    return error;
  }
  if (!FailIfExists) MakeWritable(Dest);
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (FailIfExists ? O_EXCL : 0);
  const int to = open(Dest.c_str(), flags, info.st_mode & 0777);
  if (to < 0) {
    const int error = errno;
    close(from);
    return error;
  }
  return CloseBoth(from, to, CopyDescriptor(from, to));
}

int RenameFile(const std::string& Source, const std::string& Dest) {
  MakeWritable(Dest);
  return rename(Source.c_str(), Dest.c_str()) != 0 ? errno : 0;
}

int RenameNoReplace(const std::string& Source, const std::string& Dest) {
  if (renameat2(AT_FDCWD, Source.c_str(), AT_FDCWD, Dest.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (link(Source.c_str(), Dest.c_str()) != 0) return errno;
  return unlink(Source.c_str()) != 0 ? errno : 0;
}

int ReplaceFile(const std::string& Source, const std::string& Target) {
  const std::string target = FollowLink(Target);
  std::string sibling;
  int descriptor = -1;
  if (const int error = CreateSibling(target, sibling, descriptor))
    return TakesNoNewFile(error) ? CopyOverTarget(Source, target) : error;
  int error = FillSibling(Source, target, descriptor);
  if (const int closeError = CloseFile(descriptor); error == 0) error = closeError;
  if (error == 0 && rename(sibling.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(sibling.c_str());
    return error;
  }
  SyncDirectoryOf(target);
  return 0;
}

int ModifiedTime(const std::string& Path, TFileTime& Time) {
  struct stat info {};
  if (stat(Path.c_str(), &info) != 0) {
    Time = 0;
    return errno;
  }
  Time = TFileTime(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return 0;
}

int ListDirectory(const std::string& Path, const std::function<void(const char* Name, bool IsDir)>& Found) {
  DIR* dir = opendir(Path.c_str());
  if (!dir) return errno;
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (!entry) {
      error = errno;
      break;
    }
    if (entry->d_name[0] == '.') continue;
    bool isDir = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat info {};
      isDir = fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    Found(entry->d_name, isDir);
  }
  closedir(dir);
  return error;
}

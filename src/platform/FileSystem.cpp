/*
 * Wraps POSIX file-name operations so that each returns 0 or an errno. ReplaceFile follows a link,
 * creates a unique hidden sibling, copies Source into it with Target's mode, flushes it, renames
 * it over Target and flushes the directory. If the directory takes no new file, it overwrites
 * Target in place. Copies carry the writing process's number in their names, so
 * RemoveAbandonedCopies and RemoveAbandonedSiblings parse names and delete those whose process no
 * longer exists.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/FileIO.h"

extern char** environ;

namespace {
constexpr std::size_t CopyBlock = std::size_t(1) << 20;

// Copies in 1 MiB blocks; a short block means end of file, because ReadFull only stops early
// there. A 2.5 MiB file takes blocks of 1, 1 and 0.5 MiB; a file of exactly 1 MiB takes one more
// read that returns 0 bytes.
int CopyDescriptor(int From, int To) {
  const auto block = std::make_unique_for_overwrite<char[]>(CopyBlock);
  for (;;) {
    std::size_t got = 0, done = 0;
    if (const int error = ReadFull(From, block.get(), CopyBlock, got)) return error;
    if (const int error = WriteFull(To, block.get(), got, done)) return error;
    if (got < CopyBlock) return 0;
  }
}

// From's close error is ignored. To's close error is reported when the copy itself succeeded,
// because close can report a failed write.
int CloseBoth(int From, int To, int Error) {
  close(From);
  const int closeError = CloseFile(To);
  return Error != 0 ? Error : closeError;
}

// Only the owner's write bit is added; a missing file is skipped, and the result of chmod is
// ignored.
void MakeWritable(const std::string& Path) {
  struct stat info {};
  if (stat(Path.c_str(), &info) == 0 && !(info.st_mode & S_IWUSR)) chmod(Path.c_str(), info.st_mode | S_IWUSR);
}

// The file a link points to, or Path itself.
std::string FollowLink(const std::string& Path) {
  struct stat info {};
  // realpath resolves the whole chain of links; if it fails, for instance because the target is
  // missing, Path itself is used.
  if (lstat(Path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return Path;
  char resolved[PATH_MAX];
  return realpath(Path.c_str(), resolved) ? std::string(resolved) : Path;
}

std::string::size_type NameStart(const std::string& Path) {
  const auto slash = Path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

std::string SiblingPrefix(const std::string& Target) {
  const auto start = NameStart(Target);
  // "/d/notes.txt" gives "/d/.notes.txt.~".
  return Target.substr(0, start) + "." + Target.substr(start) + ".~";
}

// A new file beside Target that no other caller gets.
int CreateSibling(const std::string& Target, std::string& Sibling, int& Descriptor) {
  // The serial is shared across the process; together with the pid it separates threads and
  // processes, and O_EXCL forces a retry on a leftover name such as /d/.notes.txt.~1234-0.
  static std::atomic<unsigned> serial{0};
  for (;;) {
    Sibling = SiblingPrefix(Target) + std::to_string(getpid()) + "-" + std::to_string(serial++);
    Descriptor = open(Sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (Descriptor >= 0) return 0;
    if (errno != EEXIST) return errno;
  }
}

// Flushing the directory makes the rename's new entry durable; any failure here is ignored.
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
  // The sibling takes Target's mode, including the 07000 bits, before the rename. If Target is
  // missing, the sibling keeps 0666 minus the umask.
  if (error == 0 && stat(Target.c_str(), &info) == 0 && fchmod(Sibling, info.st_mode & 07777) != 0) error = errno;
  if (error == 0) error = SyncFile(Sibling);
  return error;
}

// These errors mean the directory refuses a new entry, so ReplaceFile writes over Target instead.
bool TakesNoNewFile(int Error) { return Error == EACCES || Error == EPERM || Error == EROFS; }

bool AllDigits(std::string_view S) {
  return !S.empty() && S.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process number of a copy named Prefix + process + Separator + serial; 0 for other names.
pid_t CopyProcess(std::string_view Name, std::string_view Prefix, char Separator) {
  if (!Name.starts_with(Prefix)) return 0;
  Name.remove_prefix(Prefix.size());
  const auto separator = Name.find(Separator);
  if (separator == std::string_view::npos || !AllDigits(Name.substr(separator + 1))) return 0;
  const std::string_view process = Name.substr(0, separator);
  // With the prefix ".notes.txt.~" and separator '-', the name ".notes.txt.~1234-7" gives 1234.
  // The nine-digit limit keeps stol and pid_t within range.
  if (!AllDigits(process) || process.size() > 9) return 0;
  return pid_t(std::stol(std::string(process)));
}

// Signal 0 only probes the process. Only ESRCH counts as ended, so a process of another user,
// which gives EPERM, counts as running, and 0 is never treated as ended.
bool ProcessEnded(pid_t Process) { return Process > 0 && kill(Process, 0) != 0 && errno == ESRCH; }

void RemoveEnded(const std::string& Dir, const std::function<pid_t(std::string_view Name)>& ProcessOf) {
  std::error_code error;
  // With the error_code form, a directory that cannot be opened simply yields no entries.
  for (const auto& entry : std::filesystem::directory_iterator(Dir.empty() ? "." : Dir, error)) {
    const std::string name = entry.path().filename().string();
    if (ProcessEnded(ProcessOf(name))) unlink(entry.path().c_str());
  }
}

// The content is truncated and rewritten in place, then flushed; during the copy, Target may hold
// partial content.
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
  // environ may be null, so it is checked before being read.
  for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
  return entries;
}

unsigned UserId() { return geteuid(); }

bool FileExists(const std::string& Path) {
  struct stat info {};
  // stat follows links, and anything that is not a directory counts as existing, devices included.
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
  // lstat refuses a link to a directory. An existing directory with mode 0755 gives EACCES.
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
  // If fstat fails, info stays zeroed, S_ISDIR is false and the errno of fstat is returned.
  if (fstat(from, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(from);
    return error;
  }
  // An existing read-only Dest is made writable so that the O_TRUNC open can succeed.
  if (!FailIfExists) MakeWritable(Dest);
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (FailIfExists ? O_EXCL : 0);
  // A new Dest gets Source's permission bits minus the umask; an existing Dest keeps its own.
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

int ReplaceFile(const std::string& Source, const std::string& Target) {
  const std::string target = FollowLink(Target);
  std::string sibling;
  int descriptor = -1;
  if (const int error = CreateSibling(target, sibling, descriptor))
    return TakesNoNewFile(error) ? CopyOverTarget(Source, target) : error;
  int error = FillSibling(Source, target, descriptor);
  // The descriptor is closed in every case; its error is kept only when filling succeeded.
  if (const int closeError = CloseFile(descriptor); error == 0) error = closeError;
  if (error == 0 && rename(sibling.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(sibling.c_str());
    return error;
  }
  SyncDirectoryOf(target);
  return 0;
}

void RemoveAbandonedCopies(const std::string& Dir, const std::string& Name) {
  RemoveEnded(Dir, [&](std::string_view Entry) -> pid_t {
    // With Name "data.txt", the entry "~data.txt.1234.5" gives 1234.
    if (!Name.empty()) return CopyProcess(Entry, "~" + Name + ".", '.');
    // Any name: the process number stands between the last two dots.
    if (!Entry.starts_with('~')) return 0;
    const auto last = Entry.rfind('.');
    // "~data.v2.txt.1234.5" finds the dots before 5 and before 1234, so CopyProcess gets "1234.5"
    // and returns 1234.
    const auto before = last == std::string_view::npos ? last : Entry.rfind('.', last - 1);
    return before == std::string_view::npos ? 0 : CopyProcess(Entry.substr(before + 1), "", '.');
  });
}

void RemoveAbandonedSiblings(const std::string& Target) {
  const std::string target = FollowLink(Target);
  // The directory part is removed, because RemoveEnded passes bare entry names.
  const std::string prefix = SiblingPrefix(target).substr(NameStart(target));
  RemoveEnded(target.substr(0, NameStart(target)), [&](std::string_view Entry) { return CopyProcess(Entry, prefix, '-'); });
}

std::string RewriteCopyName(const std::string& Dir, const std::string& Name, unsigned Serial) {
  // Dir "/d/", Name "a.txt", pid 1234 and Serial 3 give "/d/~a.txt.1234.3", the form
  // RemoveAbandonedCopies parses. Dir is joined as given, so it needs its trailing slash.
  return Dir + "~" + Name + "." + std::to_string(getpid()) + "." + std::to_string(Serial);
}

int ModifiedTime(const std::string& Path, TFileTime& Time) {
  struct stat info {};
  if (stat(Path.c_str(), &info) != 0) {
    Time = 0;
    return errno;
  }
  // A time of 1.5 s after the epoch gives 1,500,000,000.
  Time = TFileTime(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return 0;
}

int ListDirectory(const std::string& Path, const std::function<void(const char* Name, bool IsDir)>& Found) {
  DIR* dir = opendir(Path.c_str());
  if (!dir) return errno;
  int error = 0;
  for (;;) {
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // is cleared before each call.
    errno = 0;
    const dirent* entry = readdir(dir);
    if (!entry) {
      error = errno;
      break;
    }
    // This also skips "." and "..".
    if (entry->d_name[0] == '.') continue;
    bool isDir = entry->d_type == DT_DIR;
    // d_type can be unknown on some file systems; fstatat with flag 0 follows links, so a link to
    // a directory reports IsDir.
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat info {};
      isDir = fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    Found(entry->d_name, isDir);
  }
  closedir(dir);
  return error;
}

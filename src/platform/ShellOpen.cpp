/*
 * Opens a file or address with xdg-open on a detached thread, so the caller never waits for it.
 * The opener can be replaced under a lock, and each ShellOpen copies the one in force when it is
 * called. After a failure, AskRetry decides whether to try again.
 */
#include "platform/ShellOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <thread>

extern char** environ;

namespace {
std::mutex OpenerLock;
TShellOpener Opener;

TShellOpener CurrentOpener() {
  std::lock_guard lock(OpenerLock);
  return Opener ? Opener : TShellOpener(RunXdgOpen);
}

// xdg-open's exit codes 1-4: bad syntax, missing file, missing tool, failed action.
int ExitCodeError(int Code) {
  switch (Code) {
    case 0: return 0;
    case 1: return EINVAL;
    case 2: return ENOENT;
    case 3:
    case 4: return NoProgramError;
    default: return EIO;
  }
}
}  // namespace

int RunXdgOpen(const std::string& Target) {
  std::string program = "xdg-open";
  // argv needs non-const char pointers, hence the modifiable copy of the program name.
  char* argv[] = {program.data(), const_cast<char*>(Target.c_str()), nullptr};
  pid_t child;
  // posix_spawnp returns its error number rather than setting errno, and searches PATH.
  if (int error = posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ)) return error;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  // A child ended by a signal has no exit code and is reported as EIO.
  return WIFEXITED(status) ? ExitCodeError(WEXITSTATUS(status)) : EIO;
}

void SetShellOpener(TShellOpener NewOpener) {
  std::lock_guard lock(OpenerLock);
  Opener = std::move(NewOpener);
}

void ShellOpen(const std::string& Target, std::function<bool(int Error)> AskRetry) {
  std::thread([Target, AskRetry = std::move(AskRetry), open = CurrentOpener()] {
    for (;;) {
      int error = open(Target);
      // A retry loop ends on success, on an empty AskRetry, or when AskRetry returns false.
      if (!error || !AskRetry || !AskRetry(error)) return;
    }
  }).detach();
}

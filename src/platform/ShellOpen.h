// Opening a file, folder or address with the program the desktop associates to it.
#pragma once

#include <cerrno>
#include <functional>
#include <string>

// xdg-open found no program for the target's kind, or the one it found failed (its exit codes 3
// and 4): what a desktop without an association for the kind gives.
inline constexpr int NoProgramError = ENOEXEC;

// Opens Target and returns 0, or an errno value when it could not be opened.
using TShellOpener = std::function<int(const std::string& Target)>;

// Runs xdg-open with Target as its one argument (no shell) and waits for it.
int RunXdgOpen(const std::string& Target);
// Tests put a recorder here; an empty function restores RunXdgOpen.
void SetShellOpener(TShellOpener Opener);

// Opens Target on a worker thread that frees itself. On failure the worker calls AskRetry with
// the error and tries again while it returns true.
void ShellOpen(const std::string& Target, std::function<bool(int Error)> AskRetry);

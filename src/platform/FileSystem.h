// File names, directories and the process's own place on POSIX. Calls that can fail return 0 or
// the errno of the failure.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Nanoseconds since 1970-01-01 UTC.
using TFileTime = std::int64_t;

std::string CurrentDir();
// The running program file, from /proc/self/exe; empty when it cannot be read.
std::string ExecutablePath();
// The NAME=VALUE entries of the process environment in their order.
std::vector<std::string_view> EnvironmentBlock();
unsigned UserId();

bool FileExists(const std::string& Path);
bool DirectoryExists(const std::string& Path);
int MakeDirectory(const std::string& Path);
// A directory only this user can enter: an existing one must be a real directory of this user
// with mode 0700, or EACCES.
int MakePrivateDirectory(const std::string& Path);

// Makes the file writable for its owner first; a missing file is no error for that step.
int RemoveFile(const std::string& Path);
int CopyFileData(const std::string& Source, const std::string& Dest, bool FailIfExists);
int RenameFile(const std::string& Source, const std::string& Dest);
// Puts Source's content in Target's place so that Target holds the old or the new content at every
// instant: a flushed copy beside Target, with Target's permission bits, renamed over it. A link
// is followed, so the file it points to is replaced. When Target's directory takes no new file,
// Source is copied over Target instead.
int ReplaceFile(const std::string& Source, const std::string& Target);

// Copies carry the number of the process that writes them. Removes those whose process no longer
// runs: in Dir, the protected rewrite's copies "~" + Name + "." + process + "." + serial (any name
// when Name is empty); beside Target (a link followed), the hidden ones that ReplaceFile writes.
void RemoveAbandonedCopies(const std::string& Dir, const std::string& Name);
void RemoveAbandonedSiblings(const std::string& Target);
// The copy of a protected rewrite of Name in Dir, with this process's number.
std::string RewriteCopyName(const std::string& Dir, const std::string& Name, unsigned Serial);

int ModifiedTime(const std::string& Path, TFileTime& Time);
// Calls Found for every entry in the system's order; hidden names (a leading '.') are skipped.
int ListDirectory(const std::string& Path, const std::function<void(const char* Name, bool IsDir)>& Found);

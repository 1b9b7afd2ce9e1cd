// Files the program keeps in memory and reloads when another program changed them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

using TWatchChange = std::function<void(const std::string& FileName)>;

struct TWatchedFile {
  // The last-write time last seen; 0 = not yet seen.
  TFileTime LastWriteTime = 0;
  std::string FileName;
  // The program holds unsaved changes of the file.
  bool ChangedInApp = false;
  void (*OnChangeProc)(const std::string& FileName) = nullptr;
  TWatchChange OnChange;
};

// In the order of adding.
extern std::vector<TWatchedFile> WatchedFiles;

// The file's present time becomes the known one, so only later changes count.
void WatchAddFile(const std::string& FileName, TWatchChange OnChange);
// Removes the first entry that names the same file; nothing when there is none.
void WatchRemoveFile(const std::string& FileName);

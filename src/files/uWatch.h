// Files the program keeps in memory and reloads when another program changed them. The files'
// times are compared whenever one of the program's windows becomes active.
#pragma once

#include <cstdint>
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
  // Reloads the file.
  TWatchChange OnChange;
  // Names the entry across a question, while the list may change.
  std::uint64_t Serial = 0;
};

// In the order of adding.
extern std::vector<TWatchedFile> WatchedFiles;
// 0 idle, 1 a pass runs, 2 one more pass follows it.
extern int PassRequests;

// The file's present time becomes the known one, so only later changes count. Listens to window
// activation from the first call on.
void WatchAddFile(const std::string& FileName, TWatchChange OnChange);
// Removes the first entry that names the same file; nothing when there is none.
void WatchRemoveFile(const std::string& FileName);
// Marks the file's first entry as holding unsaved changes; the question then says so.
void WatchSetChangedInApp(const std::string& FileName, bool Changed);
// Asks about every file changed outside and reloads those the user wants. A call while a pass
// runs (the question's modal loop lets activations in) adds one pass after it, never a nested one.
void WatchCheckFiles();
// True while the question whether to reload this file is open: nothing may write it meanwhile,
// or the answer Yes would read the program's own values instead of the outside edit.
bool WatchAsking(const std::string& FileName);

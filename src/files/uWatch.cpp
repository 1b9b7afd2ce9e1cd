#include "files/uWatch.h"

#include <algorithm>

#include "files/uFiles.h"

std::vector<TWatchedFile> WatchedFiles;

void WatchAddFile(const std::string& FileName, TWatchChange OnChange) {
  TWatchedFile entry;
  entry.FileName = FileName;
  entry.OnChange = std::move(OnChange);
  if (FileExists(FileName)) entry.LastWriteTime = GetFileModified(FileName);
  WatchedFiles.push_back(std::move(entry));
}

void WatchRemoveFile(const std::string& FileName) {
  const auto found = std::find_if(WatchedFiles.begin(), WatchedFiles.end(),
                                  [&](const TWatchedFile& W) { return SameFileName(W.FileName, FileName); });
  if (found != WatchedFiles.end()) WatchedFiles.erase(found);
}

#include "files/uWatch.h"

#include <algorithm>
#include <exception>

#include "core/uMsg.h"
#include "core/uOutputFormat.h"
#include "files/uFiles.h"
#include "platform/WindowActivation.h"

std::vector<TWatchedFile> WatchedFiles;
int PassRequests = 0;

namespace {
std::uint64_t LastSerial = 0;

TWatchedFile* FindFile(const std::string& FileName) {
  const auto found = std::find_if(WatchedFiles.begin(), WatchedFiles.end(),
                                  [&](const TWatchedFile& W) { return SameFileName(W.FileName, FileName); });
  return found == WatchedFiles.end() ? nullptr : &*found;
}

TWatchedFile* FindSerial(std::uint64_t Serial) {
  for (TWatchedFile& entry : WatchedFiles)
    if (entry.Serial == Serial) return &entry;
  return nullptr;
}

TDlgButton AskReload(const std::string& FileName, TFileTime Time, bool ChangedInApp) {
  const char* text = ChangedInApp
                         ? "%1\nhas been modified %2 outside of the application and with the application\nReload it?"
                         : "%1\nhas been modified %2 outside of the application\nReload it?";
  const std::string when = DateTimeToText(FileTimeToDateTime(Time), 0, ofRegional);
  return MessageDEx(text, {FileName, when}, mlConfirmation, ButtonSet({mbYes, mbYesToAll, mbNo, mbNoToAll}));
}

// A standard exception is reported and the pass goes on; others pass through.
void Reload(std::uint64_t Serial) {
  const TWatchedFile* entry = FindSerial(Serial);
  if (!entry || !entry->OnChange) return;
  // Copies: the reload may change the list.
  const TWatchChange onChange = entry->OnChange;
  const std::string name = entry->FileName;
  try {
    onChange(name);
  } catch (const std::exception& E) {
    ErrorMessage(E.what());
  }
}

// The new time is stored before asking, so that No is not asked again. False: no more questions.
bool CheckFile(std::uint64_t Serial, bool& ReloadAll) {
  TWatchedFile* entry = FindSerial(Serial);
  TFileTime time = 0;
  // Quietly: a file that is gone keeps its time until it is back.
  if (!entry || ModifiedTime(entry->FileName, time) != 0 || time == entry->LastWriteTime) return true;
  const bool firstSeen = entry->LastWriteTime == 0;
  entry->LastWriteTime = time;
  if (firstSeen) return true;
  if (!ReloadAll) {
    // The question's modal loop runs timers: the entry is looked up again afterwards.
    switch (AskReload(entry->FileName, time, entry->ChangedInApp)) {
      case mbYesToAll:
        ReloadAll = true;
        break;
      case mbYes:
        break;
      case mbNoToAll:
        return false;
      default:
        return true;
    }
  }
  Reload(Serial);
  return true;
}

void RunPass() {
  std::vector<std::uint64_t> serials;
  for (const TWatchedFile& entry : WatchedFiles) serials.push_back(entry.Serial);
  bool reloadAll = false;
  for (const std::uint64_t serial : serials)
    if (!CheckFile(serial, reloadAll)) return;
}
}  // namespace

void WatchAddFile(const std::string& FileName, TWatchChange OnChange) {
  SetWindowActivatedListener(WatchCheckFiles);
  TWatchedFile entry;
  entry.FileName = FileName;
  entry.OnChange = std::move(OnChange);
  entry.Serial = ++LastSerial;
  if (FileExists(FileName)) entry.LastWriteTime = GetFileModified(FileName);
  WatchedFiles.push_back(std::move(entry));
}

void WatchRemoveFile(const std::string& FileName) {
  if (const TWatchedFile* entry = FindFile(FileName))
    WatchedFiles.erase(WatchedFiles.begin() + (entry - WatchedFiles.data()));
}

void WatchSetChangedInApp(const std::string& FileName, bool Changed) {
  if (TWatchedFile* entry = FindFile(FileName)) entry->ChangedInApp = Changed;
}

void WatchCheckFiles() {
  PassRequests = std::min(PassRequests + 1, 2);
  if (PassRequests != 1) return;
  // Decreased even when a reload throws something other than a standard exception.
  struct TPassDone {
    ~TPassDone() { PassRequests = 0; }
  } done;
  do RunPass();
  while (--PassRequests > 0);
}

#include "files/uDFile.h"

#include "files/uWatch.h"

TDFile::TDFile(const std::string& FileName) : FTimer(NewRepeatingTimer([this] { AutoSave(); })) {
  // Nothing can be registered yet, so storing the name is all that reading would do.
  FFileName = FileName;
  FTimer->Start(SaveInterval);
}

TDFile::~TDFile() {
  FTimer.reset();
  WatchRemoveFile(FFileName);
}

void TDFile::AutoSave() {
  // The user is being asked about an outside edit: the next tick saves.
  if (FSaving || WatchAsking(FFileName)) return;
  FSaving = true;
  WatchRemoveFile(FFileName);
  // The watch comes back even when a registered procedure throws.
  struct TRewatch {
    TDFile& File;
    ~TRewatch() {
      WatchAddFile(File.FFileName, [&File = File](const std::string&) { File.Load(); });
      File.FSaving = false;
    }
  } rewatch{*this};
  RW(true);
}

#include "shell/uDesktopEntries.h"

#include <cstring>

#include "files/uFiles.h"
#include "platform/DesktopEntry.h"
#include "platform/FileSystem.h"
#include "shell/uLog.h"
#include "shell/uProjectInfo.h"

namespace {
const std::string IconName = TL_INTERNAL_NAME;

std::string EntryName() { return GetProjectInfo(piInternalName) + ".desktop"; }

std::string IconFile() { return XdgDataHome() + "icons/hicolor/48x48/apps/" + IconName + ".png"; }

void Report(const std::string& What, const std::string& File, int Error) {
  if (Error) MainLogAdd(What + " " + File + ": " + std::strerror(Error), mlWarning);
}

void InstallIcon() {
  const std::string target = IconFile();
  if (FileExistsEx(target)) return;
  CreateDirsEx(DirectoryPart(target));
  Report("Icon", target, CopyFileData(GraphDir + IconName + ".png", target, false));
}
}  // namespace

std::string DesktopEntryFile(TDesktopPlace Place) {
  switch (Place) {
    case dpStartMenu: return XdgDataHome() + "applications/" + EntryName();
    case dpDesktop: return UserDesktopDir() + EntryName();
    case dpQuickLaunch: return AppDataDir + "Quick Launch/" + EntryName();
    case dpAutostart: return XdgConfigHome() + "autostart/" + EntryName();
  }
  return "";
}

bool DesktopEntryExists(TDesktopPlace Place) { return FileExistsEx(DesktopEntryFile(Place)); }

void CreateDesktopEntry(TDesktopPlace Place) {
  InstallIcon();
  TDesktopEntry entry{GetProjectInfo(piProductName), GetProjectInfo(piFileDescription), ExeFileName,
                      Place == dpAutostart ? "-Minimized" : "", ProgramDir, IconName};
  const std::string file = DesktopEntryFile(Place);
  // A file on the desktop launches only when executable.
  Report("Desktop entry", file, WriteDesktopEntry(file, entry, Place == dpDesktop ? 0755 : 0644));
}

void DeleteDesktopEntry(TDesktopPlace Place) {
  const std::string file = DesktopEntryFile(Place);
  if (FileExistsEx(file)) Report("Delete", file, RemoveFile(file));
}

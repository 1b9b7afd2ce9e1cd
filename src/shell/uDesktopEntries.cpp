#include "shell/uDesktopEntries.h"

#include <cstring>
#include <filesystem>

#include "core/uLogger.h"
#include "files/uFiles.h"
#include "platform/DesktopEntry.h"
#include "platform/FileSystem.h"
#include "shell/uProjectInfo.h"

namespace {
const std::string IconName = TL_INTERNAL_NAME;
// As in the packaged menu entry, packaging/treelevels.desktop.
const std::string Categories = "Education;Science;Development;";

std::string EntryName() { return GetProjectInfo(piInternalName) + ".desktop"; }

std::string IconFile() { return XdgDataHome() + "icons/hicolor/48x48/apps/" + IconName + ".png"; }

void Report(const std::string& What, const std::string& File, int Error) {
  if (Error) MainLogAdd(What + " " + File + ": " + std::strerror(Error), mlWarning);
}

// An installation lays its menu entry and icons into <prefix>/share beside <prefix>/lib/<name>/;
// they count when the desktop reads that folder.
bool InstalledForTheDesktop() {
  const std::string share = ProgramDir + "../../share/";
  if (!FileExistsEx(share + "applications/" + EntryName())) return false;
  std::error_code error;
  for (const std::string& dir : XdgDataDirs())
    if (std::filesystem::equivalent(dir, share, error)) return true;
  return false;
}

void InstallIcon() {
  const std::string target = IconFile();
  if (FileExistsEx(target)) return;
  CreateDirsEx(DirectoryPart(target));
  Report("Icon", target, CopyFileData(GraphDir + IconName + ".png", target, false));
}

void WriteEntry(TDesktopPlace Place, bool Hidden) {
  const bool autostart = Place == dpAutostart;
  TDesktopEntry entry{GetProjectInfo(piProductName), GetProjectInfo(piFileDescription),
                      ExeFileName,  autostart ? "-Minimized" : "",
                      ProgramDir,   IconName,
                      Hidden,       Categories,
                      !autostart};
  const std::string file = DesktopEntryFile(Place);
  // A file on the desktop launches only when executable.
  Report("Desktop entry", file, WriteDesktopEntry(file, entry, Place == dpDesktop ? 0755 : 0644));
}

void RemoveEntry(TDesktopPlace Place) {
  const std::string file = DesktopEntryFile(Place);
  if (FileExistsEx(file)) Report("Delete", file, RemoveFile(file));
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

bool DesktopEntryExists(TDesktopPlace Place) {
  const std::string file = DesktopEntryFile(Place);
  if (Place == dpStartMenu && InstalledForTheDesktop()) return !DesktopEntryHidden(file);
  return FileExistsEx(file);
}

// An installed program's menu entry is the system one: a per-user file of the same name would
// hide it (and outlive the package), so the user's file exists only to hide it on request.
void CreateDesktopEntry(TDesktopPlace Place) {
  const bool installed = InstalledForTheDesktop();
  if (installed && Place == dpStartMenu) {
    RemoveEntry(Place);
    return;
  }
  if (!installed) InstallIcon();
  WriteEntry(Place, false);
}

void DeleteDesktopEntry(TDesktopPlace Place) {
  if (Place == dpStartMenu && InstalledForTheDesktop())
    WriteEntry(Place, true);
  else
    RemoveEntry(Place);
}

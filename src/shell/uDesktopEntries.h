// The program's launcher entries: Start menu, desktop, quick launch and the start after log-in.
#pragma once

#include <string>

enum TDesktopPlace { dpStartMenu, dpDesktop, dpQuickLaunch, dpAutostart };

// Where the place's entry file is, from the environment at the time of the call.
std::string DesktopEntryFile(TDesktopPlace Place);
bool DesktopEntryExists(TDesktopPlace Place);
// Writes the entry for the running program (the autostart entry with "-Minimized") and installs
// the icon it names; failures are logged. An installation whose own menu entry and icons the
// desktop reads gets no icon copy, and its Start-menu entry is the system one, which deleting
// hides for this user.
void CreateDesktopEntry(TDesktopPlace Place);
void DeleteDesktopEntry(TDesktopPlace Place);

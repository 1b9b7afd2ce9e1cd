// Launcher entries (.desktop files): the menu entry, the desktop icon, the quick-launch copy and
// the autostart entry of the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TDesktopEntry {
  std::string Name;     // shown name
  std::string Comment;  // one-line description
  std::string Program;  // the executable's path
  std::string Argument; // one argument after the program, or empty
  std::string Path;     // working directory
  std::string Icon;     // icon name in the theme, or an absolute file
  bool Hidden = false;  // the user's way to remove an entry that a system folder provides
  std::string Categories{};  // the menu's categories, each followed by ";", or empty
  bool TakesFiles = false; // the program opens the files given to it (Exec ends with %F)
};

// One Exec argument: quoted, with the characters the launcher would expand escaped.
std::string QuoteExecArgument(std::string_view Argument);
// A text value as the entry file stores it (backslash, line breaks and tabs escaped).
std::string EscapeEntryString(std::string_view Value);
// The whole file, UTF-8 without byte-order mark.
std::string DesktopEntryText(const TDesktopEntry& Entry);
// Creates the missing directories and replaces FileName at once (never half written); Mode is
// the file's permission bits. Returns 0 or the errno value.
int WriteDesktopEntry(const std::string& FileName, const TDesktopEntry& Entry, unsigned Mode);
// The file says Hidden=true.
bool DesktopEntryHidden(const std::string& FileName);

// Directories with a trailing "/", from the XDG environment at the time of the call.
std::string XdgDataHome();
std::string XdgConfigHome();
// XDG_DATA_DIRS's absolute entries, else /usr/local/share/ and /usr/share/.
std::vector<std::string> XdgDataDirs();
// XDG_DESKTOP_DIR of user-dirs.dirs, else $HOME/Desktop/.
std::string UserDesktopDir();

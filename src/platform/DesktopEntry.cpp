/*
 * Builds the text of a .desktop launcher from a TDesktopEntry and writes it in one replacement.
 * Exec arguments are quoted first and then string-escaped like every other value. The file goes to
 * a hidden temporary beside the target, is flushed and then renamed over the target. The XDG
 * helpers read the environment on each call, fall back to paths under $HOME, and return
 * directories with a trailing slash.
 */
#include "platform/DesktopEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
std::string WithSlash(std::string Dir) {
  // An empty directory stays empty, which then acts as a relative path.
  if (!Dir.empty() && Dir.back() != '/') Dir += '/';
  return Dir;
}

std::string Home() {
  const char* home = std::getenv("HOME");
  return WithSlash(home ? home : "/");
}

// XDG base variables count only when absolute.
std::string XdgDir(const char* Variable, const char* Fallback) {
  const char* value = std::getenv(Variable);
  if (value && value[0] == '/') return WithSlash(value);
  return Home() + Fallback;
}

int MakeDirs(const std::string& Dir) {
  // Creates every prefix that ends at a '/', starting past the first character so the root itself
  // is skipped. For "/a/b/" it calls mkdir on "/a" and then "/a/b". A directory that already
  // exists is no error.
  for (std::size_t at = Dir.find('/', 1); at != std::string::npos; at = Dir.find('/', at + 1)) {
    if (mkdir(Dir.substr(0, at).c_str(), 0755) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

int WriteAll(int Handle, const std::string& Text) {
  // write may take only part of the text; the loop continues from where it stopped and retries on
  // EINTR.
  for (std::size_t done = 0; done < Text.size();) {
    ssize_t n = write(Handle, Text.data() + done, Text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// The value of one line of user-dirs.dirs: "$HOME/…" or an absolute path, in double quotes.
std::string UserDirsValue(const std::string& Line) {
  // For XDG_DESKTOP_DIR="$HOME/Desktop" with HOME=/home/u, the result is /home/u/Desktop/. A value
  // that is not absolute gives "", and the caller then falls back.
  std::size_t open = Line.find('"'), close = Line.rfind('"');
  if (open == std::string::npos || close <= open) return "";
  std::string value = Line.substr(open + 1, close - open - 1);
  // The "$HOME" and one following slash are dropped, because Home() already ends with a slash.
  if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
  return value.empty() || value[0] != '/' ? "" : WithSlash(value);
}
}  // namespace

std::string QuoteExecArgument(std::string_view Argument) {
  std::string quoted = "\"";
  for (char c : Argument) {
    // Inside double quotes these four characters take a backslash so that the launcher does not
    // expand them.
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';  // a lone one starts a field code
    quoted += c;
  }
  return quoted + '"';
}

std::string EscapeEntryString(std::string_view Value) {
  std::string escaped;
  for (char c : Value) {
    switch (c) {
      case '\\': escaped += "\\\\"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      case '\t': escaped += "\\t"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string DesktopEntryText(const TDesktopEntry& Entry) {
  std::string exec = QuoteExecArgument(Entry.Program);
  // Program /opt/x/run with Argument "a b" and TakesFiles gives "/opt/x/run" "a b" %F.
  if (!Entry.Argument.empty()) exec += ' ' + QuoteExecArgument(Entry.Argument);
  if (Entry.TakesFiles) exec += " %F";
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + EscapeEntryString(Entry.Name) + '\n';
  if (!Entry.Comment.empty()) text += "Comment=" + EscapeEntryString(Entry.Comment) + '\n';
  // Exec is escaped twice, for quoting and then as a string, so each backslash added by
  // QuoteExecArgument is stored as two in the file.
  text += "Exec=" + EscapeEntryString(exec) + '\n';
  if (!Entry.Path.empty()) text += "Path=" + EscapeEntryString(Entry.Path) + '\n';
  if (!Entry.Icon.empty()) text += "Icon=" + EscapeEntryString(Entry.Icon) + '\n';
  text += "Terminal=false\n";
  if (!Entry.Categories.empty()) text += "Categories=" + EscapeEntryString(Entry.Categories) + '\n';
  if (Entry.Hidden) text += "Hidden=true\n";
  return text;
}

int WriteDesktopEntry(const std::string& FileName, const TDesktopEntry& Entry, unsigned Mode) {
  std::size_t slash = FileName.rfind('/');
  if (slash == std::string::npos) return EINVAL;
  if (int error = MakeDirs(FileName.substr(0, slash + 1))) return error;
  // The temporary sits in the same directory so that rename stays on one file system; for example
  // /d/.app.desktop.1234.new. It is created 0600 until fchmod applies Mode.
  std::string temporary = FileName.substr(0, slash + 1) + "." + FileName.substr(slash + 1) + "." +
                          std::to_string(getpid()) + ".new";
  int handle = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (handle < 0) return errno;
  int error = WriteAll(handle, DesktopEntryText(Entry));
  if (!error && fchmod(handle, Mode) != 0) error = errno;
  // The data is flushed before the rename, so the final name never points to content that is not
  // yet written.
  if (!error && fsync(handle) != 0) error = errno;
  // An error from close is recorded only when no earlier step has failed.
  if (close(handle) != 0 && !error) error = errno;
  if (!error && rename(temporary.c_str(), FileName.c_str()) != 0) error = errno;
  // On any failure the temporary is removed and FileName keeps its old content.
  if (error) unlink(temporary.c_str());
  return error;
}

bool DesktopEntryHidden(const std::string& FileName) {
  std::ifstream file(FileName);
  std::string line;
  // The line must match exactly; a missing file, spaces around '=' or trailing whitespace all give
  // false.
  while (std::getline(file, line))
    if (line == "Hidden=true") return true;
  return false;
}

std::string XdgDataHome() { return XdgDir("XDG_DATA_HOME", ".local/share/"); }
std::string XdgConfigHome() { return XdgDir("XDG_CONFIG_HOME", ".config/"); }

std::vector<std::string> XdgDataDirs() {
  const char* value = std::getenv("XDG_DATA_DIRS");
  std::vector<std::string> dirs;
  std::istringstream list(value ? value : "");
  // Empty and relative entries are skipped.
  for (std::string dir; std::getline(list, dir, ':');)
    if (!dir.empty() && dir[0] == '/') dirs.push_back(WithSlash(dir));
  if (dirs.empty()) dirs = {"/usr/local/share/", "/usr/share/"};
  return dirs;
}

std::string UserDesktopDir() {
  std::ifstream file(XdgConfigHome() + "user-dirs.dirs");
  std::string line, found;
  while (std::getline(file, line)) {
    // When several lines match, the last one wins.
    if (line.rfind("XDG_DESKTOP_DIR=", 0) == 0) found = UserDirsValue(line);
  }
  return found.empty() ? Home() + "Desktop/" : found;
}

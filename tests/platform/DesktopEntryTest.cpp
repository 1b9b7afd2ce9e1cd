/*
 * Checks the desktop-entry writer and the XDG folder lookups against the entry rules rather than
 * against the writer's own code. Each test points HOME, XDG_DATA_HOME and XDG_CONFIG_HOME into a
 * fresh directory under /tmp, which TearDown removes. Written files are read back, their Exec
 * value is split by an independent launcher-style parser, and desktop-file-validate must accept
 * them with a zero exit status and no error in its report.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/DesktopEntry.h"

namespace {
// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string Read(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Undoes the file's string escapes, then splits the quoted Exec arguments the way a launcher
// does; written from the entry rules, independently of the writer.
std::vector<std::string> LaunchArguments(const std::string& ExecValue) {
  // First pass: a backslash followed by s, n, t or r becomes the matching character, any other
  // escaped character stands for itself, and a lone trailing backslash is kept as it is.
  std::string unescaped;
  for (std::size_t i = 0; i < ExecValue.size(); ++i) {
    if (ExecValue[i] == '\\' && i + 1 < ExecValue.size()) {
      char c = ExecValue[++i];
      unescaped += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    } else {
      unescaped += ExecValue[i];
    }
  }
  std::vector<std::string> arguments;
  std::string current;
  bool quoted = false, any = false;
  // Second pass: double quotes toggle quoting and are dropped, a backslash inside quotes takes the
  // next character literally, and an unquoted space ends an argument.
  for (std::size_t i = 0; i < unescaped.size(); ++i) {
    char c = unescaped[i];
    if (c == '%') {
      // "%%" is a percent sign; anything else is a field code the launcher would replace.
      current += i + 1 < unescaped.size() && unescaped[i + 1] == '%' ? "%" : "<field code>";
      // Skips the character after the percent sign, whether it was a second percent sign or a
      // field-code letter.
      ++i;
    } else if (quoted && c == '\\' && i + 1 < unescaped.size()) {
      current += unescaped[++i];
    } else if (c == '"') {
      quoted = !quoted;
      // Records that quotes were seen, so a quoted empty string "" still yields an empty argument.
      any = true;
    } else if (c == ' ' && !quoted) {
      // Several unquoted spaces in a row produce no empty arguments.
      if (any || !current.empty()) arguments.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
    }
  }
  if (any || !current.empty()) arguments.push_back(current);
  return arguments;
}

std::string Value(const std::string& Text, const std::string& Key) {
  // The key is matched only right after a newline, so a key on the file's very first line is not
  // found. For "[G]\nExec=a", at lands on the newline and skipping Key.size() + 2 characters
  // passes "\nExec=" to reach "a".
  std::size_t at = Text.find("\n" + Key + "=");
  if (at == std::string::npos) return "";
  at += Key.size() + 2;
  // If the value sits on the last line with no newline, find returns npos and substr takes the
  // rest of the text.
  return Text.substr(at, Text.find('\n', at) - at);
}

void ExpectValid(const std::string& File) {
  const std::string command = "desktop-file-validate '" + File + "' 2>&1";
  // Through 2>&1 both output streams of the validator go into the report. If the tool cannot be
  // run, the shell exits non-zero and the status check fails.
  FILE* validator = popen(command.c_str(), "r");
  ASSERT_NE(validator, nullptr);
  std::string report;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, validator)) report += buffer;
  const int status = pclose(validator);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
  // A zero exit status alone is not enough: any report text containing "error" also fails the
  // test.
  EXPECT_EQ(report.find("error"), std::string::npos) << report;
}

class DesktopEntryTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X's in place, so afterwards pattern holds the name of the created
    // directory.
    char pattern[] = "/tmp/tl-entry-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Root = std::string(pattern) + "/";
    // The variables point below Root, so neither the writer nor the lookups touch the real home;
    // the subdirectories are not created here.
    setenv("HOME", (Root + "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (Root + "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (Root + "config").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(Root); }
  std::string Root;
};

TEST_F(DesktopEntryTest, ExecGivesBackAnyProgramPathAndTheValidatorAcceptsTheFile) {
  // Each path holds a character that needs quoting or escaping in Exec: a space, a double quote, a
  // dollar sign, a percent sign, a backslash, a backtick, non-ASCII letters, or shell separators
  // and wildcards.
  const char* paths[] = {
      "/opt/tree levels/treelevels",  "/opt/\"quoted\"/treelevels", "/opt/$HOME/treelevels",
      "/opt/100%/treelevels",         "/opt/back\\slash/treelevels", "/opt/`tick`/treelevels",
      "/opt/Stromové úrovně/treelevels", "/opt/a'b;c&d|e*f?g/treelevels",
  };
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    TDesktopEntry entry{"Tree Levels", "Level order of binary trees", path, "-Minimized", "/opt/x y/", "treelevels"};
    std::string file = Root + "data/applications/treelevels.desktop";
    ASSERT_EQ(WriteDesktopEntry(file, entry, 0644), 0);
    std::string text = Read(file);
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    // The launcher must get back the program path unchanged as one argument, followed by
    // -Minimized.
    std::vector<std::string> expected{path, "-Minimized"};
    EXPECT_EQ(LaunchArguments(Value(text, "Exec")), expected) << Value(text, "Exec");
    ExpectValid(file);
  }
}

TEST_F(DesktopEntryTest, AHidingEntryIsValidAndReadBackAsHiding) {
  const std::string file = Root + "data/applications/treelevels.desktop";
  TDesktopEntry entry{"Tree Levels", "", "/usr/lib/treelevels/treelevels", "", "", "treelevels"};
  for (bool hidden : {true, false}) {
    SCOPED_TRACE(hidden);
    entry.Hidden = hidden;
    ASSERT_EQ(WriteDesktopEntry(file, entry, 0644), 0);
    EXPECT_EQ(DesktopEntryHidden(file), hidden);
    ExpectValid(file);
  }
  // A file that does not exist reads as not hidden.
  EXPECT_FALSE(DesktopEntryHidden(Root + "missing.desktop"));
}

TEST_F(DesktopEntryTest, SystemDataFoldersAreTheAbsoluteOnesOrTheDefault) {
  // Every expected folder ends in a slash: the lookup adds one to absolute entries that lack it,
  // as "/opt/tl/share" shows.
  const std::vector<std::string> defaults{"/usr/local/share/", "/usr/share/"};
  const char* outer = std::getenv("XDG_DATA_DIRS");
  const std::string kept = outer ? outer : "";
  struct Case {
    const char* Value;
    std::vector<std::string> Expected;
  } cases[] = {
      {nullptr, defaults},
      {"", defaults},
      {"relative:also/relative", defaults},
      {"/opt/tl/share:relative::/usr/share/", {"/opt/tl/share/", "/usr/share/"}},
  };
  // Relative and empty entries are dropped. Only when none is left do the defaults apply, the same
  // as for an unset or empty variable.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value ? c.Value : "unset");
    if (c.Value)
      setenv("XDG_DATA_DIRS", c.Value, 1);
    else
      unsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(XdgDataDirs(), c.Expected);
  }
  // Restores the variable as it was found, since later tests in the process read the same
  // environment.
  if (outer)
    setenv("XDG_DATA_DIRS", kept.c_str(), 1);
  else
    unsetenv("XDG_DATA_DIRS");
}

TEST_F(DesktopEntryTest, ReplacesTheFileWholeAndLeavesNoTemporaryBeside) {
  std::string dir = Root + "config/autostart/";
  std::string file = dir + "treelevels.desktop";
  TDesktopEntry entry{"Tree Levels", "", "/usr/bin/treelevels", "", "", ""};
  ASSERT_EQ(WriteDesktopEntry(file, entry, 0755), 0);
  entry.Program = "/usr/local/bin/treelevels";
  ASSERT_EQ(WriteDesktopEntry(file, entry, 0755), 0);
  // The second write replaces the first entirely, and Exec holds the path in double quotes even
  // though it has no special characters.
  EXPECT_EQ(Value(Read(file), "Exec"), "\"/usr/local/bin/treelevels\"");
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  int files = 0;
  // Only the entry itself may remain; a temporary file left behind by the write would make the
  // count 2.
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(DesktopEntryTest, DesktopFolderComesFromUserDirs) {
  struct Case {
    const char* Line;
    std::string Expected;
  } cases[] = {
      {"", Root + "home/Desktop/"},
      {"XDG_DESKTOP_DIR=\"$HOME/Plocha\"\n", Root + "home/Plocha/"},
      {"XDG_DESKTOP_DIR=\"/srv/desk\"\n", "/srv/desk/"},
      {"# XDG_DESKTOP_DIR=\"/commented\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", Root + "home/Desktop/"},
      {"XDG_DESKTOP_DIR=\"relative\"\n", Root + "home/Desktop/"},
  };
  std::filesystem::create_directories(Root + "config");
  // $HOME is expanded from the environment and an absolute path is kept. A commented, missing or
  // relative desktop line falls back to HOME/Desktop, always with a trailing slash. The file is
  // overwritten for each case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    std::ofstream(Root + "config/user-dirs.dirs") << c.Line;
    EXPECT_EQ(UserDesktopDir(), c.Expected);
  }
}
}  // namespace

// A private folder that stands for the user's home, data and temporary directories, so no test
// touches the real ones; the log and the message history are recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/uLogger.h"
#include "core/uMsg.h"
#include "files/uFiles.h"

// Keeps each line handed to Add, with its level and in arrival order, in Entries, so tests can
// look up what was logged instead of reading a log file.
class TRecordingLog : public TLogger {
 public:
  TRecordingLog() { LoggingLevel = mlConfirmation; }
  void Add(const std::string& Line, TMessageLevel Level) override { Entries.emplace_back(Line, Level); }
  // The overload with a trailing number drops that number and records the line like the other
  // overload.
  void Add(const std::string& Line, TMessageLevel Level, double) override { Add(Line, Level); }
  // A line counts only when both its text and its level match exactly; all entries are searched in
  // order.
  bool Has(const std::string& Line, TMessageLevel Level) const {
    for (const auto& e : Entries)
      if (e.first == Line && e.second == Level) return true;
    return false;
  }
  std::vector<std::pair<std::string, TMessageLevel>> Entries;
};

class FilesFixture : public testing::Test {
 protected:
  // The environment is pointed at the private folders before InitPaths, because InitPaths reads
  // it. FreePaths comes first so that paths kept by an earlier test do not make InitPaths skip its
  // work.
  void SetUp() override {
    char pattern[] = "/tmp/tl-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Root = std::string(pattern) + "/";
    for (const char* dir : {"home", "data", "tmp", "run", "bin", "work"})
      std::filesystem::create_directory(Root + dir);
    // Leaves the runtime folder open to its owner only (mode 0700) before InitPaths makes the
    // program's temporary folder inside it.
    std::filesystem::permissions(Root + "run", std::filesystem::perms::owner_all);
    PointEnvironment();
    // Sends everything the code logs into Log, and empties the message history so Messages() shows
    // only this test's messages.
    MainLog = &Log;
    Ignores.clear();
    IgnoreAll = 0;
    FreePaths();
    InitPaths(Root + "bin/treelevels");
    Work = Root + "work/";
  }

  // Global state is undone in reverse. Root's mode is reset before remove_all so that a test which
  // changed modes cannot block the removal. The error_code overloads keep failures here from
  // throwing.
  void TearDown() override {
    FreePaths();
    MainLog = nullptr;
    MessagePresenter = nullptr;
    Ignores.clear();
    std::error_code ignored;
    std::filesystem::permissions(Root, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(Root, ignored);
  }

  void PointEnvironment() {
    setenv("HOME", (Root + "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (Root + "data").c_str(), 1);
    setenv("TMPDIR", (Root + "tmp").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (Root + "run").c_str(), 1);
  }

  // Runs InitPaths again, as the next start of the program would.
  void Restart(const std::string& ExePath = "") {
    FreePaths();
    InitPaths(ExePath.empty() ? Root + "bin/treelevels" : ExePath);
  }

  // Put replaces the whole file in binary mode, so bytes land unchanged. Get returns every byte,
  // or an empty string when the file cannot be opened.
  static void Put(const std::string& Path, const std::string& Bytes) {
    std::ofstream(Path, std::ios::binary) << Bytes;
  }
  static std::string Get(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The message history's texts, in order.
  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    // Each history entry's text has its parameters filled in by ReplaceParam.
    for (const TIgnore& i : Ignores) texts.push_back(ReplaceParam(i.Msg, i.Params));
    return texts;
  }

  std::string Root, Work;
  TRecordingLog Log;
};

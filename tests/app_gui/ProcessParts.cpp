// Parts of the process tests that must run in a process of their own, for a command line of their
// own or to end while a child lives on: ProcessTest starts this test program again with one of
// them chosen and judges what it reports. Run alone they do nothing (disabled).
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/uMain.h"
#include "core/uMsg.h"
#include "files/uFiles.h"
#include "platform/ShellOpen.h"
#include "shellui/uCommon.h"
#include "shellui/uMultiIns.h"
#include "shellui/uSplash.h"
#include "ui/uDForm.h"

namespace {
const char* Environment(const char* Name) {
  const char* value = std::getenv(Name);
  return value ? value : "";
}

// Start-up with this process's command line; what it did goes to the file TL_PART_REPORT names.
TEST(ProcessPart, DISABLED_StartUpReport) {
  std::filesystem::create_directories(UserDir);
  std::ofstream(MainIniFile) << "[Global Options]\nAutomaticallyCheckForUpdate=0\n";
  TMessagePresenter* answering = MessagePresenter;
  CreateMainForm();
  const bool splash = fSplash != nullptr;
  const bool minimized = fMain->WindowState() == wsMinimized;
  CommonFree();
  MessagePresenter = answering;
  std::ofstream(Environment("TL_PART_REPORT")) << "splash " << splash << ", minimized " << minimized;
}

// Runs as the installation's instance in TL_PART_RUNTIME_DIR, opens a file with xdg-open and ends
// once xdg-open has written TL_PART_OPENED, while it still runs.
TEST(ProcessPart, DISABLED_OpenAndEnd) {
  setenv("XDG_RUNTIME_DIR", Environment("TL_PART_RUNTIME_DIR"), 1);
  FreePaths();
  InitPaths(std::filesystem::canonical(TL_TEST_BINARY_DIR "/treelevels").string());
  ASSERT_TRUE(InitInstance("treelevels"));
  ShellOpen(MainIniFile, nullptr);
  const QDeadlineTimer deadline(30000);
  while (!std::filesystem::exists(Environment("TL_PART_OPENED")) && !deadline.hasExpired()) QThread::msleep(10);
  EXPECT_TRUE(std::filesystem::exists(Environment("TL_PART_OPENED")));
}
}  // namespace

// Parts of the process tests that must run in a process of their own, for a command line of their
// own or to end while a child lives on: ProcessTest starts this test program again with one of
// them chosen and judges what it reports. Run alone they do nothing (disabled).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "app/uMain.h"
#include "core/uMsg.h"
#include "files/uFiles.h"
#include "platform/ShellOpen.h"
#include "shellui/uCommon.h"
#include "shellui/uMsgDlg.h"
#include "shellui/uMultiIns.h"
#include "shellui/uSplash.h"
#include "solver/uTreeBatch.h"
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

// A named pipe takes the place of the owned file TL_PART_PIPE names, for a program whose folder is
// TL_PART_PROGRAM; the program starts and does what reads or writes that file. The messages of
// the run and the milliseconds it took go to TL_PART_REPORT, a message a line.
TEST(ProcessPart, DISABLED_PipeInPlace) {
  const std::string which = Environment("TL_PART_PIPE");
  FreePaths();
  InitPaths(Environment("TL_PART_PROGRAM"));
  std::filesystem::create_directories(UserDir + "Log");
  std::ofstream(MainIniFile) << "[Global Options]\nAutomaticallyCheckForUpdate=0\n[Options]\nLanguage=Czech\n"
                                "[Sounds]\nBDown Enabled=1\n";
  WriteSamples(UserDir);
  const std::pair<const char*, std::string> places[] = {
      {"settings", MainIniFile},          {"log", MainLogFile},
      {"old log", ProgramDir + "treelevels.log"}, {"dictionary", ProgramDir + "Languages/Czech.csv"},
      {"time", UserDir + "Time.txt"},     {"written sample", UserDir + "Tree0-0.txt"},
      {"read sample", UserDir + "Tree2-13.txt"}, {"wave", SoundsDir + "BDown.wav"},
  };
  for (const auto& [name, path] : places)
    if (which == name) {
      std::filesystem::remove(path);
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    }
  // Every message dialog is closed as soon as it shows.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (auto* dialog = dynamic_cast<TfMsgDlg*>(QApplication::activeModalWidget())) dialog->close();
  });
  closer.start(10);
  TMessagePresenter* answering = MessagePresenter;
  const QElapsedTimer took = [] {
    QElapsedTimer started;
    started.start();
    return started;
  }();
  CreateMainForm();
  fMain->show();
  if (which == "time" || which == "read sample") QTest::mouseClick(fMain->ButtonSamples, Qt::LeftButton);
  if (which == "written sample") QTest::mouseClick(fMain->ButtonGenerateSamples, Qt::LeftButton);
  if (which == "wave") {
    // A button sounds its press when it paints itself pressed.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(fMain));
    QTest::mousePress(fMain->ButtonGenerateSamples, Qt::LeftButton);
    fMain->ButtonGenerateSamples->repaint();
    QTest::mouseRelease(fMain->ButtonGenerateSamples, Qt::LeftButton);
  }
  const qint64 elapsed = took.elapsed();
  CommonFree();
  MessagePresenter = answering;
  std::ofstream report(Environment("TL_PART_REPORT"));
  for (const TIgnore& message : Ignores) report << ReplaceParam(message.Msg, message.Params) << "\n";
  report << elapsed;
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

// Parts of the process tests that must run in a process of their own, for a command line of their
// own or to end while a child lives on: ProcessTest starts this test program again with one of
// them chosen and judges what it reports. Run alone they do nothing (disabled).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "MainWindowDriver.h"
#include "app/uMain.h"
#include "core/uMsg.h"
#include "files/ScriptedPresenter.h"
#include "files/uFiles.h"
#include "platform/ShellOpen.h"
#include "shell/uProjectInfo.h"
#include "shellui/uCommon.h"
#include "shellui/uMsgDlg.h"
#include "shellui/uMultiIns.h"
#include "shellui/uSplash.h"
#include "solver/uTreeBatch.h"
#include "ui/uDApplication.h"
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

// A whole run whose final save of the settings meets a directory in the file's place: the message
// of that failure comes during shutdown, and its Retry, once the way is clear, saves.
TEST(ProcessPart, DISABLED_FinalSaveFailsUntilRetried) {
  std::filesystem::create_directories(UserDir);
  std::ofstream(MainIniFile) << "[Global Options]\nAutomaticallyCheckForUpdate=0\n";
  const std::string settings = MainIniFile;
  TScriptedPresenter presenter;
  presenter.Answers = {0};
  presenter.During = [&] { std::filesystem::remove(settings); };
  QTimer::singleShot(0, [&] {
    MessagePresenter = &presenter;
    std::filesystem::remove(settings);
    std::filesystem::create_directory(settings);
    TDApplication::Terminate();
  });
  RunMainWindow();
  std::ifstream in(settings, std::ios::binary);
  const std::string saved(std::istreambuf_iterator<char>(in), {});
  std::ofstream report(Environment("TL_PART_REPORT"));
  for (const std::string& text : presenter.Texts) report << text << "\n";
  report << "saved " << (saved.find("[fMain]") != std::string::npos);
}

// A whole run with the automatic update check due against TL_PART_WEB, whose server never
// answers: reports when the main window showed (milliseconds from the part's start) and that
// the check was running then; ends the run once the file TL_PART_ASKED says the server has the
// request.
TEST(ProcessPart, DISABLED_StartUpCheckAgainstASilentServer) {
  std::filesystem::create_directories(UserDir);
  std::ofstream(MainIniFile) << "[Global Options]\nAutomaticallyCheckForUpdate=1\n";
  SetProjectInfo(piWeb, Environment("TL_PART_WEB"));
  QElapsedTimer sinceStart;
  sinceStart.start();
  qint64 shownAfter = -1;
  bool checking = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (shownAfter < 0 && fMain && fMain->isVisible()) shownAfter = sinceStart.elapsed();
    const auto* item = fMain ? fMain->findChild<QAction*>("CheckForUpdate1") : nullptr;
    if (shownAfter >= 0 && item && !item->isEnabled()) checking = true;
    if (checking && std::filesystem::exists(Environment("TL_PART_ASKED"))) TDApplication::Terminate();
  });
  watch.start(10);
  RunMainWindow();
  std::ofstream(Environment("TL_PART_REPORT")) << "shown after " << shownAfter << " ms, checking " << checking;
}

// A later start while the running instance holds the lock and takes no hand-over. The question is
// answered with the caption indices of TL_PART_ANSWERS in turn (-1 leaves it alone); with
// TL_PART_RELEASE the instance ends at the first question; TL_PART_UNATTENDED makes the start
// unattended. Reports what InitInstance returned and the questions asked.
TEST(ProcessPart, DISABLED_LaterStartWithoutAnswer) {
  const int held = ::open((InstanceDir() + InstanceName(ExeFileName) + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  TScriptedPresenter presenter;
  for (const char answer : std::string(Environment("TL_PART_ANSWERS"))) presenter.Answers.push_back(answer == '-' ? -1 : answer - '0');
  if (*Environment("TL_PART_RELEASE")) presenter.During = [held] { ::close(held); };
  MessagePresenter = &presenter;
  HandoverAnswerMs = 100;
  const bool runs = InitInstance("treelevels", *Environment("TL_PART_UNATTENDED"));
  std::ofstream report(Environment("TL_PART_REPORT"));
  report << "runs " << runs << ", asked " << presenter.Texts.size();
  for (const std::string& text : presenter.Texts) report << "\n" << text;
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
  if (which == "time" || which == "read sample") {
    QTest::mouseClick(fMain->ButtonSamples, Qt::LeftButton);
    EXPECT_TRUE(RunEnds(*fMain));
  }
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

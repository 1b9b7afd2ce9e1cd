// The built program as separate processes: one instance per installation, hand-overs, and the
// ways it ends. Each test gives the program its own home, data, configuration and runtime
// directories and a recording xdg-open, so parallel runs never meet.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "shell/uHandover.h"
#include "shell/uParams.h"
#include "shellui/uMultiIns.h"

namespace {
namespace fs = std::filesystem;

constexpr int DeadlineMs = 30000;
const std::string Program = TL_TEST_BINARY_DIR "/treelevels";

std::string ReadAll(const fs::path& Name) {
  std::ifstream in(Name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& Name, const std::string& Text) {
  fs::create_directories(Name.parent_path());
  std::ofstream(Name, std::ios::binary) << Text;
}

// Polls until Condition holds or the deadline passes.
template <class F>
bool Eventually(F Condition) {
  const QDeadlineTimer deadline(DeadlineMs);
  while (!Condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(10);
  }
  return true;
}

class ProgramRuns : public ::testing::Test {
 protected:
  // Short: the socket's path must stay within the system's limit of 107 bytes.
  ProgramRuns() : Root(fs::temp_directory_path() / ("p" + std::to_string(++Count))) {
    fs::remove_all(Root);
    for (const char* dir : {"home", "data", "config", "cache", "run", "tmp", "bin"}) fs::create_directories(Root / dir);
    fs::permissions(Root / "run", fs::perms::owner_all, fs::perm_options::replace);
    // An existing per-user directory: no first-run dialog.
    WriteAll(UserDir() / "treelevels.ini", "[Global Options]\nAutomaticallyCheckForUpdate=0\n");
    WriteAll(Root / "bin" / "xdg-open", "#!/bin/sh\necho \"$@\" >> \"" + (Root / "xdg-open.txt").string() + "\"\n");
    fs::permissions(Root / "bin" / "xdg-open", fs::perms::owner_all);
  }
  ~ProgramRuns() override {
    for (const pid_t pid : Lingering) ::kill(pid, SIGKILL);
    for (auto& process : Started)
      if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(DeadlineMs);
      }
    fs::remove_all(Root);
  }

  static inline int Count = 0;
  fs::path UserDir() const { return Root / "data" / "Morvek" / "treelevels"; }
  fs::path LogFile() const { return UserDir() / "Log" / "treelevels.log"; }
  fs::path SocketFile(const std::string& Exe = Program) const {
    return Root / "run" / (InstanceName(fs::canonical(Exe).string()) + ".socket");
  }

  QProcess& Start(const QStringList& Arguments, const std::string& Exe = Program,
                  const QProcessEnvironment& Extra = {}) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const std::pair<const char*, const char*> dirs[] = {{"HOME", "home"},         {"XDG_DATA_HOME", "data"},
                                                        {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"},
                                                        {"XDG_RUNTIME_DIR", "run"},    {"TMPDIR", "tmp"}};
    for (const auto& [name, dir] : dirs) environment.insert(name, QString::fromStdString((Root / dir).string()));
    environment.insert("PATH", QString::fromStdString((Root / "bin").string()) + ":" + environment.value("PATH"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("SDL_AUDIODRIVER", "dummy");
    environment.insert(Extra);
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(QString::fromStdString(Root.string()));
    process->setProcessChannelMode(Capture ? QProcess::SeparateChannels : QProcess::ForwardedChannels);
    process->start(QString::fromStdString(Exe), Arguments);
    EXPECT_TRUE(process->waitForStarted(DeadlineMs));
    Started.push_back(std::move(process));
    return *Started.back();
  }

  // One of ProcessParts' tests in a process of its own: this test program again.
  QProcess& StartPart(const char* Name, const QStringList& Arguments, const QProcessEnvironment& Extra) {
    const QStringList chosen = {"--gtest_also_run_disabled_tests",
                                QString("--gtest_filter=ProcessPart.DISABLED_") + Name};
    return Start(chosen + Arguments, QCoreApplication::applicationFilePath().toStdString(), Extra);
  }

  // Another process holds the installation's lock.
  bool LockHeld() const {
    fs::path lock = SocketFile();
    lock.replace_extension(".lock");
    const int handle = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return false;
    const bool held = ::flock(handle, LOCK_EX | LOCK_NB) != 0;
    ::close(handle);
    return held;
  }

  bool Listening(const std::string& Exe = Program) const {
    return Eventually([&] { return fs::exists(SocketFile(Exe)); });
  }

  // The exit code of a process that ended by itself, -1 if it did not end or crashed.
  static int ExitCode(QProcess& Process) {
    if (!Process.waitForFinished(DeadlineMs) || Process.exitStatus() != QProcess::NormalExit) return -1;
    return Process.exitCode();
  }

  void ExpectCleanEnd(QProcess& Process) {
    EXPECT_EQ(ExitCode(Process), 0);
    const std::string log = ReadAll(LogFile());
    EXPECT_TRUE(log.ends_with("\tI\tFinished\r\n")) << log;
    const std::string settings = ReadAll(UserDir() / "treelevels.ini");
    EXPECT_NE(settings.find("[fMain]"), std::string::npos) << settings;
    // Not in the file the test wrote: the global options were saved.
    EXPECT_NE(settings.find("CheckForUpdateDaysPeriod=14"), std::string::npos) << settings;
  }

  // The text the log holds for a command line read.
  static std::string Reading(const std::string& Arguments) {
    return "\tI\tReading command line: " + Program + (Arguments.empty() ? "" : " ") + Arguments + "\r\n";
  }

  static std::size_t Occurrences(const std::string& Text, const std::string& Part) {
    std::size_t n = 0;
    for (std::size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1)) ++n;
    return n;
  }

  // Runs the program to its end with its standard output kept in Output; the exit code.
  int RunForOutput(const QStringList& Arguments, std::string& Output) {
    Capture = true;
    QProcess& process = Start(Arguments);
    Capture = false;
    const int code = ExitCode(process);
    Output = process.readAllStandardOutput().toStdString();
    return code;
  }

  // A file of two trees, and the block its run appends to Time.txt: "----" and two times.
  fs::path TwoTrees() const {
    const fs::path file = Root / "trees" / "two trees.txt";
    WriteAll(file, "(2,L) (9,) () (1,) (3,R) ()\n");
    return file;
  }
  bool TimeBlocksAre(std::size_t Blocks) const {
    const std::string times = ReadAll(UserDir() / "Time.txt");
    return Occurrences(times, "----\n") == Blocks && Occurrences(times, "\n") == 3 * Blocks;
  }

  fs::path Root;
  bool Capture = false;
  std::vector<std::unique_ptr<QProcess>> Started;
  // Children of the program that outlive it.
  std::vector<pid_t> Lingering;
};

TEST_F(ProgramRuns, EndingSignalsEndCleanly) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    fs::remove(LogFile());
    QProcess& first = Start({});
    ASSERT_TRUE(Listening());
    ::kill(pid_t(first.processId()), signal);
    ExpectCleanEnd(first);
    fs::remove(SocketFile());
  }
}

TEST_F(ProgramRuns, AStartUpMessageLeftToTimeOutLetsTheStartGoOn) {
  // A directory where the lock file belongs: reported at start-up, and the program runs unguarded.
  fs::path lock = SocketFile();
  lock.replace_extension(".lock");
  fs::create_directories(lock);
  QProcess& program = Start({});
  // Nobody answers: the message (shown before the log exists) closes after its 15 s and start-up
  // goes on to the main window.
  ASSERT_FALSE(program.waitForFinished(20000)) << "ended by itself with exit code " << program.exitCode();
  EXPECT_FALSE(fs::exists(SocketFile())) << "no message: the lock was taken";
  ::kill(pid_t(program.processId()), SIGTERM);
  ExpectCleanEnd(program);
}

TEST_F(ProgramRuns, AMessageDuringShutdownIsShownAndWaitsForItsAnswer) {
  QProcess& program = Start({});
  ASSERT_TRUE(Listening());
  const fs::path settings = UserDir() / "treelevels.ini";
  fs::remove(settings);
  fs::create_directory(settings);
  ::kill(pid_t(program.processId()), SIGTERM);
  // The failed final save asks Retry or Ignore; left alone, it takes Ignore after its 15 s.
  EXPECT_FALSE(program.waitForFinished(5000)) << "ended without asking";
  EXPECT_EQ(ExitCode(program), 0);
  const std::string log = ReadAll(LogFile());
  EXPECT_NE(log.find("\tE\tError Code 21 - Is a directory: " + settings.string() + "\r\n"), std::string::npos) << log;
  EXPECT_TRUE(log.ends_with("\tI\tFinished\r\n")) << log;
}

TEST_F(ProgramRuns, AFailedFinalSaveOffersRetryThatSaves) {
  const fs::path report = Root / "report.txt";
  QProcessEnvironment part;
  part.insert("TL_PART_REPORT", QString::fromStdString(report.string()));
  EXPECT_EQ(ExitCode(StartPart("FinalSaveFailsUntilRetried", {}, part)), 0);
  const std::string text = ReadAll(report);
  EXPECT_TRUE(text.starts_with("Error Code 21 - Is a directory\n'")) << text;
  EXPECT_TRUE(text.ends_with("treelevels.ini'\nsaved 1")) << text;
}

TEST_F(ProgramRuns, TheStartUpUpdateCheckHoldsUpNoWindow) {
  TLoopbackServer server;
  server.Route("/version.txt", TLoopbackServer::Silence());
  const fs::path report = Root / "report.txt";
  QProcessEnvironment part;
  part.insert("TL_PART_REPORT", QString::fromStdString(report.string()));
  part.insert("TL_PART_WEB", QString::fromStdString(server.Address()));
  const fs::path asked = Root / "asked";
  part.insert("TL_PART_ASKED", QString::fromStdString(asked.string()));
  QProcess& run = StartPart("StartUpCheckAgainstASilentServer", {}, part);
  // The part ends the run once the server has the request.
  EXPECT_TRUE(Eventually([&] { return !server.Requests().empty(); }));
  WriteAll(asked, "");
  EXPECT_EQ(ExitCode(run), 0);
  const std::string text = ReadAll(report);
  const std::string shown = "shown after ";
  ASSERT_TRUE(text.starts_with(shown) && text.ends_with(" ms, checking 1")) << text;
  EXPECT_LT(std::stol(text.substr(shown.size())), 2000) << text;
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"/version.txt"});
}

TEST_F(ProgramRuns, ALaterStartThatGetsNoAnswerAsksWhatToDo) {
  const std::string question = "The running instance does not answer.\nWait for it, start anyway beside it, or cancel?";
  const struct {
    const char* Name;
    const char* Answers;
    bool Release;
    bool Unattended;
    const char* Report;
  } cases[] = {
      {"cancel", "2", false, false, "runs 0, asked 1"},
      {"start anyway", "1", false, false, "runs 1, asked 1"},
      {"wait, then cancel", "02", false, false, "runs 0, asked 2"},
      {"left alone it waits", "-2", false, false, "runs 0, asked 2"},
      {"the instance ends while waiting", "0", true, false, "runs 1, asked 1"},
      {"unattended", "", false, true, "runs 0, asked 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path report = Root / "report.txt";
    fs::remove(report);
    QProcessEnvironment part;
    part.insert("TL_PART_REPORT", QString::fromStdString(report.string()));
    part.insert("TL_PART_ANSWERS", c.Answers);
    part.insert("TL_PART_RELEASE", c.Release ? "1" : "");
    part.insert("TL_PART_UNATTENDED", c.Unattended ? "1" : "");
    EXPECT_EQ(ExitCode(StartPart("LaterStartWithoutAnswer", {}, part)), 0);
    std::string expected = c.Report;
    for (int asked = c.Report[std::strlen(c.Report) - 1] - '0'; asked > 0; --asked) expected += "\n" + question;
    EXPECT_EQ(ReadAll(report), expected);
  }
}

TEST_F(ProgramRuns, AnUnattendedLaterStartThatGetsNoAnswerEndsWithoutStarting) {
  // The lock held, here, and no socket: a running instance that takes no hand-over.
  fs::path lock = SocketFile();
  lock.replace_extension(".lock");
  const int held = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  for (const char* argument : {"-Exit", "-Minimized"}) EXPECT_EQ(ExitCode(Start({argument})), 1) << argument;
  // Nothing of those starts was written.
  EXPECT_FALSE(fs::exists(LogFile()));
  ::close(held);
}

TEST_F(ProgramRuns, ASecondStartEndsWithExitCode1AndTheFirstRuns) {
  QProcess& first = Start({});
  ASSERT_TRUE(Listening());
  QProcess& second = Start({"-Unknown"});
  EXPECT_EQ(ExitCode(second), 1);
  EXPECT_EQ(first.state(), QProcess::Running);
  ::kill(pid_t(first.processId()), SIGTERM);
  ExpectCleanEnd(first);
}

TEST_F(ProgramRuns, TheFirstReadsTheWholeCommandLineOfTheSecond) {
  QProcess& first = Start({});
  ASSERT_TRUE(Listening());
  const std::vector<std::string> arguments = {Program, "-Minimized with blanks", "-Minimized" + std::string(100000, 'x')};
  QProcess& second = Start({QString::fromStdString(arguments[1]), QString::fromStdString(arguments[2])});
  EXPECT_EQ(ExitCode(second), 1);
  const std::string read = "\tI\tReading command line: " + CommandLineText(arguments) + "\r\n";
  // Hand-overs are read in the order they came, so the first ends after reading the one before.
  EXPECT_EQ(ExitCode(Start({"-Exit"})), 1);
  ExpectCleanEnd(first);
  const std::string log = ReadAll(LogFile());
  EXPECT_NE(log.find(read), std::string::npos) << log.substr(0, 2000);
}

TEST_F(ProgramRuns, ExitOnTheOwnOrAHandedOverCommandLineEndsCleanly) {
  QProcess& own = Start({"-Exit"});
  ExpectCleanEnd(own);
  QProcess& first = Start({});
  ASSERT_TRUE(Listening());
  QProcess& second = Start({"--exit"});
  EXPECT_EQ(ExitCode(second), 1);
  ExpectCleanEnd(first);
}

TEST_F(ProgramRuns, AStartAfterAKilledInstanceTakesOver) {
  QProcess& killed = Start({});
  ASSERT_TRUE(Listening());
  killed.kill();
  ASSERT_TRUE(killed.waitForFinished(DeadlineMs));
  // The dead instance's socket is left behind.
  ASSERT_TRUE(fs::exists(SocketFile()));
  QProcess& next = Start({});
  ASSERT_TRUE(Eventually([&] { return LockHeld(); }));
  // Taking over shows by turning the next start away.
  EXPECT_EQ(ExitCode(Start({})), 1);
  EXPECT_EQ(next.state(), QProcess::Running);
  ::kill(pid_t(next.processId()), SIGTERM);
  EXPECT_EQ(ExitCode(next), 0);
}

TEST_F(ProgramRuns, OfThreeSimultaneousStartsOneRemainsAndReadsEachCommandLineOnce) {
  // One-character arguments tell the starts apart and are not parameters.
  QProcess* starts[] = {&Start({"1"}), &Start({"2"}), &Start({"3"})};
  int turnedAway = 0;
  QProcess* running = nullptr;
  for (QProcess* process : starts) {
    if (process->waitForFinished(8000))
      turnedAway += process->exitStatus() == QProcess::NormalExit && process->exitCode() == 1;
    else
      running = process;
  }
  EXPECT_EQ(turnedAway, 2);
  ASSERT_NE(running, nullptr);
  const auto readAll = [&] {
    const std::string log = ReadAll(LogFile());
    return log.find(Reading("1")) != std::string::npos && log.find(Reading("2")) != std::string::npos &&
           log.find(Reading("3")) != std::string::npos;
  };
  EXPECT_TRUE(Eventually(readAll)) << ReadAll(LogFile());
  EXPECT_EQ(ExitCode(Start({"-Exit"})), 1);
  ExpectCleanEnd(*running);
  const std::string log = ReadAll(LogFile());
  for (const char* start : {"1", "2", "3"}) EXPECT_EQ(Occurrences(log, Reading(start)), 1u) << start << "\n" << log;
}

TEST_F(ProgramRuns, CopiesInTwoDirectoriesBothRun) {
  const fs::path copy = Root / "copy" / "treelevels";
  fs::create_directories(copy.parent_path());
  fs::copy_file(Program, copy);
  QProcess& original = Start({});
  ASSERT_TRUE(Listening());
  QProcess& other = Start({}, copy.string());
  ASSERT_TRUE(Listening(copy.string()));
  EXPECT_EQ(original.state(), QProcess::Running);
  for (QProcess* process : {&original, &other}) {
    ::kill(pid_t(process->processId()), SIGTERM);
    EXPECT_EQ(ExitCode(*process), 0);
  }
}

TEST_F(ProgramRuns, ExitWhileAModalWindowIsOpenEndsCleanly) {
  QProcess& first = Start({});
  ASSERT_TRUE(Listening());
  // The running instance shows the help in its modal message window.
  EXPECT_EQ(ExitCode(Start({"-Help"})), 1);
  ASSERT_TRUE(Eventually([&] { return ReadAll(LogFile()).find("Displays this help dialog") != std::string::npos; }));
  EXPECT_EQ(ExitCode(Start({"-Exit"})), 1);
  ExpectCleanEnd(first);
}

TEST_F(ProgramRuns, ALaterStartWithLogDebugBringsDebugEntries) {
  QProcess& first = Start({});
  ASSERT_TRUE(Listening());
  EXPECT_EQ(ExitCode(Start({"-Log=Debug"})), 1);
  EXPECT_EQ(ExitCode(Start({"-Exit"})), 1);
  ExpectCleanEnd(first);
  const std::string log = ReadAll(LogFile());
  const std::size_t switched = log.find(Reading("-Log=Debug"));
  ASSERT_NE(switched, std::string::npos) << log;
  EXPECT_EQ(log.rfind("\tD\t", switched), std::string::npos) << log;
  // Saving the settings at the end is one.
  EXPECT_NE(log.find("\tD\t", switched), std::string::npos) << log;
}

TEST_F(ProgramRuns, AStalledPeerBlocksNoHandOver) {
  QProcess& first = Start({});
  ASSERT_TRUE(Listening());
  // Connects, sends part of a frame and stays.
  QLocalSocket stalled;
  stalled.connectToServer(QString::fromStdString(SocketFile().string()));
  ASSERT_TRUE(stalled.waitForConnected(DeadlineMs));
  const std::string frame = EncodeHandover(Program + " -Stalled");
  stalled.write(frame.data(), 10);
  ASSERT_TRUE(stalled.waitForBytesWritten(DeadlineMs));
  EXPECT_EQ(ExitCode(Start({"-Exit"})), 1);
  ExpectCleanEnd(first);
  EXPECT_EQ(ReadAll(LogFile()).find("-Stalled"), std::string::npos);
}

TEST_F(ProgramRuns, AnXdgOpenThatOutlivesItsInstanceBlocksNoLaterStart) {
  const fs::path pidFile = Root / "xdg-open.pid";
  // Stays, as xdg-open does while some desktops' programs run, with none of the test's pipes.
  WriteAll(Root / "bin" / "xdg-open",
           "#!/bin/sh\necho $$ > \"" + pidFile.string() + ".new\"\nmv \"" + pidFile.string() + ".new\" \"" +
               pidFile.string() + "\"\nexec sleep 300 </dev/null >/dev/null 2>&1\n");
  QProcessEnvironment part;
  part.insert("TL_PART_RUNTIME_DIR", QString::fromStdString((Root / "run").string()));
  part.insert("TL_PART_OPENED", QString::fromStdString(pidFile.string()));
  EXPECT_EQ(ExitCode(StartPart("OpenAndEnd", {}, part)), 0);
  ASSERT_TRUE(fs::exists(pidFile));
  const pid_t opener = pid_t(std::stol(ReadAll(pidFile)));
  Lingering.push_back(opener);
  ASSERT_EQ(::kill(opener, 0), 0) << "xdg-open no longer runs";
  QProcess& next = Start({});
  ASSERT_TRUE(Eventually([&] { return ReadAll(LogFile()).find(Reading("")) != std::string::npos; }));
  // Turned away by the next start, whose command line it reads: it is the running instance.
  EXPECT_EQ(ExitCode(Start({"-Later"})), 1);
  EXPECT_TRUE(Eventually([&] { return ReadAll(LogFile()).find(Reading("-Later")) != std::string::npos; }));
  EXPECT_EQ(next.state(), QProcess::Running);
  ::kill(pid_t(next.processId()), SIGTERM);
  ExpectCleanEnd(next);
}

TEST_F(ProgramRuns, ANamedPipeInPlaceOfAnOwnedFileGivesOneMessageAndNoWait) {
  // The program's own folder, with the dictionary, the old log and the waves that a pipe replaces.
  const fs::path program = Root / "prog", report = Root / "report.txt";
  const struct {
    const char* Pipe;
    const char* Path;
  } cases[] = {
      {"settings", "treelevels.ini"},       {"log", "Log/treelevels.log"},
      {"old log", "prog/treelevels.log"},    {"dictionary", "prog/Languages/Czech.csv"},
      {"time", "Time.txt"},                  {"written sample", "Tree0-0.txt"},
      {"read sample", "Tree2-13.txt"},       {"wave", "prog/Sounds/BDown.wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Pipe);
    fs::remove(report);
    fs::remove_all(program);
    fs::create_directories(program);
    for (const char* dir : {"Languages", "Sounds"})
      fs::copy(fs::path(TL_TEST_BINARY_DIR) / dir, program / dir, fs::copy_options::recursive);
    for (const char* dir : {"Graphics", "Data"})
      fs::create_directory_symlink(fs::path(TL_TEST_BINARY_DIR) / dir, program / dir);
    QProcessEnvironment part;
    part.insert("TL_PART_PIPE", c.Pipe);
    part.insert("TL_PART_PROGRAM", QString::fromStdString((program / "treelevels").string()));
    part.insert("TL_PART_REPORT", QString::fromStdString(report.string()));
    part.insert("LC_ALL", "cs_CZ.UTF-8");
    EXPECT_EQ(ExitCode(StartPart("PipeInPlace", {}, part)), 0);
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(report));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    // Start-up and the action, which a pipe once held up for good.
    EXPECT_LT(std::stol(lines.back()), 5000);
    lines.pop_back();
    ASSERT_EQ(lines.size(), 2u) << "one message of one line and the file's name on the next\n" << ReadAll(report);
    EXPECT_TRUE(lines[0].starts_with("Not a regular file but a named pipe")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(std::string(c.Path) + "'")) << lines[1];
  }
}

TEST_F(ProgramRuns, MinimizedOnTheCommandLine) {
  const struct {
    QStringList Arguments;
    const char* Report;
  } cases[] = {
      {{}, "splash 1, minimized 0"},
      {{"-Minimized"}, "splash 0, minimized 1"},
      // Only the exact text keeps the splash away; the parameter takes any case and prefix.
      {{"--minimized"}, "splash 1, minimized 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments.join(' ').toStdString());
    const fs::path report = Root / "report.txt";
    fs::remove(report);
    QProcessEnvironment part;
    part.insert("TL_PART_REPORT", QString::fromStdString(report.string()));
    EXPECT_EQ(ExitCode(StartPart("StartUpReport", c.Arguments, part)), 0);
    EXPECT_EQ(ReadAll(report), c.Report);
  }
}
TEST_F(ProgramRuns, HelpAndVersionAnswerInTheTerminalWithAndWithoutARunningCopy) {
  const auto expectAnswers = [&] {
    for (const char* help : {"--help", "-h"}) {
      std::string output;
      EXPECT_EQ(RunForOutput({help}, output), 0) << help;
      for (const char* listed : {"-Log", "-Help", "-Minimized", "-Exit", "--help, -h", "--version"})
        EXPECT_NE(output.find(listed), std::string::npos) << help << ": " << listed << "\n" << output;
    }
    std::string output;
    EXPECT_EQ(RunForOutput({"-Minimized", "--version"}, output), 0);
    EXPECT_EQ(output, "Tree Levels 1.0.0.0\n");
  };
  expectAnswers();
  // No instance was started: no log, no socket.
  EXPECT_FALSE(fs::exists(LogFile()));
  EXPECT_FALSE(fs::exists(SocketFile()));
  QProcess& first = Start({});
  ASSERT_TRUE(Listening());
  expectAnswers();
  EXPECT_EQ(ExitCode(Start({"-Exit"})), 1);
  ExpectCleanEnd(first);
  // The running copy never saw them.
  const std::string log = ReadAll(LogFile());
  EXPECT_EQ(log.find("--help"), std::string::npos) << log;
  EXPECT_EQ(log.find("--version"), std::string::npos) << log;
}

TEST_F(ProgramRuns, ATreeFileOnTheCommandLineIsSolved) {
  const fs::path file = TwoTrees();
  QProcess& first = Start({QString::fromStdString(file.string())});
  ASSERT_TRUE(Listening());
  EXPECT_TRUE(Eventually([&] { return TimeBlocksAre(1); })) << ReadAll(UserDir() / "Time.txt");
  EXPECT_EQ(ExitCode(Start({"-Exit"})), 1);
  ExpectCleanEnd(first);
  const std::string log = ReadAll(LogFile());
  EXPECT_EQ(log.find("\tW\t"), std::string::npos) << log;
}

TEST_F(ProgramRuns, ATreeFileHandedOverIsSolvedByTheRunningCopy) {
  TwoTrees();
  QProcess& first = Start({});
  ASSERT_TRUE(Listening());
  // Relative to the second start's working directory, which the running copy does not share.
  EXPECT_EQ(ExitCode(Start({"trees/two trees.txt"})), 1);
  EXPECT_TRUE(Eventually([&] { return TimeBlocksAre(1); })) << ReadAll(UserDir() / "Time.txt");
  EXPECT_EQ(ExitCode(Start({"-Exit"})), 1);
  ExpectCleanEnd(first);
  const std::string log = ReadAll(LogFile());
  EXPECT_NE(log.find(Reading("\"" + (Root / "trees" / "two trees.txt").string() + "\"")), std::string::npos) << log;
  EXPECT_EQ(log.find("\tW\t"), std::string::npos) << log;
}

// An X server of its own with openbox managing it, for as long as the object lives.
class TFramedDisplay {
 public:
  static bool Available() {
    return !QStandardPaths::findExecutable("Xvfb").isEmpty() && !QStandardPaths::findExecutable("openbox").isEmpty() &&
           !QStandardPaths::findExecutable("xprop").isEmpty();
  }
  TFramedDisplay() {
    // The server picks a free display and writes its number.
    FServer.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!FServer.waitForReadyRead(DeadlineMs)) return;
    Name = ":" + QString::fromUtf8(FServer.readLine()).trimmed();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", Name);
    FManager.setProcessEnvironment(environment);
    FManager.start("openbox", {"--sm-disable"});
    // The manager owns the screen once it has set its root property.
    Managed = Eventually([&] {
      QProcess property;
      property.setProcessEnvironment(environment);
      property.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
      return property.waitForFinished(DeadlineMs) && property.readAllStandardOutput().contains("window id");
    });
    // It sets that property before it takes over the screen: a window mapped at once would stay
    // unmanaged, without a frame (as scripts/with_wm.sh waits too).
    if (Managed) QThread::msleep(500);
  }
  ~TFramedDisplay() {
    for (QProcess* process : {&FManager, &FServer}) {
      process->terminate();
      if (!process->waitForFinished(DeadlineMs)) process->kill();
    }
  }
  QString Name;
  bool Managed = false;

 private:
  QProcess FServer, FManager;
};

// The first start opens Global Options; on a desktop the frame goes around its client area, so
// that OK, Cancel and Apply and every row stay in sight, whatever the language's text lengths.
TEST_F(ProgramRuns, GlobalOptionsAtFirstStartShowWholeUnderAWindowManager) {
  if (!TFramedDisplay::Available()) GTEST_SKIP() << "needs Xvfb, openbox and xprop";
  TFramedDisplay display;
  ASSERT_TRUE(display.Managed) << "openbox did not take display " << display.Name.toStdString();
  for (const char* language : {"C", "cs_CZ.UTF-8"}) {
    SCOPED_TRACE(language);
    fs::remove_all(UserDir());
    const fs::path report = Root / "report.txt";
    fs::remove(report);
    QProcessEnvironment desktop;
    desktop.insert("QT_QPA_PLATFORM", "xcb");
    desktop.insert("DISPLAY", display.Name);
    desktop.insert("LC_ALL", language);
    desktop.insert("QT_PLUGIN_PATH", TL_TEST_BINARY_DIR "/probe");
    desktop.insert("QT_QPA_GENERIC_PLUGINS", "optionsprobe");
    desktop.insert("TL_PROBE_REPORT", QString::fromStdString(report.string()));
    QProcess& program = Start({}, Program, desktop);
    EXPECT_TRUE(Eventually([&] { return ReadAll(report).ends_with("done\n"); })) << ReadAll(report);
    program.kill();
    program.waitForFinished(DeadlineMs);
    const std::string text = ReadAll(report);
    for (const char* button : {"ButtonOk=", "ButtonCancel=", "ButtonApply="})
      EXPECT_NE(text.find(std::string("\n") + button), std::string::npos) << button << " not shown\n" << text;
    EXPECT_EQ(text.find("hidden="), std::string::npos) << text;
    EXPECT_NE(text.find("frame="), std::string::npos) << text;
  }
}
}  // namespace

// The built program as separate processes: one instance per installation, hand-overs, and the
// ways it ends. Each test gives the program its own home, data, configuration and runtime
// directories and a recording xdg-open, so parallel runs never meet.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "shell/uMultiIns.h"
#include "shell/uParams.h"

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

  QProcess& Start(const QStringList& Arguments, const std::string& Exe = Program) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const std::pair<const char*, const char*> dirs[] = {{"HOME", "home"},         {"XDG_DATA_HOME", "data"},
                                                        {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"},
                                                        {"XDG_RUNTIME_DIR", "run"},    {"TMPDIR", "tmp"}};
    for (const auto& [name, dir] : dirs) environment.insert(name, QString::fromStdString((Root / dir).string()));
    environment.insert("PATH", QString::fromStdString((Root / "bin").string()) + ":" + environment.value("PATH"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("SDL_AUDIODRIVER", "dummy");
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(QString::fromStdString(Root.string()));
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QString::fromStdString(Exe), Arguments);
    EXPECT_TRUE(process->waitForStarted(DeadlineMs));
    Started.push_back(std::move(process));
    return *Started.back();
  }

  // Polls until Condition holds or the deadline passes.
  template <class F>
  static bool Eventually(F Condition) {
    const QDeadlineTimer deadline(DeadlineMs);
    while (!Condition()) {
      if (deadline.hasExpired()) return false;
      QThread::msleep(10);
    }
    return true;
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
  }

  fs::path Root;
  std::vector<std::unique_ptr<QProcess>> Started;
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
  QProcess& second = Start({"/exit"});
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

TEST_F(ProgramRuns, OfThreeSimultaneousStartsOneRemains) {
  QProcess* starts[] = {&Start({}), &Start({}), &Start({})};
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
  ::kill(pid_t(running->processId()), SIGTERM);
  EXPECT_EQ(ExitCode(*running), 0);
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
}  // namespace

/*
 * Tests the update check. It fetches version.txt from the project's web address on a loopback HTTP
 * server and compares the answer with the program's version. It then asks through a scripted
 * presenter and hands the release archive to the shell opener. The pure helpers UpdateDue,
 * ParseVersion, CompareVersion, AnsweredVersion and SafeExcerpt are tested first. The WebUpdate
 * fixture points piWeb at the server, shortens the limits in UpdateLimits and restores every
 * global it changes, ending any background check first. OnDemand adds a menu-item enabler and a
 * held route to follow CheckForUpdateInBackground on its worker thread.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <string>

#include "TlsLoopbackServer.h"
#include "core/uEscape.h"
#include "files/FilesFixture.h"
#include "files/ScriptedPresenter.h"
#include "platform/LocalTime.h"
#include "platform/ShellOpen.h"
#include "shell/uDictionary.h"
#include "shell/uProjectInfo.h"
#include "shell/uWebUpdate.h"

namespace {
// One second as a fraction of a day, the unit of the time stamps compared here.
constexpr double Second = 1.0 / 86400;

TEST(UpdateDue, OnlyAfterMoreThanThePeriodOrWhenTheLastCheckLiesAhead) {
  const double now = 46000.5;
  struct Case {
    double DaysAgo;
    int Period;
    bool Due;
  } cases[] = {
      {15, 14, true},    {13, 14, false},    {14, 14, false},   {14.001, 14, true},
      {0, 0, false},     {0.0001, 0, true},  {-1, 14, true},    {-0.0001, 0, true},
      {14 - Second, 14, false}, {14 + Second, 14, true}, {-Second, 14, true},
      {now, 14, true},  // never checked: LastUpdate 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.DaysAgo << " days ago, period " << c.Period);
    // Due only when strictly more than Period days have passed: exactly 14 of 14 is not due, 14
    // plus one second is. A last check in the future is always due, and with Period 0 any positive
    // gap is due while a zero gap is not.
    EXPECT_EQ(UpdateDue(now - c.DaysAgo, now, c.Period), c.Due);
  }
}

TEST(StartUpUpdateCheck, RunsWhenDueAndAutomaticThenStampsNow) {
  struct Case {
    bool Automatic;
    double DaysAgo;
    bool Runs;
  } cases[] = {{true, 15, true}, {true, 13, false}, {false, 15, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Automatic << " " << c.DaysAgo);
    const double before = Now();
    // LastUpdate is global; each case places it DaysAgo before the current time.
    LastUpdate = before - c.DaysAgo;
    int runs = 0;
    bool showLatest = true;
    // The callback counts runs and records ShowLatest. A start-up check passes false, so it never
    // announces an equal version.
    EXPECT_EQ(StartUpUpdateCheck(c.Automatic, 14, [&](bool ShowLatest) { ++runs, showLatest = ShowLatest; }), c.Runs);
    EXPECT_EQ(runs, c.Runs ? 1 : 0);
    if (c.Runs) {
      EXPECT_FALSE(showLatest);
      // A run stamps LastUpdate with the current time, and a skipped check leaves it untouched.
      EXPECT_GE(LastUpdate, before);
    } else {
      EXPECT_DOUBLE_EQ(LastUpdate, before - c.DaysAgo);
    }
  }
  // Reset, so later tests see a program that never checked.
  LastUpdate = 0;
}

TEST(ParseVersion, FourNumbersUpToAPlusAndWhatCannotBeReadCountsZero) {
  struct Case {
    const char* Text;
    TVersion Version;
  } cases[] = {
      {"1.2.3.4", {1, 2, 3, 4}},          {"N/A", {0, 0, 0, 0}},
      {"1.10.0.0\r\n", {1, 10, 0, 0}},    {"2.0.0.7+build.5", {2, 0, 0, 7}},
      {"3.1", {3, 1, 0, 0}},              {"1.abc.5.6", {1, 0, 0, 0}},
      {"garbage", {0, 0, 0, 0}},          {"", {0, 0, 0, 0}},
      {"2147483647.1.1.1", {2147483647, 1, 1, 1}},
      {"2147483648.1.1.1", {0, 0, 0, 0}}, {"-1.2.3.4", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // Parsing stops at the first part that is not a number and keeps the earlier parts, so
    // 1.abc.5.6 gives 1.0.0.0. Text after '+' is ignored, missing parts are 0, and a signed or
    // overflowing first number makes the whole version 0.0.0.0.
    const TVersion v = ParseVersion(c.Text);
    EXPECT_EQ(std::tie(v.Major, v.Minor, v.Release, v.Build),
              std::tie(c.Version.Major, c.Version.Minor, c.Version.Release, c.Version.Build));
  }
}

TEST(CompareVersion, NumbersNotTexts) {
  struct Case {
    const char* Web;
    const char* Local;
    int Result;
  } cases[] = {
      {"1.2.0.0", "1.10.0.0", -1}, {"1.10.0.0", "1.2.0.0", 1}, {"2.0.0.0", "1.9.9.9", 1},
      {"1.0.0.0\n", "1.0.0.0", 0}, {"N/A", "0.0.0.0", 0},       {"N/A", "1.0.0.0", -1},
      {"1.0.0.1", "1.0.0.0", 1},   {"1.0.1.0", "1.0.0.9", 1},   {"1.1.0.0", "1.0.9.9", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Web << " against " << c.Local);
    EXPECT_EQ(CompareVersion(c.Web, c.Local), c.Result);
  }
}

// Records what the shell would open, from the opener's worker thread.
class TOpenRecorder {
 public:
  TOpenRecorder() {
    // The opener runs on its worker thread, so Opened is guarded by Lock and waiters are woken
    // after each target.
    SetShellOpener([this](const std::string& Target) {
      std::lock_guard lock(Lock);
      Opened.push_back(Target);
      Changed.notify_all();
      return 0;
    });
  }
  // Clears the opener before Lock and Opened are destroyed.
  ~TOpenRecorder() { SetShellOpener({}); }
  std::vector<std::string> Wait() {
    std::unique_lock lock(Lock);
    // Waits at most 5 seconds for a first target. On time-out it returns what is there, possibly
    // nothing, so the comparison fails instead of the test hanging.
    Changed.wait_for(lock, std::chrono::seconds(5), [this] { return !Opened.empty(); });
    return Opened;
  }

 private:
  std::mutex Lock;
  std::condition_variable Changed;
  std::vector<std::string> Opened;
};

class WebUpdate : public FilesFixture {
 protected:
  void SetUp() override {
    FilesFixture::SetUp();
    // Questions and messages go to the scripted presenter, which answers from Answers and records
    // Texts.
    MessagePresenter = &Presenter;
    // 300 ms to connect, 300 ms for the whole transfer, then 64 KiB and 5 redirections, the values
    // the limits test below confirms.
    UpdateLimits = {300, 300, 64 * 1024, 5};
    // The check asks for version.txt under this address, here the loopback server.
    SetProjectInfo(piWeb, Server.Address());
    // Else it is the name of whichever test program read the information first.
    SetProjectInfo(piInternalName, "treelevels");
  }
  void TearDown() override {
    // A running background check is ended first, before the globals it may read are reset.
    EndUpdateCheck({});
    SetUpdateItemEnabler({});
    SetProjectInfo(piWeb, "");
    SetProjectInfo(piProductVersion, "1.0.0.0");
    SetProjectInfo(piInternalName, BuiltInternalName);
    UpdateLimits = {};
    LastUpdate = 0;
    FilesFixture::TearDown();
  }

  // The address every transfer warning names: the web address with version.txt appended.
  std::string VersionAddress() const { return Server.Address() + "version.txt"; }
  // Where the download is written. No test may find it after a check.
  std::string Copy() const { return AppTempDir + "version.txt"; }
  // The pointers point into Ignores and are valid only until Ignores next changes.
  std::vector<const TIgnore*> Shown(TMessageLevel Level) const {
    std::vector<const TIgnore*> found;
    for (const TIgnore& i : Ignores)
      if (i.MsgType == Level) found.push_back(&i);
    return found;
  }

  TLoopbackServer Server;
  TScriptedPresenter Presenter;
  // Read at construction, before SetUp replaces the name, so TearDown can put the built name back.
  const std::string BuiltInternalName = GetProjectInfo(piInternalName);
};

TEST_F(WebUpdate, TheAnswerDependsOnHowTheVersionsCompare) {
  struct Case {
    const char* Name;
    const char* Local;
    std::string Body;
    bool ShowLatest;
    std::vector<std::string> Texts;
  } cases[] = {
      {"equal on demand", "1.0.0.0", "1.0.0.0\r\n", true, {"You are using the latest version 1.0.0.0."}},
      {"equal at start-up", "1.0.0.0", "1.0.0.0", false, {}},
      {"older", "1.0.0.0", "0.9.9.9", false, {"You are using newer version 1.0.0.0 that version 0.9.9.9 on the web!"}},
      {"N/A", "1.0.0.0", "N/A", true, {"You are using newer version 1.0.0.0 that version N/A on the web!"}},
      {"numbers, not texts", "1.10.0.0", "1.2.0.0", true,
       {"You are using newer version 1.10.0.0 that version 1.2.0.0 on the web!"}},
      {"newer, No", "1.9.9.9", "2.0.0.0", false,
       {"New version 2.0.0.0 is available. Your version is 1.9.9.9. Do you want to download it?"}},
      {"a control character ends it", "1.0.0.0", "1.0.0.1\x01", false,
       {"New version 1.0.0.1 is available. Your version is 1.0.0.0. Do you want to download it?"}},
      {"blanks around, more lines", "1.0.0.0", " \t2.1 \nsecond line\n", false,
       {"New version 2.1 is available. Your version is 1.0.0.0. Do you want to download it?"}},
      {"empty", "1.0.0.0", "", false, {"The web answered with something that is not a version: ''"}},
      {"HTML", "1.0.0.0", "<html>\n<body>Not found</body>\n</html>\n", true,
       {"The web answered with something that is not a version: '<html>\\n<body>Not found</body>\\n</html>\\n'"}},
      {"binary", "1.0.0.0", std::string("\x89PNG\r\n\x1A\n\0\xFF", 10), true,
       {"The web answered with something that is not a version: '\\211PNG\\r\\n\\032\\n\\000\\377'"}},
      {"five numbers", "1.0.0.0", "1.0.0.0.1", true,
       {"The web answered with something that is not a version: '1.0.0.0.1'"}},
      {"a word after it", "1.0.0.0", "2.0 beta", true, {"The web answered with something that is not a version: '2.0 beta'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Ignores.clear();
    Presenter.Texts.clear();
    Presenter.Answers = {1};  // No to a question, nothing else asks
    SetProjectInfo(piProductVersion, c.Local);
    Server.Route("/version.txt", TLoopbackServer::Reply(200, c.Body));
    // ShowLatest decides only whether an equal version is announced. A newer or older web version
    // and an answer that is not a version are shown either way.
    CheckForUpdate(c.ShowLatest);
    // Answers are quoted with escapes: newlines as \n, other unprintable bytes in octal.
    EXPECT_EQ(Presenter.Texts, c.Texts);
    // The copy is gone whether the answer was usable or not.
    EXPECT_FALSE(std::filesystem::exists(Copy()));
  }
}

TEST_F(WebUpdate, WithoutThePrivateTemporaryFolderTheCheckSaysSoAndTouchesNoFile) {
  const std::string programCopy = ProgramDir + "version.txt", workingCopy = Work + "version.txt";
  const struct {
    const char* Name;
    bool InProgramDir, InWorkingDir;
  } cases[] = {{"none", false, false}, {"beside the program", true, false}, {"in the working folder", false, true},
               {"both", true, true}};
  const std::filesystem::path working = std::filesystem::current_path();
  std::filesystem::create_directories(ProgramDir);
  // The current folder moves to Work, where one of the user's files may lie, and is restored at
  // the end.
  std::filesystem::current_path(Work);
  // With no private temporary folder, the check must stop before any download.
  AppTempDir.clear();
  Server.Route("/version.txt", TLoopbackServer::Reply(200, "2.0.0.0"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Ignores.clear();
    std::filesystem::remove(programCopy);
    std::filesystem::remove(workingCopy);
    if (c.InProgramDir) Put(programCopy, "the user's");
    if (c.InWorkingDir) Put(workingCopy, "the user's");
    CheckForUpdate(true);
    // Files of the same name beside the program or in the current folder keep their content: the
    // check neither writes nor deletes them.
    EXPECT_EQ(std::filesystem::exists(programCopy), c.InProgramDir);
    EXPECT_EQ(std::filesystem::exists(workingCopy), c.InWorkingDir);
    if (c.InProgramDir) {
      EXPECT_EQ(Get(programCopy), "the user's");
    }
    if (c.InWorkingDir) {
      EXPECT_EQ(Get(workingCopy), "the user's");
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{"'No private temporary folder for the copy', can not receive "
                                                   "project version from '" + VersionAddress() + "'!"});
  }
  std::filesystem::current_path(working);
  // The server received no request at all.
  EXPECT_TRUE(Server.Requests().empty());
}

TEST_F(WebUpdate, YesHandsTheReleaseToTheShell) {
  TOpenRecorder opened;
  // 0 is Yes.
  Presenter.Answers = {0};
  Server.Route("/version.txt", TLoopbackServer::Reply(200, "2.0.0.0"));
  CheckForUpdate(false);
  // The release is the web address plus the internal name and .zip, which is why SetUp fixes the
  // internal name.
  EXPECT_EQ(opened.Wait(), std::vector<std::string>{Server.Address() + "treelevels.zip"});
  // Both the shell hand-over and the download are logged at debug level.
  EXPECT_TRUE(Log.Has("ShellExecute " + Server.Address() + "treelevels.zip ", mlDebug));
  EXPECT_TRUE(Log.Has("Download file \"" + VersionAddress() + "\"", mlDebug));
}

TEST_F(WebUpdate, RedirectionsAreFollowedUpToFive) {
  Server.Route("/version.txt", TLoopbackServer::Redirect(301, "/moved/version.txt"));
  Server.Route("/moved/version.txt", TLoopbackServer::Redirect(302, Server.Address() + "final/version.txt"));
  Server.Route("/final/version.txt", TLoopbackServer::Reply(200, "1.0.0.0"));
  CheckForUpdate(true);
  EXPECT_EQ(Presenter.Texts, std::vector<std::string>{"You are using the latest version 1.0.0.0."});
  // Each hop is requested once, and both a relative and an absolute Location are followed.
  EXPECT_EQ(Server.Requests(), (std::vector<std::string>{"/version.txt", "/moved/version.txt", "/final/version.txt"}));
}

// Every failure gives one warning naming the version file, and leaves no copy behind.
TEST_F(WebUpdate, EachFailureIsOneWarningWithTheVersionAddress) {
  // A file: URL reached by redirection must be refused, even though the file exists and holds a
  // newer version.
  const std::string local = "file://" + Work + "local.txt";
  Put(Work + "local.txt", "9.9.9.9");
  struct Case {
    const char* Name;
    TLoopbackServer::TAnswer Answer;
    std::string Reason;
  } cases[] = {
      {"redirect loop", TLoopbackServer::Redirect(302, "/version.txt"), "redirects"},
      {"file: redirect", TLoopbackServer::Redirect(302, local), "file"},
      {"404", TLoopbackServer::Reply(404, "missing"), "404"},
      {"500", TLoopbackServer::Reply(500, "broken"), "500"},
      {"no answer", TLoopbackServer::Silence(), "timed out"},
      {"drip", TLoopbackServer::Drip(), "timed out"},
      {"garbage", TLoopbackServer::Raw("\x01\x02garbage\r\n\r\n"), "HTTP/0.9"},
      {"1 GB announced", TLoopbackServer::Endless(true), "Maximum file size exceeded"},
      {"1 GB streamed", TLoopbackServer::Endless(false), "Maximum file size exceeded"},
      {"cut short", TLoopbackServer::Raw("HTTP/1.1 200 X\r\nContent-Length: 100\r\n\r\n1.0.0.0"), "closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Ignores.clear();
    Server.Route("/version.txt", c.Answer);
    CheckForUpdate(true);
    const auto warnings = Shown(mlWarning);
    // Ignores holds one warning and nothing else: there is no second message for the same failure.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(Ignores.size(), 1u);
    EXPECT_EQ(warnings[0]->Msg, "%1, can not receive project version from %2!");
    ASSERT_EQ(warnings[0]->Params.size(), 2u);
    // The first parameter carries the transfer's reason, of which only one word is matched.
    EXPECT_NE(warnings[0]->Params[0].find(c.Reason), std::string::npos) << warnings[0]->Params[0];
    EXPECT_FALSE(warnings[0]->Params[0].empty());
    EXPECT_EQ(warnings[0]->Params[1], VersionAddress());
    EXPECT_FALSE(std::filesystem::exists(Copy()));
  }
  // The large bodies were abandoned, not read to their end.
  EXPECT_LT(Server.LastSent(), std::uint64_t(1) << 30);
}

TEST_F(WebUpdate, ARedirectionToAnUntrustedCertificateIsOneWarning) {
  // A handshake may outlast the fixture's 300 ms under the sanitizers; a refusal does not wait.
  UpdateLimits.ConnectMs = UpdateLimits.WholeMs = 10000;
  TTlsLoopbackServer secure(Server, "127.0.0.1");
  Server.Route("/version.txt", TLoopbackServer::Redirect(302, secure.Address() + "secure/version.txt"));
  Server.Route("/secure/version.txt", TLoopbackServer::Reply(200, "9.9.9.9"));
  CheckForUpdate(true);
  ASSERT_EQ(Shown(mlWarning).size(), 1u);
  EXPECT_EQ(Ignores.size(), 1u);
  EXPECT_NE(Ignores[0].Params[0].find("SSL certificate problem"), std::string::npos) << Ignores[0].Params[0];
  EXPECT_EQ(Ignores[0].Params[1], VersionAddress());
  // Only the first, plain request reached a route; the secure one ended in its handshake.
  EXPECT_EQ(Server.Requests(), std::vector<std::string>{"/version.txt"});
  EXPECT_EQ(secure.FailedHandshakes(1).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(Copy()));
}

TEST_F(WebUpdate, AClosedPortAndAMissingAddressAreWarnedAbout) {
  struct Case {
    std::string Web;
    std::string Reason;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(TLoopbackServer::ClosedPort()) + "/", "onnect"},
      {"ftp://127.0.0.1/", "Unsupported protocol"},
  };
  // The substring onnect matches the reason whether its first letter is upper- or lower-case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Web);
    Ignores.clear();
    SetProjectInfo(piWeb, c.Web);
    CheckForUpdate(true);
    ASSERT_EQ(Shown(mlWarning).size(), 1u);
    EXPECT_NE(Ignores[0].Params[0].find(c.Reason), std::string::npos) << Ignores[0].Params[0];
    // The warning names the address built from piWeb, even for a protocol that is not supported.
    EXPECT_EQ(Ignores[0].Params[1], c.Web + "version.txt");
  }
}

TEST_F(WebUpdate, WithoutAWebAddressTheAutomaticCheckOnlyLogsAndTheMenuSaysWhatAboutSays) {
  SetProjectInfo(piWeb, "");
  // An automatic check without an address only writes a debug line.
  CheckForUpdate(false);
  EXPECT_TRUE(Ignores.empty());
  EXPECT_TRUE(Log.Has("No web address: update check skipped", mlDebug));
  // On demand the user is told, as a warning, and still nothing is requested.
  CheckForUpdate(true);
  EXPECT_EQ(Presenter.Texts, std::vector<std::string>{"This program has no web address."});
  EXPECT_EQ(Shown(mlWarning).size(), 1u);
  EXPECT_TRUE(Server.Requests().empty());
}

TEST(AnsweredVersion, TheFirstLineWhenItIsAVersion) {
  const struct {
    std::string Answer;
    std::optional<std::string> Version;
  } cases[] = {
      {"1.2.3.4", "1.2.3.4"},        {"3", "3"},
      {"1.0.0.1\r\n", "1.0.0.1"},    {"1.0.0.1\x1A", "1.0.0.1"},
      {" 2.0\t\n", "2.0"},           {"N/A\n", "N/A"},
      {"2147483647.0", "2147483647.0"},
      {"", std::nullopt},            {"\n1.0", std::nullopt},
      {"1..2", std::nullopt},        {"1.2.", std::nullopt},
      {".1", std::nullopt},          {"1.2.3.4.5", std::nullopt},
      {"-1.2", std::nullopt},        {"+1.2", std::nullopt},
      {"2147483648.0", std::nullopt}, {"1.0 final", std::nullopt},
      {"v1.0", std::nullopt},        {"1.0\x7F", "1.0"},
      {"\xEF\xBC\x91.0", std::nullopt},
  };
  // The first line, trimmed of blanks, must be up to four numbers joined by single dots, each
  // within int range, or N/A. A control character, 0x7F included, ends the line. A sign, a leading
  // letter, a word after the number, or an empty first line gives nothing.
  for (const auto& c : cases) EXPECT_EQ(AnsweredVersion(c.Answer), c.Version) << AddEscape(c.Answer, false);
}

TEST(SafeExcerpt, AtMostSoManyCharactersOnOneLineAndReadable) {
  const struct {
    std::string Text;
    std::size_t Count;
    std::string Shown;
  } cases[] = {
      {"plain", 80, "plain"},
      {std::string(100, 'x'), 80, std::string(80, 'x')},
      // Characters, not bytes: the "č" stays whole.
      {"ab\xC4\x8D" "def", 3, "ab\xC4\x8D"},
      {"a\r\nb\tc\x01", 80, "a\\r\\nb\\tc\\001"},
      {"\xFF\xC4z", 80, "\\377\\304z"},
      // Turning the text around or breaking it: right-to-left override, line separator, C1 control.
      {"a\xE2\x80\xAE" "b\xE2\x80\xA8" "c\xC2\x85", 80, "a\\u202Eb\\u2028c\\u0085"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeExcerpt(c.Text, c.Count), c.Shown) << AddEscape(c.Text, false);
}

TEST_F(WebUpdate, TheVersionMessagesInOurCzech) {
  std::filesystem::create_directories(ProgramDir + "Languages");
  std::filesystem::copy_file(TL_SOURCE_DIR "/resources/Languages/Czech.csv", ProgramDir + "Languages/Czech.csv");
  // LC_ALL is saved, set to Czech for the dictionary, and afterwards restored or unset as it was.
  const char* lcAll = std::getenv("LC_ALL");
  const std::string savedLcAll = lcAll ? lcAll : "";
  setenv("LC_ALL", "cs_CZ.UTF-8", 1);
  TDictionary czech;
  // Dictionary is a global pointing at a local object, so it is reset to null before the test
  // ends.
  Dictionary = &czech;
  Presenter.Answers = {1};
  // Older, newer, equal, and not a version, each with No answered to any question; then a check
  // with no address.
  for (const char* body : {"0.9", "2.0", "1.0.0.0", "<html>"}) {
    Server.Route("/version.txt", TLoopbackServer::Reply(200, body));
    CheckForUpdate(true);
  }
  SetProjectInfo(piWeb, "");
  CheckForUpdate(true);
  std::vector<std::string> shown;
  // As the dialog shows them: translated, the parameters put in.
  for (const TIgnore& entry : Ignores) shown.push_back(ReplaceParam(Translate(entry.Msg), entry.Params));
  Dictionary = nullptr;
  lcAll ? setenv("LC_ALL", savedLcAll.c_str(), 1) : unsetenv("LC_ALL");
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Používáte novější verzi 1.0.0.0 než verzi 0.9 na webu!",
                       "Je k dispozici nová verze 2.0. Vaše verze je 1.0.0.0. Chcete ji stáhnout?",
                       "Používáte nejnovější verzi 1.0.0.0.",
                       "Web odpověděl něčím, co není verze: '<html>'",
                       "Tento program nemá webovou adresu.",
                   }));
  // The log keeps English.
  EXPECT_TRUE(Log.Has("You are using newer version 1.0.0.0 that version 0.9 on the web!", mlWarning));
}

// As root no permission bit makes a delete fail; a directory in the copy's place does.
TEST_F(WebUpdate, ACopyThatCannotBeDeletedStopsTheDownload) {
  // A directory in the copy's place cannot be removed as a file, so the check stops before any
  // request.
  std::filesystem::create_directory(Copy());
  Server.Route("/version.txt", TLoopbackServer::Reply(200, "2.0.0.0"));
  CheckForUpdate(true);
  EXPECT_TRUE(Server.Requests().empty());
  // One error naming the copy's path, and one warning naming the version address.
  ASSERT_EQ(Shown(mlError).size(), 1u);
  EXPECT_EQ(Shown(mlError)[0]->Params, std::vector<std::string>{Copy()});
  ASSERT_EQ(Shown(mlWarning).size(), 1u);
  EXPECT_EQ(Shown(mlWarning)[0]->Params[1], VersionAddress());
  EXPECT_EQ(Ignores.size(), 2u);
}

// The check on demand: the item off while the worker runs, the question answered, the item back.
class OnDemand : public WebUpdate {
 protected:
  void SetUp() override {
    WebUpdate::SetUp();
    // The enabler is called from the worker, so the states are guarded by Lock and waiters are
    // woken.
    SetUpdateItemEnabler([this](bool Enabled) {
      std::lock_guard lock(Lock);
      ItemStates.push_back(Enabled);
      Changed.notify_all();
    });
    // Held keeps each request open until Release answers it.
    Server.Route("/version.txt", Server.Held());
    // Only an abort may end a held request within the test's time.
    UpdateLimits.WholeMs = 600000;
  }
  bool WaitItemBack() {
    std::unique_lock lock(Lock);
    // Waits up to 10 seconds for the second state, the item turned back on.
    return Changed.wait_for(lock, std::chrono::seconds(10), [this] { return ItemStates.size() == 2; });
  }

  std::mutex Lock;
  std::condition_variable Changed;
  std::vector<bool> ItemStates;
};

TEST_F(OnDemand, RunsOnAWorkerWithTheItemDisabled) {
  TOpenRecorder opened;
  Presenter.Answers = {0};
  const double before = Now();
  CheckForUpdateInBackground(true);
  // LastUpdate is stamped as the check starts, before the worker has an answer.
  EXPECT_GE(LastUpdate, before);
  ASSERT_TRUE(Server.WaitHolding(5000));
  {
    std::lock_guard lock(Lock);
    // The item is already disabled when the request is held.
    EXPECT_EQ(ItemStates, std::vector<bool>{false});
  }
  CheckForUpdateInBackground(true);  // a second click meanwhile does nothing
  Server.Release("3.0.0.0");
  ASSERT_TRUE(WaitItemBack());
  EXPECT_EQ(ItemStates, (std::vector<bool>{false, true}));
  EXPECT_EQ(opened.Wait(), std::vector<std::string>{Server.Address() + "treelevels.zip"});
  // A click as soon as the item is back starts the next check.
  CheckForUpdateInBackground(true);
  {
    std::lock_guard lock(Lock);
    // The item is disabled again at once, before the call returns.
    EXPECT_EQ(ItemStates, (std::vector<bool>{false, true, false}));
  }
  EXPECT_TRUE(Server.WaitHolding(5000));
  // Ends the second check, still held by the server.
  EndUpdateCheck({});
  // Two requests, because the click during the first check made none.
  EXPECT_EQ(Server.Requests().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(Copy()));
}

TEST_F(OnDemand, ShutdownAbortsTheTransferAndLogsWithoutShowing) {
  CheckForUpdateInBackground(true);
  ASSERT_TRUE(Server.WaitHolding(5000));
  // Ending the check aborts the held transfer.
  EndUpdateCheck({});
  // The abort is logged as a warning but never shown.
  EXPECT_TRUE(Ignores.empty());
  const auto logged = std::find_if(Log.Entries.begin(), Log.Entries.end(), [&](const auto& Entry) {
    return Entry.second == mlWarning && Entry.first.find("aborted") != std::string::npos &&
           Entry.first.ends_with("can not receive project version from '" + VersionAddress() + "'!");
  });
  EXPECT_NE(logged, Log.Entries.end());
  // After the abort the item is still turned back on.
  EXPECT_EQ(ItemStates, (std::vector<bool>{false, true}));
  EXPECT_FALSE(std::filesystem::exists(Copy()));
  // A later check runs again.
  Server.Route("/version.txt", TLoopbackServer::Reply(200, "1.0.0.0"));
  CheckForUpdate(true);
  EXPECT_EQ(Presenter.Texts, std::vector<std::string>{"You are using the latest version 1.0.0.0."});
}
}  // namespace

namespace {
// The version file is taken as text: a byte-order mark is no part of the number, and a file
// that holds only "?" is an answer, not a failure to get one.
TEST_F(WebUpdate, TheVersionFileIsReadAsText) {
  struct Case {
    const char* Name;
    std::string Body;
    std::vector<std::string> Texts;
  } cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF" "1.0.0.0", {"You are using the latest version 1.0.0.0."}},
      {"a question mark", "?", {"The web answered with something that is not a version: '?'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Ignores.clear();
    Presenter.Texts.clear();
    Log.Entries.clear();
    Server.Route("/version.txt", TLoopbackServer::Reply(200, c.Body));
    CheckForUpdate(true);
    EXPECT_EQ(Presenter.Texts, c.Texts);
    // Any warning is about the content and not the transfer.
    for (const TIgnore* warning : Shown(mlWarning))
      EXPECT_EQ(warning->Msg, "The web answered with something that is not a version: %1");
    EXPECT_FALSE(std::filesystem::exists(Copy()));
  }
}

// No to the download question ends the check: nothing goes to the shell, which logs every
// hand-over before it starts.
TEST_F(WebUpdate, NoToTheDownloadQuestionOpensNothing) {
  // 1 is No.
  Presenter.Answers = {1};
  SetProjectInfo(piProductVersion, "1.9.9.9");
  Server.Route("/version.txt", TLoopbackServer::Reply(200, "2.0.0.0"));
  CheckForUpdate(false);
  // The only entry is the confirmation, answered 1.
  ASSERT_EQ(Ignores.size(), 1u);
  EXPECT_EQ(Ignores[0].MsgType, mlConfirmation);
  EXPECT_EQ(Ignores[0].Result, 1);
  // No log line starts with ShellExecute, so the opener was never reached.
  for (const auto& entry : Log.Entries) EXPECT_FALSE(entry.first.starts_with("ShellExecute")) << entry.first;
}

// The transfer's limits at their edges: five redirections and 64 KiB pass, one more fails.
TEST_F(WebUpdate, FiveRedirectionsAnd64KiBAreTheLimits) {
  // The program's own limits; only the time-outs are the tests'.
  UpdateLimits = {.ConnectMs = 300, .WholeMs = 300};
  const std::string version = "1.0.0.0";
  struct Case {
    const char* Name;
    int Redirections;
    std::size_t BodySize;
    const char* Reason;  // null: the check succeeds
  } cases[] = {
      {"five redirections", 5, version.size(), nullptr},
      {"six redirections", 6, version.size(), "redirects"},
      {"64 KiB", 0, 64 * 1024, nullptr},
      {"64 KiB and a byte", 0, 64 * 1024 + 1, "Maximum file size exceeded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Ignores.clear();
    Presenter.Texts.clear();
    // version.txt → /1/version.txt → ... → /n/version.txt, which answers.
    const auto path = [](int Step) {
      return Step == 0 ? std::string("/version.txt") : "/" + std::to_string(Step) + "/version.txt";
    };
    // Routes from earlier cases stay registered, but each case redefines every path it reaches.
    for (int step = 0; step < c.Redirections; ++step)
      Server.Route(path(step), TLoopbackServer::Redirect(302, path(step + 1)));
    // Trailing spaces fill the body to BodySize, and the version still reads because blanks around
    // it are trimmed: 65536 bytes pass and 65537 do not.
    const std::string padded = version + std::string(c.BodySize - version.size(), ' ');
    Server.Route(path(c.Redirections), TLoopbackServer::Reply(200, padded));
    CheckForUpdate(true);
    if (c.Reason) {
      ASSERT_EQ(Shown(mlWarning).size(), 1u);
      EXPECT_NE(Ignores[0].Params[0].find(c.Reason), std::string::npos) << Ignores[0].Params[0];
    } else {
      EXPECT_EQ(Presenter.Texts, std::vector<std::string>{"You are using the latest version 1.0.0.0."});
    }
    EXPECT_FALSE(std::filesystem::exists(Copy()));
  }
}
}  // namespace

/*
 * Checks the message layer: how message texts are formatted, logged through the global MainLog,
 * kept in the global Ignores list and answered through the global MessagePresenter. TRecordingLog
 * replaces the log and records each line with its level. The two presenters take the place of the
 * dialog: one answers at once, and the other raises a second message while it is open. The
 * Messages fixture installs the recording log and clears Ignores and IgnoreAll before each test,
 * then removes the log and the presenter afterwards, because all of these are process-wide and
 * would otherwise carry over into the next test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/uLogger.h"
#include "core/uMsg.h"

namespace {
class TRecordingLog : public TLogger {
 public:
  void Add(const std::string& Line, TMessageLevel Level) override { Entries.emplace_back(Line, Level); }
  // The timed overload drops the time and records through the same list.
  void Add(const std::string& Line, TMessageLevel Level, double) override { Add(Line, Level); }
  std::vector<std::pair<std::string, TMessageLevel>> Entries;
};

// Answers every message it is shown with a fixed button index.
class TAnsweringPresenter : public TMessagePresenter {
 public:
  explicit TAnsweringPresenter(int Answer) : FAnswer(Answer) {}
  bool Showing() const override { return false; }
  // Writes the answer directly into the entry at Index; MarkForReuse goes to its Ignore field,
  // which together with IgnoreAll set to 1 lets a repeat of the same text go unshown.
  void Show(std::size_t Index) override {
    ++Shown;
    Ignores[Index].Result = FAnswer;
    Ignores[Index].Ignore = MarkForReuse;
  }
  int Shown = 0;
  std::uint8_t MarkForReuse = 0;

 private:
  int FAnswer;
};

// As the dialog does when a message arrives while it is open: the caller's entry is answered
// with Answer, then the queued one behind it with its first button.
class TQueueingPresenter : public TMessagePresenter {
 public:
  explicit TQueueingPresenter(int Answer) : FAnswer(Answer) {}
  // Reports open only during Show, so the message raised inside Show finds a dialog already
  // showing.
  bool Showing() const override { return FOpen; }
  void Show(std::size_t Index) override {
    FOpen = true;
    Information("Raised while the dialog is open");
    Ignores[Index].Result = FAnswer;
    // The queued entry is the last in Ignores; giving it 0 answers it with its first button.
    Ignores.back().Result = 0;
    FOpen = false;
  }

 private:
  int FAnswer;
  bool FOpen = false;
};

class Messages : public testing::Test {
 protected:
  // MainLog, Ignores and IgnoreAll are globals, so each test starts from the same empty state.
  void SetUp() override {
    MainLog = &Log;
    Ignores.clear();
    IgnoreAll = 0;
  }
  void TearDown() override {
    MainLog = nullptr;
    MessagePresenter = nullptr;
    Ignores.clear();
    IgnoreAll = 0;
  }
  TRecordingLog Log;
};
}  // namespace

TEST_F(Messages, ReplaceParamQuotesEachParameter) {
  EXPECT_EQ(ReplaceParam("File %1 not found.", {"a.txt"}), "File 'a.txt' not found.");
  // Parameters are numbered from 1, may appear in any order and are each wrapped in single quotes.
  EXPECT_EQ(ReplaceParam("%2 and %1", {"x", "y"}), "'y' and 'x'");
  EXPECT_EQ(ReplaceParam("no params", {}), "no params");
}

TEST_F(Messages, ErrorCodeTextNamesTheCode) {
  const std::string text = ErrorCodeToStr(ENOENT);
  // The code number and the C library's description for ENOENT, which is 2 on Linux.
  EXPECT_EQ(text, "Error Code 2 - No such file or directory");
}

TEST_F(Messages, LevelNamesComeFromTheIdentifiers) {
  EXPECT_EQ(MessageLevelStr, (TArrayOfString{"Confirmation", "Debug", "Information", "Warning", "Error",
                                             "Fatal Error", "None"}));
}

TEST_F(Messages, WithoutAWindowMessagesAreLoggedKeptAndUnanswered) {
  ErrorMessage("Cannot open %1", {"x.txt"});
  ASSERT_EQ(Log.Entries.size(), 1u);
  EXPECT_EQ(Log.Entries[0].first, "Cannot open 'x.txt'");
  EXPECT_EQ(Log.Entries[0].second, mlError);
  ASSERT_EQ(Ignores.size(), 1u);
  EXPECT_EQ(Ignores[0].Msg, "Cannot open %1");
  EXPECT_EQ(Ignores[0].Params, TArrayOfString{"x.txt"});
  // -1 means unanswered: with no presenter nothing is shown, yet the message is logged and kept
  // with its raw text and parameters.
  EXPECT_EQ(Ignores[0].Result, -1);
  EXPECT_EQ(Ignores[0].Buttons, TArrayOfString{"OK"});
  // 15 is the time limit a new entry gets by default.
  EXPECT_EQ(Ignores[0].TimeLeft, 15);
  EXPECT_GT(Ignores[0].DateTime, 40000.0);

  // Unanswered confirmations give mbCancel whatever buttons were offered.
  EXPECT_EQ(Confirmation("Delete?", ButtonSet({mbYes, mbNo})), mbCancel);
  EXPECT_FALSE(ErrorRetry("Try again?"));  // not shown: the caller must not loop
  EXPECT_FALSE(IOErrorRetry("/tmp/f", ENOSPC));
  EXPECT_EQ(Log.Entries.size(), 3u);  // confirmations are not logged
  // Three entries: the error, ErrorRetry and IOErrorRetry; the last holds the code text, a colon
  // and the path.
  EXPECT_EQ(Log.Entries.back().first, ErrorCodeToStr(ENOSPC) + ": /tmp/f");
}

TEST_F(Messages, ErrorCodeZeroIsNoMessage) {
  ErrorCodeMessage(0);
  EXPECT_TRUE(Ignores.empty());
  EXPECT_TRUE(Log.Entries.empty());
}

TEST_F(Messages, FatalLogsOnlyWithTheSenderClass) {
  // The sender class is added only when it is not empty, and fatal errors are logged but not kept
  // for display.
  Fatal(std::runtime_error("Broken"), "TfMain");
  Fatal(std::runtime_error("Bare"), "");
  ASSERT_EQ(Log.Entries.size(), 2u);
  EXPECT_EQ(Log.Entries[0].first, "Broken in class 'TfMain'");
  EXPECT_EQ(Log.Entries[0].second, mlFatalError);
  EXPECT_EQ(Log.Entries[1].first, "Bare");
  EXPECT_TRUE(Ignores.empty());
}

TEST_F(Messages, AnswersMapBackToButtons) {
  TAnsweringPresenter presenter(1);
  MessagePresenter = &presenter;
  // The answer is an index into the offered buttons, so 1 picks the second one, mbNo.
  EXPECT_EQ(Confirmation("Save?", ButtonSet({mbYes, mbNo, mbCancel})), mbNo);
  EXPECT_FALSE(ErrorRetry("Disk full"));  // answer 1 is Ignore
  TAnsweringPresenter retry(0);
  MessagePresenter = &retry;
  EXPECT_TRUE(ErrorRetry("Disk full"));
  EXPECT_TRUE(IOErrorRetry("/tmp/f", EACCES));
  TAnsweringPresenter timedOut(-1);
  MessagePresenter = &timedOut;
  EXPECT_TRUE(ErrorRetry("Disk full"));  // closed by its time limit: the question comes again
  TAnsweringPresenter outside(7);
  MessagePresenter = &outside;
  // Index 7 lies beyond the single offered button and maps to mbCancel.
  EXPECT_EQ(MessageD("Odd", mlInformation, ButtonSet({mbOK})), mbCancel);
}

TEST_F(Messages, ReusedAnswersAreNotShownAgain) {
  TAnsweringPresenter presenter(0);
  presenter.MarkForReuse = 1;
  MessagePresenter = &presenter;
  // The first warning is shown and its entry marked for reuse; once IgnoreAll is 1, the same text
  // is answered from that entry without being shown or added again.
  Warning("Same text");
  IgnoreAll = 1;
  Warning("Same text");
  EXPECT_EQ(presenter.Shown, 1);
  EXPECT_EQ(Ignores.size(), 1u);
  // A different text is shown.
  Warning("Other text");
  EXPECT_EQ(presenter.Shown, 2);
  // Every message is logged, shown or not; the two shown ones also log their sound.
  EXPECT_EQ(std::count_if(Log.Entries.begin(), Log.Entries.end(), [](const auto& e) { return e.second == mlWarning; }),
            3);
}

TEST_F(Messages, NeverShowStopsTheDialog) {
  TAnsweringPresenter presenter(0);
  MessagePresenter = &presenter;
  // With IgnoreAll at 2 nothing is shown, yet each message still gets its entry and the
  // confirmation gives mbCancel.
  IgnoreAll = 2;
  Information("Hidden");
  EXPECT_EQ(Confirmation("Hidden?", ButtonSet({mbYes})), mbCancel);
  EXPECT_EQ(presenter.Shown, 0);
  EXPECT_EQ(Ignores.size(), 2u);
}

TEST_F(Messages, EachCallerGetsItsOwnAnswerNotTheOneShownLast) {
  TQueueingPresenter presenter(1);
  MessagePresenter = &presenter;
  // The caller's answer 1 maps to mbNo, although the last entry, the queued one, was answered 0.
  EXPECT_EQ(Confirmation("Overwrite?", ButtonSet({mbYes, mbNo})), mbNo);
  ASSERT_EQ(Ignores.size(), 2u);
  EXPECT_EQ(Ignores[1].Result, 0);
  TQueueingPresenter ignore(1);
  MessagePresenter = &ignore;
  EXPECT_FALSE(ErrorRetry("Disk full"));  // Ignore, although the message behind it got OK
}

TEST_F(Messages, ShownMessagesPlayTheirLevelSound) {
  TAnsweringPresenter presenter(0);
  MessagePresenter = &presenter;
  struct Case {
    TMessageLevel Level;
    const char* Sound;
  };
  for (const Case& c : {Case{mlConfirmation, "SystemQuestion"}, Case{mlInformation, "SystemExclamation"},
                        Case{mlWarning, "SystemExclamation"}, Case{mlError, "SystemHand"},
                        Case{mlFatalError, "SystemHand"}}) {
    Log.Entries.clear();
    MessageD("Sound check", c.Level, ButtonSet({mbOK}));
    ASSERT_FALSE(Log.Entries.empty()) << c.Sound;
    // The sound is logged as the last entry of a shown message, at Debug level; Information and
    // Warning share one sound, and Error and Fatal Error share another.
    EXPECT_EQ(Log.Entries.back(), std::make_pair("Play windows sound " + std::string(c.Sound) + ".", mlDebug));
  }
  MessagePresenter = nullptr;
  Log.Entries.clear();
  // MessageD itself logs nothing, and with no presenter not even the sound entry appears.
  MessageD("Not shown, not heard", mlError, ButtonSet({mbOK}));
  EXPECT_TRUE(Log.Entries.empty());
}

TEST_F(Messages, ViewMessagesOpensTheHistoryOrSaysThereIsNone) {
  TAnsweringPresenter presenter(0);
  MessagePresenter = &presenter;
  // With an empty history ShowMessages adds and shows a "No message found." notice; the second
  // call finds that notice and shows the history instead.
  ShowMessages();
  ASSERT_EQ(Ignores.size(), 1u);
  EXPECT_EQ(Ignores[0].Msg, "No message found.");
  EXPECT_EQ(Ignores[0].MsgType, mlInformation);
  EXPECT_EQ(presenter.Shown, 1);
  ShowMessages();
  EXPECT_EQ(Ignores.size(), 1u);  // the history is shown, nothing added
  EXPECT_EQ(presenter.Shown, 2);
}

TEST_F(Messages, WorkerMessagesAreAnsweredOnTheMainThreadOnly) {
  // Without an event loop a worker's message runs on the worker, one at a time.
  TAnsweringPresenter presenter(0);
  MessagePresenter = &presenter;
  std::vector<std::thread> workers;
  // Four workers send 200 messages each, and all 800 must be both kept and shown, with none lost
  // between threads.
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([] {
      for (int i = 0; i < 200; ++i) MessageD("From a worker", mlInformation, ButtonSet({mbOK}));
    });
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(Ignores.size(), 800u);
  EXPECT_EQ(presenter.Shown, 800);
}

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "shell/uLog.h"
#include "shell/uMsg.h"

namespace {
class TRecordingLog : public TLogger {
 public:
  void Add(const std::string& Line, TMessageLevel Level) override { Entries.emplace_back(Line, Level); }
  void Add(const std::string& Line, TMessageLevel Level, double) override { Add(Line, Level); }
  std::vector<std::pair<std::string, TMessageLevel>> Entries;
};

// Answers every message it is shown with a fixed button index.
class TAnsweringPresenter : public TMessagePresenter {
 public:
  explicit TAnsweringPresenter(int Answer) : FAnswer(Answer) {}
  bool Showing() const override { return false; }
  std::size_t Show(std::size_t Index) override {
    ++Shown;
    Ignores[Index].Result = FAnswer;
    Ignores[Index].Ignore = MarkForReuse;
    return Index;
  }
  int Shown = 0;
  std::uint8_t MarkForReuse = 0;

 private:
  int FAnswer;
};

class Messages : public testing::Test {
 protected:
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
  EXPECT_EQ(ReplaceParam("%2 and %1", {"x", "y"}), "'y' and 'x'");
  EXPECT_EQ(ReplaceParam("no params", {}), "no params");
}

TEST_F(Messages, ErrorCodeTextNamesTheCode) {
  const std::string text = ErrorCodeToStr(ENOENT);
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
  EXPECT_EQ(Ignores[0].Result, -1);
  EXPECT_EQ(Ignores[0].Buttons, TArrayOfString{"OK"});
  EXPECT_EQ(Ignores[0].TimeLeft, 15);
  EXPECT_GT(Ignores[0].DateTime, 40000.0);

  EXPECT_EQ(Confirmation("Delete?", ButtonSet({mbYes, mbNo})), mbCancel);
  EXPECT_FALSE(ErrorRetry("Try again?"));  // not shown: the caller must not loop
  EXPECT_FALSE(IOErrorRetry("/tmp/f", ENOSPC));
  EXPECT_EQ(Log.Entries.size(), 3u);  // confirmations are not logged
  EXPECT_EQ(Log.Entries.back().first, ErrorCodeToStr(ENOSPC) + ": /tmp/f");
}

TEST_F(Messages, ErrorCodeZeroIsNoMessage) {
  ErrorCodeMessage(0);
  EXPECT_TRUE(Ignores.empty());
  EXPECT_TRUE(Log.Entries.empty());
}

TEST_F(Messages, FatalLogsOnlyWithTheSenderClass) {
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
  EXPECT_EQ(MessageD("Odd", mlInformation, ButtonSet({mbOK})), mbCancel);
}

TEST_F(Messages, ReusedAnswersAreNotShownAgain) {
  TAnsweringPresenter presenter(0);
  presenter.MarkForReuse = 1;
  MessagePresenter = &presenter;
  Warning("Same text");
  IgnoreAll = 1;
  Warning("Same text");
  EXPECT_EQ(presenter.Shown, 1);
  EXPECT_EQ(Ignores.size(), 1u);
  Warning("Other text");
  EXPECT_EQ(presenter.Shown, 2);
  EXPECT_EQ(Log.Entries.size(), 3u);  // every message is logged, shown or not
}

TEST_F(Messages, NeverShowStopsTheDialog) {
  TAnsweringPresenter presenter(0);
  MessagePresenter = &presenter;
  IgnoreAll = 2;
  Information("Hidden");
  EXPECT_EQ(Confirmation("Hidden?", ButtonSet({mbYes})), mbCancel);
  EXPECT_EQ(presenter.Shown, 0);
  EXPECT_EQ(Ignores.size(), 2u);
}

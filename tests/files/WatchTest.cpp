/*
 * Tests the file watch: WatchAddFile records each file's present modification time, or 0 when the
 * file is missing, and WatchCheckFiles compares those times with the files on disk. For each
 * changed file it asks through the message presenter whether to reload, and calls the entry's
 * callback on Yes. The fixture points the presenter at a TScriptedPresenter. Its queued answers
 * script the questions, and its During hook runs inside a question, as timers and activations
 * could inside a modal dialog. Times are set with utimensat to the nanosecond, and the watch list
 * and PassRequests are shared state cleared after every test.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "ScriptedPresenter.h"
#include "files/uWatch.h"

namespace {
using P = TScriptedPresenter;

// Seconds and nanoseconds: changes one nanosecond apart must count.
void SetTime(const std::string& Path, long Nanoseconds) {
  // Access and modification times are set alike, and only the nanoseconds vary, so the tests rely
  // on the watch telling apart times one nanosecond apart.
  const timespec t{1700000000, Nanoseconds};
  const timespec times[2] = {t, t};
  // A failed assertion here returns only from SetTime; the test that called it goes on.
  ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), times, 0), 0);
}

class WatchTest : public FilesFixture {
 protected:
  void SetUp() override {
    FilesFixture::SetUp();
    // Questions from WatchCheckFiles now reach this fixture's scripted presenter, so each test
    // answers them through Presenter.Answers and reads them back from Presenter.Asked.
    MessagePresenter = &Presenter;
    A = Work + "a.ini";
    B = Work + "b.ini";
  }
  void TearDown() override {
    // The watch list and the pass counter outlive the fixture; clearing them drops callbacks that
    // capture this fixture and keeps a pending pass from reaching the next test.
    WatchedFiles.clear();
    PassRequests = 0;
    FilesFixture::TearDown();
  }
  // Watched from time 1, reloads logged by name.
  void Watch(const std::string& Name) {
    Put(Name, "x");
    // The time is set before the file is added, so the entry records time 1 and a later SetTime
    // with 2 counts as a change.
    SetTime(Name, 1);
    WatchAddFile(Name, [this](const std::string& File) { Reloaded.push_back(File); });
  }

  P Presenter;
  std::string A, B;
  std::vector<std::string> Reloaded;
};

TEST_F(WatchTest, AddingTakesThePresentTimeAndRemovingTakesTheFirstEntryOfThatFile) {
  const std::string name = Work + "a.ini";
  Put(name, "x");
  int changes = 0;
  WatchAddFile(name, [&](const std::string&) { ++changes; });
  // A missing file is still added, with time 0, and a null callback is accepted.
  WatchAddFile(Work + "missing.ini", nullptr);
  // This second spelling of a.ini makes a third entry instead of matching the first one.
  WatchAddFile(Work + "./a.ini", [&](const std::string&) { changes += 10; });
  ASSERT_EQ(WatchedFiles.size(), 3u);
  EXPECT_EQ(WatchedFiles[0].LastWriteTime, GetFileModified(name));
  EXPECT_NE(WatchedFiles[0].LastWriteTime, 0);
  EXPECT_EQ(WatchedFiles[1].LastWriteTime, 0);
  EXPECT_FALSE(WatchedFiles[0].ChangedInApp);
  // Another spelling of the same file.
  WatchRemoveFile(Work + "../work/a.ini");
  ASSERT_EQ(WatchedFiles.size(), 2u);
  EXPECT_EQ(WatchedFiles[0].FileName, Work + "missing.ini");
  // The surviving second entry is the "./a.ini" one: its callback adds 10, while the removed first
  // entry would have added 1.
  WatchedFiles[1].OnChange(name);
  EXPECT_EQ(changes, 10);
  // Removing a file that has no entry leaves the list unchanged.
  WatchRemoveFile(Work + "other.ini");
  EXPECT_EQ(WatchedFiles.size(), 2u);
}

TEST_F(WatchTest, AnswersDecideReloadsAndLaterQuestions) {
  struct TCase {
    const char* Name;
    bool ChangeB;
    std::vector<int> Answers;
    std::vector<std::string> Asked, Reloaded, AskedNextTime;
  };
  const std::string a = Work + "a.ini", b = Work + "b.ini";
  // Each case changes A, and B too when ChangeB is set, then checks twice: which files are asked
  // about and reloaded in the first pass, and which are still asked about in a second pass with no
  // new change. A declined or unanswered change is not asked again, while No to All leaves B
  // unasked until the next pass.
  const std::vector<TCase> cases = {
      {"Yes", false, {P::Yes}, {a}, {a}, {}},
      {"No: the same change is not asked again", false, {P::No}, {a}, {}, {}},
      {"unanswered counts as No", false, {}, {a}, {}, {}},
      {"Yes to All: one question", true, {P::YesToAll}, {a}, {a, b}, {}},
      {"Yes, then No", true, {P::Yes, P::No}, {a, b}, {a}, {}},
      {"No to All: the rest waits", true, {P::NoToAll, P::No}, {a}, {}, {b}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Watch(A);
    Watch(B);
    SetTime(A, 2);
    if (c.ChangeB) SetTime(B, 2);
    Presenter.Answers.assign(c.Answers.begin(), c.Answers.end());
    WatchCheckFiles();
    EXPECT_EQ(Presenter.Asked, c.Asked);
    EXPECT_EQ(Reloaded, c.Reloaded);
    Presenter.Asked.clear();
    WatchCheckFiles();
    EXPECT_EQ(Presenter.Asked, c.AskedNextTime);
    EXPECT_EQ(PassRequests, 0);
    // Clearing at the end of each case lets the next case's Watch calls start from empty lists
    // with both times reset to 1.
    WatchedFiles.clear();
    Reloaded.clear();
    Presenter.Asked.clear();
  }
}

TEST_F(WatchTest, AMissingFileIsSkippedUntilItExistsAgain) {
  Watch(A);
  // B does not exist yet, so its entry starts at time 0.
  WatchAddFile(B, [this](const std::string& File) { Reloaded.push_back(File); });
  std::filesystem::remove(A);
  // A is missing and B never existed, so this pass asks nothing and reports nothing.
  WatchCheckFiles();
  EXPECT_TRUE(Presenter.Asked.empty());
  EXPECT_TRUE(Messages().empty());
  // B was never seen: its first time is taken without a question.
  Put(B, "new");
  Put(A, "back");
  // Time 5 differs from the recorded 1, so A's return counts as a change.
  SetTime(A, 5);
  Presenter.Answers = {P::Yes};
  WatchCheckFiles();
  EXPECT_EQ(Presenter.Asked, std::vector<std::string>{A});
  EXPECT_EQ(Reloaded, std::vector<std::string>{A});
  EXPECT_EQ(WatchedFiles[1].LastWriteTime, GetFileModified(B));
}

TEST_F(WatchTest, TheQuestionTellsOfChangesInTheApplication) {
  Watch(A);
  SetTime(A, 2);
  // No answers are queued, so this first question goes unanswered and A is not reloaded.
  WatchCheckFiles();
  WatchSetChangedInApp(A, true);
  SetTime(A, 3);
  WatchCheckFiles();
  ASSERT_EQ(Presenter.Texts.size(), 2u);
  EXPECT_TRUE(Presenter.Texts[0].starts_with("'" + A + "'\nhas been modified '"));
  EXPECT_TRUE(Presenter.Texts[0].ends_with("' outside of the application\nReload it?"));
  // After WatchSetChangedInApp, the second question names both sources of the change.
  EXPECT_TRUE(Presenter.Texts[1].ends_with("' outside of the application and with the application\nReload it?"));
}

TEST_F(WatchTest, ActivationsDuringTheQuestionGiveExactlyOneMorePass) {
  Watch(A);
  SetTime(A, 2);
  int questions = 0;
  // During runs inside Show, after the question is recorded and before its answer is taken.
  Presenter.During = [&] {
    // The file changes again while asked; a nested or a third pass would ask once more.
    SetTime(A, 3 + questions);
    // Only the first question re-enters the check, twice; the two nested calls must together give
    // a single extra pass, which asks the second question after the first answer.
    if (questions++ > 0) return;
    WatchCheckFiles();
    WatchCheckFiles();
  };
  Presenter.Answers = {P::Yes, P::No};
  WatchCheckFiles();
  EXPECT_EQ(Presenter.Asked, (std::vector<std::string>{A, A}));
  EXPECT_EQ(Reloaded, std::vector<std::string>{A});
  // No pass is left pending once the extra one has run.
  EXPECT_EQ(PassRequests, 0);
}

TEST_F(WatchTest, AnEntryReplacedDuringTheQuestionIsNotReloaded) {
  Watch(A);
  Watch(B);
  SetTime(A, 2);
  SetTime(B, 2);
  bool replacementCalled = false;
  Presenter.During = [&] {
    // Show records the file before calling During, so Asked.back() is the file being asked about,
    // and only A's question replaces its entry.
    if (!Presenter.Asked.empty() && Presenter.Asked.back() != A) return;
    WatchRemoveFile(A);
    // The replacement takes A's present time, so this pass does not ask about it, and the Yes
    // given for the removed entry calls neither callback.
    WatchAddFile(A, [&](const std::string&) { replacementCalled = true; });
  };
  Presenter.Answers = {P::Yes, P::Yes};
  WatchCheckFiles();
  EXPECT_FALSE(replacementCalled);
  EXPECT_EQ(Presenter.Asked, (std::vector<std::string>{A, B}));
  EXPECT_EQ(Reloaded, std::vector<std::string>{B});
}

TEST_F(WatchTest, AStandardExceptionInAReloadIsReportedAndThePassGoesOn) {
  Put(A, "x");
  SetTime(A, 1);
  // A's reload throws; the Yes to All still reaches B, and the exception's message is logged as an
  // error.
  WatchAddFile(A, [](const std::string&) { throw std::runtime_error("Broken reload."); });
  Watch(B);
  SetTime(A, 2);
  SetTime(B, 2);
  Presenter.Answers = {P::YesToAll};
  WatchCheckFiles();
  EXPECT_EQ(Reloaded, std::vector<std::string>{B});
  EXPECT_TRUE(Log.Has("Broken reload.", mlError));
}
}  // namespace

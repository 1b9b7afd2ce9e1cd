/*
 * Drives the main window through MainWindowFixture: each test gets an empty user folder and a
 * window whose open dialog answers Dialog->Choice. Click presses a button and waits until any run
 * it started has ended. Results are read from the output memo's lines, from the parser memo and
 * from Time.txt in the user folder. The tests cover the layout, writing and reading the sample
 * files, character sets, unreadable and cancelled files, and long runs in a worker. They also
 * cover files queued during a run and read-only memos.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QTest>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "MainWindowDriver.h"
#include "MessageLog.h"
#include "MsgDlgDriver.h"
#include "app/uMain.h"
#include "files/uFiles.h"
#include "shellui/uCommon.h"
#include "solver/uTreeSamples.h"
#include "solver/uTreeSolver.h"
#include "ui/uDLabel.h"

namespace fs = std::filesystem;

namespace {
// The UTF-8 byte order mark; the written sample files and Time.txt start with it.
const std::string Mark = "\xEF\xBB\xBF";

std::string FileText(const std::string& Name) {
  // Binary, so the mark and the line ends come back as they are on disk.
  std::ifstream in(Name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string WithoutMark(std::string Text) { return Text.starts_with(Mark) ? Text.substr(Mark.size()) : Text; }

// A final newline adds no empty last line.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct TPair {
  int Value;
  std::string Path;
};

// The pairs of a sample file, without the closing "()".
std::vector<TPair> Pairs(const std::string& Text) {
  std::vector<TPair> pairs;
  // A pair needs a space after it, so a pair right before the end of the text, and the closing
  // "()", are not matched.
  static const std::regex pair(R"(\((\d+),([LR]*)\) )");
  for (auto it = std::sregex_iterator(Text.begin(), Text.end(), pair); it != std::sregex_iterator(); ++it)
    pairs.push_back({std::stoi((*it)[1]), (*it)[2]});
  return pairs;
}

// The answer of a text that holds exactly one tree; otherwise "trees: N", so a mismatch shows how
// many there were.
std::string SolvedAlone(const std::string& Text) {
  std::string answer;
  int trees = 0;
  SolveTrees(Text, [&](const std::string& A, std::uint64_t) {
    answer = A;
    ++trees;
  });
  return trees == 1 ? answer : "trees: " + std::to_string(trees);
}

bool IsTimeLine(const std::string& Line) {
  // The whole line must match, with six decimals after either a dot or a comma.
  static const std::regex time(R"(Time: \d+[.,]\d{6})");
  return std::regex_match(Line, time);
}

class MainWindow : public MainWindowFixture {
 protected:
  // Clicks and waits until the run it started, if any, has ended.
  void Click(TDButton* Button) {
    QTest::mouseClick(Button, Qt::LeftButton);
    WaitUntilIdle();
  }
  // An ASSERT here ends only this helper, and the test that called it goes on.
  void WaitUntilIdle() { ASSERT_TRUE(RunEnds(*Form)); }
  std::vector<std::string> Memo() const { return Lines(Form->MemoOutput->Text()); }
  std::string TimeFile() const { return FileText(UserDir + "Time.txt"); }

};
}  // namespace

TEST_F(MainWindow, ComponentsStandAtTheirPlacesWithTheirCaptions) {
  struct Case {
    TDButton* Button;
    QRect Place;
    const char* Caption;
    int Tag;
  };
  for (const Case& c : {Case{Form->ButtonTree, {8, 8, 75, 25}, "&Read Tree...", 0},
                        Case{Form->ButtonGenerateSamples, {208, 8, 105, 25}, "&Generate Samples", 0},
                        Case{Form->ButtonSamples, {88, 8, 81, 25}, "Read &Samples", 1},
                        Case{Form->ButtonOutput, {8, 40, 65, 17}, "O&utput", 0},
                        Case{Form->ButtonTime, {72, 40, 65, 17}, "&Time", 0}}) {
    // The designed place drawn at the form's scale, pushed right and widened where the caption
    // needs it to show whole.
    const QRect designed = TDForm::ScaleRect(c.Place, Form->LayoutScale());
    // The y position and the height must be exactly as designed; the x position and the width only
    // at least as designed.
    EXPECT_EQ(c.Button->y(), designed.y()) << c.Caption;
    EXPECT_EQ(c.Button->height(), designed.height()) << c.Caption;
    EXPECT_GE(c.Button->x(), designed.x()) << c.Caption;
    EXPECT_GE(c.Button->width(), std::max(designed.width(), c.Button->CaptionWidth())) << c.Caption;
    EXPECT_EQ(c.Button->Caption(), c.Caption);
    EXPECT_EQ(c.Button->Tag, c.Tag) << c.Caption;
    EXPECT_EQ(c.Button->parentWidget(), Form->Client());
  }
  EXPECT_TRUE(Form->ButtonOutput->Down() && Form->ButtonOutput->AutoChange);
  EXPECT_TRUE(Form->ButtonTime->Down() && Form->ButtonTime->AutoChange);
  // Side by side as designed, none covering the next.
  EXPECT_LT(Form->ButtonTree->geometry().right(), Form->ButtonSamples->x());
  EXPECT_LT(Form->ButtonSamples->geometry().right(), Form->ButtonGenerateSamples->x());
  EXPECT_LT(Form->ButtonOutput->geometry().center().x(), Form->ButtonTime->x());
  const auto designed = [this](QRect Place) { return TDForm::ScaleRect(Place, Form->LayoutScale()); };
  EXPECT_EQ(Form->MemoOutput->pos(), designed({8, 56, 1, 1}).topLeft());
  EXPECT_EQ(Form->MemoParser->x(), Form->MemoOutput->x());
  // The minimum size is the designed 330 x 192 at the form's scale.
  EXPECT_EQ(Form->minimumSize(), designed({0, 0, 330, 192}).size());
  EXPECT_EQ(Form->Caption(), "Tree Levels");
  EXPECT_EQ(Form->File1->objectName(), "File1");
  EXPECT_EQ(Form->Options1->objectName(), "Options1");
  EXPECT_EQ(Form->Help1->objectName(), "Help1");
}

// The memos share the client area below the buttons: equal margins left and right, one above the
// other, 8 pixels apart and of one height, 8 pixels from the bottom (the odd one left over).
TEST_F(MainWindow, ResizeLaysOutBothMemos) {
  // Taken before any resize; the memo must stay there at every size.
  const QPoint designed = Form->MemoOutput->pos();
  // Two sizes, one of them odd, so the pixel left over from splitting the height shows up at the
  // bottom.
  for (const QSize size : {QSize(400, 600), QSize(401, 601)}) {
    SCOPED_TRACE(size.width());
    Form->SetClientSize(size.width(), size.height());
    const QRect output = Form->MemoOutput->geometry(), parser = Form->MemoParser->geometry();
    EXPECT_EQ(output.topLeft(), designed);
    // The right margin, width - 1 - right, equals the left margin.
    EXPECT_EQ(size.width() - 1 - output.right(), output.left());
    EXPECT_EQ(parser.left(), output.left());
    EXPECT_EQ(parser.width(), output.width());
    EXPECT_EQ(parser.height(), output.height());
    EXPECT_EQ(parser.top(), output.bottom() + 1 + 8);
    EXPECT_NEAR(size.height() - 1 - parser.bottom(), 8, 1);
  }
}

TEST_F(MainWindow, GeneratedSamplesAreReadBackInOrderAndTimed) {
  Click(Form->ButtonGenerateSamples);

  std::vector<std::string> expected;
  for (unsigned mode = 0; mode < SampleModes; ++mode)
    for (unsigned depth = 0; depth < SampleDepths; ++depth) {
      const std::string name = UserDir + SampleFileName(mode, depth);
      ASSERT_TRUE(fs::exists(name)) << name;
      const std::string raw = FileText(name);
      EXPECT_TRUE(raw.starts_with(Mark)) << name;
      const std::string text = WithoutMark(raw);
      ASSERT_TRUE(text.starts_with("(111,) ") && text.ends_with("()")) << name;
      const std::vector<TPair> pairs = Pairs(text);
      // In mode 2 a path may be 64 times the file's depth; mode 0 is a full tree with 2^(depth+1)
      // - 1 pairs, for example 7 at depth 2.
      const unsigned maxDepth = mode == 2 ? depth * 64 : depth;
      if (mode == 0) {
        EXPECT_EQ(pairs.size(), (std::size_t(2) << depth) - 1) << name;
      }
      if (mode == 2) {
        EXPECT_EQ(pairs.size(), depth * 64 + 1) << name;
      }
      for (std::size_t i = 1; i < pairs.size(); ++i) {
        const std::string& path = pairs[i].Path;
        // Pre-order: the parent is the previous node or one of its ancestors, a left child first.
        const std::string parent = path.substr(0, path.size() - 1);
        EXPECT_TRUE(pairs[i - 1].Path.starts_with(parent)) << name << " " << path;
        EXPECT_LE(path.size(), maxDepth);
        // A left child comes right after its parent.
        if (path.back() == 'L') {
          EXPECT_EQ(pairs[i - 1].Path, parent) << name;
        }
        EXPECT_GE(pairs[i].Value, 0);
        EXPECT_LE(pairs[i].Value, 255);
      }
      // The answer of each file, solved directly, to compare with what the window shows.
      expected.push_back(SolvedAlone(text));
    }
  EXPECT_EQ(WithoutMark(FileText(UserDir + "Tree0-0.txt")), "(111,) ()");
  EXPECT_EQ(WithoutMark(FileText(UserDir + "Tree1-0.txt")), "(111,) ()");
  EXPECT_EQ(WithoutMark(FileText(UserDir + "Tree2-0.txt")), "(111,) ()");
  std::vector<std::string> paths;
  for (const TPair& p : Pairs(WithoutMark(FileText(UserDir + "Tree0-2.txt")))) paths.push_back(p.Path);
  EXPECT_EQ(paths, (std::vector<std::string>{"", "L", "LL", "LR", "R", "RL", "RR"}));

  Click(Form->ButtonSamples);
  const std::vector<std::string> memo = Memo();
  // 42 files give 84 memo lines, each answer followed by its time line.
  ASSERT_EQ(memo.size(), 84u);
  for (std::size_t i = 0; i < 42; ++i) {
    EXPECT_EQ(memo[2 * i], expected[i]) << i;
    EXPECT_TRUE(IsTimeLine(memo[2 * i + 1])) << memo[2 * i + 1];
  }
  const std::vector<std::string> times = Lines(TimeFile());
  ASSERT_EQ(times.size(), 43u);
  EXPECT_EQ(times[0], Mark + "----");
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_EQ("Time: " + times[i], memo[2 * i - 1]);

  // With Output off only the 42 time lines are added to the memo.
  Click(Form->ButtonOutput);
  EXPECT_FALSE(Form->ButtonOutput->Down());
  Click(Form->ButtonSamples);
  const std::vector<std::string> after = Memo();
  ASSERT_EQ(after.size(), 84u + 42u);
  for (std::size_t i = 84; i < after.size(); ++i) EXPECT_TRUE(IsTimeLine(after[i])) << after[i];
  const std::string timeFile = TimeFile();
  // 43 lines per run. The second block starts with "----" at index 43 and has no second mark.
  EXPECT_EQ(Lines(timeFile).size(), 86u);
  EXPECT_EQ(timeFile.find(Mark, 1), std::string::npos);
  EXPECT_EQ(Lines(timeFile)[43], "----");
}

TEST_F(MainWindow, RegenerationLeavesUnchangedFilesUntouched) {
  Click(Form->ButtonGenerateSamples);
  // Both files are dated a day back. Tree0-0 always holds "(111,) ()", so it keeps the old date;
  // Tree0-13 is required to change, so its date must move on.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const char* name : {"Tree0-0.txt", "Tree0-13.txt"}) fs::last_write_time(UserDir + name, old);
  const std::string before = FileText(UserDir + "Tree0-13.txt");
  Click(Form->ButtonGenerateSamples);
  EXPECT_EQ(fs::last_write_time(UserDir + "Tree0-0.txt"), old);
  ASSERT_NE(FileText(UserDir + "Tree0-13.txt"), before);
  EXPECT_GT(fs::last_write_time(UserDir + "Tree0-13.txt"), old);
}

TEST_F(MainWindow, ReadSamplesBeforeGeneratingReportsTheMissingFilesAndStillLogsTheRun) {
  // Cleared so that only the messages of this run are counted.
  TAnsweringPresenter::Shown.clear();
  Click(Form->ButtonSamples);
  EXPECT_TRUE(Memo().empty());
  EXPECT_EQ(TimeFile(), Mark + "----\n");
  EXPECT_FALSE(TAnsweringPresenter::Shown.empty());
}

TEST_F(MainWindow, ReadTreeShowsAnswersAndTimesOfTheChosenFile) {
  const std::string chosen = UserDir + "Two.txt";
  // Two trees, and the second, with no value at its root, is not complete.
  std::ofstream(chosen) << "(2,L) (9,) (4,R) (7,LR) (6,RR) ()\n(1,L) ()\n";
  Dialog->Choice = chosen;

  Click(Form->ButtonTree);
  EXPECT_EQ(Dialog->OfferedName, "TreeO.txt");
  EXPECT_EQ(Dialog->OfferedDir, DataDir);
  EXPECT_EQ(Dialog->OfferedFilter, TextFilter);
  std::vector<std::string> memo = Memo();
  ASSERT_EQ(memo.size(), 4u);
  EXPECT_EQ(memo[0], "9 2 4 7 6 ");
  EXPECT_TRUE(IsTimeLine(memo[1]));
  EXPECT_EQ(memo[2], "not complete");
  EXPECT_TRUE(IsTimeLine(memo[3]));
  // The separator and two times.
  EXPECT_EQ(Lines(TimeFile()).size(), 3u);

  // With Output off the second run adds only its 2 time lines, and Time.txt grows from 3 to 6
  // lines.
  Click(Form->ButtonOutput);
  Click(Form->ButtonTree);
  memo = Memo();
  ASSERT_EQ(memo.size(), 6u);
  EXPECT_TRUE(IsTimeLine(memo[4]) && IsTimeLine(memo[5]));
  EXPECT_EQ(Lines(TimeFile()).size(), 6u);
}

// The text a file's mark says, as the other readers of text files take it.
TEST_F(MainWindow, ReadTreeDecodesTheFilesCharacterSet) {
  // The UTF-16 texts hold zero bytes, so their length of 16 bytes is given; otherwise the string
  // would end at the first zero.
  const struct {
    const char* Name;
    std::string Bytes;
    const char* Answer;
  } cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF(5,) (3,L) ()", "5 3 "},
      {"UTF-16 LE", std::string("\xFF\xFE(\0" "5\0,\0)\0 \0(\0)\0", 16), "5 "},
      {"UTF-16 BE", std::string("\xFE\xFF\0(\0" "5\0,\0)\0 \0(\0)", 16), "5 "},
  };
  for (const auto& c : cases) {
    Dialog->Choice = UserDir + "Marked.txt";
    std::ofstream(Dialog->Choice, std::ios::binary) << c.Bytes;
    // Cleared so the first memo line is this case's answer.
    Form->MemoOutput->clear();
    Click(Form->ButtonTree);
    const std::vector<std::string> memo = Memo();
    ASSERT_FALSE(memo.empty()) << c.Name;
    EXPECT_EQ(memo[0], c.Answer) << c.Name;
  }
}

TEST_F(MainWindow, CancelledDialogChangesNothing) {
  // A cancelled dialog starts no run, so not even Time.txt is created.
  Dialog->Accept = false;
  Click(Form->ButtonTree);
  EXPECT_EQ(Dialog->Calls, 1);
  EXPECT_TRUE(Form->MemoOutput->Text().empty());
  EXPECT_FALSE(fs::exists(UserDir + "Time.txt"));
}

TEST_F(MainWindow, FileExitClosesTheWindow) {
  CommonForm(*Form);
  QAction* exit = Form->File1->findChild<QAction*>("Exit1");
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
  EXPECT_EQ(exit->text(), "Exit");
  exit->trigger();
  EXPECT_FALSE(Form->isVisible());
}

TEST_F(MainWindow, AnUnreadableTreeFileIsAskedAboutInTheDialog) {
  // A folder named like a text file, and a file with no permissions at all.
  const std::string directory = UserDir + "Folder.txt", locked = UserDir + "Locked.txt";
  fs::create_directories(directory);
  std::ofstream(locked) << "(1,) ()\n";
  fs::permissions(locked, fs::perms::none);
  std::vector<std::string> unreadable = {directory};
  if (geteuid() != 0) unreadable.push_back(locked);  // root reads it anyway
  TMessagePresenter* answering = MessagePresenter;
  InstallMessageDialog();
  for (const std::string& name : unreadable) {
    Ignores.clear();
    Dialog->Choice = name;
    std::string shown;
    // The first dialog's message is kept and answered with Retry; the second is answered with
    // Ignore. Ignores records them in that order, the first with Retry set and Result 0, the
    // second with Result 1.
    TMsgDlgDriver driver({[&](TfMsgDlg& d) {
                            shown = d.MemoMsg->toPlainText().toStdString();
                            TMsgDlgDriver::Click("Retry")(d);
                          },
                          TMsgDlgDriver::Click("Ignore")});
    Click(Form->ButtonTree);
    EXPECT_TRUE(driver.Finished()) << name;
    EXPECT_NE(shown.find("'" + name + "'"), std::string::npos) << shown;
    EXPECT_TRUE(shown.starts_with("Error Code ")) << shown;
    ASSERT_GE(Ignores.size(), 2u) << name;
    EXPECT_TRUE(Ignores[0].Retry);
    EXPECT_EQ(Ignores[0].Result, 0);
    EXPECT_EQ(Ignores[1].Result, 1);
    EXPECT_TRUE(Memo().empty());
  }
  MessagePresenter = answering;
  fs::permissions(locked, fs::perms::owner_all);
}

namespace {
// Many one-node trees whose values count 0, 1, ..., 255, 0, ...: the answers show their order.
std::string CountingTrees(std::size_t Count) {
  std::string text;
  text.reserve(Count * 10);
  // Each tree is about 10 bytes, which is where the reserve comes from.
  for (std::size_t i = 0; i < Count; ++i) text += "(" + std::to_string(i % 256) + ",) ()\n";
  return text;
}

// Line i must be i % 256, so a dropped or reordered answer anywhere fails.
bool AnswersCount(const std::vector<std::string>& Memo) {
  for (std::size_t i = 0; i < Memo.size(); ++i)
    if (Memo[i] != std::to_string(i % 256) + " ") return false;
  return true;
}

TEST_F(MainWindow, ALongRunLeavesTheWindowFreeShowsItsProgressAndStopsKeepingTheAnswers) {
  const std::string chosen = UserDir + "Many.txt";
  std::ofstream(chosen) << CountingTrees(3000000);
  Dialog->Choice = chosen;
  // Time is switched off, so the memo gets only answers, while Time.txt still gets a time for
  // each.
  Click(Form->ButtonTime);
  // QTest::mouseClick is used instead of Click, so the test does not wait for the run to end.
  QTest::mouseClick(Form->ButtonTree, Qt::LeftButton);
  // The click has returned while the worker reads and solves.
  ASSERT_TRUE(Form->Running());
  EXPECT_FALSE(Form->ButtonTree->isEnabled());
  // Waits 700 ms for the progress label and the Stop button to appear.
  QTest::qWait(700);
  ASSERT_TRUE(Form->Running()) << "the run ended too soon to be seen";
  EXPECT_TRUE(Form->LabelProgress->isVisible());
  EXPECT_TRUE(Form->ButtonStop->isVisible());
  EXPECT_NE(Form->LabelProgress->Caption().find("read"), std::string::npos) << Form->LabelProgress->Caption();
  // Escape stops the run before keyClick returns, so Running is already false.
  QTest::keyClick(Form.get(), Qt::Key_Escape);
  EXPECT_FALSE(Form->Running());
  EXPECT_FALSE(Form->LabelProgress->isVisible());
  EXPECT_TRUE(Form->ButtonTree->isEnabled());
  const std::vector<std::string> memo = Memo();
  // Fewer answers than trees, yet those shown still count from 0 in order.
  EXPECT_LT(memo.size(), 3000000u);
  EXPECT_TRUE(AnswersCount(memo));
  // The block in Time.txt holds a time for each answer shown.
  EXPECT_EQ(Lines(TimeFile()).size(), memo.size() + 1);
  // The next run waits for the stopped worker, then goes as usual.
  std::ofstream(UserDir + "Two.txt") << "(1,) () (2,) ()\n";
  Dialog->Choice = UserDir + "Two.txt";
  Form->MemoOutput->clear();
  Click(Form->ButtonTree);
  EXPECT_EQ(Memo(), (std::vector<std::string>{"1 ", "2 "}));
}

TEST_F(MainWindow, FilesGivenDuringARunAreSolvedAfterItInTheirOrder) {
  const std::string first = UserDir + "First.txt", second = UserDir + "Second.txt";
  std::ofstream(first) << CountingTrees(300000);
  std::ofstream(second) << "(7,) ()\n";
  Click(Form->ButtonTime);
  // The second file is given while the first is still running; WaitUntilIdle returns only after
  // both are solved.
  Form->SolveFile(first);
  Form->SolveFile(second);
  WaitUntilIdle();
  std::vector<std::string> memo = Memo();
  ASSERT_EQ(memo.size(), 300001u);
  EXPECT_EQ(memo.back(), "7 ");
  memo.pop_back();
  EXPECT_TRUE(AnswersCount(memo));
  const std::vector<std::string> times = Lines(TimeFile());
  // 300001 times plus one "----" per file. The second file's separator comes after 1 + 300000
  // lines, at index 300001.
  ASSERT_EQ(times.size(), 300001u + 2);
  EXPECT_EQ(times[300001], "----");
}
// What gives no answer still says what it did, in the lower memo.
TEST_F(MainWindow, GeneratingAndFilesWithoutATreeSayWhatHappened) {
  Click(Form->ButtonGenerateSamples);
  // Generating says how many sample files it wrote, and where.
  std::vector<std::string> said = {"42 of 42 sample files written to " + UserDir + "."};
  EXPECT_EQ(Lines(Form->MemoParser->Text()), said);
  // Empty, blank, or only the UTF-8 mark: the solver finds no tree.
  // Each run's lines take the place of what the memo said before.
  int number = 0;
  // Each file's message replaces the one before, so the memo holds one line each time.
  for (const char* text : {"", " \n\n", "\xEF\xBB\xBF"}) {
    const std::string file = UserDir + "Empty " + std::to_string(++number) + ".txt";
    std::ofstream(file, std::ios::binary) << text;
    Dialog->Choice = file;
    Click(Form->ButtonTree);
    said = {"No tree in " + file + "."};
    EXPECT_EQ(Lines(Form->MemoParser->Text()), said) << text;
  }
  EXPECT_TRUE(Memo().empty());
}
// The answers are read, selected and copied, never typed over; Tab leaves the memo.
TEST_F(MainWindow, TheMemosAreReadOnlyAndTabMovesOn) {
  std::ofstream(UserDir + "One.txt") << "(5,) ()\n";
  Dialog->Choice = UserDir + "One.txt";
  Click(Form->ButtonTree);
  const std::string before = Form->MemoOutput->Text();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  for (TDMemo* memo : {Form->MemoOutput, Form->MemoParser}) {
    memo->setFocus();
    ASSERT_TRUE(memo->hasFocus());
    // Typing and Return leave nothing to undo, and Tab moves the focus on instead of inserting a
    // tab.
    QTest::keyClicks(memo, "abc");
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_FALSE(memo->document()->isUndoAvailable());
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_FALSE(memo->hasFocus()) << memo->objectName().toStdString();
  }
  EXPECT_EQ(Form->MemoOutput->Text(), before);
  EXPECT_TRUE(Form->MemoParser->Text().empty());
  Form->MemoOutput->setFocus();
  // Ctrl+A and then Ctrl+C copy the whole answer text to the clipboard.
  QTest::keyClick(Form->MemoOutput, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Form->MemoOutput, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), before);
}
}  // namespace

// The reports about malformed trees in the main window's lower memo.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTextBlock>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "MainWindowDriver.h"
#include "TreeReportCases.h"
#include "app/uMain.h"
#include "core/uLogger.h"
#include "core/uOutputFormat.h"
#include "files/uFiles.h"
#include "solver/uTreeSamples.h"

namespace fs = std::filesystem;

namespace {
// Splits text at '\n' with std::getline, so a final line end adds no empty line and an empty text
// gives an empty vector; an empty result therefore means the memo holds no reports.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Keeps every logged line with its level, in order, so tests can pick out the run's count message;
// the overload with a number drops the number and records the same way.
class TRecordingLog : public TLogger {
 public:
  void Add(const std::string& Line, TMessageLevel Level) override { Entries.push_back({Line, Level}); }
  void Add(const std::string& Line, TMessageLevel Level, double) override { Add(Line, Level); }
  std::vector<std::pair<std::string, TMessageLevel>> Entries;
};

class TreeReportsMemo : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // The program's main log points at this fixture's recorder; TearDown sets it back to null
    // because Log is destroyed with the fixture.
    MainLog = &Log;
  }
  void TearDown() override { MainLog = nullptr; }

  // Reads Text as the chosen tree file; the lower memo's lines.
  std::vector<std::string> ReadTree(const std::string& Text) {
    // The tree button reads the file named in Dialog->Choice; writing in binary mode keeps the
    // line ends exactly as the case text has them.
    Dialog->Choice = UserDir + "Trees.txt";
    std::ofstream(Dialog->Choice, std::ios::binary) << Text;
    QTest::mouseClick(Form->ButtonTree, Qt::LeftButton);
    // ASSERT macros only work in functions that return void, so the run's end is checked with
    // EXPECT here and the memo is read either way.
    EXPECT_TRUE(RunEnds(*Form));
    return Lines(Form->MemoParser->Text());
  }

  // Filters the recorded lines to those with the count prefix; each run is expected to add at most
  // one.
  std::vector<std::pair<std::string, TMessageLevel>> ReportCountEntries() const {
    std::vector<std::pair<std::string, TMessageLevel>> entries;
    for (const auto& entry : Log.Entries)
      if (entry.first.starts_with("Reports about the trees")) entries.push_back(entry);
    return entries;
  }

  TRecordingLog Log;
};
}  // namespace

TEST_F(TreeReportsMemo, ShowsEachReportWithItsLineAndColumns) {
  for (const TTreeReportCase& c : TreeReportCases()) {
    // Cleared per case so the count entries checked below belong to this case alone.
    Log.Entries.clear();
    EXPECT_EQ(ReadTree(c.Input), c.Memo) << c.Name;
    const auto entries = ReportCountEntries();
    // A case whose memo is empty must log no count message at all.
    if (c.Memo.empty()) {
      EXPECT_TRUE(entries.empty()) << c.Name;
      continue;
    }
    ASSERT_EQ(entries.size(), 1u) << c.Name;
    // The count equals the number of memo lines, e.g. a case with two report lines logs "Reports
    // about the trees: 2".
    EXPECT_EQ(entries[0].first, "Reports about the trees: " + std::to_string(c.Memo.size())) << c.Name;
    EXPECT_EQ(entries[0].second, mlInformation);
  }
}

TEST_F(TreeReportsMemo, AWellFormedRunEmptiesTheMemo) {
  // "(3,L) ()" hangs a node under a root with no value, so it reports; "(3,) ()" is well formed,
  // and its run must clear the earlier report rather than leave it.
  ASSERT_FALSE(ReadTree("(3,L) ()").empty());
  EXPECT_TRUE(ReadTree("(3,) ()").empty());
}

TEST_F(TreeReportsMemo, SamplesAreGroupedUnderTheirFileNames) {
  // This file has no malformed tree, so its name never appears; only files with reports get a
  // heading line.
  std::ofstream(UserDir + SampleFileName(0, 0), std::ios::binary) << "(1,) ()\n";
  // No line end at the end: the next file's first line goes on from this one in the joined text.
  std::ofstream(UserDir + SampleFileName(0, 1), std::ios::binary) << "(1,) ()\n(2,L) ()";
  // Trees are numbered across the joined files: file 0-0 holds tree 1 and file 0-1 trees 2 and 3,
  // so this file's tree is tree 4, while line numbers restart per file.
  std::ofstream(UserDir + SampleFileName(1, 3), std::ios::binary) << "(1,) (1,) ()\n";
  QTest::mouseClick(Form->ButtonSamples, Qt::LeftButton);
  ASSERT_TRUE(RunEnds(*Form));
  EXPECT_EQ(Lines(Form->MemoParser->Text()),
            (std::vector<std::string>{
                UserDir + SampleFileName(0, 1),
                "[Error] (2, 1..6): Tree 3: the root has no value; '(2,L)' hangs below it",
                UserDir + SampleFileName(1, 3),
                "[Error] (1, 6..10): Tree 4: the root is given twice; first given at (1, 1..5)",
            }));
}

TEST_F(TreeReportsMemo, AHundredThousandReportsShowTheFirstTenThousand) {
  std::string text;
  // Every line is a malformed tree, so there are 100000 reports; the memo keeps 10000 lines plus
  // one summary, and 100000 − 10000 = 90000 are left out.
  for (int i = 0; i < 100000; ++i) text += "(1,L) ()\n";
  const std::vector<std::string> memo = ReadTree(text);
  ASSERT_EQ(memo.size(), 10001u);
  EXPECT_EQ(memo[9999], "[Error] (10000, 1..6): Tree 10000: the root has no value; '(1,L)' hangs below it");
  // The left-out count uses the same regional number format as the logged count.
  EXPECT_EQ(memo[10000], NumberToText(std::int64_t(90000), 0, ofRegional) + " more reports left out");
  ASSERT_EQ(ReportCountEntries().size(), 1u);
  EXPECT_EQ(ReportCountEntries()[0].first,
            "Reports about the trees: " + NumberToText(std::int64_t(100000), 0, ofRegional));
}

TEST_F(TreeReportsMemo, DoubleClickSelectsTheLine) {
  const std::vector<std::string> memo = ReadTree("(3,L) ()\n(1,) (1,) ()");
  ASSERT_EQ(memo.size(), 2u);
  QPlainTextEdit* edit = Form->MemoParser;
  // The cursor rectangle at the start of block 1 locates the second line; 20 pixels to the right
  // lands inside its text, and the double click must select that whole line.
  const QRect second = edit->cursorRect(QTextCursor(edit->document()->findBlockByNumber(1)));
  QTest::mouseDClick(edit->viewport(), Qt::LeftButton, {}, second.center() + QPoint(20, 0));
  EXPECT_EQ(edit->textCursor().selectedText().toStdString(), memo[1]);
}

TEST_F(TreeReportsMemo, ContextMenuCopiesAll) {
  const std::vector<std::string> memo = ReadTree("(3,L) ()\n(1,) (1,) ()");
  ASSERT_EQ(memo.size(), 2u);
  // Emptied first so old clipboard text cannot make the comparison pass.
  QApplication::clipboard()->clear();
  // The form builds a new menu each call; the unique_ptr deletes it when the test ends.
  std::unique_ptr<QMenu> menu(Form->CreateParserMenu());
  auto* copyAll = menu->findChild<QAction*>("CopyAll");
  ASSERT_NE(copyAll, nullptr);
  EXPECT_EQ(copyAll->text().toStdString(), "Copy All");
  copyAll->trigger();
  // Copy All joins the lines with '\n' and adds no line end after the last.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), memo[0] + "\n" + memo[1]);
}

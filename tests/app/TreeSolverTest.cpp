/*
 * Tests SolveTrees, which reads text of "(value,path)" pairs, each tree ended by "()", and hands
 * each tree's answer to a callback with its elapsed ticks: the values level by level, or "not
 * complete" or "duplicate node". Parser messages go to an optional TParserMessages. The solver
 * keeps its tree in the global Root, so the helpers free it after every solve to give each case an
 * empty start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/uTreeSolver.h"
#include "core/uOutputFormat.h"
#include "parser/uParserMsg.h"

namespace {
// Collects the answers in the order the callback gives them, then frees Root, since a tree can be
// left there after its run.
std::vector<std::string> Answers(const std::string& Text, TParserMessages* Messages = nullptr) {
  std::vector<std::string> answers;
  SolveTrees(Text, [&](const std::string& Answer, std::uint64_t) { answers.push_back(Answer); }, Messages);
  FreeTree(Root);
  return answers;
}

// Keeps only the texts, in the order they were recorded, from index 0 to Count() - 1.
std::vector<std::string> MessageTexts(const TParserMessages& Messages) {
  std::vector<std::string> texts;
  for (std::int32_t i = 0; i < Messages.Count(); ++i) texts.push_back(Messages[i].Text);
  return texts;
}

using Lines = std::vector<std::string>;
}  // namespace

TEST(TreeSolver, Answers) {
  struct Case { std::string text; Lines answers; };
  // Order of input does not matter: in "(7,LR) (3,L) (1,) (9,R)" the root 1 comes first, then 3
  // (L) and 9 (R), then 7 (LR). "(300,) ()" answers 44, the low byte of 300 - 256.
  const std::vector<Case> cases = {
      {"(2,L) (9,) (4,R) (7,LR) (6,RR) ()", {"9 2 4 7 6 "}},
      {"()", {"not complete"}},
      {"(5,) ()", {"5 "}},
      {"(3,L) (4,R) ()", {"not complete"}},
      {"(1,) (2,L) (2,L) ()", {"duplicate node"}},
      {"(1,) (1,) (2,LL) ()", {"not complete"}},  // not complete wins over duplicate
      {"(1,) (2,l) (3,r) ()", {"1 2 3 "}},
      {"(1,) (2,X) ()", {"1 2 "}},               // any letter but R means left
      {"(300,) ()", {"44 "}},
      {"(1,) () (2,) (3,R) ()", {"1 ", "2 3 "}},
      {"(1,) (2,L)\n", {"1 2 "}},                 // the last tree needs no closing pair
      {"(1,) ()\n\n  \t", {"1 "}},
      {"", {}},
      {" \r\n ", {}},
      {"(7,LR) (3,L) (1,) (9,R) ()", {"1 3 9 7 "}},
      {"(1,) (2,R) (3,RL) (4,RLL) ()", {"1 2 3 4 "}},
      {"(0,)(255,L)()", {"0 255 "}},
  };
  // The case's text is printed with a failure, so the failing case can be found.
  for (const Case& c : cases) EXPECT_EQ(Answers(c.text), c.answers) << c.text;
}

TEST(TreeSolver, MalformedInputIsReportedAndReadOn) {
  TParserMessages messages;
  // Each bad pair gets one message and its value still lands: "x" is read as 0 at the root, "5,L)"
  // as 5 on the left and "(3,R" as 3 on the right.
  EXPECT_EQ(Answers("(x,) 5,L) (3,R ()", &messages), (Lines{"0 5 3 "}));
  EXPECT_EQ(MessageTexts(messages), (Lines{"'Integer' expected but 'x' found", "'(' expected but '5' found",
                                           "Identifier expected but '(' found"}));
}

TEST(TreeSolver, OutOfRangeValuesKeepTheirLowByte) {
  // The messages format numbers with these settings, so they are fixed here and the saved ones put
  // back at the end; EXPECT failures do not stop the test, so the restore always runs.
  const TRegionalSettings saved = RegionalSettings;
  RegionalSettings = TRegionalSettings{};
  RegionalSettings.GroupSeparator = ",";
  RegionalSettings.IntegerGroupSize = 3;
  RegionalSettings.NegativeForm = 1;
  TParserMessages messages;
  // The low byte is kept: 256 gives 0, $FFFFFFFF gives 255, and -5 gives 251 (256 - 5).
  EXPECT_EQ(Answers("(256,) ($FFFFFFFF,L) (#-5,R) ()", &messages), (Lines{"0 255 251 "}));
  EXPECT_EQ(MessageTexts(messages), (Lines{"Value 256 out of range 0..255", "Value 2,147,483,647 out of range 0..255",
                                           "Value -5 out of range 0..255"}));
  RegionalSettings = saved;
}

TEST(TreeSolver, ElapsedTicksArriveWithEachAnswer) {
  std::vector<std::uint64_t> ticks;
  std::vector<std::string> answers;
  SolveTrees("(1,) () (2,) ()", [&](const std::string& Answer, std::uint64_t Ticks) {
    answers.push_back(Answer);
    ticks.push_back(Ticks);
  });
  EXPECT_EQ(answers, (Lines{"1 ", "2 "}));
  EXPECT_EQ(ticks.size(), 2u);
  EXPECT_EQ(Root, nullptr);  // a level-order answer frees its tree
}

TEST(TreeSolver, TreesWithoutAnswerLineStayUntilTheNextTree) {
  // "(1,L)" sets no value at the root, so the tree is not complete and stays in Root, with the
  // root's Value at -1.
  SolveTrees("(1,L) ()", [](const std::string&, std::uint64_t) {});
  ASSERT_NE(Root, nullptr);
  EXPECT_EQ(Root->Value, -1);
  ASSERT_NE(Root->Left, nullptr);
  EXPECT_EQ(Root->Left->Value, 1);
  FreeTree(Root);
  EXPECT_EQ(Root, nullptr);
}

TEST(TreeSolver, MillionLetterPathsNeedNoStack) {
  // A million-letter path whose ancestors have no values; the answer is "not complete" all the
  // same.
  const std::string path(1000000, 'L');
  const std::string text = "(1,) (2," + path + ") ()";
  const Lines answers = Answers(text);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], "not complete");

  std::string complete = "(0,) ";
  std::string prefix;
  // Builds the zigzag L, LR, LRL, ... with values i % 256, then adds RR = 9 and R = 8. The levels
  // read 0; 0 (L) 8 (R); 1 (LR) 9 (RR); 2; 3, which gives "0 0 8 1 9 2 3 ".
  for (int i = 0; i < 2000; ++i) {
    prefix += (i % 2 ? 'R' : 'L');
    complete += "(" + std::to_string(i % 256) + "," + prefix + ") ";
  }
  const Lines full = Answers(complete + "(9,RR) (8,R) ()");
  ASSERT_EQ(full.size(), 1u);
  // On a failure only the first 40 characters are printed, since the answer holds 2003 values.
  EXPECT_TRUE(full[0].starts_with("0 0 8 1 9 2 3 ")) << full[0].substr(0, 40);
}


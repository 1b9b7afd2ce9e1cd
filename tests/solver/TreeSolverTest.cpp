/*
 * Tests SolveTrees, which reads "(value,path) " pairs split into trees by "()". For each tree it
 * passes the callback the level-order values, "not complete" or "duplicate node", along with the
 * elapsed ticks. Answers collects the lines for a text and frees any tree Root still holds.
 * MessageTexts flattens parser messages for comparison. The cases cover path letters, out-of-range
 * and malformed values, very long paths, and paths walked only from where they part from the
 * previous pair.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/uOutputFormat.h"
#include "parser/uParserMsg.h"
#include "solver/uTreeSolver.h"

namespace {
std::vector<std::string> Answers(const std::string& Text, TParserMessages* Messages = nullptr) {
  std::vector<std::string> answers;
  SolveTrees(Text, [&](const std::string& Answer, std::uint64_t) { answers.push_back(Answer); }, Messages);
  FreeTree(Root);
  return answers;
}

std::vector<std::string> MessageTexts(const TParserMessages& Messages) {
  std::vector<std::string> texts;
  for (std::int32_t i = 0; i < Messages.Count(); ++i) texts.push_back(Messages[i].Text);
  return texts;
}

using Lines = std::vector<std::string>;
}  // namespace

TEST(TreeSolver, Answers) {
  struct Case { std::string text; Lines answers; };
  // "(300,)" answers 44 because only the low byte is kept: 300 - 256 = 44.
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
  for (const Case& c : cases) EXPECT_EQ(Answers(c.text), c.answers) << c.text;
}

TEST(TreeSolver, MalformedInputIsReportedAndReadOn) {
  TParserMessages messages;
  // The bad value reads as 0, the pair missing its '(' still puts 5 on the left, and the one
  // missing ')' puts 3 on the right. Each fault is reported and the tree is still answered.
  EXPECT_EQ(Answers("(x,) 5,L) (3,R ()", &messages), (Lines{"0 5 3 "}));
  EXPECT_EQ(MessageTexts(messages), (Lines{"'Integer' expected but 'x' found", "'(' expected but '5' found",
                                           "Identifier expected but '(' found"}));
}

TEST(TreeSolver, OutOfRangeValuesKeepTheirLowByte) {
  // RegionalSettings is global, so it is set to a fixed grouping to make the numbers in the
  // messages predictable, and restored at the end.
  const TRegionalSettings saved = RegionalSettings;
  RegionalSettings = TRegionalSettings{};
  RegionalSettings.GroupSeparator = ",";
  RegionalSettings.IntegerGroupSize = 3;
  RegionalSettings.NegativeForm = 1;
  TParserMessages messages;
  // The messages show that $FFFFFFFF is read as 2147483647, whose low byte is 255. -5 keeps its
  // low byte 251, that is 256 - 5.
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
  // No answer line means the tree stays in Root. The root was never given a value, so it holds -1,
  // and its left child holds 1.
  SolveTrees("(1,L) ()", [](const std::string&, std::uint64_t) {});
  ASSERT_NE(Root, nullptr);
  EXPECT_EQ(Root->Value, -1);
  ASSERT_NE(Root->Left, nullptr);
  EXPECT_EQ(Root->Left->Value, 1);
  FreeTree(Root);
  EXPECT_EQ(Root, nullptr);
}

TEST(TreeSolver, MillionLetterPathsNeedNoStack) {
  const std::string path(1000000, 'L');
  // The lone node at the end of a million-letter path has no valued parent, so the tree is not
  // complete.
  const std::string text = "(1,) (2," + path + ") ()";
  const Lines answers = Answers(text);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], "not complete");

  std::string complete = "(0,) ";
  std::string prefix;
  // The zigzag path L, LR, LRL, ... holds 2000 nodes with values i mod 256. With 8 at R and 9 at
  // RR, level order reads 0 (root), then 0 (L) and 8 (R), then 1 (LR) and 9 (RR), then 2, 3.
  for (int i = 0; i < 2000; ++i) {
    prefix += (i % 2 ? 'R' : 'L');
    complete += "(" + std::to_string(i % 256) + "," + prefix + ") ";
  }
  const Lines full = Answers(complete + "(9,RR) (8,R) ()");
  ASSERT_EQ(full.size(), 1u);
  EXPECT_TRUE(full[0].starts_with("0 0 8 1 9 2 3 ")) << full[0].substr(0, 40);
}


// Each path is walked only from where it parts from the previous one; the answers must be those
// of walking every path from the root, whatever the order and the letters.
TEST(TreeSolver, PathsSharingTheirBeginning) {
  struct Case { std::string text; Lines answers; };
  const std::string eight = "RRRRRRRR";
  // Level order reads each level from left to right. So in the eight-R case, 11 at R^7L comes
  // before 8 at R^8, and 10 at R^8L comes before 9 at R^9.
  const std::vector<Case> cases = {
      {"(1,) (2,L) (4,LL) (5,LR) (3,R) (6,RL) (7,RR) ()", {"1 2 3 4 5 6 7 "}},  // pre-order
      {"(7,RR) (6,RL) (3,R) (5,LR) (4,LL) (2,L) (1,) ()", {"1 2 3 4 5 6 7 "}},
      {"(1,) (2,L) (3,LX) (4,Ll) ()", {"duplicate node"}},  // different letters, the same way
      {"(1,) (2,r) (3,R) ()", {"duplicate node"}},
      {"(0,) (1,R) (2,RR) (3,RRR) (4,RRRR) (5,RRRRR) (6,RRRRRR) (7,RRRRRRR) (8," + eight + ") (9," + eight + "R) (10," +
           eight + "L) (11,RRRRRRRL) ()",
       {"0 1 2 3 4 5 6 7 11 8 10 9 "}},
      {"(0,) (1,R) (2,RR) (3,RRR) (4,RRRR) (5,RRRRR) (6,RRRRRR) (7,RRRRRRR) (8," + eight + ") (9," + eight +
           "R) (9,rrrrrrrrr) ()",
       {"duplicate node"}},
      // The same long path in a second tree starts from a fresh root.
      {"(1,) (2,R) (3,RR) (4,RRR) (5,RRRR) (6,RRRRR) (7,RRRRRR) (8,RRRRRRR) (9," + eight + ") () (1," + eight + ") ()",
       {"1 2 3 4 5 6 7 8 9 ", "not complete"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Answers(c.text), c.answers) << c.text;
}

// Below the levels the walker remembers, paths are walked from the deepest node it keeps.
TEST(TreeSolver, PathsDeeperThanTheRememberedLevels) {
  // The fourth pair repeats the first 70000-letter path, so it must reach the same node even when
  // that walk starts below the remembered levels.
  constexpr std::size_t depth = 70000;
  const std::string deep(depth, 'L');
  SolveTrees("(1," + deep + ") (2," + deep + "L) (3," + deep.substr(0, depth - 1) + "R) (4," + deep + ") ()",
             [](const std::string& Answer, std::uint64_t) { EXPECT_EQ(Answer, "not complete"); });
  const TNode* node = Root;
  // Above the pairs lies a bare left chain of depth-1 unvalued nodes. The last of them holds 3 on
  // its right and the first path's node on its left.
  for (std::size_t level = 0; level < depth - 1; ++level) {
    ASSERT_NE(node->Left, nullptr) << level;
    ASSERT_EQ(node->Right, nullptr) << level;
    EXPECT_EQ(node->Value, -1);
    node = node->Left;
  }
  ASSERT_NE(node->Right, nullptr);
  EXPECT_EQ(node->Right->Value, 3);
  ASSERT_NE(node->Left, nullptr);
  EXPECT_EQ(node->Left->Value, 1);  // the fourth pair found it again: a duplicate, the first value stays
  ASSERT_NE(node->Left->Left, nullptr);
  EXPECT_EQ(node->Left->Left->Value, 2);
  EXPECT_EQ(node->Left->Left->Left, nullptr);
  FreeTree(Root);
}

/*
 * Tests the tree sample generator: the file names, the text for each mode and depth, and that
 * every sample solves to a complete tree. Paths pulls the path of each pair out of a sample in
 * order and checks that each value fits in a byte. SolveOne runs the solver on a sample and frees
 * the tree it leaves in Root. The fixture saves and restores RandSeed, so a test that reseeds the
 * generator does not change what later tests see.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/uMath.h"
#include "solver/uTreeSamples.h"
#include "solver/uTreeSolver.h"

namespace {
std::vector<std::string> Paths(const std::string& Text) {
  std::vector<std::string> paths;
  // Each match is one "(value,path) " pair with its trailing space. The closing "()" has no digits
  // and never matches, so only nodes are counted.
  static const std::regex pair(R"(\((\d+),([LR]*)\) )");
  for (auto it = std::sregex_iterator(Text.begin(), Text.end(), pair); it != std::sregex_iterator(); ++it) {
    EXPECT_LE(std::stoi((*it)[1]), 255);
    paths.push_back((*it)[2]);
  }
  return paths;
}

std::string SolveOne(const std::string& Text) {
  std::vector<std::string> answers;
  SolveTrees(Text, [&](const std::string& Answer, std::uint64_t) { answers.push_back(Answer); });
  // A tree that gets no level-order answer stays in Root, so it is freed here to keep samples
  // apart.
  FreeTree(Root);
  EXPECT_EQ(answers.size(), 1u);
  return answers.empty() ? "" : answers[0];
}

class TreeSamples : public testing::Test {
 protected:
  void SetUp() override { FSavedSeed = RandSeed; }
  void TearDown() override { RandSeed = FSavedSeed; }
  std::uint32_t FSavedSeed = 0;
};
}  // namespace

TEST_F(TreeSamples, FileNames) {
  EXPECT_EQ(SampleFileName(0, 0), "Tree0-0.txt");
  EXPECT_EQ(SampleFileName(2, 13), "Tree2-13.txt");
}

TEST_F(TreeSamples, SmallestSamplesHoldTheRootAndTheClosingPair) {
  for (unsigned mode = 0; mode < SampleModes; ++mode) EXPECT_EQ(GenerateSample(mode, 0), "(111,) ()");
}

TEST_F(TreeSamples, FullTreesAreWrittenInPreOrder) {
  EXPECT_EQ(Paths(GenerateSample(0, 1)), (std::vector<std::string>{"", "L", "R"}));
  EXPECT_EQ(Paths(GenerateSample(0, 2)), (std::vector<std::string>{"", "L", "LL", "LR", "R", "RL", "RR"}));
  // Depth d of mode 0 holds 2^(d+1) - 1 nodes, as 3 and 7 show above, so depth 13 gives 2^14 - 1 =
  // 16383.
  EXPECT_EQ(Paths(GenerateSample(0, 13)).size(), 16383u);
}

TEST_F(TreeSamples, EveryPathSampleIsOneRandomPath) {
  for (unsigned depth = 0; depth < SampleDepths; ++depth) {
    const std::vector<std::string> paths = Paths(GenerateSample(2, depth));
    // Mode 2 adds 64 levels per depth below the root, so depth 1 gives 65 paths. Each path is the
    // previous one plus one letter.
    ASSERT_EQ(paths.size(), depth * 64 + 1) << depth;
    for (std::size_t i = 1; i < paths.size(); ++i) {
      ASSERT_EQ(paths[i].size(), i);
      ASSERT_TRUE(paths[i].starts_with(paths[i - 1]));
    }
  }
}

TEST_F(TreeSamples, EverySampleIsACompleteTree) {
  for (unsigned mode = 0; mode < SampleModes; ++mode)
    for (unsigned depth = 0; depth < SampleDepths; ++depth) {
      const std::string answer = SolveOne(GenerateSample(mode, depth));
      EXPECT_TRUE(answer.starts_with("111 ")) << mode << "-" << depth << ": " << answer.substr(0, 30);
    }
}

TEST_F(TreeSamples, TheSameGeneratorStateGivesTheSameFiles) {
  RandSeed = 0;
  const std::string first = GenerateSample(1, 6);
  RandSeed = 0;
  EXPECT_EQ(GenerateSample(1, 6), first);
  EXPECT_NE(GenerateSample(1, 6), first);  // the generator moved on
}

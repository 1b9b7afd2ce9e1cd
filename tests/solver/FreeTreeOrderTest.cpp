#include <gtest/gtest.h>

#include <vector>

#include "solver/uTreeSolver.h"

// Freed nodes are handed out again most recently freed first, which shows the order of freeing.
TEST(TreeSolver, FreeTreeFreesLeftThenRightThenTheNode) {
  TNode* n[6];
  for (TNode*& node : n) node = NewNode();  // n[0] keeps the pool from emptying meanwhile
  for (int i = 1; i <= 5; ++i) n[i]->Value = i;
  n[1]->Left = n[2];
  n[2]->Left = n[3];
  n[1]->Right = n[4];
  n[4]->Right = n[5];
  TNode* tree = n[1];
  FreeTree(tree);
  EXPECT_EQ(tree, nullptr);
  std::vector<TNode*> reused;
  for (int i = 0; i < 5; ++i) reused.push_back(NewNode());
  EXPECT_EQ(reused, (std::vector<TNode*>{n[1], n[4], n[5], n[2], n[3]}));  // freed 3, 2, 5, 4, 1
  for (TNode* node : reused) {
    EXPECT_EQ(node->Value, -1);
    EXPECT_EQ(node->Left, nullptr);
    DeleteNode(node);
  }
  DeleteNode(n[0]);
}

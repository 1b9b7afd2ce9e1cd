// Reads tree descriptions - (value,path) pairs, () ends a tree - and answers each tree with
// its level order, "not complete" or "duplicate node".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct TNode {
  std::int32_t Value = -1;  // -1: no value given yet; a given value is 0..255
  TNode* Left = nullptr;
  TNode* Right = nullptr;
};

// The tree being built; the solver owns it.
extern TNode* Root;

// A new node (no value, no children) and its release. Freed nodes are handed out again first,
// most recently freed first.
TNode* NewNode();
void DeleteNode(TNode* Node);

// Frees a subtree: the left subtree, then the right one, then the node; clears the reference.
// Needs no stack however deep the tree is.
void FreeTree(TNode*& Node);

// Puts the answer of the finished tree in Root into Answer (whose memory is reused); a
// level-order answer also frees the tree.
void TreeAnswer(std::uint32_t MissingCount, bool Duplicate, std::uint32_t MaxPathLength, std::string& Answer);

// Receives each tree's answer and elapsed timer ticks, in input order, as soon as it is known.
using TTreeAnswered = std::function<void(const std::string& Answer, std::uint64_t ElapsedTicks)>;

class TParserMessages;

// Messages, when given, collects the reports about malformed input; reading goes on either way.
// When memory runs out (TOutOfMemory, with the size asked for) the tree is freed and the
// exception passed on: the answers delivered so far stand.
void SolveTrees(std::string_view Text, const TTreeAnswered& OnTree, TParserMessages* Messages = nullptr);

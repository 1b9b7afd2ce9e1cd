// Reads tree descriptions - (value,path) pairs, () ends a tree - and answers each tree with
// its level order, "not complete" or "duplicate node".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/uTypes.h"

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

// A place in the text as the tokenizer counts it: 0-based line, byte columns from the line's start,
// the end just after the last byte.
struct TTextPlace {
  std::int32_t Line = 0;
  std::int32_t StartColumn = 0;
  std::int32_t EndColumn = 0;
  bool operator==(const TTextPlace&) const = default;
};

// Why a tree was read other than written, or why it answers "not complete" or "duplicate node".
struct TTreeReport {
  std::uint32_t Tree = 0;  // 1-based, in the order of the text
  // mlError; mlWarning for a report that did not change the answer (a path given twice in a tree
  // that is not complete anyway).
  TMessageLevel Level = mlError;
  TTextPlace Place;
  std::string Text;                      // translated
  std::optional<TTextPlace> FirstGiven;  // a path given twice: where it was given first
};

// Receives the reports of each tree after its answer, in the order of their places.
using TTreeReported = std::function<void(const TTreeReport& Report)>;

// Where a tree lies in the text: from its first token to the first token after it (or the end),
// in bytes from 0.
struct TTreeRange {
  std::size_t Start = 0, End = 0;
  bool operator==(const TTreeRange&) const = default;
};

// Receives each tree's range just before its answer.
using TTreeRanged = std::function<void(const TTreeRange& Range)>;

// With OnReport, every tree's reports are delivered too: the tokenizer's and the solver's about
// malformed pairs, each node that lacks a value and each path given twice. A well-formed tree costs
// no more than without; an incomplete or duplicated one is read a second time to find its reasons.
// Reading goes on the same way either way. When memory runs out (TOutOfMemory, with the size asked
// for) the tree is freed and the exception passed on: the answers delivered so far stand.
// With OnRange, each tree's range too, so that a tree can be read again later without keeping it.
void SolveTrees(std::string_view Text, const TTreeAnswered& OnTree, const TTreeReported& OnReport = {},
                const TTreeRanged& OnRange = {});

// Receives one (value,path) pair as the solver places it: Path empty for the root, Value 0..255.
using TTreePairRead = std::function<void(std::string_view Path, std::int32_t Value)>;

// Reads the pairs of the tree that starts at Start of Text, as SolveTrees read them, up to its
// closing "()" or the end of the text.
void ReadTreePairsAt(std::string_view Text, std::size_t Start, const TTreePairRead& OnPair);

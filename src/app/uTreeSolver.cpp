#include "app/uTreeSolver.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TL_POISON(p, size) ASAN_POISON_MEMORY_REGION(p, size)
#define TL_UNPOISON(p, size) ASAN_UNPOISON_MEMORY_REGION(p, size)
#else
#define TL_POISON(p, size) ((void)(p), (void)(size))
#define TL_UNPOISON(p, size) ((void)(p), (void)(size))
#endif

#include "core/uData.h"
#include "core/uMath.h"
#include "core/uOutputFormat.h"
#include "parser/uDParser.h"
#include "platform/LargeBuffer.h"
#include "shell/uDictionary.h"

TNode* Root = nullptr;

namespace {
// Nodes live in blocks kept between trees, so building a tree costs no heap call per node and a
// small tree reuses the nodes its predecessor left warm in the cache. Blocks double from 16 KiB
// to 2 MiB (huge pages); when the last node is freed every block but the first goes back.
class TNodePool {
 public:
  TNode* New() {
    TNode* node = FFree;
    if (node) {
      TL_UNPOISON(node, sizeof(TNode));
      FFree = node->Left;
    } else {
      if (FNextFresh == FBlockEnd) AddBlock();
      node = FNextFresh++;
    }
    ++FLive;
    return new (node) TNode;
  }

  void Delete(TNode* Node) {
    Node->Left = FFree;
    FFree = Node;
    TL_POISON(Node, sizeof(TNode));
    if (--FLive == 0) KeepFirstBlockOnly();
  }

 private:
  static constexpr std::size_t FirstBlockBytes = std::size_t(16) << 10;
  static constexpr std::size_t LargestBlockBytes = std::size_t(2) << 20;

  void AddBlock() {
    const std::size_t bytes =
        FBlocks.empty() ? FirstBlockBytes : std::min(FBlocks.back().Capacity() * 2, LargestBlockBytes);
    TLargeBuffer block;
    block.Reserve(bytes);
    UseFreshNodesOf(block);
    FBlocks.push_back(std::move(block));
  }

  void KeepFirstBlockOnly() {
    // The system may hand a released range out again: it must not stay marked as freed nodes.
    for (const TLargeBuffer& block : FBlocks) TL_UNPOISON(block.Data(), block.Capacity());
    FBlocks.resize(1);
    FFree = nullptr;
    UseFreshNodesOf(FBlocks[0]);
  }

  void UseFreshNodesOf(const TLargeBuffer& Block) {
    FNextFresh = reinterpret_cast<TNode*>(Block.Data());
    FBlockEnd = FNextFresh + Block.Capacity() / sizeof(TNode);
  }

  std::vector<TLargeBuffer> FBlocks;
  TNode* FFree = nullptr;  // freed nodes, linked through Left
  TNode* FNextFresh = nullptr;
  TNode* FBlockEnd = nullptr;
  std::size_t FLive = 0;
};

TNodePool& Nodes() {
  static TNodePool pool;
  return pool;
}

// While FreeTree walks down, a node's Value tells which link holds the way back up.
constexpr std::int32_t WentLeft = -2;
constexpr std::int32_t WentRight = -3;

// "0 " .. "255 ": every value of a complete tree followed by its blank.
const std::array<std::string, 256> ValueTexts = [] {
  std::array<std::string, 256> texts;
  for (int v = 0; v < 256; ++v) texts[std::size_t(v)] = std::to_string(v) + ' ';
  return texts;
}();

bool AtEndToken(const TDParser& Parser) {
  return Parser.InputType == tkEndOfInput || (Parser.InputType == tkNone && Parser.TokenText.empty());
}

void AddNode(TData& List, TNode* Node) { *static_cast<TNode**>(List.Add()) = Node; }

// Deleting from the end keeps the list's block (emptying by count would release it), so each
// level reuses the memory of the level before last instead of asking the heap again.
void EmptyKeepingBlock(TData& List) {
  while (List.Count() > 0) List.Delete(List.Count() - 1);
}

// Follows Path from Root, creating the nodes that do not exist yet; counts them in Missing.
TNode* WalkPath(std::string_view Path, std::uint32_t& Missing) {
  TNode* node = Root;
  for (const char c : Path) {
    TNode*& child = (c | 0x20) == 'r' ? node->Right : node->Left;
    if (!child) {
      child = NewNode();
      ++Missing;
    }
    node = child;
  }
  return node;
}

std::string ValueOutOfRangeText(std::int32_t Value) {
  return "Value " + IntToText(Value, 0, ofRegional) + " out of range " + IntToText(0, 0, ofRegional) + ".." +
         IntToText(255, 0, ofRegional);
}

// Reads the pairs of one tree up to its closing "()" or the end of the text.
void ReadTreePairs(TDParser& Parser, std::uint32_t& Missing, bool& Duplicate, std::uint32_t& MaxPathLength) {
  while (!AtEndToken(Parser)) {
    if (Parser.InputType == tkLParen) Parser.NextToken();
    else Parser.Report(mkExpectedFound, "(", Parser.TokenText);

    std::int32_t value = 0;
    if (Parser.InputType == tkInteger) {
      if (std::uint32_t(Parser.TokenInteger) >= 256 && Parser.Messages)
        Parser.Report(mkValueOutOfRange, ValueOutOfRangeText(Parser.TokenInteger));
      value = Parser.TokenInteger & 0xFF;
      Parser.NextToken();
    } else if (Parser.InputType == tkRParen) {
      Parser.NextToken();
      return;
    } else {
      Parser.Report(mkExpectedFound, "Integer", Parser.TokenText);
      Parser.NextToken();
    }

    if (Parser.InputType == tkComma) Parser.NextToken();
    else Parser.Report(mkExpectedFound, ",", Parser.TokenText);

    TNode* node = Root;
    if (Parser.InputType == tkIdentifier) {
      MaxPathLength = std::max(MaxPathLength, std::uint32_t(Parser.TokenText.size()));
      node = WalkPath(Parser.TokenText, Missing);
      Parser.NextToken();
    }
    if (node->Value == -1) {
      node->Value = value;
      --Missing;
    } else {
      Duplicate = true;
    }

    if (Parser.InputType == tkRParen) Parser.NextToken();
    else Parser.Report(mkIdentifierExpected, Parser.TokenText);
  }
}
}  // namespace

TNode* NewNode() { return Nodes().New(); }

void DeleteNode(TNode* Node) { Nodes().Delete(Node); }

void FreeTree(TNode*& Node) {
  TNode* current = Node;
  TNode* parent = nullptr;
  Node = nullptr;
  // Walks down by turning the links it follows around, so the way back needs no stack.
  while (current) {
    if (TNode* child = current->Left) {
      current->Left = std::exchange(parent, current);
      current->Value = WentLeft;
      current = child;
    } else if (TNode* child = current->Right) {
      current->Right = std::exchange(parent, current);
      current->Value = WentRight;
      current = child;
    } else {
      DeleteNode(current);
      current = parent;
      if (!current) break;
      TNode*& wayUp = current->Value == WentLeft ? current->Left : current->Right;
      parent = std::exchange(wayUp, nullptr);
    }
  }
}

void TreeAnswer(std::uint32_t MissingCount, bool Duplicate, std::uint32_t MaxPathLength, std::string& Answer) {
  if (MissingCount > 0) {
    Answer = Translate("not complete");
    return;
  }
  if (Duplicate) {
    Answer = Translate("duplicate node");
    return;
  }
  Answer.clear();
  TData first(false), second(false);
  first.SetItemSize(sizeof(TNode*));
  second.SetItemSize(sizeof(TNode*));
  TData* current = &first;
  TData* next = &second;
  AddNode(*current, Root);
  for (std::uint32_t level = 0; level <= MaxPathLength; ++level) {
    for (void* item = current->GetFirst(); item; current->Next(item)) {
      const TNode* node = *static_cast<TNode**>(item);
      Answer += ValueTexts[std::size_t(node->Value)];
      if (node->Left) AddNode(*next, node->Left);
      if (node->Right) AddNode(*next, node->Right);
    }
    std::swap(current, next);
    EmptyKeepingBlock(*next);
  }
  FreeTree(Root);
}

void SolveTrees(std::string_view Text, const TTreeAnswered& OnTree, TParserMessages* Messages) {
  TDParser parser(Text);
  parser.Messages = Messages;
  parser.DecimalSep = ".";
  parser.ThousandSep = std::string(1, '\0');
  parser.NextToken();
  std::string answer;
  while (!AtEndToken(parser)) {
    FreeTree(Root);
    std::uint32_t missing = 1;
    Root = NewNode();
    const std::uint64_t start = ReadTimer();
    std::uint32_t maxPathLength = 0;
    bool duplicate = false;
    ReadTreePairs(parser, missing, duplicate, maxPathLength);
    TreeAnswer(missing, duplicate, maxPathLength, answer);
    OnTree(answer, ReadTimer() - start);
  }
}

#include "solver/uTreeSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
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

#include "core/uMath.h"
#include "core/uOutputFormat.h"
#include "core/uTranslate.h"
#include "parser/uDParser.h"
#include "platform/LargeBuffer.h"

TNode* Root = nullptr;

namespace {
// Makes room for Count items, at least doubling the capacity; a refusal names the bytes asked for.
template <class TContainer>
void MakeRoom(TContainer& Container, std::size_t Count) {
  if (Count <= Container.capacity()) return;
  const std::size_t capacity = std::max(Count, 2 * Container.capacity());
  try {
    Container.reserve(capacity);
  } catch (const std::bad_alloc&) {
    throw TOutOfMemory(capacity * sizeof(typename TContainer::value_type));
  }
}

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
      TL_UNPOISON(node, sizeof(TNode));  // a released first block stays marked until handed out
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

  std::size_t Live() const { return FLive; }

  // Frees every node at once.
  void ReleaseAll() {
    FLive = 0;
    KeepFirstBlockOnly();
  }

 private:
  static constexpr std::size_t FirstBlockBytes = std::size_t(16) << 10;
  static constexpr std::size_t LargestBlockBytes = std::size_t(2) << 20;

  void AddBlock() {
    const std::size_t bytes =
        FBlocks.empty() ? FirstBlockBytes : std::min(FBlocks.back().Capacity() * 2, LargestBlockBytes);
    MakeRoom(FBlocks, FBlocks.size() + 1);
    TLargeBuffer block;
    block.Reserve(bytes);
    UseFreshNodesOf(block);
    FBlocks.push_back(std::move(block));
  }

  void KeepFirstBlockOnly() {
    // The system may hand a released range out again: it must not stay marked as freed nodes.
    for (const TLargeBuffer& block : FBlocks) TL_UNPOISON(block.Data(), block.Capacity());
    FBlocks.resize(1);
    TL_POISON(FBlocks[0].Data(), FBlocks[0].Capacity());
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

// "0 " .. "255 ": every value of a complete tree followed by its blank, in four bytes so that
// one fixed-size copy writes any of them.
struct TValueText {
  char Chars[4];
  std::uint8_t Length;
};
const std::array<TValueText, 256> ValueTexts = [] {
  std::array<TValueText, 256> texts{};
  for (int v = 0; v < 256; ++v) {
    const std::string text = std::to_string(v) + ' ';
    std::memcpy(texts[std::size_t(v)].Chars, text.data(), text.size());
    texts[std::size_t(v)].Length = std::uint8_t(text.size());
  }
  return texts;
}();

// The two level lists of the level-order answer. They stay from tree to tree, so a small tree
// asks the heap for nothing; lists that a large tree grew are given back after it.
struct TLevelLists {
  static constexpr std::size_t LargeLevel = std::size_t(1) << 16;
  std::vector<TNode*> Current, Next;

  void ReleaseLarge() {
    if (Current.capacity() > LargeLevel || Next.capacity() > LargeLevel) *this = {};
  }
};

TLevelLists& LevelLists() {
  static TLevelLists lists;
  return lists;
}

// Writes the values of one level into Answer and, unless it is the deepest, gathers the level
// below it in Next (empty). Both children are stored and only those that exist are counted, so
// trees of any shape cost no mispredicted branch per node.
void AnswerLevel(const std::vector<TNode*>& Level, bool Deepest, std::vector<TNode*>& Next, std::string& Answer) {
  const std::size_t size = Answer.size();
  MakeRoom(Answer, size + 4 * Level.size());
  Answer.resize(size + 4 * Level.size());
  char* out = Answer.data() + size;
  if (!Deepest) {
    MakeRoom(Next, 2 * Level.size());
    Next.resize(2 * Level.size());
  }
  TNode** below = Next.data();
  for (const TNode* node : Level) {
    const TValueText& text = ValueTexts[std::size_t(node->Value)];
    std::memcpy(out, text.Chars, sizeof text.Chars);
    out += text.Length;
    if (Deepest) continue;
    *below = node->Left;
    below += node->Left != nullptr;
    *below = node->Right;
    below += node->Right != nullptr;
  }
  Answer.resize(std::size_t(out - Answer.data()));
  if (!Deepest) Next.resize(std::size_t(below - Next.data()));
}

// Frees the tree in Root, which holds NodeCount nodes (0: not known): all at once when they are
// every node the pool holds.
void FreeRootTree(std::size_t NodeCount) {
  if (NodeCount != 0 && NodeCount == Nodes().Live()) {
    Nodes().ReleaseAll();
    Root = nullptr;
  } else {
    FreeTree(Root);
  }
}

// The length of the common beginning of A and B, eight bytes at a time.
std::size_t SharedLength(std::string_view A, std::string_view B) {
  static_assert(std::endian::native == std::endian::little, "the first differing byte is the lowest");
  const std::size_t length = std::min(A.size(), B.size());
  std::size_t shared = 0;
  for (; shared + 8 <= length; shared += 8) {
    std::uint64_t a, b;
    std::memcpy(&a, A.data() + shared, 8);
    std::memcpy(&b, B.data() + shared, 8);
    if (a != b) return shared + std::size_t(std::countr_zero(a ^ b) / 8);
  }
  while (shared < length && A[shared] == B[shared]) ++shared;
  return shared;
}

// Walks the paths of one tree. It keeps the nodes along the last path, so the next path is walked
// only from where it parts from it: in pre-order, or along one long path, that is a step or two
// per pair. Levels below MaxRemembered are walked from the deepest one kept, so the memory stays
// small on any input.
class TPathWalker {
 public:
  static constexpr std::size_t MaxRemembered = std::size_t(1) << 16;
  static constexpr std::size_t ShortPath = 8;

  // A new tree has been put in Root.
  void Start() {
    FLastPath = {};
    if (FNodes.empty()) Remember(1);
    FNodes[0] = Root;
    FRemembered = 1;
    FCreated = 0;
  }

  // Follows Path from Root, creating the nodes that do not exist yet; counts them in Missing.
  TNode* Walk(std::string_view Path, std::uint32_t& Missing) {
    TNode* node = Root;
    if (Path.size() < ShortPath) {
      // Walked from the root and not remembered: finding the shared part would cost more.
      for (const char letter : Path) node = Step(node, letter, Missing);
      FRemembered = 1;
      return node;
    }
    const std::size_t remembered = std::min(Path.size() + 1, MaxRemembered);
    Remember(remembered);
    std::size_t depth = std::min(SharedLength(FLastPath, Path), FRemembered - 1);
    node = FNodes[depth];
    for (; depth < Path.size(); ++depth) {
      node = Step(node, Path[depth], Missing);
      if (depth + 1 < remembered) FNodes[depth + 1] = node;
    }
    FLastPath = Path;
    FRemembered = remembered;
    return node;
  }

  // The nodes of the tree: the root and those the walks created.
  std::size_t NodeCount() const { return 1 + FCreated; }

 private:
  // The child of Node that Letter leads to, created when it does not exist yet.
  TNode* Step(TNode* Node, char Letter, std::uint32_t& Missing) {
    TNode*& child = ChildLink(Node, (Letter | 0x20) == 'r');
    if (!child) {
      child = NewNode();
      ++Missing;
      ++FCreated;
    }
    return child;
  }

  // The link to Node's right or left child, chosen by arithmetic: a branch would be mispredicted on
  // every other letter of a random path.
  static TNode*& ChildLink(TNode* Node, bool Right) {
    static_assert(std::is_standard_layout_v<TNode>);
    constexpr std::size_t RightFromLeft = offsetof(TNode, Right) - offsetof(TNode, Left);
    char* left = reinterpret_cast<char*>(Node) + offsetof(TNode, Left);
    return *reinterpret_cast<TNode**>(left + RightFromLeft * std::size_t(Right));
  }

  // Makes room for the nodes of Count levels.
  void Remember(std::size_t Count) {
    if (FNodes.size() >= Count) return;
    MakeRoom(FNodes, Count);
    FNodes.resize(FNodes.capacity());
  }

  std::string_view FLastPath;  // a view into the text being read
  std::vector<TNode*> FNodes;  // FNodes[d]: the node at depth d along FLastPath, for d < FRemembered
  std::size_t FRemembered = 0;
  std::size_t FCreated = 0;
};

bool AtEndToken(const TDParser& Parser) {
  return Parser.InputType == tkEndOfInput || (Parser.InputType == tkNone && Parser.TokenChars().empty());
}

std::string ValueOutOfRangeText(std::int32_t Value) {
  return "Value " + IntToText(Value, 0, ofRegional) + " out of range " + IntToText(0, 0, ofRegional) + ".." +
         IntToText(255, 0, ofRegional);
}

// The path token that is current (if any) walked from the root, the token passed.
TNode* WalkPathToken(TDParser& Parser, TPathWalker& Walker, std::uint32_t& Missing, std::uint32_t& MaxPathLength) {
  if (Parser.InputType != tkIdentifier) return Root;
  const std::string_view path = Parser.TokenChars();
  MaxPathLength = std::max(MaxPathLength, std::uint32_t(path.size()));
  TNode* node = Walker.Walk(path, Missing);
  Parser.NextToken();
  return node;
}

// Gives Node its value, unless it has one already.
void PlaceValue(TNode* Node, std::int32_t Value, std::uint32_t& Missing, bool& Duplicate) {
  if (Node->Value == -1) {
    Node->Value = Value;
    --Missing;
  } else {
    Duplicate = true;
  }
}

void PassPairEnd(TDParser& Parser) {
  if (Parser.InputType == tkRParen) Parser.NextToken();
  else Parser.Report(mkIdentifierExpected, Parser.TokenChars());
}

// Reads the pairs of one tree up to its closing "()" or the end of the text.
void ReadTreePairs(TDParser& Parser, TPathWalker& Walker, std::uint32_t& Missing, bool& Duplicate,
                   std::uint32_t& MaxPathLength) {
  constexpr std::uint32_t ValueLimit = 256;
  while (!AtEndToken(Parser)) {
    // In the common pair, "(" value "," path ")", value, comma and path are one tokenizer step.
    if (std::uint32_t plainValue;
        Parser.InputType == tkLParen && Parser.NextIntegerCommaIdentifier(ValueLimit, plainValue)) {
      PlaceValue(WalkPathToken(Parser, Walker, Missing, MaxPathLength), std::int32_t(plainValue), Missing, Duplicate);
      PassPairEnd(Parser);
      continue;
    }
    if (Parser.InputType == tkLParen) Parser.NextToken();
    else Parser.Report(mkExpectedFound, "(", Parser.TokenChars());

    std::int32_t value = 0;
    if (Parser.InputType == tkInteger) {
      if (std::uint32_t(Parser.TokenInteger) >= ValueLimit && Parser.Messages)
        Parser.Report(mkValueOutOfRange, ValueOutOfRangeText(Parser.TokenInteger));
      value = Parser.TokenInteger & 0xFF;
      Parser.NextToken();
    } else if (Parser.InputType == tkRParen) {
      Parser.NextToken();
      return;
    } else {
      Parser.Report(mkExpectedFound, "Integer", Parser.TokenChars());
      Parser.NextToken();
    }

    if (Parser.InputType == tkComma) Parser.NextToken();
    else Parser.Report(mkExpectedFound, ",", Parser.TokenChars());

    PlaceValue(WalkPathToken(Parser, Walker, Missing, MaxPathLength), value, Missing, Duplicate);
    PassPairEnd(Parser);
  }
}

// Reads the trees of Text one by one.
void ReadTrees(TDParser& Parser, const TTreeAnswered& OnTree) {
  TPathWalker walker;
  std::size_t rootNodes = 0;  // the previous tree's, when this call built it
  std::string answer;
  while (!AtEndToken(Parser)) {
    FreeRootTree(rootNodes);
    std::uint32_t missing = 1;
    Root = NewNode();
    walker.Start();
    const std::uint64_t start = ReadTimer();
    std::uint32_t maxPathLength = 0;
    bool duplicate = false;
    ReadTreePairs(Parser, walker, missing, duplicate, maxPathLength);
    rootNodes = walker.NodeCount();
    TreeAnswer(missing, duplicate, maxPathLength, answer);
    OnTree(answer, ReadTimer() - start);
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
  TLevelLists& levels = LevelLists();
  levels.Current.assign(1, Root);
  std::size_t nodes = 0;
  for (std::uint32_t level = 0; level <= MaxPathLength; ++level) {
    nodes += levels.Current.size();
    AnswerLevel(levels.Current, level == MaxPathLength, levels.Next, Answer);
    std::swap(levels.Current, levels.Next);
    levels.Next.clear();
  }
  levels.ReleaseLarge();
  FreeRootTree(nodes);
}

void SolveTrees(std::string_view Text, const TTreeAnswered& OnTree, TParserMessages* Messages) {
  TDParser parser(Text);
  parser.Messages = Messages;
  parser.CopyTokenText = false;
  parser.DecimalSep = ".";
  parser.ThousandSep = std::string(1, '\0');
  parser.NextToken();
  try {
    ReadTrees(parser, OnTree);
  } catch (const std::bad_alloc&) {
    FreeTree(Root);
    LevelLists() = {};
    throw;
  }
}

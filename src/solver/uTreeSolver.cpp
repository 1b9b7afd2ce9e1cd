#include "solver/uTreeSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstring>
#include <new>
#include <optional>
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
#include "core/uMsg.h"
#include "core/uOutputFormat.h"
#include "core/uStrings.h"
#include "core/uTranslate.h"
#include "parser/uDParser.h"
#include "parser/uParserMsg.h"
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
  std::string text = Translate("Value %1 out of range %2..%3");
  Replace(text, "%1", IntToText(Value, 0, ofRegional));
  Replace(text, "%2", IntToText(0, 0, ofRegional));
  Replace(text, "%3", IntToText(255, 0, ofRegional));
  return text;
}

// Builds the tree in Root: the road every tree takes, which keeps no places.
class TTreeBuilder {
 public:
  explicit TTreeBuilder(TPathWalker& Walker) : FWalker(Walker) {}

  void PairStarts(const TDParser&) {}
  void PairEnds(const TDParser&) {}

  // Walks Path (empty: the root) and gives its node Value, unless it has one already.
  void Place(const TDParser&, std::string_view Path, std::int32_t Value) {
    TNode* node = Root;
    if (!Path.empty()) {
      MaxPathLength = std::max(MaxPathLength, std::uint32_t(Path.size()));
      node = FWalker.Walk(Path, Missing);
    }
    if (node->Value == -1) {
      node->Value = Value;
      --Missing;
    } else {
      Duplicate = true;
    }
  }

  std::uint32_t Missing = 1;  // the root has no value yet
  bool Duplicate = false;
  std::uint32_t MaxPathLength = 0;

 private:
  TPathWalker& FWalker;
};

// The path token that is current (if any) given Value, the token passed.
template <class TBuilder>
void PlacePair(TDParser& Parser, TBuilder& Builder, std::int32_t Value) {
  if (Parser.InputType != tkIdentifier) return Builder.Place(Parser, {}, Value);
  Builder.Place(Parser, Parser.TokenChars(), Value);
  Parser.NextToken();
}

void PassPairEnd(TDParser& Parser) {
  if (Parser.InputType == tkRParen) Parser.NextToken();
  else Parser.Report(mkIdentifierExpected, Parser.TokenChars());
}

// Reads the pairs of one tree up to its closing "()" or the end of the text.
template <class TBuilder>
void ReadTreePairs(TDParser& Parser, TBuilder& Builder) {
  constexpr std::uint32_t ValueLimit = 256;
  while (!AtEndToken(Parser)) {
    Builder.PairStarts(Parser);
    // In the common pair, "(" value "," path ")", value, comma and path are one tokenizer step.
    if (std::uint32_t plainValue;
        Parser.InputType == tkLParen && Parser.NextIntegerCommaIdentifier(ValueLimit, plainValue)) {
      PlacePair(Parser, Builder, std::int32_t(plainValue));
      Builder.PairEnds(Parser);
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

    PlacePair(Parser, Builder, value);
    Builder.PairEnds(Parser);
    PassPairEnd(Parser);
  }
}

void SetUpTreeParser(TDParser& Parser) {
  Parser.CopyTokenText = false;
  Parser.DecimalSep = ".";
  Parser.ThousandSep = std::string(1, '\0');
  // The solver reads on after any number of reports: "Compilation terminated" would be untrue.
  Parser.Stopped = true;
}

std::int32_t ColumnOf(const TDParser& Parser, const char* At) {
  const std::size_t offset = std::size_t(At - Parser.Buffer);
  if (offset < Parser.LineStartPos) return 0;
  return std::int32_t(std::min<std::size_t>(offset - Parser.LineStartPos, INT32_MAX));
}

TTextPlace TokenPlace(const TDParser& Parser) {
  const std::string_view token = Parser.TokenChars();
  return {Parser.LineNumber, ColumnOf(Parser, token.data()), ColumnOf(Parser, token.data() + token.size())};
}

// Long paths are shown by their beginning.
std::string Abbreviated(std::string_view Text) {
  constexpr std::size_t Shown = 40;
  if (Text.size() <= Shown) return std::string(Text);
  return std::string(Text.substr(0, Shown)) + "...";
}

// Reads a tree a second time, keeping where each pair lies, to tell which nodes lack a value and
// which paths were given twice. It builds a tree of its own: Root keeps the first reading's.
class TTreeExplainer {
 public:
  void Start() {
    FNodes.assign(1, TNodeOfPairs{});
    FPairs.clear();
    FDuplicates.clear();
  }

  void PairStarts(const TDParser& Parser) {
    FPairStart = FPairLast = TokenPlace(Parser);
    FPairText = Parser.TokenChars();
  }

  void Place(const TDParser& Parser, std::string_view Path, std::int32_t) {
    std::int32_t node = 0;
    for (const char letter : Path) node = Child(node, (letter | 0x20) == 'r');
    FNode = node;
    FPath = Path;
    if (!Path.empty()) TakeToken(Parser);
  }

  void PairEnds(const TDParser& Parser) {
    if (Parser.InputType == tkRParen) TakeToken(Parser);
    MakeRoom(FPairs, FPairs.size() + 1);
    FPairs.push_back(TGivenPair{FPath, FPairText, {FPairStart.Line, FPairStart.StartColumn, FPairLast.EndColumn}});
    std::int32_t& first = FNodes[std::size_t(FNode)].FirstPair;
    const auto pair = std::int32_t(FPairs.size() - 1);
    if (first < 0) first = pair;
    else {
      MakeRoom(FDuplicates, FDuplicates.size() + 1);
      FDuplicates.push_back({pair, first});
    }
  }

  // The reports of the tree read, numbered Tree, added to Reports.
  void AddReports(std::uint32_t Tree, bool NotComplete, std::vector<TTreeReport>& Reports) {
    for (const auto& [again, first] : FDuplicates) {
      const std::string_view path = FPairs[std::size_t(again)].Path;
      std::string text = path.empty() ? Translate("the root is given twice")
                                      : ReplaceParam(Translate("node %1 is given twice"), {Abbreviated(path)});
      Reports.push_back(TTreeReport{Tree, NotComplete ? mlWarning : mlError, FPairs[std::size_t(again)].Place,
                                    std::move(text), FPairs[std::size_t(first)].Place});
    }
    if (NotComplete) AddMissingReports(Tree, Reports);
  }

 private:
  struct TNodeOfPairs {
    std::int32_t Left = -1, Right = -1;
    std::int32_t FirstPair = -1;    // the pair that gave the node its value
    std::int32_t DeepestPair = -1;  // the deepest pair given in the node's subtree
  };
  struct TGivenPair {
    std::string_view Path;
    std::string_view Text;  // from its first token to its last on the same line
    TTextPlace Place;
  };
  struct TDuplicate {
    std::int32_t Again, First;
  };

  void TakeToken(const TDParser& Parser) {
    const TTextPlace token = TokenPlace(Parser);
    if (token.Line != FPairStart.Line) return;
    FPairLast = token;
    const std::string_view chars = Parser.TokenChars();
    FPairText = std::string_view(FPairText.data(), std::size_t(chars.data() + chars.size() - FPairText.data()));
  }

  std::int32_t Child(std::int32_t Node, bool Right) {
    const auto link = [&]() -> std::int32_t& {
      TNodeOfPairs& node = FNodes[std::size_t(Node)];
      return Right ? node.Right : node.Left;
    };
    if (link() < 0) {
      MakeRoom(FNodes, FNodes.size() + 1);
      FNodes.emplace_back();
      link() = std::int32_t(FNodes.size() - 1);
    }
    return link();
  }

  // Of two pairs (-1: none) the deeper, the earlier when they are as deep.
  std::int32_t Deeper(std::int32_t A, std::int32_t B) const {
    if (A < 0 || B < 0) return std::max(A, B);
    const std::size_t a = FPairs[std::size_t(A)].Path.size(), b = FPairs[std::size_t(B)].Path.size();
    return b > a || (b == a && B < A) ? B : A;
  }

  // Names each node without a value whose parent has one (or the root), at the deepest pair
  // below it: its subtree's nodes without values are the same fault.
  void AddMissingReports(std::uint32_t Tree, std::vector<TTreeReport>& Reports) {
    // A child is created after its parent, so a sweep from the end sees the children first.
    for (std::size_t n = FNodes.size(); n-- > 0;) {
      TNodeOfPairs& node = FNodes[n];
      node.DeepestPair = node.FirstPair;
      for (const std::int32_t child : {node.Left, node.Right})
        if (child >= 0) node.DeepestPair = Deeper(node.DeepestPair, FNodes[std::size_t(child)].DeepestPair);
    }
    if (FNodes[0].FirstPair < 0) AddMissing(Tree, 0, 0, Reports);
    for (const TNodeOfPairs& node : FNodes) {
      if (node.FirstPair < 0) continue;
      const std::size_t depth = FPairs[std::size_t(node.FirstPair)].Path.size() + 1;
      for (const std::int32_t child : {node.Left, node.Right})
        if (child >= 0 && FNodes[std::size_t(child)].FirstPair < 0) AddMissing(Tree, child, depth, Reports);
    }
  }

  void AddMissing(std::uint32_t Tree, std::int32_t Node, std::size_t Depth, std::vector<TTreeReport>& Reports) {
    const std::int32_t deepest = FNodes[std::size_t(Node)].DeepestPair;
    if (deepest < 0) {
      // Only the root of a tree without pairs has none below it: shown at its closing pair.
      Reports.push_back(TTreeReport{Tree, mlError, FPairStart, Translate("the root has no value"), std::nullopt});
      return;
    }
    const TGivenPair& below = FPairs[std::size_t(deepest)];
    std::string text =
        Depth == 0 ? ReplaceParam(Translate("the root has no value; %1 hangs below it"), {Abbreviated(below.Text)})
                   : ReplaceParam(Translate("node %1 has no value; %2 hangs below it"),
                                  {Abbreviated(below.Path.substr(0, Depth)), Abbreviated(below.Text)});
    Reports.push_back(TTreeReport{Tree, mlError, below.Place, std::move(text), std::nullopt});
  }

  std::vector<TNodeOfPairs> FNodes;
  std::vector<TGivenPair> FPairs;
  std::vector<TDuplicate> FDuplicates;
  TTextPlace FPairStart, FPairLast;
  std::string_view FPairText, FPath;
  std::int32_t FNode = 0;
};

// Gathers each tree's reports: the tokenizer's while it is read, and, for a tree that answers
// "not complete" or "duplicate node", the reasons from a second reading of its text.
class TTreeReporter {
 public:
  TTreeReporter(std::string_view Text, const TTreeReported& OnReport) : FText(Text), FOnReport(OnReport) {}

  TParserMessages Messages;

  void TreeStarts(const TDParser& Parser) {
    ++FTree;
    FStart = std::size_t(Parser.TokenChars().data() - Parser.Buffer);
    FStartLine = Parser.LineNumber;
    FStartLineAt = Parser.LineStartPos;
  }

  void TreeEnds(bool NotComplete, bool Duplicate) {
    FReports.clear();
    for (std::int32_t i = 0; i < Messages.Count(); ++i) {
      const TParserMessage& message = Messages[i];
      FReports.push_back(TTreeReport{
          FTree, message.Level, {message.Line, message.StartColumn, message.EndColumn}, message.Text, std::nullopt});
    }
    Messages.Clear();
    if (NotComplete || Duplicate) Explain(NotComplete);
    std::stable_sort(FReports.begin(), FReports.end(), [](const TTreeReport& A, const TTreeReport& B) {
      return std::pair(A.Place.Line, A.Place.StartColumn) < std::pair(B.Place.Line, B.Place.StartColumn);
    });
    for (const TTreeReport& report : FReports) FOnReport(report);
  }

 private:
  void Explain(bool NotComplete) {
    TDParser parser(FText);
    SetUpTreeParser(parser);
    parser.Position = FStart;
    parser.LineNumber = FStartLine;
    parser.LineStartPos = FStartLineAt;
    parser.NextToken();
    FExplainer.Start();
    ReadTreePairs(parser, FExplainer);
    FExplainer.AddReports(FTree, NotComplete, FReports);
  }

  std::string_view FText;
  const TTreeReported& FOnReport;
  std::uint32_t FTree = 0;
  std::size_t FStart = 0;
  std::int32_t FStartLine = 0;
  std::size_t FStartLineAt = 0;
  TTreeExplainer FExplainer;
  std::vector<TTreeReport> FReports;
};

// Hands each placed pair on, for a tree read again.
class TPairForwarder {
 public:
  explicit TPairForwarder(const TTreePairRead& OnPair) : FOnPair(OnPair) {}
  void PairStarts(const TDParser&) {}
  void PairEnds(const TDParser&) {}
  void Place(const TDParser&, std::string_view Path, std::int32_t Value) { FOnPair(Path, Value); }

 private:
  const TTreePairRead& FOnPair;
};

std::size_t TokenOffset(const TDParser& Parser) { return std::size_t(Parser.TokenChars().data() - Parser.Buffer); }

// Reads the trees of Text one by one.
void ReadTrees(TDParser& Parser, const TTreeAnswered& OnTree, TTreeReporter* Reporter, const TTreeRanged& OnRange) {
  TPathWalker walker;
  std::size_t rootNodes = 0;  // the previous tree's, when this call built it
  std::string answer;
  while (!AtEndToken(Parser)) {
    FreeRootTree(rootNodes);
    Root = NewNode();
    walker.Start();
    if (Reporter) Reporter->TreeStarts(Parser);
    const std::size_t treeStart = OnRange ? TokenOffset(Parser) : 0;
    const std::uint64_t start = ReadTimer();
    TTreeBuilder builder(walker);
    ReadTreePairs(Parser, builder);
    rootNodes = walker.NodeCount();
    TreeAnswer(builder.Missing, builder.Duplicate, builder.MaxPathLength, answer);
    const std::uint64_t elapsed = ReadTimer() - start;
    if (OnRange) OnRange({treeStart, AtEndToken(Parser) ? Parser.TextLength : TokenOffset(Parser)});
    OnTree(answer, elapsed);
    if (Reporter) Reporter->TreeEnds(builder.Missing > 0, builder.Duplicate);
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

void SolveTrees(std::string_view Text, const TTreeAnswered& OnTree, const TTreeReported& OnReport,
                const TTreeRanged& OnRange) {
  // Declared first, so that it outlives the tokenizer that reports into it.
  std::optional<TTreeReporter> reporter;
  TDParser parser(Text);
  SetUpTreeParser(parser);
  if (OnReport) parser.Messages = &reporter.emplace(Text, OnReport).Messages;
  parser.NextToken();
  try {
    ReadTrees(parser, OnTree, reporter ? &*reporter : nullptr, OnRange);
  } catch (const std::bad_alloc&) {
    parser.Messages = nullptr;
    FreeTree(Root);
    LevelLists() = {};
    throw;
  }
  // The reading ends at the end token; the tokenizer's reports about unread text would be untrue.
  parser.Messages = nullptr;
}

void ReadTreePairsAt(std::string_view Text, std::size_t Start, const TTreePairRead& OnPair) {
  TDParser parser(Text);
  SetUpTreeParser(parser);
  parser.Position = std::min(Start, Text.size());
  parser.NextToken();
  TPairForwarder forwarder(OnPair);
  ReadTreePairs(parser, forwarder);
}

// One tree of a solved text built again from its range, for the picture: nodes in an array,
// children by index, with what the answer does not show - which node lacks a value and which
// was given twice, with both values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "solver/uTreeReports.h"
#include "solver/uTreeSolver.h"

enum TShapeNodeFlag : std::uint8_t {
  nfMissing = 1,    // no pair gave the node a value
  nfDuplicate = 2,  // a later pair gave it a second value (Second); the first stays
};

struct TShapeNode {
  std::int32_t Left = -1, Right = -1;  // indices into TTreeShape::Nodes, -1: none
  std::uint8_t Value = 0;
  std::uint8_t Second = 0;
  std::uint8_t Flags = nfMissing;
};

struct TTreeShape {
  // Nodes[0] is the root; a child always comes after its parent.
  std::vector<TShapeNode> Nodes;
  std::uint32_t MissingCount = 0;
  std::uint32_t DuplicateCount = 0;

  void Clear() { *this = {}; }
  // The memory held, for the budget of the picture.
  std::size_t Bytes() const { return Nodes.capacity() * sizeof(TShapeNode); }
};

// Reads the tree of Range in Text again as the solver read it.
void BuildTreeShape(std::string_view Text, const TTreeRange& Range, TTreeShape& Shape);

// The answer the solver gave the tree: its level order, or the translated "not complete" or
// "duplicate node".
std::string ShapeAnswer(const TTreeShape& Shape);

// What a run leaves for its pictures: the text solved, each tree's range in it and the files it
// was joined from - not the trees, which are built again one at a time.
struct TSolvedTrees {
  std::string Text;
  std::vector<TTreeRange> Ranges;
  std::vector<TTextPart> Parts;  // in the order of the text, the first starting at 0

  // The file tree Index (from 0) was read from; empty when the parts do not tell.
  std::string FileOf(std::size_t Index) const;
};

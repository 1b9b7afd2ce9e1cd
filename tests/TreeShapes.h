// Trees for the picture's tests: shapes read from texts as the solver reads them, and the same
// tree mirrored.
#pragma once

#include <algorithm>
#include <random>
#include <string>

#include "solver/uTreeShape.h"

inline TTreeShape ShapeOf(const std::string& Text) {
  TTreeShape shape;
  BuildTreeShape(Text, TTreeRange{0, Text.size()}, shape);
  return shape;
}

// L and R exchanged in every path.
inline std::string Mirrored(std::string Text) {
  bool inPath = false;
  for (char& c : Text) {
    if (c == ',') inPath = true;
    else if (c == ')' || c == ' ') inPath = false;
    else if (inPath && c == 'L') c = 'R';
    else if (inPath && c == 'R') c = 'L';
  }
  return Text;
}

// Every node down to Depth, root first.
inline std::string FullTreeText(int Depth) {
  std::string text;
  for (int level = 0; level <= Depth; ++level)
    for (unsigned bits = 0; bits < (1u << level); ++bits) {
      std::string path;
      for (int i = level - 1; i >= 0; --i) path += (bits >> i) & 1 ? 'R' : 'L';
      text += "(" + std::to_string((level + bits) % 256) + "," + path + ") ";
    }
  return text + "()";
}

// Count random paths up to MaxDepth, each with its ancestors, so the tree is complete.
inline std::string RandomTreeText(unsigned Seed, int Count, int MaxDepth) {
  std::mt19937 random(Seed);
  std::string text = "(0,) ";
  for (int i = 0; i < Count; ++i) {
    const int depth = 1 + int(random() % unsigned(MaxDepth));
    std::string path;
    for (int d = 0; d < depth; ++d) {
      path += random() % 2 ? 'R' : 'L';
      text += "(" + std::to_string(random() % 256) + "," + path + ") ";
    }
  }
  return text + "()";
}

/*
 * Writes one sample tree as "(value,path) " pairs in pre-order, the root pair first and "()" last.
 * GenerateChildren recurses down Path, appending a letter before each child and removing it
 * afterwards. Mode 0 gives both children at every level, mode 1 decides both children from one
 * draw, and any other mode takes one random side per level.
 */
#include "solver/uTreeSamples.h"

#include <charconv>

#include "core/uMath.h"
#include "core/uOutputFormat.h"

namespace {
constexpr char ChildLetters[2] = {'L', 'R'};
constexpr unsigned PathStepsPerDepth = 64;

struct TGenerator {
  unsigned Mode;
  unsigned MaxDepth;
  unsigned Depth = 0;
  std::string Path;
  std::string Text;

  void AppendPair(std::uint32_t Value) {
    char digits[4];
    Text += '(';
    Text.append(digits, std::to_chars(digits, digits + sizeof digits, Value).ptr);
    Text += ',';
    Text += Path;
    Text += ") ";
  }

  // Appends the descendants of the node at Path, in pre-order.
  void GenerateChildren() {
    ++Depth;
    bool exists[2];
    if (Mode == 0) {
      exists[0] = exists[1] = true;
    } else if (Mode == 1) {
      const std::uint32_t r = Random(256);
      exists[0] = r > 50;
      exists[1] = r < 205;
    } else {
      exists[0] = Random(2) == 0;
      exists[1] = !exists[0];
    }
    for (int side = 0; side < 2; ++side) {
      if (!exists[side]) continue;
      Path += ChildLetters[side];
      AppendPair(Random(256));
      if (Depth < MaxDepth) GenerateChildren();
      Path.pop_back();
    }
    --Depth;
  }
};
}  // namespace

std::string SampleFileName(unsigned Mode, unsigned Depth) {
  return "Tree" + IntToText(std::int32_t(Mode), ofPlain) + "-" + IntToText(std::int32_t(Depth), ofPlain) + ".txt";
}

std::string GenerateSample(unsigned Mode, unsigned Depth) {
  // Mode 2 walks one path 64 times deeper: Depth 3 gives a path of 192 letters.
  TGenerator generator{Mode, Mode == 2 ? Depth * PathStepsPerDepth : Depth, 0, "", "(111,) "};
  // Depth 0 writes only the root pair and the closing "()".
  if (generator.MaxDepth > 0) generator.GenerateChildren();
  generator.Text += "()";
  return std::move(generator.Text);
}

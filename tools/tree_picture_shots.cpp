// The tree-picture window photographed: a small tree, a tree that is not complete (with a node
// given twice), and the full tree of 1,048,575 nodes fitted and zoomed in on its middle; saved as
// PREFIX-small.png, PREFIX-incomplete.png, PREFIX-million-out.png and PREFIX-million-in.png.
// In the language of the environment, as the program starts.
#include <stdlib.h>

#include <QApplication>
#include <cstdio>
#include <string>

#include "Photograph.h"
#include "TreeShapes.h"
#include "shellui/uCommon.h"
#include "solver/uTreeSolver.h"
#include "ui/uDApplication.h"
#include "ui/ufTreePicture.h"

namespace {
// Lets the window paint, then saves it.
bool Shoot(QWidget& Window, const std::string& FileName) {
  LetPaint(200);
  const bool saved = FramedPicture(Window).save(QString::fromStdString(FileName));
  std::printf("%s\n", FileName.c_str());
  return saved;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PREFIX\n", argv[0]);
    return 2;
  }
  const std::string prefix = argv[1];
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TDApplication application(argc, argv);
  CommonCreate();
  CloseSplash();
  const std::string text =
      "(2,L) (9,) (4,R) (7,LR) (6,RR) (1,LL) (8,RRL) (3,RRR) ()\n"
      "(5,) (3,L) (8,R) (1,LRL) (6,RL) (7,RR) (7,RR) (4,RLR) ()\n" +
      FullTreeText(19) + "\n";
  TSolvedTrees trees{text, {}, {{"TreeO.txt", 0}}};
  SolveTrees(
      text, [](const std::string&, std::uint64_t) {}, {},
      [&](const TTreeRange& Range) { trees.Ranges.push_back(Range); });
  FreeTree(Root);
  ShowTreePicture(nullptr, trees);
  TfTreePicture& window = *fTreePicture;
  window.resize(900, 600);
  bool saved = true;
  const auto shoot = [&](int Tree, double Zoom, const char* Name) {
    window.ChooseTree(Tree);
    window.ViewTree->FitTree();
    if (Zoom > 0) {
      window.ViewTree->SetZoom(Zoom);
      // The deepest levels, where the values are.
      window.ViewTree->ScrollTo(window.ViewTree->MaxOfsX() / 2, window.ViewTree->MaxOfsY());
    }
    saved = Shoot(window, prefix + "-" + Name + ".png") && saved;
  };
  shoot(1, 0, "small");
  shoot(2, 0, "incomplete");
  shoot(3, 0, "million-out");
  shoot(3, 1, "million-in");
  delete fTreePicture;
  CommonFree();
  return saved ? 0 : 1;
}

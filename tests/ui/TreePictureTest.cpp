/*
 * Checks the tree picture window against trees solved from small texts. Solved turns a text into
 * the trees the window shows, and Open shows a TfTreePicture over them. The fixture gives each
 * test its own settings file and a scripted message presenter, so the tests can choose the answers
 * to save prompts and read what was asked. Tests drive the spin box, zoom and save buttons with
 * QTest, then check labels, layout, painted pixels and saved files. A second window in the same
 * test reads what the first wrote into the settings when it was destroyed.
 */
#include <gtest/gtest.h>

#include <QSpinBox>
#include <QTest>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../TreeShapes.h"
#include "core/uMsg.h"
#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "solver/uTreeSolver.h"
#include "ui/ufTreePicture.h"

namespace {
// Answers each message with the next scripted button and keeps the texts.
class TScriptedPresenter : public TMessagePresenter {
 public:
  // Consumed front first, one per message answered; once empty, the button captioned Cancel is
  // sought.
  std::deque<TDlgButton> Answers;
  // Each answered message's text with its parameters filled in, in the order answered.
  std::vector<std::string> Shown;

  // Show answers synchronously, so no message is ever left on screen.
  bool Showing() const override { return false; }
  // Only entries with a negative Result are treated as unanswered, so calling again from a later
  // Index never answers one twice. The answer is found by caption: for buttons Yes, No, Cancel and
  // a queued mbNo, Result ends as 1. If no caption matches, the last button, set just before the
  // search, stays.
  void Show(std::size_t Index) override {
    for (std::size_t i = Index; i < Ignores.size(); ++i) {
      if (Ignores[i].Result >= 0) continue;
      Shown.push_back(ReplaceParam(Ignores[i].Msg, Ignores[i].Params));
      const std::string wanted = Answers.empty() ? "Cancel" : DlgButtonCaptions[Answers.front()];
      if (!Answers.empty()) Answers.pop_front();
      Ignores[i].Result = int(Ignores[i].Buttons.size()) - 1;
      for (std::size_t b = 0; b < Ignores[i].Buttons.size(); ++b)
        if (Ignores[i].Buttons[b] == wanted) Ignores[i].Result = int(b);
    }
  }
};

// Stands in for the save dialog: Execute always succeeds and yields the name given.
class TChosenName : public TFileDialog {
 public:
  explicit TChosenName(std::string Name) : Name(std::move(Name)) {}
  bool Execute() override {
    FileName = Name;
    return true;
  }
  std::string Name;
};

// SolveTrees reports each tree's range through the last callback, and these are collected in
// order. The progress callback ignores its calls. Parts pair file names with offsets into Text.
TSolvedTrees Solved(const std::string& Text, std::vector<TTextPart> Parts) {
  TSolvedTrees trees{Text, {}, std::move(Parts)};
  SolveTrees(
      Text, [](const std::string&, std::uint64_t) {}, {},
      [&](const TTreeRange& Range) { trees.Ranges.push_back(Range); });
  // Releases the tree the solve left in Root; the test only needs the collected ranges.
  FreeTree(Root);
  return trees;
}

class TreePicture : public ::testing::Test {
 protected:
  // The settings directory lies under UserDir and is removed in TearDown. The program's presenter
  // is kept so that it can be put back.
  void SetUp() override {
    Dir = UserDir + "tree-picture/";
    std::filesystem::create_directories(Dir);
    SettingsPath = Dir + "settings.ini";
    IniFile = new TDIniFile(SettingsPath);
    SavedPresenter = MessagePresenter;
    MessagePresenter = &Presenter;
  }
  void TearDown() override {
    // The window goes first, because destroying it writes its settings. IniFile and the presenter
    // must still be in place then.
    Window.reset();
    MessagePresenter = SavedPresenter;
    delete IniFile;
    IniFile = nullptr;
    std::filesystem::remove_all(Dir);
  }
  // Trees is held by pointer, so it must outlive the window. Waiting for exposure lets painting
  // and key clicks reach a real window.
  TfTreePicture& Open(const TSolvedTrees& Trees) {
    Window = std::make_unique<TfTreePicture>(nullptr);
    Window->SetTrees(&Trees);
    Window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    return *Window;
  }
  // The view painted as it stands.
  const TDBitmap& Painted() {
    // grab forces a paint, which refills Bitmap before it is read.
    Window->ViewTree->grab();
    return Window->ViewTree->Bitmap;
  }
  TColor PixelAt(std::int64_t X, std::int64_t Y) {
    const TDBitmap& bitmap = Painted();
    // Masking keeps the low 24 bits, so colours compare without the top byte.
    return bitmap.PixelToColor(*bitmap.GetPixAddr(std::int32_t(X), std::int32_t(Y))) & 0xFFFFFF;
  }

  std::string Dir, SettingsPath;
  TScriptedPresenter Presenter;
  TMessagePresenter* SavedPresenter = nullptr;
  std::unique_ptr<TfTreePicture> Window;
};

// The first line is a complete tree whose answer is 9 2 4. The second line has no value for L but
// has a node below it, LL, so its answer is not complete.
const std::string TwoFiles = "(2,L) (9,) (4,R) ()\n(1,) (3,LL) ()\n";
}  // namespace

// The chooser names the tree's file and answer; the picture shows the tree the number chose,
// its missing node marked.
TEST_F(TreePicture, ChoosingATreeShowsItsFileAnswerAndPicture) {
  // The second part starts at the second tree's text, so tree 2 belongs to second.txt.
  const TSolvedTrees trees = Solved(TwoFiles, {{"first.txt", 0}, {"second.txt", TwoFiles.find("(1,)")}});
  TfTreePicture& window = Open(trees);
  EXPECT_EQ(window.Tree(), 1);
  EXPECT_EQ(window.SpinTree->maximum(), 2);
  EXPECT_NE(window.LabelFile->Caption().find("first.txt"), std::string::npos);
  EXPECT_EQ(window.LabelAnswer->Caption(), "9 2 4 ");
  EXPECT_EQ(window.Layout().Count(), 3);

  // Key_Up raises the spin box by one, from tree 1 to tree 2.
  window.SpinTree->setFocus();
  QTest::keyClick(window.SpinTree, Qt::Key_Up);
  EXPECT_EQ(window.Tree(), 2);
  EXPECT_NE(window.LabelFile->Caption().find("second.txt"), std::string::npos);
  EXPECT_EQ(window.LabelAnswer->Caption(), "not complete");
  ASSERT_EQ(window.Layout().Count(), 3);
  // Root, the left child without a value, and its left child, each where the layout says.
  const TTreeScale scale = window.ViewTree->ViewScale();
  // Sampling one pixel inside the right edge of each node's circle, at that level's height, hits
  // the ring colour.
  const double radius = scale.NodeSize() / 2;
  for (std::int32_t level = 0; level < 3; ++level) {
    const std::int32_t node = window.Layout().Order[std::size_t(level)];
    // A node flagged nfMissing is ringed in TreeMissingColor. Here that is the level-1 node L.
    const TColor ring = window.Shape().Nodes[std::size_t(node)].Flags & nfMissing ? TreeMissingColor : TreeNodeColor;
    EXPECT_EQ(
        PixelAt(scale.NodeX(window.Layout().X[std::size_t(level)]) + std::int64_t(radius) - 1, scale.LevelY(level)),
        ring)
        << level;
  }
  EXPECT_EQ(window.Shape().MissingCount, 1u);
}

// Zoom In doubles, Fit brings the whole tree into view.
TEST_F(TreePicture, ZoomButtonsAndFit) {
  // The tree is wide enough that two zoom steps beyond the fit overflow the view.
  const std::string text = FullTreeText(9);
  const TSolvedTrees trees = Solved(text, {});
  TfTreePicture& window = Open(trees);
  const double fitted = window.ViewTree->Zoom();
  EXPECT_LE(window.ViewTree->ContentWidth(), window.ViewTree->width());
  QTest::mouseClick(window.ButtonZoomIn, Qt::LeftButton);
  QTest::mouseClick(window.ButtonZoomIn, Qt::LeftButton);
  // Two Zoom In clicks double the zoom twice: 2 × 2 = 4 times the fitted zoom.
  EXPECT_DOUBLE_EQ(window.ViewTree->Zoom(), 4 * fitted);
  // A positive MaxOfsX means the content is wider than the view and can scroll.
  EXPECT_GT(window.ViewTree->MaxOfsX(), 0);
  QTest::mouseClick(window.ButtonFit, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(window.ViewTree->Zoom(), fitted);
  EXPECT_EQ(window.ViewTree->MaxOfsX(), 0);
}

// The whole tree (Yes) or the part in view (No), in the format of the name's extension.
TEST_F(TreePicture, SavesTheWholeTreeOrTheView) {
  const TSolvedTrees trees = Solved(TwoFiles, {});
  TfTreePicture& window = Open(trees);
  struct Case {
    const char* name;
    TDlgButton answer;
    bool whole;
  };
  // Yes saves the whole tree and No the view. The extension picks the format, and a name without
  // one gets .png.
  for (const Case& c : {Case{"whole.png", mbYes, true}, Case{"view.bmp", mbNo, false}, Case{"whole.gif", mbYes, true},
                        Case{"noext", mbYes, true}}) {
    SCOPED_TRACE(c.name);
    window.SaveDialog1 = std::make_unique<TChosenName>(Dir + c.name);
    Presenter.Answers = {c.answer};
    QTest::mouseClick(window.ButtonSave, Qt::LeftButton);
    const std::string file = Dir + c.name + (FileExtension(c.name).empty() ? ".png" : "");
    TDBitmap saved;
    ASSERT_TRUE(saved.LoadFromFile(file));
    // The whole picture is measured at WholeScale, with room for the answer line below the tree.
    const TTreeScale scale = window.ViewTree->WholeScale();
    if (c.whole) {
      EXPECT_EQ(saved.Width(), WholePictureWidth(window.Layout(), scale, window.LabelAnswer->Caption()));
      EXPECT_EQ(saved.Height(), TreePictureHeight(window.Layout(), scale) + AnswerLineHeight);
    } else {
      EXPECT_EQ(saved.Width(), window.ViewTree->ViewWidth());
      EXPECT_EQ(saved.Height(), window.ViewTree->ViewHeight());
    }
  }
  // Cancel saves nothing.
  window.SaveDialog1 = std::make_unique<TChosenName>(Dir + "cancelled.png");
  // Cancel at the whole-or-view prompt writes no file.
  Presenter.Answers = {mbCancel};
  QTest::mouseClick(window.ButtonSave, Qt::LeftButton);
  EXPECT_FALSE(std::filesystem::exists(Dir + "cancelled.png"));
}

// A whole tree too large for a picture file says so and offers the view instead.
TEST_F(TreePicture, TooLargeWholeTreeOffersTheView) {
  const std::string text = FullTreeText(14);
  const TSolvedTrees trees = Solved(text, {});
  TfTreePicture& window = Open(trees);
  window.ViewTree->SetZoom(1);
  // At zoom 1 this tree is larger than a picture file can hold, which the rest of the test relies
  // on.
  ASSERT_FALSE(WholePictureFits(window.Layout(), window.ViewTree->WholeScale()));
  window.SaveDialog1 = std::make_unique<TChosenName>(Dir + "large.png");
  // Yes asks for the whole tree, which brings a second message about the size. Cancel there saves
  // nothing.
  Presenter.Answers = {mbYes, mbCancel};
  QTest::mouseClick(window.ButtonSave, Qt::LeftButton);
  EXPECT_FALSE(std::filesystem::exists(Dir + "large.png"));
  ASSERT_EQ(Presenter.Shown.size(), 2u);
  EXPECT_NE(Presenter.Shown[1].find("more than one picture holds"), std::string::npos);

  // This time Yes at the second message accepts the view, so the saved width is the view's.
  Presenter.Answers = {mbYes, mbYes};
  QTest::mouseClick(window.ButtonSave, Qt::LeftButton);
  TDBitmap saved;
  ASSERT_TRUE(saved.LoadFromFile(Dir + "large.png"));
  EXPECT_EQ(saved.Width(), window.ViewTree->ViewWidth());
}

// Place, size, the chosen tree and its zoom come back with the next window.
TEST_F(TreePicture, KeepsPlaceTreeAndZoom) {
  // Three trees: the two from TwoFiles, then a full one as tree 3.
  const TSolvedTrees trees = Solved(TwoFiles + FullTreeText(6), {});
  {
    TfTreePicture& window = Open(trees);
    window.resize(700, 500);
    window.ChooseTree(3);
    window.ViewTree->SetZoom(0.75);
    window.ViewTree->ScrollTo(40, 10);
    window.hide();
    // Destroying the window writes its place, tree, zoom and scroll, which the next Open reads.
    Window.reset();
  }
  TfTreePicture& window = Open(trees);
  EXPECT_EQ(window.Tree(), 3);
  EXPECT_DOUBLE_EQ(window.ViewTree->Zoom(), 0.75);
  EXPECT_EQ(window.ViewTree->OfsX(), 40);
  EXPECT_EQ(window.size(), QSize(700, 500));
  // Another tree is fitted, not shown at the kept zoom.
  window.ChooseTree(1);
  window.ChooseTree(3);
  EXPECT_NE(window.ViewTree->Zoom(), 0.75);
}

// Without a run there is nothing to draw, and saving asks nothing.
TEST_F(TreePicture, NoTrees) {
  // A default TSolvedTrees has no trees, so Tree() is 0 and the layout is empty.
  const TSolvedTrees none;
  TfTreePicture& window = Open(none);
  EXPECT_EQ(window.Tree(), 0);
  EXPECT_EQ(window.Layout().Count(), 0);
  QTest::mouseClick(window.ButtonSave, Qt::LeftButton);
  EXPECT_TRUE(Presenter.Shown.empty());
  // Paints once with nothing to draw; the test passes if this returns.
  Painted();
}

// Closed with the program, still shown: the chosen tree is kept all the same.
TEST_F(TreePicture, KeepsTheTreeWhenDestroyedShown) {
  const TSolvedTrees trees = Solved(TwoFiles, {});
  // The window is destroyed without hide, and tree 2 is still read back by the next window.
  Open(trees).ChooseTree(2);
  Window.reset();
  EXPECT_EQ(Open(trees).Tree(), 2);
}

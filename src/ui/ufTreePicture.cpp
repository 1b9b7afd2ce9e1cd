/*
 * Shows the trees of a solved run one at a time in a zoomable viewer and saves them as picture
 * files. TfTreePicture owns the shape, layout and answer of the chosen tree, builds them in
 * ShowTree and lends them to TTreePictureView by pointer. The view turns each zoom into a source
 * rectangle kept within 32 bits and paints only the visible part. The saved tree number is read
 * with the form position, and the view's saved zoom is applied once, to the first tree drawn. A
 * single window is reached through fTreePicture.
 */
#include "ui/ufTreePicture.h"

#include <QHideEvent>
#include <QSpinBox>
#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "core/uMsg.h"
#include "core/uOutputFormat.h"
#include "core/uStrings.h"
#include "core/uTranslate.h"
#include "files/uDIniFile.h"
#include "ui/uBusyCursor.h"
#include "ui/uDIniFileUi.h"
#include "ui/uDictionaryUi.h"
#include "ui/uOpenDialog.h"

// Set by the constructor and cleared by the destructor only while it still points at that window.
TfTreePicture* fTreePicture = nullptr;

namespace {
constexpr int Margin = 8, RowHeight = 24, ButtonWidth = 104, SaveWidth = 128, SpinWidth = 100, LabelWidth = 48;
// A picture's size in pixels must stay inside 32 bits.
constexpr double LargestSource = double(1 << 30);
// Zoom In and Zoom Out: four wheel notches.
constexpr double ZoomButtonStep = 2;
// An answer of a million values is shown by its beginning.
constexpr std::size_t ShownAnswer = 2000;
constexpr const char* PictureFilter =
    "Portable Network Graphics (*.png)|*.png|JPEG Compilant (*.jpg)|*.jpg;*.jpeg;*.jfif|"
    "Graphics Interchange Format (*.gif)|*.gif|Windows or OS/2 Bitmaps (*.bmp)|*.bmp";

// Whole numbers with the regional digit grouping.
std::string Count(std::int64_t Value) { return NumberToText(Value, 0, ofRegional); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// The viewer

TTreePictureView::TTreePictureView(const std::string& Name, QWidget* Parent) : TDImage(Name, Parent) {
  SetEnableZoom(true);
  HandScroll = true;
}

void TTreePictureView::SetTree(const TTreeShape* Shape, const TTreeLayout* Layout) {
  FShape = Shape;
  // Both pointers and a non-empty layout are needed; a null FLayout makes every other method treat
  // the view as empty.
  FLayout = Layout && Shape && Layout->Count() > 0 ? Layout : nullptr;
  // FBase shrinks the natural width to at most 2^30 picture pixels: a natural width of 2^31 gives
  // FBase 2, anything up to 2^30 gives 1.
  FBase = FLayout ? std::max(1.0, double(TreePictureWidth(*FLayout, TTreeScale::AtZoom(1))) / LargestSource) : 1;
  UpdateSource();
  Invalidate();
}

void TTreePictureView::SetZoom(double Value) {
  // A zoom not set by FitTree ends the fitted state, so later resizes keep the user's zoom.
  if (!FFitting) FFitted = false;
  // Out no further than the whole tree a pixel wide: the picture's height stays within 32 bits.
  if (FLayout) Value = std::max(Value, FBase / double(TreePictureWidth(*FLayout, TTreeScale::AtZoom(1))));
  TDImage::SetZoom(Value);
  UpdateSource();
}

void TTreePictureView::resizeEvent(QResizeEvent* Event) {
  TDImage::resizeEvent(Event);
  if (FFitted) FitTree();
}

// The picture's rows keep a least height, so its height in picture pixels follows the zoom.
void TTreePictureView::UpdateSource() {
  if (!FLayout) return SetSourceRect({});
  // The source width is the natural width over FBase and does not depend on the zoom. The height
  // is the painted height divided back by the zoom, so it grows as the zoom falls: 500 painted
  // pixels at zoom 0.01 give 50000.
  const TTreeScale scale = TTreeScale::AtZoom(Zoom() / FBase);
  const double width = std::ceil(double(TreePictureWidth(*FLayout, TTreeScale::AtZoom(1))) / FBase);
  const double height = std::ceil(double(TreePictureHeight(*FLayout, scale)) / Zoom());
  // Both sides are clamped to 2^30 and the rectangle is inclusive, hence the minus one.
  SetSourceRect(
      {0, 0, std::int32_t(std::min(width, LargestSource)) - 1, std::int32_t(std::min(height, LargestSource)) - 1});
}

void TTreePictureView::FitTree() {
  if (!FLayout) return;
  SetDisplayMode(dmCustom);
  // The smaller of the two ratios makes both sides fit: a view 800 wide over a natural width of
  // 4000 gives 0.2 unless the height needs less.
  const double natural = std::min(double(width()) / double(TreePictureWidth(*FLayout, TTreeScale::AtZoom(1))),
                                  double(height()) / (FLayout->Levels() * NaturalRow));
  // FFitting keeps this SetZoom from clearing FFitted.
  FFitting = true;
  // The fit is capped at twice the natural size and multiplied by FBase, because the viewer's zoom
  // counts picture pixels.
  SetZoom(std::min(2.0, natural) * FBase);
  FFitting = false;
  FFitted = true;
  ScrollTo(0, 0);
}

TTreeScale TTreePictureView::ViewScale() const {
  TTreeScale scale = TTreeScale::AtZoom(Zoom() / FBase);
  // A centred tree smaller than the view is shifted by half the spare room; otherwise it moves by
  // the scroll offset.
  scale.Left += Center() && ContentWidth() < ViewWidth() ? (ViewWidth() - ContentWidth()) / 2 : -OfsX();
  scale.Top += Center() && ContentHeight() < ViewHeight() ? (ViewHeight() - ContentHeight()) / 2 : -OfsY();
  return scale;
}

void TTreePictureView::DoFill() {
  if (FLayout && ViewWidth() > 0 && ViewHeight() > 0) {
    // The painter places every pixel itself: on a dense screen it is given the device's pixels,
    // so that the tree is drawn at their resolution instead of magnified.
    const std::int64_t pixels = Bitmap.Scale();
    const TDBitmap::TPixelUnits inPixels(Bitmap);
    // The clip rectangle is in device pixels, matching the painter's scale below.
    Bitmap.SetClipRect({0, 0, std::int32_t(ViewWidth() * pixels - 1), std::int32_t(ViewHeight() * pixels - 1)});
    const TTreeScale scale = ViewScale();
    const std::int64_t left = (scale.Left - WholeScale().Left) * pixels, top = scale.Top * pixels;
    // At a deep zoom the content reaches past 32-bit coordinates, so the bar is clamped to -1 and
    // INT32_MAX.
    Bitmap.Bar(std::int32_t(std::max<std::int64_t>(left, -1)), std::int32_t(std::max<std::int64_t>(top, -1)),
               std::int32_t(std::min<std::int64_t>(left + ContentWidth() * pixels - 1, INT32_MAX)),
               std::int32_t(std::min<std::int64_t>(top + ContentHeight() * pixels - 1, INT32_MAX)), TreeBackColor,
               ef16);
    FPainter.Paint(Bitmap, *FShape, *FLayout, scale.Times(pixels));
    Bitmap.ResetClipRect();
  }
  // The base fill runs after the tree is painted, with or without a tree.
  TDImage::DoFill();
}

// ---------------------------------------------------------------------------------------------
// The window

TfTreePicture::TfTreePicture(QWidget* Owner) : TDForm("fTreePicture", Owner) {
  SetCaption("Tree Picture");
  LabelTree = new TDLabel("LabelTree", Client());
  LabelTree->SetBevelOuter(bvNone);
  LabelTree->SetCaption("Tree:");
  SpinTree = new QSpinBox(Client());
  SpinTree->setObjectName("SpinTree");
  SpinTree->setRange(0, 0);
  // A number is taken once typed whole: each tree may take a while to draw.
  SpinTree->setKeyboardTracking(false);
  connect(SpinTree, &QSpinBox::valueChanged, this, [this](int Value) {
    // Equal values come back when the box is set to the tree already shown.
    if (Value != FTree) ChooseTree(Value);
  });
  LabelFile = new TDLabel("LabelFile", Client());
  LabelFile->SetBevelOuter(bvNone);
  LabelAnswer = new TDLabel("LabelAnswer", Client());
  LabelAnswer->SetBevelOuter(bvLowered);
  ButtonZoomOut = new TDButton("ButtonZoomOut", Client(), "Zoom Out");
  ButtonZoomIn = new TDButton("ButtonZoomIn", Client(), "Zoom In");
  ButtonFit = new TDButton("ButtonFit", Client(), "&Fit to Window");
  ButtonSave = new TDButton("ButtonSave", Client(), "&Save Picture...");
  ViewTree = new TTreePictureView("ViewTree", Client());
  connect(ButtonZoomOut, &QPushButton::clicked, this,
          [this] { ViewTree->ZoomKeepCenter(ViewTree->Zoom() / ZoomButtonStep); });
  connect(ButtonZoomIn, &QPushButton::clicked, this,
          [this] { ViewTree->ZoomKeepCenter(ViewTree->Zoom() * ZoomButtonStep); });
  connect(ButtonFit, &QPushButton::clicked, this, [this] { ViewTree->FitTree(); });
  connect(ButtonSave, &QPushButton::clicked, this, [this] { SavePicture(); });
  auto dialog = std::make_unique<TOpenDialog>(this, Translate("Save Picture"));
  dialog->Save = true;
  SaveDialog1 = std::move(dialog);
  SaveDialog1->Filter = PictureFilter;
  SetClientSize(800, 560);
  TranslateForm(*this);
  SetOnRWOptions([this](TDForm&, bool Save) { RWOptions(Save); });
  fTreePicture = this;
}

TfTreePicture::~TfTreePicture() {
  // Closed with the program: kept as when it is hidden.
  if (isVisible()) RWOptions(true);
  if (fTreePicture == this) fTreePicture = nullptr;
}

void TfTreePicture::Resized() {
  const int width = Client()->width(), height = Client()->height();
  int right = width - Margin;
  // The buttons go from right to left, 4 pixels apart. At a width of 800, Save sits at 664, Fit at
  // 556, Zoom In at 448 and Zoom Out at 340, which leaves right at 336 as the bound of LabelFile.
  for (TDButton* button : {ButtonSave, ButtonFit, ButtonZoomIn, ButtonZoomOut}) {
    const int w = button == ButtonSave ? SaveWidth : ButtonWidth;
    right -= w;
    button->setGeometry(right, Margin, w, RowHeight);
    right -= 4;
  }
  LabelTree->setGeometry(Margin, Margin, LabelWidth, RowHeight);
  SpinTree->setGeometry(Margin + LabelWidth, Margin, SpinWidth, RowHeight);
  const int fileLeft = Margin + LabelWidth + SpinWidth + 8;
  LabelFile->setGeometry(fileLeft, Margin, std::max(0, right - fileLeft), RowHeight);
  const int answerTop = Margin + RowHeight + 4;
  LabelAnswer->setGeometry(Margin, answerTop, width - 2 * Margin, RowHeight);
  const int viewTop = answerTop + RowHeight + 4;
  ViewTree->setGeometry(0, viewTop, width, std::max(0, height - viewTop));
}

void TfTreePicture::RWOptions(bool Save) {
  if (!IniFile) return;
  RWFormPos(*IniFile, *this, Save);
  if (!Save) {
    // A missing key gives 0, and 0 matches no tree because trees count from 1.
    FSavedTree = IniFile->ValueExists(Name(), "Tree") ? IniFile->ReadNum(Name(), "Tree", 0) : 0;
    // SetTrees shows this tree when the run has it.
    FTree = FSavedTree;
    return;
  }
  IniFile->WriteNum(Name(), "Tree", FTree);
  // The view's zoom is saved only while a tree is drawn.
  if (FLayout.Count() > 0) ViewTree->RWOptions(*IniFile, true);
}

void TfTreePicture::hideEvent(QHideEvent* Event) {
  TDForm::hideEvent(Event);
  // Only hides the program asks for save; spontaneous ones, such as minimizing, do not.
  if (!Event->spontaneous()) RWOptions(true);
}

void TfTreePicture::SetTrees(const TSolvedTrees* Trees) {
  FTrees = Trees;
  const std::int32_t count = Trees ? std::int32_t(std::min<std::size_t>(Trees->Ranges.size(), INT32_MAX)) : 0;
  const QSignalBlocker blocker(SpinTree);
  // The range is 0..0 with no trees, else 1..count.
  SpinTree->setRange(std::min(1, count), count);
  const std::int32_t chosen = FTree >= 1 && FTree <= count ? FTree : std::min(1, count);
  FTree = -1;  // shown afresh, even when it is the same number
  ChooseTree(chosen);
}

void TfTreePicture::ChooseTree(std::int32_t Number) {
  const std::int32_t count = SpinTree->maximum();
  // With no trees both bounds are 0, so any number becomes 0.
  Number = std::clamp(Number, std::min(1, count), count);
  if (Number == FTree) return;
  FTree = Number;
  {
    const QSignalBlocker blocker(SpinTree);
    SpinTree->setValue(Number);
  }
  ShowTree();
  // The zoom kept in the settings applies to the tree kept there; another tree is fitted.
  if (!FSavedViewApplied && FSavedTree == Number && FLayout.Count() > 0 && IniFile) {
    ViewTree->RWOptions(*IniFile, false);
    ViewTree->SetDisplayMode(dmCustom);
  } else {
    ViewTree->FitTree();
  }
  // The flag is set only once a tree has drawn, so an empty or failed first tree keeps the saved
  // zoom for later.
  if (FLayout.Count() > 0) FSavedViewApplied = true;
}

void TfTreePicture::ShowTree() {
  // The view is detached first because it points into FShape and FLayout, which are cleared next.
  ViewTree->SetTree(nullptr, nullptr);
  FShape.Clear();
  FLayout.Clear();
  FAnswer.clear();
  if (!FTrees || FTree < 1) {
    LabelFile->SetCaption(Translate("No trees: read a tree file first."));
    LabelAnswer->SetCaption("");
    return;
  }
  const auto index = std::size_t(FTree - 1);
  const TBusyCursor busy;
  // On a memory failure the partly built structures are cleared, and the view is left without a
  // tree.
  try {
    BuildTreeShape(FTrees->Text, FTrees->Ranges[index], FShape);
    LayOutTree(FShape, FLayout);
  } catch (const std::bad_alloc&) {
    FShape.Clear();
    FLayout.Clear();
    ErrorMessage("Not enough memory to draw tree %1.", {Count(FTree)});
    return;
  }
  FAnswer = ShapeAnswer(FShape);
  const std::string file = FTrees->FileOf(index);
  std::string where = Translate("trees: %1"), nodes = Translate("nodes: %1");
  Replace(where, "%1", Count(std::int64_t(FTrees->Ranges.size())));
  Replace(nodes, "%1", Count(FLayout.Count()));
  if (!file.empty()) where += ", " + file;
  LabelFile->SetCaption(where + ", " + nodes);
  // A long answer is cut at ShownAnswer characters and marked with an ellipsis.
  LabelAnswer->SetCaption(FAnswer.size() > ShownAnswer ? FAnswer.substr(0, ShownAnswer) + "..." : FAnswer);
  ViewTree->SetTree(&FShape, &FLayout);
}

void TfTreePicture::SavePicture() {
  if (FLayout.Count() == 0) return;
  const TDlgButton which =
      Confirmation("Save the whole tree? No saves only the part in view.", ButtonSet({mbYes, mbNo, mbCancel}));
  if (which == mbCancel) return;
  bool whole = which == mbYes;
  const TTreeScale scale = ViewTree->WholeScale();
  // A whole picture that will not fit can still be saved as the view, or not at all.
  if (whole && !WholePictureFits(FLayout, scale)) {
    const TDlgButton view = MessageDEx(
        "The whole tree at this zoom would be %1 x %2 pixels, more than one picture holds. Save the part in view?",
        {Count(TreePictureWidth(FLayout, scale)), Count(TreePictureHeight(FLayout, scale) + AnswerLineHeight)},
        mlConfirmation, ButtonSet({mbYes, mbCancel}));
    if (view != mbYes) return;
    whole = false;
  }
  // The first proposed name comes from the tree number; after that the last chosen name is
  // offered.
  if (FSaveName.empty()) FSaveName = "tree-" + std::to_string(FTree) + ".png";
  std::string name = FSaveName;
  if (!ExecuteDialog(*SaveDialog1, name)) return;
  // A name without an extension is saved as PNG.
  if (FileExtension(name).empty()) name += ".png";
  FSaveName = name;
  if (whole) SaveWhole(name);
  else SaveView(name);
}

bool TfTreePicture::SaveWhole(const std::string& FileName) {
  TDBitmap picture;
  TTreePainter painter;
  // When PaintWhole fails, nothing is written.
  if (!painter.PaintWhole(picture, FShape, FLayout, FAnswer, ViewTree->WholeScale())) return false;
  // A positive quality asks for it when the picture is a JPEG.
  return picture.SaveToFile(FileName, 90);
}

bool TfTreePicture::SaveView(const std::string& FileName) {
  TDBitmap picture;
  picture.SetSize(ViewTree->ViewWidth(), ViewTree->ViewHeight(), TreeBackColor);
  // A view of zero size gives an empty bitmap, and nothing is saved.
  if (picture.Empty()) return false;
  TTreePainter painter;
  painter.Paint(picture, FShape, FLayout, ViewTree->ViewScale());
  return picture.SaveToFile(FileName, 90);
}

void ShowTreePicture(QWidget* Owner, const TSolvedTrees& Trees) {
  // The constructor stores the new window in fTreePicture itself.
  if (!fTreePicture) new TfTreePicture(Owner);
  fTreePicture->SetTrees(&Trees);
  fTreePicture->show();
  fTreePicture->raise();
  fTreePicture->activateWindow();
}

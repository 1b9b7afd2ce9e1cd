// The tree-picture window: the trees of the last run one at a time - chosen by number, with the
// file each came from and its answer - drawn in the image viewer, zoomed from every value down
// to a million nodes at a glance, and saved as a picture file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "files/uFiles.h"
#include "gfx/uTreeLayout.h"
#include "gfx/uTreePainter.h"
#include "solver/uTreeShape.h"
#include "ui/uDButton.h"
#include "ui/uDForm.h"
#include "ui/uDImage.h"
#include "ui/uDLabel.h"

class QSpinBox;

// The viewer of one tree: paints only what is in view, and keeps rows at least MinRowPixels
// apart however far out it is zoomed.
class TTreePictureView : public TDImage {
 public:
  TTreePictureView(const std::string& Name, QWidget* Parent);

  // Not owned; null for none.
  void SetTree(const TTreeShape* Shape, const TTreeLayout* Layout);
  void SetZoom(double Value) override;
  // The whole tree in view, at most twice its natural size; kept so when the view is resized,
  // until another zoom is chosen.
  void FitTree();
  bool Fitted() const { return FFitted; }
  // Where the tree lies on the control's bitmap now.
  TTreeScale ViewScale() const;
  // The whole tree at the zoom shown.
  TTreeScale WholeScale() const { return TTreeScale::AtZoom(Zoom() / FBase); }

 protected:
  void DoFill() override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  const TTreeShape* FShape = nullptr;
  bool FFitted = false, FFitting = false;
  const TTreeLayout* FLayout = nullptr;
  // Picture pixels per natural pixel, so that the picture's size stays within 32 bits.
  double FBase = 1;
  TTreePainter FPainter;

  void UpdateSource();
};

class TfTreePicture : public TDForm {
 public:
  explicit TfTreePicture(QWidget* Owner);
  ~TfTreePicture() override;

  // Not owned: the run's trees stay with the main window. Shows the tree chosen before when
  // the run has it, else the first.
  void SetTrees(const TSolvedTrees* Trees);
  // From 1; 0 when there are no trees.
  std::int32_t Tree() const { return FTree; }
  void ChooseTree(std::int32_t Number);
  const TTreeShape& Shape() const { return FShape; }
  const TTreeLayout& Layout() const { return FLayout; }
  // "Save Picture...": the whole tree or the view, as the extension of the chosen name says.
  void SavePicture();
  bool SaveWhole(const std::string& FileName);
  bool SaveView(const std::string& FileName);

  QSpinBox* SpinTree;
  TDLabel *LabelTree, *LabelFile, *LabelAnswer;
  TDButton *ButtonFit, *ButtonZoomIn, *ButtonZoomOut, *ButtonSave;
  TTreePictureView* ViewTree;
  std::unique_ptr<TFileDialog> SaveDialog1;

 protected:
  void Resized() override;
  void hideEvent(QHideEvent* Event) override;

 private:
  const TSolvedTrees* FTrees = nullptr;
  std::int32_t FTree = 0;
  // The tree and zoom kept in the settings file apply once, to the first tree shown.
  std::int32_t FSavedTree = 0;
  bool FSavedViewApplied = false;
  TTreeShape FShape;
  TTreeLayout FLayout;
  std::string FAnswer;
  std::string FSaveName;

  void RWOptions(bool Save);
  void ShowTree();
};

// Created on first use and kept.
extern TfTreePicture* fTreePicture;

// Opens the window over Trees (kept by the caller while the window may show them).
void ShowTreePicture(QWidget* Owner, const TSolvedTrees& Trees);

// The base of the framework's painted controls: the control shows only its own bitmap, which
// FillBitmap prepares whenever the control was invalidated or resized.
#pragma once

#include <QWidget>
#include <string>

#include "gfx/uDBitmap.h"

class TDWinControl : public QWidget {
 public:
  TDWinControl(const std::string& Name, QWidget* Parent);

  TDBitmap Bitmap;
  bool IsFocused = false;
  TColor Color = clBtnFace;

  void Invalidate();
  // Parent's name + "." + own name; the own name alone without a parent.
  std::string FullName() const;

 protected:
  bool NeedFill = true;
  // Sizes the bitmap to the control with its colour; derived controls draw their content.
  virtual void FillBitmap();

  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
};

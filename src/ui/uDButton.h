// The owner-drawn push button: a face painted into a bitmap, hover brightening, a rounded
// shape, an optional glyph, arrow faces, toggling and click sounds.
#pragma once

#include <QPushButton>
#include <cstdint>
#include <string>

#include "gfx/uDBitmap.h"

enum THighlight : std::uint8_t { hlNone, hlRect, hlBar, hlRectMov, hlBarHorz, hlBarVert, hlUnderlight };
enum TButtonLayout : std::uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Outline colours of default and cancel buttons; set when the first button is created.
extern TColor DefaultFrameColor, CancelFrameColor, DefaultCancelFrameColor;

class TDButton : public QPushButton {
 public:
  TDButton(const std::string& Name, QWidget* Parent);
  TDButton(const std::string& Name, QWidget* Parent, const std::string& Caption) : TDButton(Name, Parent) {
    SetCaption(Caption);
  }

  std::string Name() const { return objectName().toStdString(); }
  std::string Caption() const { return text().toStdString(); }
  void SetCaption(const std::string& Value) { setText(QString::fromStdString(Value)); }

  // A click flips Down.
  bool AutoChange = false;
  bool Cancel = false;
  // A caption that marks no key gets its first letter as key; off for buttons alike in one
  // window, which would share it.
  bool AutoKey = true;
  std::int32_t Tag = 0;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // The caption's colour; the button-text colour until set.
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  void SetEnabled(bool Value);
  THighlight Highlight() const { return FHighlight; }
  void SetHighlight(THighlight Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  std::int32_t Margin() const { return FMargin; }
  // Values below -1 are ignored.
  void SetMargin(std::int32_t Value);
  std::int32_t Spacing() const { return FSpacing; }
  void SetSpacing(std::int32_t Value);

  bool Small() const { return FSmall; }
  std::int32_t Corner() const { return FCorner; }
  const TDBitmap& Face() const { return FFace; }
  const TDBitmap& Glyph() const { return FGlyph; }
  // Takes the place of the glyph found by the button's name.
  void SetGlyph(const TDBitmap& Value);
  // The width that shows the caption on one line without shortening (beside the glyph, which it
  // loads when not yet loaded).
  std::int32_t CaptionWidth();

 protected:
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  TColor FColor;
  bool FDown = false;
  THighlight FHighlight = hlUnderlight;
  TButtonLayout FLayout = blGlyphLeft;
  std::int32_t FMargin = -1, FSpacing = 4;
  bool FSmall = false;
  std::int32_t FCorner = 0;
  bool MouseInside = false;
  bool LastPressed = false;
  bool GlyphLoaded = false;
  // The hint shows the caption that had to be shortened; a hint the owner set stays.
  bool CaptionHint = false;
  TColor FFontColor = clBtnText;
  // Set once the caption was processed at the first polish.
  bool CaptionProcessed = false;
  TDBitmap FFace;
  TDBitmap FGlyph;

  void ProcessCaption();
  void LoadGlyph();
  void PaintFace(bool Pressed);
  void PaintContent(bool Pressed, bool& Arrow);
  void PaintEdges(bool Pressed);
  void PlayPressSound(bool Pressed);
};

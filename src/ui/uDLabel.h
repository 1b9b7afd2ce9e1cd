// The painted label: bevels, an optional frame, a soft gradient face in its colour and a caption
// that can carry a shadow, be blended with an effect, be rotated or be shown as a segment display.
// Alt with the caption's accelerator character moves the focus to FocusControl.
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gfx/uGraph.h"
#include "ui/uDForm.h"
#include "ui/uDWinControl.h"
#include "ui/uDispl.h"

class QShortcut;

enum TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
// A label is framed or not: bsNone or bsSingle of the forms' border styles.
using TBorderStyle = TFormBorderStyle;

class TDLabel : public TDWinControl {
 public:
  TDLabel(const std::string& Name, QWidget* Parent);
  ~TDLabel() override;

  const std::string& Caption() const { return FCaption; }
  // "&" marks the accelerator character.
  void SetCaption(const std::string& Value);
  // clNone leaves the face unpainted.
  void SetColor(TColor Value);
  QWidget* FocusControl() const { return FFocusControl; }
  void SetFocusControl(QWidget* Value);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // ef00 hides the text.
  TEffect FontEffect() const { return FFontEffect; }
  void SetFontEffect(TEffect Value);
  // In 1024ths of a full turn.
  std::int16_t FontAngle() const { return FFontAngle; }
  void SetFontAngle(std::int16_t Value);
  std::int32_t FontShadow() const { return FFontShadow; }
  void SetFontShadow(std::int32_t Value);

  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  std::int32_t BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(std::int32_t Value);
  std::int32_t BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(std::int32_t Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // Kept with the form; the painting does not depend on it.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  // Used only while its Enabled is set; changes repaint the label.
  TDispl& Displ() { return FDispl; }
  // Copies the settings.
  void SetDispl(const TDispl& Value) { FDispl.Assign(Value); }

  // The width that shows the caption on one line without shortening; 0 when it wraps or shows
  // no text.
  std::int32_t CaptionWidth() const;

  // Runs after the label has painted its bitmap.
  std::function<void(TDLabel& Sender)> OnPaint;

 protected:
  void FillBitmap() override;

 private:
  std::string FCaption;
  QPointer<QWidget> FFocusControl;
  QMetaObject::Connection FocusControlGone;
  QShortcut* Accelerator;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlCenter;
  bool FWordWrap = false;
  TEffect FFontEffect = ef16;
  std::int16_t FFontAngle = 0;
  std::int32_t FFontShadow = 0;
  TBevelCut FBevelInner = bvNone, FBevelOuter = bvRaised;
  std::int32_t FBevelWidth = 1, FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
  bool FTransparent = false;
  TDispl FDispl;
  std::unique_ptr<TDBitmap> TextBitmap;

  // Stores Value and repaints; with OnlyChanges nothing happens when it is unchanged.
  template <typename T>
  void SetAndRepaint(T& Field, const T& Value, bool OnlyChanges);
  void UpdateAccelerator();
  void AcceleratorPressed();
  void DrawBevel(TDRect& R, TBevelCut Cut);
  // The text bitmap at the label's size, filled with Color.
  TDBitmap& ClearTextBitmap();
  void DrawCaption(TDRect R);
  void DrawSegments(TDBitmap& Target, const TDRect& R);
};

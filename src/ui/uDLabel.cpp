/*
 * Paints the label into its bitmap in layers from the outside in: an optional double 3D frame, the
 * outer bevel, BorderWidth rings in Color, the inner bevel, a gradient face and then the caption,
 * each layer shrinking one shared rectangle. Plain text goes straight onto the face, while blended
 * or rotated text is drawn into a separate text bitmap first and then put onto the face. When the
 * segment display is enabled it replaces the text drawing. A window-wide shortcut made from the
 * caption's "&" character moves the focus to FocusControl.
 */
#include "ui/uDLabel.h"

#include <QShortcut>

#include "core/uStrings.h"

namespace {
void Shrink(TDRect& R, std::int32_t By) {
  R.Left += By;
  R.Top += By;
  R.Right -= By;
  R.Bottom -= By;
}

bool CanFocus(const QWidget& Control) {
  return Control.isEnabled() && Control.isVisible() && Control.focusPolicy() != Qt::NoFocus;
}
}  // namespace

TDLabel::TDLabel(const std::string& Name, QWidget* Parent)
    : TDWinControl(Name, Parent), Accelerator(new QShortcut(this)), FDispl([this] { Invalidate(); }) {
  Accelerator->setContext(Qt::WindowShortcut);
  connect(Accelerator, &QShortcut::activated, this, [this] { AcceleratorPressed(); });
  resize(64, 64);
}

TDLabel::~TDLabel() = default;

template <typename T>
void TDLabel::SetAndRepaint(T& Field, const T& Value, bool OnlyChanges) {
  // The setters for colour, bevels, border width and transparency pass false, so they repaint even
  // when the value is unchanged.
  if (OnlyChanges && Field == Value) return;
  Field = Value;
  Invalidate();
}

void TDLabel::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  UpdateAccelerator();
  Invalidate();
}

void TDLabel::SetColor(TColor Value) { SetAndRepaint(Color, Value, false); }

void TDLabel::SetFocusControl(QWidget* Value) {
  // The previous focus control's destroyed connection is dropped first, so a control that is no
  // longer linked cannot clear the key when it goes.
  disconnect(FocusControlGone);
  FFocusControl = Value;
  // When the focus control is destroyed, the key is cleared so the accelerator no longer claims
  // its letter; the QPointer itself turns null.
  if (Value) FocusControlGone = connect(Value, &QObject::destroyed, this, [this] { Accelerator->setKey({}); });
  UpdateAccelerator();
  Invalidate();
}

void TDLabel::SetAlignment(TAlignment Value) { SetAndRepaint(FAlignment, Value, true); }
void TDLabel::SetLayout(TTextLayout Value) { SetAndRepaint(FLayout, Value, true); }
void TDLabel::SetWordWrap(bool Value) { SetAndRepaint(FWordWrap, Value, true); }
void TDLabel::SetFontEffect(TEffect Value) { SetAndRepaint(FFontEffect, Value, true); }
void TDLabel::SetFontAngle(std::int16_t Value) { SetAndRepaint(FFontAngle, Value, true); }
void TDLabel::SetFontShadow(std::int32_t Value) { SetAndRepaint(FFontShadow, Value, true); }
void TDLabel::SetBorderStyle(TBorderStyle Value) { SetAndRepaint(FBorderStyle, Value, true); }
void TDLabel::SetBevelInner(TBevelCut Value) { SetAndRepaint(FBevelInner, Value, false); }
void TDLabel::SetBevelOuter(TBevelCut Value) { SetAndRepaint(FBevelOuter, Value, false); }
void TDLabel::SetBevelWidth(std::int32_t Value) { SetAndRepaint(FBevelWidth, Value, false); }
void TDLabel::SetBorderWidth(std::int32_t Value) { SetAndRepaint(FBorderWidth, Value, false); }
void TDLabel::SetTransparent(bool Value) { SetAndRepaint(FTransparent, Value, false); }

// Without a control to focus the key stays free for others, such as a button with the same letter.
void TDLabel::UpdateAccelerator() {
  // QKeySequence::mnemonic takes the character after "&": "&Open" gives Alt+O, and a caption
  // without "&" gives an empty sequence.
  Accelerator->setKey(FFocusControl ? QKeySequence::mnemonic(QString::fromStdString(FCaption)) : QKeySequence());
}

void TDLabel::AcceleratorPressed() {
  // The label must be enabled, and the target enabled, visible and able to take focus; otherwise
  // the key press does nothing.
  if (isEnabled() && FFocusControl && CanFocus(*FFocusControl)) FFocusControl->setFocus(Qt::ShortcutFocusReason);
}

void TDLabel::FillBitmap() {
  TDWinControl::FillBitmap();
  // A bitmap of zero size has nothing to draw on, and the rectangle below would be inverted.
  if (Bitmap.Empty()) return;
  TDRect r{0, 0, Bitmap.Width() - 1, Bitmap.Height() - 1};
  if (FBorderStyle == bsSingle) {
    Bitmap.Border3D(r.Left, r.Top, r.Right, r.Bottom, clBtnShadow, clBtnHighlight, 1, ef16);
    Bitmap.Border3D(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, cl3DDkShadow, cl3DLight, 1, ef16);
    // The frame is two one-pixel rings, so the drawing area loses 2 pixels on each side.
    Shrink(r, 2);
  }
  DrawBevel(r, FBevelOuter);
  if (Color != clNone) {
    // Each pass draws a one-pixel ring and shrinks by one; BorderWidth 3 paints three nested
    // rings.
    for (std::int32_t i = 0; i < FBorderWidth; ++i) {
      Bitmap.Border(r.Left, r.Top, r.Right, r.Bottom, Color, ef16);
      Shrink(r, 1);
    }
  }
  DrawBevel(r, FBevelInner);
  if (Color != clNone) {
    const TColor face = ColorToRGB(Color), light = LighterColor(face), dark = DarkerColor(face);
    Bitmap.GenerateRGB(r.Left, r.Top, r.Right, r.Bottom, 12, {light, dark, light, dark}, ef16, 0);
  }
  if (!FCaption.empty() && FFontEffect != ef00) DrawCaption(r);
  if (OnPaint) OnPaint(*this);
}

std::int32_t TDLabel::CaptionWidth() const {
  // In any of these cases the single-line width cannot be measured this way, so 0 is returned.
  if (FCaption.empty() || FWordWrap || FFontEffect == ef00 || FDispl.Enabled() || FFontAngle != 0) return 0;
  // FillBitmap's insets: the last column, the frame, both bevels, the border, then one pixel.
  std::int32_t insets = 1 + (FBorderStyle == bsSingle ? 4 : 0) + 2;
  // Example: bsSingle, a raised outer bevel of width 1, no inner bevel and Color clNone give 1 + 4
  // + 2 + 2 = 9.
  for (const TBevelCut cut : {FBevelOuter, FBevelInner})
    if (cut != bvNone) insets += 2 * FBevelWidth;
  if (Color != clNone) insets += 2 * FBorderWidth;
  const QFontMetrics metrics(BitmapFont.Font);
  return metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, QString::fromStdString(FCaption)).width() + insets +
         std::abs(FFontShadow);
}

void TDLabel::DrawBevel(TDRect& R, TBevelCut Cut) {
  if (Cut == bvNone) return;
  const bool lowered = Cut == bvLowered;
  Bitmap.Border3D(R.Left, R.Top, R.Right, R.Bottom, lowered ? clBtnShadow : clBtnHighlight,
                  lowered ? clBtnHighlight : clBtnShadow, FBevelWidth, ef16);
  Shrink(R, FBevelWidth);
}

TDBitmap& TDLabel::ClearTextBitmap() {
  if (!TextBitmap) TextBitmap = std::make_unique<TDBitmap>();
  // A fresh fill each time, so that no text of an earlier paint shows through.
  TextBitmap->Clear();
  TextBitmap->SetSize(Bitmap.Width(), Bitmap.Height(), Color, Bitmap.Scale());
  TextBitmap->TransparentColor = Color;
  // Marked only after drawing: the bitmap's own routines leave pixels of a transparent colour alone.
  TextBitmap->Transparent = false;
  return *TextBitmap;
}

void TDLabel::DrawCaption(TDRect R) {
  // The caption keeps one pixel of space inside the face.
  Shrink(R, 1);
  // Text that is blended or rotated goes through the text bitmap, plain text straight onto the face.
  const bool direct = FFontEffect == ef16 && FFontAngle == 0;
  TDBitmap& target = direct ? Bitmap : ClearTextBitmap();
  if (FDispl.Enabled()) {
    DrawSegments(target, R);
  } else {
    TBitmapCanvas canvas(target, BitmapFont);
    canvas->setBrush(Qt::NoBrush);
    DrawMultiLineText(*canvas, R, FAlignment, FFontShadow, FWordWrap, FCaption, FLayout);
  }
  if (direct) return;
  // Only the text is blended or rotated onto the face, not the face colour around it.
  TextBitmap->Transparent = Color != clNone;
  if (FFontAngle != 0)
    Bitmap.RotatedBmpCenter(*TextBitmap, FFontAngle, FFontEffect);
  else
    Bitmap.Bmp(0, 0, *TextBitmap, FFontEffect);
}

void TDLabel::DrawSegments(TDBitmap& Target, const TDRect& R) {
  // The ampersands are removed, because the segment display shows no accelerator mark.
  std::string text = FCaption;
  DelAmpersands(text);
  const QSize size = FDispl.TextSize(text);
  // Centred vertically by default; tlTop and tlBottom keep 2 pixels from the edge. With R.Top 0,
  // R.Bottom 20 and a text height of 10, top is 5.
  std::int32_t top = (R.Top + R.Bottom - size.height()) / 2;
  if (FLayout == tlTop)
    top = R.Top + 2;
  else if (FLayout == tlBottom)
    top = R.Bottom - size.height() - 2;
  // The same rule applies across: centred by default, or 2 pixels from the left or right edge for
  // left or right justification.
  std::int32_t left = (R.Left + R.Right - size.width()) / 2;
  if (FAlignment == taLeftJustify)
    left = R.Left + 2;
  else if (FAlignment == taRightJustify)
    left = R.Right - size.width() - 2;
  FDispl.Draw(Target, left, top, text);
}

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
void TDLabel::Change(T& Field, const T& Value, bool OnlyChanges) {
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

void TDLabel::SetColor(TColor Value) { Change(Color, Value, false); }

void TDLabel::SetFocusControl(QWidget* Value) {
  FFocusControl = Value;
  UpdateAccelerator();
  Invalidate();
}

void TDLabel::SetAlignment(TAlignment Value) { Change(FAlignment, Value, true); }
void TDLabel::SetLayout(TTextLayout Value) { Change(FLayout, Value, true); }
void TDLabel::SetWordWrap(bool Value) { Change(FWordWrap, Value, true); }
void TDLabel::SetFontEffect(TEffect Value) { Change(FFontEffect, Value, true); }
void TDLabel::SetFontAngle(std::int16_t Value) { Change(FFontAngle, Value, true); }
void TDLabel::SetFontShadow(std::int32_t Value) { Change(FFontShadow, Value, true); }
void TDLabel::SetBorderStyle(TBorderStyle Value) { Change(FBorderStyle, Value, true); }
void TDLabel::SetBevelInner(TBevelCut Value) { Change(FBevelInner, Value, false); }
void TDLabel::SetBevelOuter(TBevelCut Value) { Change(FBevelOuter, Value, false); }
void TDLabel::SetBevelWidth(std::int32_t Value) { Change(FBevelWidth, Value, false); }
void TDLabel::SetBorderWidth(std::int32_t Value) { Change(FBorderWidth, Value, false); }
void TDLabel::SetTransparent(bool Value) { Change(FTransparent, Value, false); }

// Without a control to focus the key stays free for others, such as a button with the same letter.
void TDLabel::UpdateAccelerator() {
  Accelerator->setKey(FFocusControl ? QKeySequence::mnemonic(QString::fromStdString(FCaption)) : QKeySequence());
}

void TDLabel::AcceleratorPressed() {
  if (isEnabled() && FFocusControl && CanFocus(*FFocusControl)) FFocusControl->setFocus(Qt::ShortcutFocusReason);
}

void TDLabel::FillBitmap() {
  TDWinControl::FillBitmap();
  if (Bitmap.Empty()) return;
  TDRect r{0, 0, Bitmap.Width() - 1, Bitmap.Height() - 1};
  if (FBorderStyle == bsSingle) {
    Bitmap.Border3D(r.Left, r.Top, r.Right, r.Bottom, clBtnShadow, clBtnHighlight, 1, ef16);
    Bitmap.Border3D(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, cl3DDkShadow, cl3DLight, 1, ef16);
    Shrink(r, 2);
  }
  DrawBevel(r, FBevelOuter);
  if (Color != clNone) {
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

void TDLabel::DrawBevel(TDRect& R, TBevelCut Cut) {
  if (Cut == bvNone) return;
  const bool lowered = Cut == bvLowered;
  Bitmap.Border3D(R.Left, R.Top, R.Right, R.Bottom, lowered ? clBtnShadow : clBtnHighlight,
                  lowered ? clBtnHighlight : clBtnShadow, FBevelWidth, ef16);
  Shrink(R, FBevelWidth);
}

void TDLabel::DrawCaption(TDRect R) {
  if (!TextBitmap) TextBitmap = std::make_unique<TDBitmap>();
  // A fresh text bitmap each time, so that no text of an earlier paint shows through.
  TextBitmap->Clear();
  TextBitmap->SetSize(Bitmap.Width(), Bitmap.Height(), Color);
  TextBitmap->TransparentColor = Color;
  // Only the text is blended or rotated onto the face, not the face colour around it.
  TextBitmap->Transparent = Color != clNone;
  Shrink(R, 1);
  // Segments and text that are blended or rotated go through the text bitmap.
  const bool direct = FFontEffect == ef16 && FFontAngle == 0;
  if (FDispl.Enabled()) {
    DrawSegments(direct ? Bitmap : *TextBitmap, R);
  } else {
    TBitmapCanvas canvas(direct ? Bitmap : *TextBitmap, BitmapFont);
    canvas->setBrush(Qt::NoBrush);
    DrawMultiLineText(*canvas, R, FAlignment, FFontShadow, FWordWrap, FCaption, FLayout);
  }
  if (FFontAngle != 0)
    Bitmap.RotatedBmpCenter(*TextBitmap, FFontAngle, FFontEffect);
  else if (FFontEffect != ef16)
    Bitmap.Bmp(0, 0, *TextBitmap, FFontEffect);
}

void TDLabel::DrawSegments(TDBitmap& Target, const TDRect& R) {
  std::string text = FCaption;
  DelAmpersands(text);
  const QSize size = FDispl.TextSize(text);
  std::int32_t top = (R.Top + R.Bottom - size.height()) / 2;
  if (FLayout == tlTop)
    top = R.Top + 2;
  else if (FLayout == tlBottom)
    top = R.Bottom - size.height() - 2;
  std::int32_t left = (R.Left + R.Right - size.width()) / 2;
  if (FAlignment == taLeftJustify)
    left = R.Left + 2;
  else if (FAlignment == taRightJustify)
    left = R.Right - size.width() - 2;
  FDispl.Draw(Target, left, top, text);
}

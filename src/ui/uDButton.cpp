/*
 * Draws a push button itself. Each paint builds the whole face in the off-screen bitmap FFace
 * (background, caption or glyph, hover glow, focus tint, then the edges) and copies it to the
 * widget. Resizing sets a rounded mask, or a plain one for buttons of at most 22 by 22 pixels. The
 * caption is rewritten once at polish time and the glyph is loaded from an image file on first
 * use. A change of the shown pressed state plays a down or up sound panned by the button's place
 * on the screen.
 */
#include "ui/uDButton.h"

#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>

#include "core/uStrings.h"
#include "files/uFiles.h"
#include "gfx/uGraph.h"
#include "shell/uGlobalOptions.h"
#include "shell/uSounds.h"
#include "ui/uDWinControl.h"

// Shared by every button and chosen once, when the first button is made.
TColor DefaultFrameColor, CancelFrameColor, DefaultCancelFrameColor;

namespace {
// "BDown", then "BUp".
std::size_t ButtonSounds() {
  // AddSounds runs once, and the up sound's index is the returned one plus 1.
  static const std::size_t first = AddSounds({"BDown", "BUp"}, true);
  return first;
}

void InitFrameColors() {
  static bool done = false;
  if (done) return;
  done = true;
  const TColor face = ColorToRGB(clBtnFace), active = ColorToRGB(clActiveBorder),
               inactive = ColorToRGB(clInactiveBorder);
  // If any two of the face colour and the two border colours coincide, frames drawn in them would
  // not stand out, so fixed colours are used.
  if (face == active || face == inactive || active == inactive) {
    DefaultFrameColor = clLime;
    CancelFrameColor = clRed;
    DefaultCancelFrameColor = clYellow;
  } else {
    DefaultFrameColor = active;
    CancelFrameColor = inactive;
    DefaultCancelFrameColor = MixColors(active, inactive);
  }
}

std::string WithoutAccelerators(const std::string& Caption) {
  std::string text;
  for (std::size_t i = 0; i < Caption.size(); ++i) {
    // An '&' drops itself and keeps the next byte: "&OK" gives "OK" and "&&" gives "&". A final
    // '&' stays.
    if (Caption[i] == '&' && i + 1 < Caption.size()) ++i;
    text += Caption[i];
  }
  return text;
}

// Up, Left, Down, Right give 0..3; any other caption -1.
int ArrowDirection(const std::string& Caption) {
  static const char* const names[] = {"Up", "Left", "Down", "Right"};
  for (int i = 0; i < 4; ++i)
    if (Caption == names[i]) return i;
  return -1;
}

QPainterPath RoundedPath(QRectF Rect, std::int32_t Corner) {
  QPainterPath path;
  // The radius is half of Corner: a 75 x 25 button has FCorner 12 and corners of radius 6.
  path.addRoundedRect(Rect, Corner / 2.0, Corner / 2.0);
  return path;
}
}  // namespace

TDButton::TDButton(const std::string& Name, QWidget* Parent) : QPushButton(Parent), FColor(clBtnFace) {
  setObjectName(QString::fromStdString(Name));
  ButtonSounds();
  InitFrameColors();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_Hover);
  resize(75, 25);
  // With AutoChange each click flips FDown, so the button works as a toggle.
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (AutoChange) SetDown(!FDown);
  });
}

bool TDButton::event(QEvent* Event) {
  // At polish time the name and a caption set after construction are in place. CaptionProcessed
  // limits the rewrite to one time.
  if (Event->type() == QEvent::Polish) ProcessCaption();
  return QPushButton::event(Event);
}

void TDButton::ProcessCaption() {
  if (CaptionProcessed) return;
  CaptionProcessed = true;
  std::string caption = Caption();
  // A leading '/' is replaced by text made from the component name, with the rest of the caption
  // kept after it.
  if (caption.starts_with('/')) caption = AddSpace(ComponentNameToKey(Name())) + caption.substr(1);
  // A caption that already marks its key keeps it, and an arrow face has no key of its own.
  if (AutoKey && !caption.empty() && caption.find('&') == std::string::npos && ArrowDirection(caption) < 0)
    caption.insert(0, "&");
  SetCaption(caption);
}

void TDButton::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  update();
}

void TDButton::SetFontColor(TColor Value) {
  if (Value == FFontColor) return;
  FFontColor = Value;
  update();
}

void TDButton::SetDown(bool Value) {
  FDown = Value;
  LastPressed = Value;
  update();
}

void TDButton::SetEnabled(bool Value) {
  if (Value == isEnabled()) return;
  setEnabled(Value);
  update();
}

void TDButton::SetGlyph(const TDBitmap& Value) {
  FGlyph.AssignBitmap(Value);
  GlyphLoaded = true;
  update();
}

void TDButton::SetHighlight(THighlight Value) {
  if (Value == FHighlight) return;
  FHighlight = Value;
  update();
}

void TDButton::SetLayout(TButtonLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  update();
}

void TDButton::SetMargin(std::int32_t Value) {
  if (Value == FMargin || Value < -1) return;
  FMargin = Value;
  update();
}

void TDButton::SetSpacing(std::int32_t Value) {
  if (Value == FSpacing) return;
  FSpacing = Value;
  update();
}

void TDButton::resizeEvent(QResizeEvent* Event) {
  FSmall = width() <= 22 && height() <= 22;
  if (FSmall) {
    setMask(QRegion(rect()));
  } else {
    FCorner = std::min(width(), height()) / 2;
    // Pixels left as color0 fall outside the mask, so the corners outside the rounded shape are
    // not part of the widget.
    QBitmap shape(size());
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.fillPath(RoundedPath(QRectF(0, 0, width(), height()), FCorner), Qt::color1);
    setMask(shape);
  }
  QPushButton::resizeEvent(Event);
}

void TDButton::enterEvent(QEnterEvent* Event) {
  MouseInside = true;
  update();
  QPushButton::enterEvent(Event);
}

void TDButton::leaveEvent(QEvent* Event) {
  MouseInside = false;
  update();
  QPushButton::leaveEvent(Event);
}

void TDButton::PlayPressSound(bool Pressed) {
  // Sounds only when the shown state changes. SetDown stores its value here too, so a change made
  // in code paints without a sound.
  if (Pressed == LastPressed) return;
  LastPressed = Pressed;
  // Panned by the centre within the monitor's work area; without a monitor it sounds centred.
  const QRect area = screen() ? screen()->availableGeometry() : QRect();
  // The button's centre in screen coordinates minus the work area's left edge gives a pan position
  // from 0 to the area's width minus 1.
  const std::int32_t centre = mapToGlobal(QPoint(width() / 2, 0)).x();
  PlayTableSound(ButtonSounds() + (Pressed ? 0 : 1), centre - area.x(), area.width() - 1);
}

void TDButton::LoadGlyph() {
  // Set before trying, so a missing or unreadable file is not looked for again on every paint.
  GlyphLoaded = true;
  const std::string fileName = GraphDir + "Images/" + ComponentNameToKey(Name()) + ".png";
  if (GraphDir.empty() || !FileExistsEx(fileName) || !FGlyph.LoadFromFile(fileName)) {
    FGlyph.Clear();
    return;
  }
  // A glyph taller than the button minus 6 is scaled to that height with its proportions kept,
  // rounded to the nearest pixel. A 40 x 32 glyph in a 25-high button gives limit 19 and width
  // (1520+32)/64 = 24.
  const std::int32_t limit = height() - 6;
  if (FGlyph.Height() > limit && limit > 0)
    FGlyph.Resize(std::int32_t((std::int64_t(FGlyph.Width()) * limit * 2 + FGlyph.Height()) / (2 * FGlyph.Height())),
                  limit);
}

void TDButton::paintEvent(QPaintEvent*) {
  // The face looks pressed when exactly one of FDown and the mouse holding the button is true, so
  // a button that is down shows raised while it is held.
  const bool pressed = FDown != isDown();
  // With AutoChange, a state that differs from both FDown and the last pressed state keeps the
  // cached face. Holding the mouse on a toggle that is up shows no change until the click flips
  // it.
  const bool ignored = AutoChange && pressed != FDown && pressed != LastPressed;
  if (!ignored || FFace.Empty()) PaintFace(pressed);
  QPainter screenCanvas(this);
  FFace.DrawTo(screenCanvas, 0, 0);
}

void TDButton::PaintFace(bool Pressed) {
  // The face is rebuilt at the widget's size and the form's bitmap scale on every paint that is
  // not ignored.
  FFace.SetSize(width(), height(), clBtnFace, BitmapScale(*this));
  PlayPressSound(Pressed);
  if (!GlyphLoaded) LoadGlyph();
  const std::int32_t w = width(), h = height();
  if (!FSmall && BackgroundTexture()) {
    const TColor light = ColorMul(FColor, 81920), dark = ColorMul(FColor, 49152);
    FFace.GenerateRGB(2, 2, w - 3, h - 3, 12, {light, dark, light, dark}, ef16, 0);
  } else {
    FFace.Bar(2, 2, w - 3, h - 3, Pressed ? LighterColor(FColor) : FColor, ef16);
  }
  bool arrow = false;
  PaintContent(Pressed, arrow);
  // An arrow face gets its hover look from ArrowFace instead of this glow.
  if (MouseInside && isEnabled() && !arrow) {
    const TColor glow = ColorMul(FColor, 21504);
    if (BackgroundTexture())
      FFace.GenerateRGB(2, 2, w - 3, h - 3, 12, {glow, clBlack, glow, clBlack}, efAdd, 0);
    else
      FFace.Bar(2, 2, w - 3, h - 3, glow, efAdd);
  }
  // Every button shows where the keyboard is, not the default one alone.
  if (hasFocus()) FFace.Bar(2, 2, w - 3, h - 3, clHighlight, ef08);
  // Edges come last so that neither the glow nor the focus tint covers them.
  PaintEdges(Pressed);
}

std::int32_t TDButton::CaptionWidth() {
  const std::string caption = Caption();
  if (caption.empty() || ArrowDirection(WithoutAccelerators(caption)) >= 0) return 0;
  if (!GlyphLoaded) LoadGlyph();
  const QString shown = QString::fromStdString(caption);
  // The text rectangle of PaintContent: 2 pixels each side, beside a glyph its margin and spacing.
  std::int32_t width = fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, shown).width() + 4;
  // For example, 40 pixels of text with a 16-pixel glyph on the left need 40 + 4 + 6 + 16 + 2 =
  // 68.
  if (!FGlyph.Empty() && (FLayout == blGlyphLeft || FLayout == blGlyphRight)) width += 6 + FGlyph.Width() + 2;
  return width;
}

void TDButton::PaintContent(bool Pressed, bool& Arrow) {
  const std::int32_t w = width(), h = height(), shift = Pressed ? 1 : 0;
  const std::string caption = Caption();
  const int direction = ArrowDirection(WithoutAccelerators(caption));
  Arrow = direction >= 0;
  if (Arrow) {
    FFace.ArrowFace({2 + shift, 2 + shift, w - 3, h - 3}, std::uint8_t(direction), Pressed,
                    MouseInside && isEnabled(), FDown ? clSilver : clWhite, ef16);
  } else {
    TDRect text{2 + shift, 2 + shift, w - 2 + shift, h - 2 + shift};
    if (!FGlyph.Empty()) {
      // With a glyph, margin and spacing are fixed at 6 and 2, the values CaptionWidth adds,
      // whatever SetMargin or SetSpacing stored.
      FMargin = 6;
      FSpacing = 2;
      // The glyph is centred. With a caption, the layout moves it to one side and narrows the text
      // rectangle on that side.
      std::int32_t x = (w - FGlyph.Width()) / 2, y = (h - FGlyph.Height()) / 2;
      if (!caption.empty()) {
        switch (FLayout) {
          case blGlyphLeft:
            x = FMargin;
            text.Left = x + FGlyph.Width() + FSpacing;
            break;
          case blGlyphRight:
            x = w - FMargin - FGlyph.Width();
            text.Right = x - FSpacing;
            break;
          case blGlyphTop:
            y = FMargin;
            text.Top = y + FGlyph.Height() + FSpacing;
            break;
          case blGlyphBottom:
            y = h - FMargin - FGlyph.Height();
            text.Bottom = y - FSpacing;
            break;
        }
      }
      FFace.Bmp(x + shift, y + shift, FGlyph, isEnabled() ? ef16 : ef04);
    }
    if (!caption.empty()) {
      QImage image = FFace.Image();
      QPainter canvas(&image);
      QFont face = font();
      // A toggle's state also shows in its text: underlined when down, struck out when up.
      face.setUnderline(AutoChange && FDown);
      face.setStrikeOut(AutoChange && !FDown);
      canvas.setFont(face);
      canvas.setPen(ToQColor(isEnabled() ? FFontColor : clGrayText));
      const bool shortened =
          DrawMultiLineText(canvas, text, taCenter, TextShadow(canvas), true, caption, tlCenter);
      // CaptionHint records that the tool tip came from here, so it is cleared once the caption
      // fits again and otherwise left alone.
      if (shortened || CaptionHint) {
        setToolTip(shortened ? QString::fromStdString(WithoutAccelerators(caption)) : QString());
        setAttribute(Qt::WA_AlwaysShowToolTips, shortened);
        CaptionHint = shortened;
      }
    }
  }
  const bool isCancel = Cancel, isDefaultButton = isDefault();
  if (isCancel || isDefaultButton) {
    QImage image = FFace.Image();
    QPainter canvas(&image);
    canvas.setPen(ToQColor(isCancel && isDefaultButton ? DefaultCancelFrameColor
                           : isDefaultButton          ? DefaultFrameColor
                                                      : CancelFrameColor));
    canvas.drawPath(RoundedPath(QRectF(2, 2, w - 5, h - 5), std::max(0, FCorner - 2)));
  }
}

void TDButton::PaintEdges(bool Pressed) {
  const std::int32_t w = width(), h = height();
  // A small raised button takes its own colour for the light edges and looks flat. When pressed,
  // it shows full sunken edges.
  const TColor outerLight = FSmall && !Pressed ? FColor : clBtnHighlight;
  const TColor innerLight = FSmall && !Pressed ? FColor : cl3DLight;
  TColor outerTopLeft = outerLight, outerBottomRight = cl3DDkShadow;
  TColor innerTopLeft = innerLight, innerBottomRight = clBtnShadow;
  if (Pressed) {
    std::swap(outerTopLeft, outerBottomRight);
    std::swap(innerTopLeft, innerBottomRight);
  }
  if (FSmall) {
    FFace.Border3D(0, 0, w - 1, h - 1, outerTopLeft, outerBottomRight, 1, ef16);
    FFace.Border3D(1, 1, w - 2, h - 2, innerTopLeft, innerBottomRight, 1, ef16);
    return;
  }
  QImage image = FFace.Image();
  QPainter canvas(&image);
  // The light colour on the whole outline, then the dark one on the half below the rising diagonal.
  QPainterPath lowerRight;
  lowerRight.moveTo(w, 0);
  lowerRight.lineTo(w, h);
  lowerRight.lineTo(0, h);
  lowerRight.closeSubpath();
  const auto outline = [&](QRectF Rect, std::int32_t Corner, TColor TopLeft, TColor BottomRight) {
    const QPainterPath path = RoundedPath(Rect, Corner);
    // Clipping is turned off first so the light stroke covers the whole outline before the dark
    // one is clipped to the triangle.
    canvas.setClipping(false);
    canvas.strokePath(path, QPen(ToQColor(TopLeft)));
    canvas.setClipPath(lowerRight);
    canvas.strokePath(path, QPen(ToQColor(BottomRight)));
  };
  // Half-pixel offsets put the one-pixel strokes on pixel centres. The inner outline lies 1 pixel
  // further in, with a corner 2 smaller.
  outline(QRectF(0.5, 0.5, w - 1, h - 1), FCorner, outerTopLeft, outerBottomRight);
  outline(QRectF(1.5, 1.5, w - 3, h - 3), std::max(0, FCorner - 2), innerTopLeft, innerBottomRight);
}

// Text drawing on a canvas (a QPainter with its font, pen colour as the font colour, and brush):
// shortening with "...", wrapping into a rectangle, drop shadows and raised text. "&" underlines
// the next character and "&&" is a plain "&". Rectangles here are the platform's: Right and
// Bottom lie just past the area, so the width is Right - Left.
#pragma once

#include <QColor>
#include <QFont>
#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/uColor.h"
#include "gfx/uDBitmap.h"

class QPainter;

enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };

// What the platform's font carries: the face and its colour, which Qt keeps in the pen.
struct TCanvasFont {
  QFont Font;
  QColor Color;
};

// A colour value (system colours resolved) as Qt's colour.
QColor ToQColor(TColor C);

std::int32_t TextShadow(const QPainter& Canvas);
std::int32_t TextWidth(const QPainter& Canvas, std::string_view Text);
std::string ShortenText(const QPainter& Canvas, std::string_view Text, std::int32_t MaxWidth);
// Told of every text drawn shortened: a text a user cannot read whole. Null: nobody listens.
extern void (*OnTextShortened)(std::string_view Text);
// True when the text had to be shortened.
bool DrawTextLine(QPainter& Canvas, const TDRect& Rect, std::string_view Text, TAlignment Alignment,
                  std::int32_t Shadow);
bool DrawMultiLineText(QPainter& Canvas, const TDRect& Rect, TAlignment Alignment, std::int32_t Shadow,
                       bool WordWrap, std::string_view Text, TTextLayout Layout);
void ShadowTextOut(QPainter& Canvas, std::int32_t X, std::int32_t Y, TColor BackColor, TColor Color,
                   std::string_view Text);
void EmbossText(QPainter& Canvas, const TDRect& Rect, std::string_view Text, TTextLayout Layout, TAlignment Alignment,
                TColor Color, TColor LightColor, TColor DarkColor);

TCanvasFont CanvasFont(const QPainter& Canvas);
void SetCanvasFont(QPainter& Canvas, const TCanvasFont& Font);
// Face, size, pitch, style and colour.
void CopyFont(TCanvasFont& Dst, const TCanvasFont& Src);
// One spare font: not nested.
void SaveFont(const TCanvasFont& Font);
void RestoreFont(TCanvasFont& Font);

// The settings of a label's segment display, and the display's drawing: digits, minus, colon,
// point and blank, each segment a bar.
//
// Sizes: SizeT is the thickness of a segment, SizeX the length of a horizontal one and SizeY of a
// vertical one, Spacing the gap where two segments meet, SpaceSX the gap between characters and
// SpaceSY between lines. Format is a pattern such as "88:88": a shorter text is aligned to its right
// end and the pattern's own characters fill the cells in front, unlit.
#pragma once

#include <QSize>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "gfx/uDBitmap.h"

class TDispl {
 public:
  // Change is called for every change the owner has to show.
  explicit TDispl(std::function<void()> Change = {});
  TDispl(const TDispl&) = delete;
  TDispl& operator=(const TDispl&) = delete;

  // Copies the settings, not the owner.
  void Assign(const TDispl& Source);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  const std::string& Format() const { return FFormat; }
  void SetFormat(const std::string& Value);
  std::uint8_t SizeX() const { return FSizeX; }
  void SetSizeX(std::uint8_t Value) { SetShown(FSizeX, Value); }
  std::uint8_t SizeY() const { return FSizeY; }
  void SetSizeY(std::uint8_t Value) { SetShown(FSizeY, Value); }
  std::uint8_t SpaceSX() const { return FSpaceSX; }
  void SetSpaceSX(std::uint8_t Value) { SetShown(FSpaceSX, Value); }
  std::uint8_t SpaceSY() const { return FSpaceSY; }
  void SetSpaceSY(std::uint8_t Value) { SetShown(FSpaceSY, Value); }
  std::uint8_t SizeT() const { return FSizeT; }
  void SetSizeT(std::uint8_t Value) { SetShown(FSizeT, Value); }
  std::uint8_t Spacing() const { return FSpacing; }
  void SetSpacing(std::uint8_t Value) { SetShown(FSpacing, Value); }
  TColor ColorA() const { return FColorA; }
  void SetColorA(TColor Value) { SetShown(FColorA, Value); }
  TColor ColorD() const { return FColorD; }
  void SetColorD(TColor Value) { SetShown(FColorD, Value); }
  std::uint8_t Size() const { return FSize; }
  // 1 to 4 fill the other sizes from a preset, 0 sets them all to 0.
  void SetSize(std::uint8_t Value);

  // Width and height of Text drawn as segments.
  QSize TextSize(std::string_view Text) const;
  // Text with its top-left corner at (X, Y).
  void Draw(TDBitmap& Bitmap, std::int32_t X, std::int32_t Y, std::string_view Text) const;

 private:
  std::function<void()> Change;
  bool FEnabled = false;
  std::string FFormat;
  std::uint8_t FSizeX = 4, FSizeY = 4, FSpaceSX = 2, FSpaceSY = 2, FSizeT = 1, FSpacing = 0;
  TColor FColorA = clRed, FColorD = clMaroon;
  std::uint8_t FSize = 0;

  // A size or colour: shown only while the display is enabled.
  template <typename T>
  void SetShown(T& Field, T Value) {
    if (Value == Field) return;
    Field = Value;
    NotifyIfEnabled();
  }
  void Notify() const;
  void NotifyIfEnabled() const;
  std::int32_t CellWidth(char C) const;
  std::int32_t CellHeight() const;
  // The cells of one line: Format's leading characters unlit in front of the text.
  std::string LineCells(std::string_view Line) const;
  std::int32_t LineWidth(std::string_view Cells) const;
  void DrawCell(TDBitmap& Bitmap, std::int32_t X, std::int32_t Y, char C, bool Lit) const;
};

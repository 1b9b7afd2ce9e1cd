// The framework's 32-bit drawing surface: its own pixel memory (rows top-down), clip rectangle,
// transparent colour and blending routines; the memory is also a QImage for Qt's painter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <QImage>

#include "gfx/uColor.h"
#include "gfx/uDrawStyle.h"

class QPainter;

// Inclusive on all four sides.
struct TDRect {
  std::int32_t Left = 0, Top = 0, Right = -1, Bottom = -1;
  bool operator==(const TDRect&) const = default;
};

// Receives Done in 1024ths and the remainder (Done * Rows mod 1024); true stops the operation.
using TProgress = std::function<bool(std::uint32_t Done, std::uint32_t Remainder)>;

using TBytes = std::span<const std::uint8_t>;

// Asks the user for the quality of a JPEG saved with a positive one (1..100, 90 suggested);
// false cancels the save. The value dialogs install it; graphics does not link them.
using TJpegQualityQuery = bool (*)(std::int32_t& Quality);
extern TJpegQualityQuery JpegQualityQuery;

class TDBitmap {
 public:
  static constexpr std::int32_t MaxWidth = 536870912, MaxHeight = 1073741824;

  TDBitmap() = default;
  TDBitmap(const TDBitmap&) = delete;
  TDBitmap& operator=(const TDBitmap&) = delete;

  // Pixels per unit of the drawing calls' coordinates: a control's bitmap on a screen of device
  // pixel ratio 2 has 2, so that its drawing keeps the control's coordinates while pixels and text
  // are made at device resolution. Pictures and files have 1.
  std::int32_t Scale() const { return FScale; }
  // While it lives, the bitmap's drawing calls take pixels: for a painter that places every pixel
  // itself and is given its places in pixels.
  class TPixelUnits {
   public:
    explicit TPixelUnits(TDBitmap& Bitmap) : FBitmap(Bitmap), FKept(std::exchange(Bitmap.FScale, 1)) {}
    ~TPixelUnits() { FBitmap.FScale = FKept; }
    TPixelUnits(const TPixelUnits&) = delete;
    TPixelUnits& operator=(const TPixelUnits&) = delete;

   private:
    TDBitmap& FBitmap;
    std::int32_t FKept;
  };
  // In units; the pixel memory (Data, ByteX, GetPixAddr, GetClipRect) is Scale times larger.
  std::int32_t Width() const { return FScale == 1 ? FWidth : FWidth / FScale; }
  std::int32_t Height() const { return FScale == 1 ? FHeight : FHeight / FScale; }
  std::uint32_t ByteX() const { return FByteX; }
  // Scan line 0 (top); null when empty.
  std::uint8_t* Data() const { return reinterpret_cast<std::uint8_t*>(FPixels.get()); }
  // The first byte of the whole pixel block, which here is scan line 0.
  std::uint8_t* BlockStart() const { return Data(); }
  // The pixel memory seen by Qt, without a copy, its device pixel ratio the scale, so that a
  // painter on it draws in units; Qt writes 0xFF into the fourth byte.
  QImage Image() const;

  bool SwapRB = false;
  bool Transparent = false;
  TColor TransparentColor = clNone;

  // In units of the new scale.
  void SetSize(std::int32_t NewWidth, std::int32_t NewHeight, TColor FillColor, std::int32_t NewScale = 1);
  bool Empty() const { return FWidth < 1 || FHeight < 1; }
  void Clear() { SetSize(0, 0, clNone); }
  TPixel* GetPixAddr(std::int32_t X, std::int32_t Y) const {
    return FPixels.get() + std::size_t(Y) * std::size_t(FWidth) + std::size_t(X);
  }
  const TDRect& GetClipRect() const { return FClipRect; }
  // In units; ordered and cut to the bitmap.
  void SetClipRect(const TDRect& Rect);
  void ResetClipRect();

  // The pixel layout of a colour: system colours resolved, red and blue exchanged unless SwapRB.
  TPixel ColorToPixel(TColor C) const;
  TColor PixelToColor(TPixel P) const;

  void AssignBitmap(const TDBitmap& Source);
  // The image's device pixel ratio, to the nearest whole number that divides its size, is the scale.
  void CopyFromBitmap(const QImage& Source);
  void CopyToBitmap(QImage& Dest) const;
  void SwapChannels();
  void DrawTo(QPainter& Painter, std::int32_t X, std::int32_t Y) const;

  bool LoadFromFile(const std::string& FileName);
  // Extension in lower case without the dot; failures are reported as errors of FileName.
  bool LoadFromStream(TBytes Bytes, std::string_view Extension, std::string_view FileName = {});
  // Encodes by extension. Quality (JPEG): 0 becomes -90, a negative value q is used as -q, a
  // positive one goes through JpegQualityQuery when it is set; false when the user cancels there.
  bool SaveToFile(const std::string& FileName, std::int32_t Quality = -90) const;
  bool SaveToStream(std::string& Bytes, std::string_view Extension, std::int32_t Quality,
                    std::string_view FileName = {}) const;
  // 1 read, 0 failed (reported), -1 a variant that the platform reader has to read.
  int ReadBmp(TBytes Bytes, std::string_view FileName);

  void Pix(std::int32_t X, std::int32_t Y, TColor Color, TEffect Effect);
  void Line(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, TColor Color, TEffect Effect);
  void Border(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, TColor Color, TEffect Effect);
  void Bar(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, TColor Color, TEffect Effect);
  void Bar(const TDRect& Rect, TColor Color, TEffect Effect);
  void Bar(TColor Color, TEffect Effect);
  void Border3D(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, TColor TopLeft,
                TColor BottomRight, std::int32_t LineCount, TEffect Effect);
  void Border3D(TColor TopLeft, TColor BottomRight, std::int32_t LineCount, TEffect Effect);
  void BarBorder(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, TColor Color, TEffect Effect);
  void Bmp(std::int32_t X, std::int32_t Y, const TDBitmap& Source, const TDRect& SourceRect, TEffect Effect);
  void Bmp(std::int32_t X, std::int32_t Y, const TDBitmap& Source, TEffect Effect);
  void Texture(const TDBitmap& Source, TEffect Effect);
  void TextureRect(const TDBitmap& Source, const TDRect& Rect, TEffect Effect);
  // Colors: C0..C3.
  void GenerateRGB(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::uint8_t Style,
                   const TColor (&Colors)[4], TEffect Effect, std::uint32_t Shift, const TProgress& Progress = {});
  void GenerateRGB(std::uint8_t Style, const TColor (&Colors)[4], TEffect Effect, std::uint32_t Shift = 0,
                   const TProgress& Progress = {});
  void FormBitmap(TColor Color);
  // In pixels, the result's scale 1. Source null: resamples itself.
  void Resize(std::int32_t NewWidth, std::int32_t NewHeight, const TProgress& Progress = {},
              const TDBitmap* Source = nullptr);
  // Angle in 1024ths of a turn, counter-clockwise on the screen; the source's centre lands on
  // (CenterX2 / 2, CenterY2 / 2), given in half pixels so that even sizes have a true centre.
  void RotatedBmp(std::int32_t CenterX2, std::int32_t CenterY2, const TDBitmap& Source, std::int32_t Angle,
                  TEffect Effect);
  void RotatedBmpCenter(const TDBitmap& Source, std::int32_t Angle, TEffect Effect);
  std::uint32_t ColorCount(std::uint32_t Limit) const;
  void FindTransparentColor();
  // A face of an arrow button pointing up (0), left (1), down (2) or right (3).
  void ArrowFace(const TDRect& Rect, std::uint8_t Direction, bool Down, bool Hot, TColor LightColor, TEffect Effect);

 private:
  struct TFreePixels {
    void operator()(TPixel* P) const;
  };
  std::unique_ptr<TPixel, TFreePixels> FPixels;
  std::int32_t FWidth = 0, FHeight = 0;
  std::int32_t FScale = 1;
  std::uint32_t FByteX = 0;
  TDRect FClipRect;

  // The pixels covered by a rectangle in units, already ordered.
  TDRect PixelRect(const TDRect& Units) const;
  // Fills the pixels of a rectangle in units, cut to the clip rectangle.
  void FillUnits(const TDRect& Units, TPixel Pixel, TEffect Effect, bool SkipTransparent);
  // Source at this bitmap's scale: itself, or resampled into Holder.
  const TDBitmap& AtOwnScale(const TDBitmap& Source, TDBitmap& Holder) const;
  void BmpPixels(std::int64_t X, std::int64_t Y, const TDBitmap& Source, const TDRect& SourcePixels, TEffect Effect);

  TPixel TransparentPixel() const { return ColorToPixel(TransparentColor) & 0x00FFFFFFu; }
  void FillRow(TPixel* Row, std::int32_t Count, TPixel Source, TEffect Effect, bool SkipTransparent);
  void CopyRow(TPixel* Row, const TPixel* Source, std::int32_t Count, TEffect Effect, bool SkipDestTransparent,
               bool SkipSourceTransparent, TPixel SourceTransparent);
  bool LoadByQt(TBytes Bytes, const char* Format);
};

// Readers refuse pictures larger than this, and pictures whose data could not hold the pixels
// their header claims (at most PixelsPerByte pixels from each byte of the file).
inline constexpr std::uint64_t MaxPicturePixels = std::uint64_t(1) << 28;
bool PlausiblePictureSize(std::uint64_t Width, std::uint64_t Height, std::size_t FileSize, std::uint64_t PixelsPerByte);
inline constexpr const char* TruncatedText = "File is truncated.";

// Red, green and blue of a pixel whatever its byte order.
struct TRGB {
  std::uint8_t R, G, B;
};
inline TRGB RGBOfPixel(TPixel P, bool SwapRB) {
  const auto b0 = std::uint8_t(P), b1 = std::uint8_t(P >> 8), b2 = std::uint8_t(P >> 16);
  return SwapRB ? TRGB{b0, b1, b2} : TRGB{b2, b1, b0};
}
inline TPixel PixelOfRGB(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
  return TPixel(B) | TPixel(G) << 8 | TPixel(R) << 16;
}

// The form texture; empty until a file is named and found.
extern std::string FormTextureFileName;

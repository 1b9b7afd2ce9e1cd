// Draws a laid-out tree on a bitmap, only the part in its clip rectangle: levels as rows,
// values written in their nodes where they can be read, else dots, and where even dots would
// merge, how many nodes each pixel of a level holds. A node that lacks a value is hollow with a
// red ring and "?", one given twice has an orange ring and both its values.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx/uDBitmap.h"
#include "gfx/uTreeLayout.h"

// At zoom 1: pixels per half column and from level to level. Rows never get thinner than
// MinRowPixels, so that a wide tree zoomed out still shows its levels.
inline constexpr double NaturalColumn = 16, NaturalRow = 48, MinRowPixels = 3;
// The answer line above a whole picture.
inline constexpr std::int32_t AnswerLineHeight = 24;

inline constexpr TColor TreeBackColor = clWhite;
inline constexpr TColor TreeEdgeColor = RGBColor(150, 150, 150);
inline constexpr TColor TreeNodeColor = RGBColor(40, 70, 140);
inline constexpr TColor TreeFillColor = RGBColor(225, 235, 250);
inline constexpr TColor TreeMissingColor = RGBColor(210, 30, 30);
inline constexpr TColor TreeDuplicateColor = RGBColor(230, 130, 0);
inline constexpr TColor TreeDuplicateFillColor = RGBColor(255, 232, 200);

// Where the tree lands: node X of level L is centred on pixel (Left + X * Column, Top + (L + 0.5) *
// Row), each term rounded, so that moving the origin by whole pixels moves the picture exactly.
struct TTreeScale {
  double Column = NaturalColumn, Row = NaturalRow;
  std::int64_t Left = std::int64_t(NaturalColumn), Top = 0;

  // The whole tree at Zoom, its leftmost node a column in from 0.
  static TTreeScale AtZoom(double Zoom, double MinRow = MinRowPixels);
  // The same place on a bitmap of Factor pixels per pixel of this one.
  TTreeScale Times(std::int64_t Factor) const {
    return {Column * double(Factor), Row * double(Factor), Left * Factor, Top * Factor};
  }
  std::int64_t NodeX(std::int32_t X) const;
  std::int64_t LevelY(std::int32_t Level) const;
  // The diameter of a node in pixels.
  double NodeSize() const;
};

// Pixels of the whole tree at a scale made by AtZoom (no answer line).
std::int64_t TreePictureWidth(const TTreeLayout& Layout, const TTreeScale& Scale);
std::int64_t TreePictureHeight(const TTreeLayout& Layout, const TTreeScale& Scale);

// How the nodes are drawn at a scale.
enum TTreeDetail : std::uint8_t { tdValues, tdDots, tdDensity };
TTreeDetail TreeDetail(const TTreeScale& Scale);

class TTreePainter {
 public:
  void Paint(TDBitmap& Bitmap, const TTreeShape& Shape, const TTreeLayout& Layout, const TTreeScale& Scale);
  // The whole tree at Scale (made by AtZoom) below its answer line, Bitmap sized to fit; false
  // (Bitmap left empty) when the picture would be larger than a picture file can hold.
  bool PaintWhole(TDBitmap& Bitmap, const TTreeShape& Shape, const TTreeLayout& Layout, std::string_view Answer,
                  const TTreeScale& Scale);

 private:
  struct TGlyph {
    std::int32_t Width = 0, Height = 0;
    std::vector<std::uint8_t> Alpha;
  };
  // "0".."9", "?": rendered once per size.
  std::array<TGlyph, 11> FGlyphs;
  std::int32_t FGlyphSize = 0;
  // Nodes and the marked among them per pixel of the row being summed up.
  std::vector<std::uint32_t> FCounts, FMarked;

  void PrepareGlyphs(std::int32_t PixelSize);
  void DrawText(TDBitmap& Bitmap, std::int64_t X, std::int64_t Y, std::string_view Digits, TColor Color);
  void DrawEdges(TDBitmap& Bitmap, const TTreeLayout& Layout, const TTreeScale& Scale, std::int32_t Level);
  void DrawNode(TDBitmap& Bitmap, const TShapeNode& Node, std::int64_t X, std::int64_t Y, double Size,
                TTreeDetail Detail);
  void DrawDensity(TDBitmap& Bitmap, const TTreeShape& Shape, const TTreeLayout& Layout, const TTreeScale& Scale,
                   std::int32_t FirstLevel, std::int32_t LastLevel);
};

// The largest picture a picture file holds here: each side within what JPEG and GIF allow.
inline constexpr std::int64_t MaxPictureSide = 65500;
bool PictureFits(std::int64_t Width, std::int64_t Height);
bool WholePictureFits(const TTreeLayout& Layout, const TTreeScale& Scale);
// The whole picture's width: the tree's, or wider up to AnswerLineWidest for its answer line.
inline constexpr std::int32_t AnswerLineWidest = 600;
std::int64_t WholePictureWidth(const TTreeLayout& Layout, const TTreeScale& Scale, std::string_view Answer);
// The largest scale, at most zoom 1, at which the whole tree and its answer line fit in a picture
// (rows may then be thinner than a pixel).
TTreeScale LargestFittingScale(const TTreeLayout& Layout);

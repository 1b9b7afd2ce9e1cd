/*
 * GIF pictures are read and written through giflib with in-memory callbacks. Decoding walks the
 * file's records, remembers the transparent index from a graphics control extension, and paints
 * the first image into the bitmap, filling transparent pixels with GifTransparentColor. Encoding
 * turns the bitmap into RGB triples and first tries an exact palette of up to 256 colours. If
 * there are more, it builds a median-cut palette from a 5-5-5 histogram and maps pixels to it with
 * error diffusion, keeping one extra entry for the transparent key colour. TGifReader and
 * TGifWriter close their giflib handles on every early return.
 */
#include "gfx/uGif.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/uMath.h"

namespace {
struct TGifSource {
  // Holds its own copy of the encoded bytes; Position is how far ReadBytes has consumed them.
  TBytes Bytes;
  std::size_t Position = 0;
};

int ReadBytes(GifFileType* Gif, GifByteType* Out, int Count) {
  auto* source = static_cast<TGifSource*>(Gif->UserData);
  // Copies at most what remains, so a request past the end returns fewer bytes, and zero once
  // everything is consumed.
  const std::size_t n = std::min(std::size_t(Count), source->Bytes.size() - source->Position);
  std::memcpy(Out, source->Bytes.data() + source->Position, n);
  source->Position += n;
  return int(n);
}

int WriteBytes(GifFileType* Gif, const GifByteType* Data, int Count) {
  // UserData is the output string passed to EGifOpen. Each chunk is appended, and the full Count
  // is always reported as written.
  static_cast<std::string*>(Gif->UserData)->append(reinterpret_cast<const char*>(Data), std::size_t(Count));
  return Count;
}

std::string GifError(int Code) {
  const char* text = GifErrorString(Code);
  return text ? text : "Unknown GIF error.";
}

struct TGifReader {
  GifFileType* Gif = nullptr;
  int Error = D_GIF_SUCCEEDED;
  // The close status goes into Error and is not reported; this path covers early returns only.
  ~TGifReader() {
    if (Gif) DGifCloseFile(Gif, &Error);
  }
};

struct TGifWriter {
  GifFileType* Gif = nullptr;
  int Error = E_GIF_SUCCEEDED;
  ~TGifWriter() {
    if (Gif) EGifCloseFile(Gif, &Error);
  }
  std::string Close() {
    GifFileType* gif = Gif;
    // Gif is cleared before closing so that the destructor cannot close the same handle a second
    // time.
    Gif = nullptr;
    return EGifCloseFile(gif, &Error) == GIF_OK ? std::string() : GifError(Error);
  }
};

// Rows of an interlaced image come in four passes.
std::vector<std::int32_t> RowOrder(std::int32_t Height, bool Interlaced) {
  std::vector<std::int32_t> order;
  order.reserve(std::size_t(Height));
  if (!Interlaced) {
    for (std::int32_t y = 0; y < Height; ++y) order.push_back(y);
    return order;
  }
  // The four interlace passes start at rows 0, 4, 2 and 1 with steps 8, 8, 4 and 2. For a height
  // of 10, the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, which matches the order in which DGifGetLine
  // delivers rows.
  constexpr std::int32_t starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (std::int32_t y = starts[pass]; y < Height; y += steps[pass]) order.push_back(y);
  return order;
}

std::string ReadImage(GifFileType* Gif, TDBitmap& Bitmap, int TransparentIndex, std::size_t FileSize) {
  if (DGifGetImageDesc(Gif) == GIF_ERROR) return GifError(Gif->Error);
  const GifImageDesc& desc = Gif->Image;
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : Gif->SColorMap;
  if (!map) return "The GIF picture has no colour map.";
  if (desc.Width <= 0 || desc.Height <= 0) return "The GIF picture is empty.";
  // If the image fits inside the logical screen, the bitmap takes the screen size and the image is
  // placed at its Left and Top. Otherwise the bitmap takes the image size and the offsets become
  // 0.
  const bool screen = Gif->SWidth >= desc.Left + desc.Width && Gif->SHeight >= desc.Top + desc.Height;
  const std::int32_t width = screen ? Gif->SWidth : desc.Width, height = screen ? Gif->SHeight : desc.Height;
  // An LZW code of at least 3 bits yields at most 4096 pixels.
  if (!PlausiblePictureSize(std::uint64_t(width), std::uint64_t(height), FileSize, 4096 * 8 / 3))
    return TruncatedText;
  const GifColorType* colors = map->Colors;
  const int colorCount = map->ColorCount;
  const auto colorPixel = [&](int I) {
    // An index past the end of the colour map gives pixel 0 instead of reading beyond Colors.
    return I < colorCount ? PixelOfRGB(colors[I].Red, colors[I].Green, colors[I].Blue) : TPixel(0);
  };
  // Areas not covered by the image, and pixels with the transparent index, keep this fill. It is
  // GifTransparentColor when the file marks a transparent index, and the screen background entry
  // otherwise.
  const TPixel fill = TransparentIndex >= 0 ? PixelOfRGB(GetRValue(GifTransparentColor), GetGValue(GifTransparentColor),
                                                         GetBValue(GifTransparentColor))
                                            : colorPixel(Gif->SBackGroundColor);
  Bitmap.SetSize(width, height, clNone);
  // SetSize can leave the old size in place; a size mismatch is reported as a memory failure
  // before any pixels are written.
  if (Bitmap.Width() != width || Bitmap.Height() != height) return "Not enough memory.";
  std::fill_n(Bitmap.GetPixAddr(0, 0), std::size_t(width) * std::size_t(height), fill);
  const std::int32_t left = screen ? desc.Left : 0, top = screen ? desc.Top : 0;
  std::vector<GifPixelType> line(std::size_t(desc.Width));
  for (const std::int32_t y : RowOrder(desc.Height, desc.Interlace)) {
    if (DGifGetLine(Gif, line.data(), desc.Width) == GIF_ERROR) return GifError(Gif->Error);
    TPixel* row = Bitmap.GetPixAddr(left, top + y);
    for (std::int32_t x = 0; x < desc.Width; ++x)
      if (line[std::size_t(x)] != TransparentIndex) row[x] = colorPixel(line[std::size_t(x)]);
  }
  return {};
}

// Median cut over a 5-5-5 histogram, then Floyd-Steinberg dithering through a nearest-colour cache.
class TQuantizer {
 public:
  // Skip marks pixels that must not shape the palette, such as the transparent key. Each counted
  // pixel adds to its bin's count and to the per-channel sums that MeanOf later uses.
  TQuantizer(const std::vector<TRGB>& Pixels, const std::vector<bool>& Skip, std::size_t Colors) {
    for (std::size_t i = 0; i < Pixels.size(); ++i)
      if (!Skip[i]) {
        const std::size_t bin = Bin(Pixels[i].R, Pixels[i].G, Pixels[i].B);
        ++FCount[bin];
        FSum[bin][0] += Pixels[i].R;
        FSum[bin][1] += Pixels[i].G;
        FSum[bin][2] += Pixels[i].B;
      }
    std::vector<TBox> boxes{Shrunk({{0, 0, 0}, {31, 31, 31}})};
    // The box chosen for splitting is the one holding the most pixels, not the one with the
    // largest extent. Splitting stops once Colors boxes exist, or when no box has more than one
    // pixel and a non-zero extent, so the palette can be shorter than Colors.
    while (boxes.size() < Colors) {
      TBox* widest = nullptr;
      for (TBox& b : boxes)
        if (b.Count > 1 && LongestAxis(b).second > 0 && (!widest || b.Count > widest->Count)) widest = &b;
      if (!widest) break;
      const TBox second = Split(*widest);
      boxes.push_back(second);
    }
    for (const TBox& b : boxes) Palette.push_back(MeanOf(b));
  }

  // Holds one mean colour per final box, in box order, with at most Colors entries.
  std::vector<TRGB> Palette;

  std::uint8_t Nearest(int R, int G, int B) {
    // Each 5-5-5 bin caches its answer, and -1 means not yet computed. Distance is measured from
    // the bin centre rather than the exact colour, so one answer is valid for every colour in the
    // bin.
    std::int16_t& cached = FNearest[Bin(std::uint8_t(R), std::uint8_t(G), std::uint8_t(B))];
    if (cached < 0) {
      const int r = (R & ~7) + 4, g = (G & ~7) + 4, b = (B & ~7) + 4;
      int best = 0, bestDistance = 1 << 30;
      for (std::size_t i = 0; i < Palette.size(); ++i) {
        const int dr = Palette[i].R - r, dg = Palette[i].G - g, db = Palette[i].B - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) best = int(i), bestDistance = d;
      }
      cached = std::int16_t(best);
    }
    return std::uint8_t(cached);
  }

 private:
  struct TBox {
    std::array<int, 3> Lo, Hi;
    std::uint64_t Count = 0;
  };
  std::vector<std::uint32_t> FCount = std::vector<std::uint32_t>(32768);
  std::vector<std::array<std::uint64_t, 3>> FSum = std::vector<std::array<std::uint64_t, 3>>(32768);
  std::vector<std::int16_t> FNearest = std::vector<std::int16_t>(32768, -1);

  static std::size_t Bin(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    // Packs the top five bits of each channel into a 15-bit index. For example, (255, 0, 8) maps
    // to 31 << 10 | 0 << 5 | 1 = 31745.
    return std::size_t(R >> 3) << 10 | std::size_t(G >> 3) << 5 | std::size_t(B >> 3);
  }
  static std::size_t Bin(const std::array<int, 3>& C) { return std::size_t(C[0]) << 10 | std::size_t(C[1]) << 5 | std::size_t(C[2]); }

  template <class TVisit>
  static void ForBins(const TBox& B, TVisit Visit) {
    for (int r = B.Lo[0]; r <= B.Hi[0]; ++r)
      for (int g = B.Lo[1]; g <= B.Hi[1]; ++g)
        for (int b = B.Lo[2]; b <= B.Hi[2]; ++b) Visit(std::array<int, 3>{r, g, b});
  }

  TBox Shrunk(TBox B) const {
    // Starts inverted, with Lo at 31 and Hi at 0, so the first occupied bin sets both bounds.
    TBox out{{31, 31, 31}, {0, 0, 0}, 0};
    ForBins(B, [&](const std::array<int, 3>& C) {
      const std::uint32_t n = FCount[Bin(C)];
      if (!n) return;
      out.Count += n;
      for (int a = 0; a < 3; ++a) out.Lo[a] = std::min(out.Lo[a], C[a]), out.Hi[a] = std::max(out.Hi[a], C[a]);
    });
    // An empty box comes back unchanged with Count 0, so Split never picks it because its Count is
    // not above 1.
    return out.Count ? out : B;
  }

  static std::pair<int, int> LongestAxis(const TBox& B) {
    int axis = 0;
    for (int a = 1; a < 3; ++a)
      if (B.Hi[a] - B.Lo[a] > B.Hi[axis] - B.Lo[axis]) axis = a;
    return {axis, B.Hi[axis] - B.Lo[axis]};
  }

  // Cuts B at the median of its longest axis; B keeps the lower part.
  TBox Split(TBox& B) {
    const int axis = LongestAxis(B).first;
    std::vector<std::uint64_t> slices(std::size_t(B.Hi[axis] - B.Lo[axis] + 1));
    ForBins(B, [&](const std::array<int, 3>& C) { slices[std::size_t(C[axis] - B.Lo[axis])] += FCount[Bin(C)]; });
    std::uint64_t below = 0;
    int cut = B.Lo[axis];
    // Walks the layers along the axis until half of Count lies at or below the cut. The last layer
    // is never reached, so the upper part is never empty in range. For slices {1, 1, 6}, the cut
    // falls after the second layer. Because B was shrunk, its first and last layers hold pixels,
    // so both halves keep pixels.
    for (std::size_t i = 0; i + 1 < slices.size(); ++i) {
      below += slices[i];
      cut = B.Lo[axis] + int(i);
      if (2 * below >= B.Count) break;
    }
    TBox upper = B, lower = B;
    lower.Hi[axis] = cut;
    upper.Lo[axis] = cut + 1;
    B = Shrunk(lower);
    return Shrunk(upper);
  }

  TRGB MeanOf(const TBox& B) const {
    std::uint64_t sum[3] = {0, 0, 0}, n = 0;
    ForBins(B, [&](const std::array<int, 3>& C) {
      const std::size_t bin = Bin(C);
      n += FCount[bin];
      for (int a = 0; a < 3; ++a) sum[a] += FSum[bin][a];
    });
    if (!n) return {0, 0, 0};
    // Each channel is a rounded mean of all pixels in the box, not the centre of the box. An empty
    // box gives black.
    return {std::uint8_t((sum[0] + n / 2) / n), std::uint8_t((sum[1] + n / 2) / n), std::uint8_t((sum[2] + n / 2) / n)};
  }
};

// Packs a colour into 24 bits so it can be used as a hash key and compared exactly.
std::uint32_t Key(const TRGB& C) { return std::uint32_t(C.R) << 16 | std::uint32_t(C.G) << 8 | C.B; }

// Indexes with an exact palette when the picture has few enough colours.
bool ExactIndexes(const std::vector<TRGB>& Pixels, std::vector<TRGB>& Palette, std::vector<GifPixelType>& Indexes) {
  std::unordered_map<std::uint32_t, GifPixelType> index;
  for (std::size_t i = 0; i < Pixels.size(); ++i) {
    // Indexes are given in order of first appearance, and the new index is the palette size before
    // the push. On the 257th distinct colour the function returns false and leaves a partial
    // Palette, which the caller clears.
    const auto [at, added] = index.try_emplace(Key(Pixels[i]), GifPixelType(Palette.size()));
    if (added) {
      if (Palette.size() == 256) return false;
      Palette.push_back(Pixels[i]);
    }
    Indexes[i] = at->second;
  }
  return true;
}

void DitheredIndexes(const std::vector<TRGB>& Pixels, std::int32_t Width, const TRGB* Key,
                     std::vector<TRGB>& Palette, std::vector<GifPixelType>& Indexes) {
  std::vector<bool> skip(Pixels.size());
  if (Key)
    for (std::size_t i = 0; i < Pixels.size(); ++i) skip[i] = ::Key(Pixels[i]) == ::Key(*Key);
  // Key pixels are left out of the histogram and the palette is limited to 255 colours, so the key
  // can be appended as the last entry.
  TQuantizer quantizer(Pixels, skip, Key ? 255 : 256);
  Palette = quantizer.Palette;
  const auto keyIndex = GifPixelType(Palette.size());
  if (Key) Palette.push_back(*Key);
  const std::size_t w = std::size_t(Width);
  // Errors of this row and the next, three channels, one spare column on each side.
  std::vector<int> here((w + 2) * 3), next((w + 2) * 3);
  for (std::size_t y = 0; y * w < Pixels.size(); ++y) {
    std::fill(next.begin(), next.end(), 0);
    for (std::size_t x = 0; x < w; ++x) {
      const std::size_t i = y * w + x;
      if (skip[i]) {
        Indexes[i] = keyIndex;
        continue;
      }
      int* e = &here[(x + 1) * 3];
      // Integer division truncates toward zero, so errors smaller than 16 in either direction add
      // nothing.
      const int want[3] = {std::clamp(Pixels[i].R + e[0] / 16, 0, 255), std::clamp(Pixels[i].G + e[1] / 16, 0, 255),
                           std::clamp(Pixels[i].B + e[2] / 16, 0, 255)};
      const std::uint8_t chosen = quantizer.Nearest(want[0], want[1], want[2]);
      Indexes[i] = chosen;
      const int got[3] = {Palette[chosen].R, Palette[chosen].G, Palette[chosen].B};
      for (int c = 0; c < 3; ++c) {
        // Spreads the error in the usual 7, 3, 5 and 1 sixteenths: to the right on this row, and
        // below-left, below and below-right on the next. Key pixels skip this step, so they
        // neither receive nor pass on error.
        const int error = want[c] - got[c];
        here[(x + 2) * 3 + std::size_t(c)] += error * 7;
        next[x * 3 + std::size_t(c)] += error * 3;
        next[(x + 1) * 3 + std::size_t(c)] += error * 5;
        next[(x + 2) * 3 + std::size_t(c)] += error;
      }
    }
    // The next row's accumulated errors become this row's. The old row buffer is zeroed at the
    // start of the following row.
    std::swap(here, next);
  }
}
}  // namespace

std::string DecodeGif(TBytes Bytes, TDBitmap& Bitmap) {
  // The reader callback consumes this copy of Bytes through Position.
  TGifSource source{Bytes};
  TGifReader reader;
  reader.Gif = DGifOpen(&source, ReadBytes, &reader.Error);
  if (!reader.Gif) return GifError(reader.Error);
  int transparentIndex = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(reader.Gif, &type) == GIF_ERROR) return GifError(reader.Gif->Error);
    if (type == TERMINATE_RECORD_TYPE) return "The GIF file holds no picture.";
    // Only the first image is decoded. Its transparency comes from the graphics control extension
    // read most recently before it.
    if (type == IMAGE_DESC_RECORD_TYPE) {
      const std::string error = ReadImage(reader.Gif, Bitmap, transparentIndex, Bytes.size());
      if (!error.empty()) return error;
      break;
    }
    if (type != EXTENSION_RECORD_TYPE) continue;
    int code = 0;
    GifByteType* extension = nullptr;
    if (DGifGetExtension(reader.Gif, &code, &extension) == GIF_ERROR) return GifError(reader.Gif->Error);
    // extension[0] is the block length, and a graphics control block needs 4 bytes. A failed
    // conversion keeps the previous index.
    if (code == GRAPHICS_EXT_FUNC_CODE && extension && extension[0] >= 4) {
      GraphicsControlBlock control;
      if (DGifExtensionToGCB(extension[0], extension + 1, &control) == GIF_OK) transparentIndex = control.TransparentColor;
    }
    // Every remaining sub-block has to be read before the next record type can be fetched.
    while (extension)
      if (DGifGetExtensionNext(reader.Gif, &extension) == GIF_ERROR) return GifError(reader.Gif->Error);
  }
  Bitmap.Transparent = transparentIndex >= 0;
  Bitmap.TransparentColor = clNone;
  // TransparentColor is reset before FindTransparentColor, so no key colour from an earlier
  // picture carries over.
  if (Bitmap.Transparent) Bitmap.FindTransparentColor();
  return {};
}

std::string EncodeGif(const TDBitmap& Bitmap, std::string& Out) {
  if (Bitmap.Empty()) return "The picture is empty.";
  // GIF stores image sizes in 16 bits, so 65535 is the largest width or height.
  if (Bitmap.Width() > 65535 || Bitmap.Height() > 65535) return "The picture is too large for a GIF file.";
  const std::size_t count = std::size_t(Bitmap.Width()) * std::size_t(Bitmap.Height());
  std::vector<TRGB> pixels(count);
  const TPixel* p = Bitmap.GetPixAddr(0, 0);
  for (std::size_t i = 0; i < count; ++i) pixels[i] = RGBOfPixel(p[i], Bitmap.SwapRB);
  const bool keyed = Bitmap.Transparent && Bitmap.TransparentColor != clNone;
  // The key is used only when keyed is true; otherwise key is built from clNone and is never
  // compared.
  const TColor keyColor = keyed ? ColorToRGB(Bitmap.TransparentColor) : clNone;
  const TRGB key{GetRValue(keyColor), GetGValue(keyColor), GetBValue(keyColor)};
  std::vector<TRGB> palette;
  std::vector<GifPixelType> indexes(count);
  // The exact palette is tried first, and dithering runs only if the picture has more than 256
  // colours. The key colour then becomes transparent only if it occurs in the picture.
  if (!ExactIndexes(pixels, palette, indexes)) {
    palette.clear();
    DitheredIndexes(pixels, Bitmap.Width(), keyed ? &key : nullptr, palette, indexes);
  }
  int keyIndex = -1;
  // Any palette entry equal to the key is a candidate, and the last match wins.
  for (std::size_t i = 0; keyed && i < palette.size(); ++i)
    if (Key(palette[i]) == Key(key)) keyIndex = int(i);
  const int bits = std::max(1, Log2Ceil(palette.size()));
  // Values of colors are initialised to zero, so entries past the palette in this 1 << bits table
  // are black. With bits at least 1, a one-colour picture still gets a two-entry table.
  std::vector<GifColorType> colors(std::size_t(1) << bits);
  for (std::size_t i = 0; i < palette.size(); ++i) colors[i] = {palette[i].R, palette[i].G, palette[i].B};
  ColorMapObject* map = GifMakeMapObject(int(colors.size()), colors.data());
  if (!map) return "Not enough memory.";
  TGifWriter writer;
  writer.Gif = EGifOpen(&Out, WriteBytes, &writer.Error);
  std::string error;
  if (!writer.Gif) {
    error = GifError(writer.Error);
  } else {
    // The newer GIF version is requested only when a graphics control extension will be written.
    EGifSetGifVersion(writer.Gif, keyIndex >= 0);
    bool ok = EGifPutScreenDesc(writer.Gif, Bitmap.Width(), Bitmap.Height(), bits, 0, map) == GIF_OK;
    if (ok && keyIndex >= 0) {
      // The control block carries no disposal, no user input and zero delay, and sets keyIndex as
      // the transparent index.
      GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, keyIndex};
      GifByteType extension[4];
      EGifGCBToExtension(&control, extension);
      ok = EGifPutExtension(writer.Gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
    }
    // The image covers the whole screen, has no local colour map and is not interlaced, so lines
    // are written top to bottom.
    ok = ok && EGifPutImageDesc(writer.Gif, 0, 0, Bitmap.Width(), Bitmap.Height(), false, nullptr) == GIF_OK;
    for (std::int32_t y = 0; ok && y < Bitmap.Height(); ++y)
      ok = EGifPutLine(writer.Gif, indexes.data() + std::size_t(y) * std::size_t(Bitmap.Width()), Bitmap.Width()) == GIF_OK;
    // On success, Close reports any error from the final flush. On failure, the destructor closes
    // the handle and its status is dropped.
    error = ok ? writer.Close() : GifError(writer.Gif->Error);
  }
  GifFreeMapObject(map);
  return error;
}

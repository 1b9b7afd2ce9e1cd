/*
 * Reads a Windows icon or cursor file. BestEntry scans the directory for the largest, then
 * deepest, image. DecodeIco cuts that image's bytes out of the file and passes them to
 * DecodeIconPng when they begin with the PNG signature, otherwise to DecodeDib. Both decoders
 * leave see-through pixels in the IconBackground colour, which DecodeIco then marks as the
 * bitmap's transparent colour.
 */
#include "gfx/uIco.h"

#include <algorithm>
#include <iterator>

#include "gfx/uPng.h"

namespace {
constexpr const char* NotIconText = "File is not an icon.";

// Little-endian reads. They do no bounds check: BestEntry, DecodeDib and DecodeIco each test the
// length before reading.
std::uint32_t Word(TBytes B, std::size_t At) { return std::uint32_t(B[At]) | std::uint32_t(B[At + 1]) << 8; }
std::uint32_t Dword(TBytes B, std::size_t At) { return Word(B, At) | Word(B, At + 2) << 16; }

// Size and Offset locate the image's bytes within the whole file.
struct TEntry {
  std::uint32_t Width, Height, BitCount, Size, Offset;
};

// The largest image, and of those the deepest.
bool BestEntry(TBytes Bytes, TEntry& Best) {
  // The header holds a reserved word that must be 0, a type word (1 for an icon, 2 for a cursor)
  // and the number of directory entries.
  const std::uint32_t count = Word(Bytes, 4);
  if (Word(Bytes, 0) != 0 || (Word(Bytes, 2) != 1 && Word(Bytes, 2) != 2) || count == 0) return false;
  bool found = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Each directory entry is 16 bytes, after the 6-byte header. The scan stops at the first entry
    // that would run past the end, so a count larger than the file holds uses only the whole
    // entries.
    const std::size_t at = 6 + std::size_t(i) * 16;
    if (at + 16 > Bytes.size()) break;
    // A width or height byte of 0 means 256. For example, entries 32x32 and 0x0 give areas 1024
    // and 65536, so the second one wins.
    const TEntry e{Bytes[at] ? Bytes[at] : 256u, Bytes[at + 1] ? Bytes[at + 1] : 256u, Word(Bytes, at + 6),
                   Dword(Bytes, at + 8), Dword(Bytes, at + 12)};
    const std::uint64_t area = std::uint64_t(e.Width) * e.Height, bestArea = std::uint64_t(Best.Width) * Best.Height;
    // When area and bit count tie, the earlier entry is kept, because the test is strict.
    if (!found || area > bestArea || (area == bestArea && e.BitCount > Best.BitCount)) Best = e, found = true;
  }
  return found;
}

// Decodes a BITMAPINFOHEADER image, its pixel rows and its 1-bit AND mask into straight BGRA
// pixels, then blends them over Background.
std::string DecodeDib(TBytes Dib, TDBitmap& Bitmap, TPixel Background) {
  if (Dib.size() < 40) return TruncatedText;
  const std::uint32_t headerSize = Dword(Dib, 0);
  const auto width = std::int32_t(Dword(Dib, 4)), doubleHeight = std::int32_t(Dword(Dib, 8));
  const std::uint32_t bits = Word(Dib, 14), compression = Dword(Dib, 16), used = Dword(Dib, 32);
  if (headerSize < 40 || headerSize > Dib.size() || compression != 0) return "This kind of icon is not supported.";
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return "This kind of icon is not supported.";
  if (width <= 0 || doubleHeight <= 1) return "The picture is empty.";
  const std::int32_t height = doubleHeight / 2;
  // The palette has biClrUsed entries when that is non-zero and below 2^bits, otherwise the full
  // 2^bits. Above 8 bits there is no palette.
  const std::size_t colors = bits <= 8 ? (used && used < (1u << bits) ? used : 1u << bits) : 0;
  // Rows are padded to 4 bytes. For a width of 10 at 4 bits: (40 + 31) / 32 * 4 = 8 bytes, and the
  // mask row is (10 + 31) / 32 * 4 = 4 bytes.
  const std::size_t stride = (std::size_t(width) * bits + 31) / 32 * 4, maskStride = (std::size_t(width) + 31) / 32 * 4;
  const std::size_t palette = headerSize, pixels = palette + colors * 4, mask = pixels + stride * std::size_t(height);
  if (!PlausiblePictureSize(std::uint64_t(width), std::uint64_t(height), Dib.size(), 8) ||
      mask + maskStride * std::size_t(height) > Dib.size())
    return TruncatedText;
  Bitmap.SetSize(width, height, IconBackground);
  // SetSize reports failure only through the resulting size, so a mismatch is read as an
  // allocation failure.
  if (Bitmap.Width() != width || Bitmap.Height() != height) return "Not enough memory.";
  // A 32-bit image whose alpha bytes are all zero is treated as opaque. In that case, and for
  // every other depth, the AND mask alone decides transparency.
  bool anyAlpha = false;
  for (std::int32_t r = 0; r < height && bits == 32; ++r)
    for (std::int32_t x = 0; x < width && !anyAlpha; ++x) anyAlpha = Dib[pixels + std::size_t(r) * stride + std::size_t(x) * 4 + 3] != 0;
  for (std::int32_t r = 0; r < height; ++r) {
    const std::uint8_t* in = Dib.data() + pixels + std::size_t(r) * stride;
    const std::uint8_t* maskRow = Dib.data() + mask + std::size_t(r) * maskStride;
    // DIB rows are stored bottom-up.
    TPixel* out = Bitmap.GetPixAddr(0, height - 1 - r);
    for (std::int32_t x = 0; x < width; ++x) {
      TPixel p;
      if (bits == 32) {
        p = TPixel(in[4 * x]) | TPixel(in[4 * x + 1]) << 8 | TPixel(in[4 * x + 2]) << 16 |
            TPixel(anyAlpha ? in[4 * x + 3] : 255) << 24;
      } else if (bits == 24) {
        p = PixelOfRGB(in[3 * x + 2], in[3 * x + 1], in[3 * x]) | 0xFF000000u;
      } else {
        const std::size_t bit = std::size_t(x) * bits;
        // Takes the index from the high bits first. At 4 bits and x = 3: bit = 12, so byte 1,
        // shifted by 8 - 4 - 4 = 0 and masked with 0xF, giving the low nibble.
        const std::size_t index = (in[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        const std::uint8_t* entry = Dib.data() + palette + 4 * index;
        // An index past the palette becomes opaque black, and the palette entry is not read.
        p = index < colors ? PixelOfRGB(entry[2], entry[1], entry[0]) | 0xFF000000u : 0xFF000000u;
      }
      const bool masked = (maskRow[x / 8] >> (7 - x % 8)) & 1;
      // A set mask bit clears the alpha, so CompositeOver later turns that pixel into Background.
      if (masked && !anyAlpha) p &= 0x00FFFFFFu;
      out[x] = p;
    }
  }
  CompositeOver(Bitmap.GetPixAddr(0, 0), std::size_t(width) * std::size_t(height), Background);
  return {};
}

std::string DecodeIconPng(TBytes Png, TDBitmap& Bitmap, TPixel Background) {
  std::string error = DecodePng(Png, Bitmap);
  if (!error.empty() || !Bitmap.Transparent) return error;
  const TColor c = Bitmap.TransparentColor;
  const TPixel key = PixelOfRGB(GetRValue(c), GetGValue(c), GetBValue(c));
  TPixel* p = Bitmap.GetPixAddr(0, 0);
  const std::size_t count = std::size_t(Bitmap.Width()) * std::size_t(Bitmap.Height());
  for (std::size_t i = 0; i < count; ++i)
    if (p[i] == key) p[i] = Background;
  return {};
}
}  // namespace

std::string DecodeIco(TBytes Bytes, TDBitmap& Bitmap) {
  TEntry entry{};
  if (Bytes.size() < 6 || !BestEntry(Bytes, entry)) return NotIconText;
  // The test is written as Size > size - Offset so that Offset + Size cannot overflow.
  if (entry.Offset > Bytes.size() || entry.Size > Bytes.size() - entry.Offset) return TruncatedText;
  const TBytes image = Bytes.subspan(entry.Offset, entry.Size);
  const TPixel background = PixelOfRGB(GetRValue(IconBackground), GetGValue(IconBackground), GetBValue(IconBackground));
  static constexpr std::uint8_t PngSignature[] = {0x89, 'P', 'N', 'G'};
  const bool png = image.size() >= 4 && std::equal(std::begin(PngSignature), std::end(PngSignature), image.begin());
  std::string error = png ? DecodeIconPng(image, Bitmap, background) : DecodeDib(image, Bitmap, background);
  if (!error.empty()) return error;
  Bitmap.Transparent = true;
  Bitmap.TransparentColor = IconBackground;
  return {};
}

/*
 * Reads Targa pictures into a TDBitmap and writes 24-bit uncompressed Targa. DecodeTga checks the
 * 18-byte header and builds the optional colour map through ValueToPixel. It then expands the
 * pixel data with Unpack into one flat buffer of fixed-size values and turns each value into a
 * pixel, following the descriptor's row and column order. EncodeTga writes a fixed header, then
 * blue, green and red bytes, top row first. Both return an error text, empty on success.
 */
#include "gfx/uTga.h"

#include <vector>

namespace {
constexpr std::size_t HeaderSize = 18;

// Header numbers are little-endian 16-bit: low byte first.
std::uint32_t Word(TBytes B, std::size_t At) { return std::uint32_t(B[At]) | std::uint32_t(B[At + 1]) << 8; }

// One stored value of Bytes bytes as a pixel; 15- and 16-bit values are 5-5-5.
TPixel ValueToPixel(const std::uint8_t* V, std::uint32_t Bytes, bool Grey) {
  // For 16-bit grey only the first byte of each value is read.
  if (Grey) return PixelOfRGB(V[0], V[0], V[0]);
  // 15- and 16-bit values: red in bits 10-14, green in 5-9, blue in 0-4; the top bit is ignored.
  if (Bytes == 2) {
    const std::uint32_t w = std::uint32_t(V[0]) | std::uint32_t(V[1]) << 8;
    // Widens 5 bits to 8 by repeating the top bits at the bottom, so 31 becomes 255 and 16 becomes
    // 132, keeping full white white.
    const auto five = [](std::uint32_t X) { return std::uint8_t((X & 31) << 3 | (X & 31) >> 2); };
    return PixelOfRGB(five(w >> 10), five(w >> 5), five(w));
  }
  // Stored as blue, green, red; a 32-bit value's fourth byte is ignored.
  return PixelOfRGB(V[2], V[1], V[0]);
}

// Expands run-length packets (or copies plain data) into Count values of Size bytes.
bool Unpack(TBytes Data, bool Packed, std::size_t Count, std::uint32_t Size, std::vector<std::uint8_t>& Out) {
  const std::size_t need = Count * Size;
  if (!Packed) {
    if (Data.size() < need) return false;
    Out.assign(Data.begin(), Data.begin() + std::ptrdiff_t(need));
    return true;
  }
  Out.clear();
  Out.reserve(need);
  std::size_t at = 0;
  while (Out.size() < need) {
    if (at >= Data.size()) return false;
    const std::uint8_t head = Data[at++];
    // A packet header's low 7 bits hold the count minus one, so 0x83 means 4 values. The count is
    // cut to the values still needed, so a packet running past the picture's end cannot overfill
    // Out.
    const std::size_t n = std::min<std::size_t>((head & 0x7F) + 1, (need - Out.size()) / Size);
    // A run packet: one value follows, repeated n times. Otherwise n plain values follow.
    if (head & 0x80) {
      if (Data.size() - at < Size) return false;
      for (std::size_t i = 0; i < n; ++i) Out.insert(Out.end(), Data.begin() + std::ptrdiff_t(at), Data.begin() + std::ptrdiff_t(at + Size));
      at += Size;
    } else {
      if (Data.size() - at < n * Size) return false;
      Out.insert(Out.end(), Data.begin() + std::ptrdiff_t(at), Data.begin() + std::ptrdiff_t(at + n * Size));
      at += n * Size;
    }
  }
  return true;
}
}  // namespace

std::string DecodeTga(TBytes Bytes, TDBitmap& Bitmap) {
  if (Bytes.size() < HeaderSize) return TruncatedText;
  const std::uint8_t idLength = Bytes[0], mapType = Bytes[1], type = Bytes[2];
  const std::uint32_t mapFirst = Word(Bytes, 3), mapLength = Word(Bytes, 5), mapEntryBits = Bytes[7];
  const std::uint32_t width = Word(Bytes, 12), height = Word(Bytes, 14), depth = Bytes[16];
  const std::uint8_t descriptor = Bytes[17];
  // Low 3 bits: 1 colour-mapped, 2 true colour, 3 grey; bit 3 marks run-length data, so types 9 to
  // 11 are the packed forms.
  const std::uint8_t kind = type & 7;
  const bool packed = type & 8;
  if (type > 11 || kind < 1 || kind > 3 || mapType > 1) return "File is not a Targa picture.";
  if (width == 0 || height == 0) return "The picture is empty.";
  // Bytes per value, rounded up: depth 15 needs 2.
  const std::uint32_t valueBytes = (depth + 7) / 8;
  const bool grey = kind == 3;
  if ((kind == 1 && depth != 8 && depth != 16) || (kind == 2 && depth != 15 && depth != 16 && depth != 24 && depth != 32) ||
      (grey && depth != 8 && depth != 16))
    return "This kind of Targa picture is not supported.";
  std::size_t at = HeaderSize + idLength;
  const std::uint32_t mapEntryBytes = (mapEntryBits + 7) / 8;
  std::vector<TPixel> map;
  if (mapType == 1) {
    if (mapEntryBits != 15 && mapEntryBits != 16 && mapEntryBits != 24 && mapEntryBits != 32)
      return "This kind of Targa picture is not supported.";
    // The map must lie wholly in the bytes after the header and the image ID.
    if (at > Bytes.size() || Bytes.size() - at < std::size_t(mapLength) * mapEntryBytes) return TruncatedText;
    for (std::uint32_t i = 0; i < mapLength; ++i) map.push_back(ValueToPixel(&Bytes[at + i * mapEntryBytes], mapEntryBytes, false));
    at += std::size_t(mapLength) * mapEntryBytes;
  }
  // A colour-mapped picture without a map has nothing its indices could refer to.
  if (kind == 1 && map.empty()) return "The Targa picture has no colour map.";
  if (at > Bytes.size()) return TruncatedText;
  const TBytes data = Bytes.subspan(at);
  // A run-length packet of one value stands for up to 128 pixels.
  if (!PlausiblePictureSize(width, height, packed ? data.size() * 128 / (valueBytes + 1) : data.size() / valueBytes, 1))
    return TruncatedText;
  std::vector<std::uint8_t> values;
  // Fails when the data ends before width × height values are produced.
  if (!Unpack(data, packed, std::size_t(width) * height, valueBytes, values)) return TruncatedText;
  Bitmap.SetSize(std::int32_t(width), std::int32_t(height), clNone);
  if (Bitmap.Width() != std::int32_t(width) || Bitmap.Height() != std::int32_t(height)) return "Not enough memory.";
  // Rows are stored bottom-up unless bit 5 is set, and left to right unless bit 4 is set.
  const bool topDown = descriptor & 0x20, rightToLeft = descriptor & 0x10;
  const std::uint8_t* v = values.data();
  for (std::uint32_t r = 0; r < height; ++r) {
    TPixel* row = Bitmap.GetPixAddr(0, std::int32_t(topDown ? r : height - 1 - r));
    for (std::uint32_t c = 0; c < width; ++c, v += valueBytes) {
      TPixel p;
      if (kind == 1) {
        const std::uint32_t index = valueBytes == 2 ? std::uint32_t(v[0]) | std::uint32_t(v[1]) << 8 : v[0];
        // The map starts at index mapFirst; an index outside it gives pixel 0.
        p = index >= mapFirst && index - mapFirst < map.size() ? map[index - mapFirst] : 0;
      } else {
        p = ValueToPixel(v, valueBytes, grey);
      }
      row[rightToLeft ? width - 1 - c : c] = p;
    }
  }
  // A decoded Targa is always opaque.
  Bitmap.Transparent = false;
  Bitmap.TransparentColor = clNone;
  return {};
}

std::string EncodeTga(const TDBitmap& Bitmap, std::string& Out) {
  if (Bitmap.Empty()) return "The picture is empty.";
  // Width and height are 16-bit header fields.
  if (Bitmap.Width() > 65535 || Bitmap.Height() > 65535) return "The picture is too large for a Targa file.";
  const auto w = std::uint32_t(Bitmap.Width()), h = std::uint32_t(Bitmap.Height());
  // Type 2 (uncompressed true colour), no map, 24 bits per pixel, descriptor 0x20 (top-down), so
  // rows can be written in the bitmap's own order.
  const char header[HeaderSize] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   char(w & 0xFF), char(w >> 8), char(h & 0xFF), char(h >> 8), 24, 0x20};
  Out.assign(header, HeaderSize);
  Out.reserve(HeaderSize + std::size_t(w) * h * 3);
  for (std::int32_t y = 0; y < Bitmap.Height(); ++y) {
    const TPixel* row = Bitmap.GetPixAddr(0, y);
    for (std::int32_t x = 0; x < Bitmap.Width(); ++x) {
      // Bytes go out blue, green, red, the order ValueToPixel reads back.
      const TRGB c = RGBOfPixel(row[x], Bitmap.SwapRB);
      Out += char(c.B);
      Out += char(c.G);
      Out += char(c.R);
    }
  }
  return {};
}

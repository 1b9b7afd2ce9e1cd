/*
 * Reads and writes Netpbm files: P2 and P5 gray, P3 and P6 colour, as text or binary samples.
 * TPpmReader walks the header (and text samples) as blank- or comment-separated decimal numbers.
 * DecodePpm then reads binary samples directly from the byte just after the header and scales each
 * one from 0..maxValue to 0..255. EncodePpm always writes binary P6 with a maximum of 255.
 */
#include "gfx/uPpm.h"

#include <cctype>
#include <charconv>

namespace {
class TPpmReader {
 public:
  explicit TPpmReader(TBytes Bytes) : FBytes(Bytes) {}

  // The next decimal number, skipping blanks and comments; false when there is none.
  bool Number(std::uint32_t& Value) {
    SkipBlanks();
    const char* first = reinterpret_cast<const char*>(FBytes.data()) + FPosition;
    const char* last = reinterpret_cast<const char*>(FBytes.data()) + FBytes.size();
    // A number too large for 32 bits fails with result_out_of_range, and the caller reports it as
    // a bad header or bad data.
    const auto [end, error] = std::from_chars(first, last, Value);
    if (error != std::errc() || end == first) return false;
    FPosition += std::size_t(end - first);
    return true;
  }

  std::size_t Position() const { return FPosition; }
  std::size_t Left() const { return FBytes.size() - FPosition; }

 private:
  TBytes FBytes;
  // Starts after the two-byte magic number that DecodePpm has already checked.
  std::size_t FPosition = 2;

  void SkipBlanks() {
    while (FPosition < FBytes.size()) {
      // A comment runs to the end of the line, and the line break is then skipped as a blank.
      if (FBytes[FPosition] == '#')
        while (FPosition < FBytes.size() && FBytes[FPosition] != '\n' && FBytes[FPosition] != '\r') ++FPosition;
      else if (std::isspace(FBytes[FPosition]))
        ++FPosition;
      else
        break;
    }
  }
};
}  // namespace

std::string DecodePpm(TBytes Bytes, TDBitmap& Bitmap) {
  if (Bytes.size() < 2 || Bytes[0] != 'P' || (Bytes[1] != '2' && Bytes[1] != '3' && Bytes[1] != '5' && Bytes[1] != '6'))
    return "File is not a portable pixmap.";
  const bool binary = Bytes[1] >= '5';
  const std::uint32_t channels = Bytes[1] == '3' || Bytes[1] == '6' ? 3 : 1;
  TPpmReader reader(Bytes);
  std::uint32_t width = 0, height = 0, maxValue = 0;
  if (!reader.Number(width) || !reader.Number(height) || !reader.Number(maxValue) || maxValue == 0 || maxValue > 65535)
    return "The pixmap header is not valid.";
  if (width == 0 || height == 0) return "The picture is empty.";
  // A maximum above 255 means two big-endian bytes per binary sample.
  const std::uint32_t sampleBytes = maxValue > 255 ? 2 : 1;
  // A binary sample takes its bytes; a text sample at least one digit.
  const std::uint64_t perPixel = binary ? std::uint64_t(channels) * sampleBytes : channels;
  // The one byte after the header is its single separating blank, so it is subtracted before
  // counting how many pixels the rest can hold.
  if (!PlausiblePictureSize(width, height, reader.Left() > 0 ? (reader.Left() - 1) / perPixel : 0, 1))
    return TruncatedText;
  Bitmap.SetSize(std::int32_t(width), std::int32_t(height), clNone);
  if (Bitmap.Width() != std::int32_t(width) || Bitmap.Height() != std::int32_t(height)) return "Not enough memory.";
  // Binary samples start one byte past the maximum value, skipping exactly that separator, even if
  // it is not a blank.
  std::size_t at = reader.Position() + 1;
  const auto sample = [&](std::uint32_t& Value) {
    // Text samples reuse the reader, so comments between them are allowed.
    if (!binary) return reader.Number(Value) && Value <= maxValue;
    Value = sampleBytes == 2 ? std::uint32_t(Bytes[at]) << 8 | Bytes[at + 1] : Bytes[at];
    at += sampleBytes;
    return Value <= maxValue;
  };
  for (std::uint32_t y = 0; y < height; ++y) {
    TPixel* row = Bitmap.GetPixAddr(0, std::int32_t(y));
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint32_t v[3] = {0, 0, 0};
      for (std::uint32_t c = 0; c < channels; ++c)
        if (!sample(v[c])) return "The pixmap data is not valid.";
      if (channels == 1) v[1] = v[2] = v[0];
      // Rounded scaling. For maxValue 15 and sample 7: (1785 + 7) / 15 = 119.
      const auto scale = [maxValue](std::uint32_t V) { return std::uint8_t((V * 255 + maxValue / 2) / maxValue); };
      row[x] = PixelOfRGB(scale(v[0]), scale(v[1]), scale(v[2]));
    }
  }
  Bitmap.Transparent = false;
  Bitmap.TransparentColor = clNone;
  return {};
}

std::string EncodePpm(const TDBitmap& Bitmap, std::string& Out) {
  if (Bitmap.Empty()) return "The picture is empty.";
  Out = "P6\n" + std::to_string(Bitmap.Width()) + " " + std::to_string(Bitmap.Height()) + "\n255\n";
  Out.reserve(Out.size() + std::size_t(Bitmap.Width()) * std::size_t(Bitmap.Height()) * 3);
  for (std::int32_t y = 0; y < Bitmap.Height(); ++y) {
    const TPixel* row = Bitmap.GetPixAddr(0, y);
    for (std::int32_t x = 0; x < Bitmap.Width(); ++x) {
      const TRGB c = RGBOfPixel(row[x], Bitmap.SwapRB);
      Out += char(c.R);
      Out += char(c.G);
      Out += char(c.B);
    }
  }
  return {};
}

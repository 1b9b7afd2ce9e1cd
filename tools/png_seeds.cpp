// Writes small PNG pictures of every colour type, bit depth, interlacing and kind of
// transparency into a directory: the starting corpus of the PNG fuzz target.
//   treelevels-png-seeds DIR
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {
// Odd sizes, so that every pass of the interlacing has a part of its own.
constexpr std::uint32_t Width = 9, Height = 7;

enum TTransparency { tNone, tKey, tPartial };

struct TKind {
  int ColorType;
  int BitDepth;
  const char* Name;
};

constexpr TKind Kinds[] = {
    {PNG_COLOR_TYPE_GRAY, 1, "gray1"},        {PNG_COLOR_TYPE_GRAY, 2, "gray2"},
    {PNG_COLOR_TYPE_GRAY, 4, "gray4"},        {PNG_COLOR_TYPE_GRAY, 8, "gray8"},
    {PNG_COLOR_TYPE_GRAY, 16, "gray16"},      {PNG_COLOR_TYPE_GRAY_ALPHA, 8, "grayalpha8"},
    {PNG_COLOR_TYPE_GRAY_ALPHA, 16, "grayalpha16"}, {PNG_COLOR_TYPE_RGB, 8, "rgb8"},
    {PNG_COLOR_TYPE_RGB, 16, "rgb16"},        {PNG_COLOR_TYPE_RGB_ALPHA, 8, "rgba8"},
    {PNG_COLOR_TYPE_RGB_ALPHA, 16, "rgba16"}, {PNG_COLOR_TYPE_PALETTE, 1, "palette1"},
    {PNG_COLOR_TYPE_PALETTE, 2, "palette2"},  {PNG_COLOR_TYPE_PALETTE, 4, "palette4"},
    {PNG_COLOR_TYPE_PALETTE, 8, "palette8"},
};

int Channels(int ColorType) {
  switch (ColorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

// Sample c of pixel (x, y): a pattern that uses the whole range of the bit depth.
std::uint32_t Sample(std::uint32_t X, std::uint32_t Y, int C, int BitDepth) {
  const std::uint32_t max = (1u << BitDepth) - 1;
  return (X * 37 + Y * 101 + std::uint32_t(C) * 53) * max / (8 * 37 + 6 * 101 + 3 * 53);
}

// Samples packed into bytes, most significant first, as PNG rows hold them.
std::vector<png_byte> Row(std::uint32_t Y, const TKind& Kind) {
  const int channels = Channels(Kind.ColorType);
  std::vector<png_byte> row((Width * std::uint32_t(channels) * std::uint32_t(Kind.BitDepth) + 7) / 8);
  std::uint32_t bit = 0;
  for (std::uint32_t x = 0; x < Width; ++x)
    for (int c = 0; c < channels; ++c) {
      const std::uint32_t v = Sample(x, Y, c, Kind.BitDepth);
      if (Kind.BitDepth == 16) {
        row[bit / 8] = png_byte(v >> 8);
        row[bit / 8 + 1] = png_byte(v);
      } else {
        row[bit / 8] |= png_byte(v << (8 - Kind.BitDepth - bit % 8));
      }
      bit += std::uint32_t(Kind.BitDepth);
    }
  return row;
}

void SetPalette(png_structp Png, png_infop Info, const TKind& Kind, TTransparency Transparency) {
  const int entries = 1 << Kind.BitDepth;
  std::vector<png_color> palette(static_cast<std::size_t>(entries));
  for (int i = 0; i < entries; ++i)
    palette[std::size_t(i)] = {png_byte(i * 255 / (entries - 1)), png_byte(255 - i * 97 % 256), png_byte(i * 31 % 256)};
  png_set_PLTE(Png, Info, palette.data(), entries);
  if (Transparency == tNone) return;
  // A key: one entry fully transparent; partial: a ramp of alpha values.
  std::vector<png_byte> alpha(std::size_t(entries), 255);
  if (Transparency == tKey)
    alpha[0] = 0;
  else
    for (int i = 0; i < entries; ++i) alpha[std::size_t(i)] = png_byte(i * 255 / (entries - 1));
  png_set_tRNS(Png, Info, alpha.data(), entries, nullptr);
}

void SetKeyColor(png_structp Png, png_infop Info, const TKind& Kind) {
  png_color_16 key{};
  key.gray = png_uint_16(Sample(4, 3, 0, Kind.BitDepth));
  key.red = png_uint_16(Sample(4, 3, 0, Kind.BitDepth));
  key.green = png_uint_16(Sample(4, 3, 1, Kind.BitDepth));
  key.blue = png_uint_16(Sample(4, 3, 2, Kind.BitDepth));
  png_set_tRNS(Png, Info, nullptr, 0, &key);
}

bool Write(const std::string& FileName, const TKind& Kind, int Interlace, TTransparency Transparency) {
  FILE* file = std::fopen(FileName.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<std::vector<png_byte>> rows;
  for (std::uint32_t y = 0; y < Height; ++y) rows.push_back(Row(y, Kind));
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  // Set between setjmp and a possible longjmp.
  volatile bool written = false;
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, Width, Height, Kind.BitDepth, Kind.ColorType, Interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (Kind.ColorType == PNG_COLOR_TYPE_PALETTE)
      SetPalette(png, info, Kind, Transparency);
    else if (Transparency == tKey)
      SetKeyColor(png, info, Kind);
    png_set_rows(png, info, pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && written;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  int count = 0;
  for (const TKind& kind : Kinds) {
    const bool palette = kind.ColorType == PNG_COLOR_TYPE_PALETTE;
    const bool hasAlpha = kind.ColorType & PNG_COLOR_MASK_ALPHA;
    for (int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7})
      for (TTransparency t : {tNone, tKey, tPartial}) {
        // Alpha channels carry their own transparency; only a palette holds partial alpha in tRNS.
        if ((hasAlpha && t != tNone) || (!palette && t == tPartial)) continue;
        const std::string name = dir + kind.Name + (interlace ? "-adam7" : "") +
                                 (t == tKey ? "-key" : t == tPartial ? "-alpha" : "") + ".png";
        if (!Write(name, kind, interlace, t)) {
          std::fprintf(stderr, "cannot write %s\n", name.c_str());
          return 1;
        }
        ++count;
      }
  }
  std::printf("%d pictures in %s\n", count, dir.c_str());
  return 0;
}

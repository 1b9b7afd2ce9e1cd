/*
 * Checks TDBitmap's picture input and output: round trips through each supported format, closeness
 * of lossy formats, and transparency. It also uses hand-built BMP, PNG, GIF, ICO, PPM and TGA
 * bytes to probe reader edge cases and the refusal of truncated or oversized data. Saving goes to
 * a string, and loading reads a TBytes view chosen by extension. A failure leaves a message in
 * Ignores, whose last entry LastMessage returns. ReadBmp returns 1 when it read the file, 0 when
 * it refused it with a message, and -1 when it leaves it to the reader behind LoadFromStream.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/uMsg.h"
#include "gfx/uDBitmap.h"
#include "gfx/uGif.h"
#include "gfx/uIco.h"
#include "gfx/uPng.h"

namespace {
using TByteString = std::vector<std::uint8_t>;

// The view borrows the string's bytes, so the string must outlive its use.
TBytes View(const std::string& S) { return {reinterpret_cast<const std::uint8_t*>(S.data()), S.size()}; }
TBytes View(const TByteString& S) { return {S.data(), S.size()}; }

TPixel At(const TDBitmap& B, int X, int Y) { return *B.GetPixAddr(X, Y); }

void Put(TByteString& Out, std::uint32_t Value, int Bytes) {
  // Writes Value little-endian; bytes past the fourth are zeros, so Put(out, 0, 8) writes eight
  // zero bytes.
  for (int i = 0; i < Bytes; ++i) Out.push_back(i < 4 ? std::uint8_t(Value >> (8 * i)) : 0);
}

// A bitmap file: 14 + 40 header bytes, the palette, then the rows as given (first = bottom).
TByteString MakeBmp(std::int32_t W, std::int32_t H, int Bits, const std::vector<std::uint32_t>& Palette,
                    const TByteString& Rows, std::uint32_t Compression = 0) {
  // The usual BMP layout: file size, reserved, pixel offset, then a 40-byte info header. That
  // header holds width, height, one plane, bit depth, compression, image size, two zeroed
  // resolutions, colours used and important colours.
  TByteString out = {'B', 'M'};
  const std::uint32_t offset = 54 + std::uint32_t(Palette.size()) * 4;
  Put(out, offset + std::uint32_t(Rows.size()), 4);
  Put(out, 0, 4);
  Put(out, offset, 4);
  Put(out, 40, 4);
  Put(out, std::uint32_t(W), 4);
  Put(out, std::uint32_t(H), 4);
  Put(out, 1, 2);
  Put(out, std::uint32_t(Bits), 2);
  Put(out, Compression, 4);
  Put(out, std::uint32_t(Rows.size()), 4);
  Put(out, 0, 8);
  Put(out, std::uint32_t(Palette.size()), 4);
  Put(out, 0, 4);
  for (const std::uint32_t c : Palette) Put(out, c, 4);
  out.insert(out.end(), Rows.begin(), Rows.end());
  return out;
}

// A smooth picture with many colours.
void FillSmooth(TDBitmap& B, int W, int H) {
  B.SetSize(W, H, clNone);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) *B.GetPixAddr(x, y) = PixelOfRGB(std::uint8_t(x * 255 / (W - 1)), std::uint8_t(y * 255 / (H - 1)), std::uint8_t((x + y) * 2));
}

int ChannelDistance(TPixel A, TPixel B) {
  int worst = 0;
  // Largest difference over the three colour bytes; the fourth byte is not compared.
  for (int s = 0; s < 24; s += 8) worst = std::max(worst, std::abs(int((A >> s) & 0xFF) - int((B >> s) & 0xFF)));
  return worst;
}

std::string LastMessage() { return Ignores.empty() ? std::string() : Ignores.back().Msg; }

// BMP goes straight to ReadBmp and must be read there (result 1) rather than passed on; other
// formats go through LoadFromStream.
bool Reload(const TDBitmap& Source, const char* Extension, TDBitmap& Loaded, std::int32_t Quality = -90) {
  std::string bytes;
  if (!Source.SaveToStream(bytes, Extension, Quality)) return false;
  if (std::string_view(Extension) == "bmp") return Loaded.ReadBmp(View(bytes), "x.bmp") == 1;
  return Loaded.LoadFromStream(View(bytes), Extension);
}

TEST(PictureTest, LosslessFormatsGiveBackEveryPixel) {
  TDBitmap picture;
  // A width of 13 gives BMP rows of 39 bytes padded to 40, so row padding is exercised.
  FillSmooth(picture, 13, 7);
  for (const char* extension : {"bmp", "png", "ppm", "tga"}) {
    TDBitmap loaded;
    ASSERT_TRUE(Reload(picture, extension, loaded)) << extension << ": " << LastMessage();
    ASSERT_EQ(loaded.Width(), 13) << extension;
    ASSERT_EQ(loaded.Height(), 7) << extension;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x) ASSERT_EQ(At(loaded, x, y), At(picture, x, y)) << extension << " " << x << "," << y;
    EXPECT_FALSE(loaded.Transparent) << extension;
  }
}

TEST(PictureTest, PngKeepsTheTransparentColour) {
  TDBitmap picture;
  FillSmooth(picture, 5, 5);
  picture.Transparent = true;
  // The transparent colour comes from one pixel, so the loaded picture is checked there and at a
  // pixel of another colour.
  picture.TransparentColor = picture.PixelToColor(At(picture, 2, 2));
  TDBitmap loaded;
  ASSERT_TRUE(Reload(picture, "png", loaded));
  EXPECT_TRUE(loaded.Transparent);
  EXPECT_EQ(loaded.TransparentColor, picture.TransparentColor);
  EXPECT_EQ(At(loaded, 2, 2), At(picture, 2, 2));
  EXPECT_EQ(At(loaded, 4, 4), At(picture, 4, 4));
}

TEST(PictureTest, JpegComesBackCloseAndTakesItsQualityWithoutAsking) {
  TDBitmap picture;
  FillSmooth(picture, 64, 48);
  TDBitmap loaded;
  ASSERT_TRUE(Reload(picture, "jpg", loaded)) << LastMessage();
  ASSERT_EQ(loaded.Width(), 64);
  long total = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      // Each channel must be within 24 and the mean error below 4; the fourth byte comes back as
      // 0.
      EXPECT_LE(ChannelDistance(At(loaded, x, y), At(picture, x, y)), 24) << x << "," << y;
      EXPECT_EQ(At(loaded, x, y) >> 24, 0u);
      total += ChannelDistance(At(loaded, x, y), At(picture, x, y));
    }
  EXPECT_LT(total / (64 * 48), 4);
  std::string q75, qMinus75, q90, qZero;
  // The sign of the quality does not change the output, so 75 and -75 give the same bytes, and 0
  // gives the same bytes as 90.
  ASSERT_TRUE(picture.SaveToStream(q75, "jpeg", 75));
  ASSERT_TRUE(picture.SaveToStream(qMinus75, "jfif", -75));
  ASSERT_TRUE(picture.SaveToStream(q90, "jpg", -90));
  ASSERT_TRUE(picture.SaveToStream(qZero, "jpg", 0));
  EXPECT_EQ(q75, qMinus75);
  EXPECT_EQ(q90, qZero);
  EXPECT_NE(q75, q90);
}

TEST(PictureTest, GifIsExactUpTo256ColoursAndDitheredWithinThePaletteErrorBeyond) {
  TDBitmap few;
  few.SetSize(20, 3, clNone);
  // 60 distinct colours fit a GIF palette, so the file must give them back exactly.
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 3; ++y) *few.GetPixAddr(x, y) = PixelOfRGB(std::uint8_t(x * 13), std::uint8_t(y * 100), 7);
  TDBitmap loaded;
  ASSERT_TRUE(Reload(few, "gif", loaded)) << LastMessage();
  for (int x = 0; x < 20; ++x) EXPECT_EQ(At(loaded, x, 2), At(few, x, 2));

  TDBitmap many;
  FillSmooth(many, 96, 64);
  // The smooth picture has more than 256 colours, so the palette has to be reduced and the pixels
  // dithered.
  ASSERT_GT(many.ColorCount(100000), 256u);
  ASSERT_TRUE(Reload(many, "gif", loaded));
  ASSERT_LE(loaded.ColorCount(100000), 256u);
  long total = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      EXPECT_LE(ChannelDistance(At(loaded, x, y), At(many, x, y)), 48) << x << "," << y;
      total += ChannelDistance(At(loaded, x, y), At(many, x, y));
    }
  EXPECT_LT(total / (96 * 64), 12);
  // Dithering keeps the average colour of an area.
  long sumBefore = 0, sumAfter = 0;
  // Red summed over a 32 x 32 area, hence the division by 1024.
  for (int y = 16; y < 48; ++y)
    for (int x = 16; x < 48; ++x) sumBefore += At(many, x, y) >> 16 & 0xFF, sumAfter += At(loaded, x, y) >> 16 & 0xFF;
  EXPECT_NEAR(double(sumAfter) / 1024, double(sumBefore) / 1024, 2.0);
}

TEST(PictureTest, GifTransparencyIsDrawnInItsOwnColourAndFoundByTheCornerVote) {
  TDBitmap picture;
  picture.SetSize(6, 6, clBlue);
  // A red square on a blue background marked transparent; on load, the transparent colour becomes
  // GifTransparentColor and the corner pixel carries it.
  picture.Bar(2, 2, 3, 3, clRed, ef16);
  picture.Transparent = true;
  picture.TransparentColor = clBlue;
  TDBitmap loaded;
  ASSERT_TRUE(Reload(picture, "gif", loaded));
  EXPECT_TRUE(loaded.Transparent);
  EXPECT_EQ(loaded.TransparentColor, GifTransparentColor);
  EXPECT_EQ(loaded.PixelToColor(At(loaded, 0, 0)), GifTransparentColor);
  EXPECT_EQ(loaded.PixelToColor(At(loaded, 2, 2)), clRed);
}

TEST(PictureTest, BmpReaderLaysTheFirstFileRowAtTheBottom) {
  // 24 bits, 3 pixels wide: 9 bytes of pixels and 3 of padding per row.
  const TByteString rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0xEE, 0xEE, 0xEE};
  TDBitmap b;
  // Rows are stored bottom first and each pixel's bytes are blue, green, red, so bytes 1, 2, 3
  // become 0x030201.
  ASSERT_EQ(b.ReadBmp(View(MakeBmp(3, 2, 24, {}, rows)), "a.bmp"), 1);
  EXPECT_EQ(At(b, 0, 1), 0x030201u);  // first file row, bottom scan line
  EXPECT_EQ(At(b, 2, 1), 0x090807u);
  EXPECT_EQ(At(b, 0, 0), 0x0C0B0Au);
  EXPECT_EQ(At(b, 2, 0), 0x121110u);

  // 8 and 4 bits through the palette; an index beyond the palette gives black.
  const std::vector<std::uint32_t> palette = {0x112233, 0x445566};
  // In row {1, 0, 9, 0}, indexes 1 and 0 pick the two entries, 9 is past them, and the last byte
  // pads the row to four bytes.
  ASSERT_EQ(b.ReadBmp(View(MakeBmp(3, 1, 8, palette, {1, 0, 9, 0})), "b.bmp"), 1);
  EXPECT_EQ(At(b, 0, 0), 0x445566u);
  EXPECT_EQ(At(b, 1, 0), 0x112233u);
  EXPECT_EQ(At(b, 2, 0), 0u);
  // Four bits per pixel, high nibble first: 0x10 0x10 gives indexes 1, 0, 1.
  ASSERT_EQ(b.ReadBmp(View(MakeBmp(3, 1, 4, palette, {0x10, 0x10, 0, 0})), "c.bmp"), 1);
  EXPECT_EQ(At(b, 0, 0), 0x445566u);
  EXPECT_EQ(At(b, 1, 0), 0x112233u);
  EXPECT_EQ(At(b, 2, 0), 0x445566u);
}

TEST(PictureTest, BmpReaderReportsShortAndForeignFilesAndPassesOtherVariantsOn) {
  TDBitmap b;
  const TByteString good = MakeBmp(3, 2, 24, {}, TByteString(24, 0));
  // 53 bytes is one short of the two headers. The message keeps its %1, and the file name travels
  // as its parameter.
  EXPECT_EQ(b.ReadBmp(View(TByteString(good.begin(), good.begin() + 53)), "short.bmp"), 0);
  EXPECT_EQ(LastMessage(), "File is truncated.\n%1");
  EXPECT_EQ(Ignores.back().Params, TArrayOfString{"short.bmp"});
  TByteString foreign = good;
  foreign[0] = 'X';
  EXPECT_EQ(b.ReadBmp(View(foreign), "foreign.bmp"), 0);
  EXPECT_EQ(LastMessage(), "File is not bitmap.\n%1");
  // Rows missing from the end, and a header claiming 100,000 x 100,000 pixels.
  EXPECT_EQ(b.ReadBmp(View(TByteString(good.begin(), good.end() - 1)), "cut.bmp"), 0);
  EXPECT_EQ(b.ReadBmp(View(MakeBmp(100000, 100000, 24, {}, TByteString(64, 0))), "huge.bmp"), 0);
  EXPECT_EQ(LastMessage(), "File is truncated.\n%1");
  // A refused file leaves the bitmap empty.
  EXPECT_EQ(b.Width(), 0);

  // Run-length encoding goes to the platform reader: two runs of one palette index.
  const TByteString rle = MakeBmp(4, 1, 8, {0x0000FF, 0x00FF00}, {2, 1, 2, 0, 0, 1}, 1);
  // The RLE8 data holds two pixels of index 1, then two of index 0, and 0,1 ends the picture.
  // ReadBmp passes it on and LoadFromStream decodes it.
  EXPECT_EQ(b.ReadBmp(View(rle), "rle.bmp"), -1);
  ASSERT_TRUE(b.LoadFromStream(View(rle), "bmp"));
  ASSERT_EQ(b.Width(), 4);
  EXPECT_EQ(At(b, 0, 0), 0x00FF00u);
  EXPECT_EQ(At(b, 3, 0), 0x0000FFu);
  // The platform path refuses a size that its few bytes could not describe.
  const TByteString hugeRle = MakeBmp(100000, 100000, 8, {0x0000FF}, {0, 1}, 1);
  EXPECT_EQ(b.ReadBmp(View(hugeRle), "huge.bmp"), -1);
  EXPECT_FALSE(b.LoadFromStream(View(hugeRle), "bmp"));
}

// A PNG with only a signature and an image header.
TByteString PngHeaderOnly(std::uint32_t W, std::uint32_t H) {
  // PNG signature, then the IHDR chunk: length 13, type, big-endian width and height, 8-bit depth,
  // colour type 2 (RGB), and zero compression, filter and interlace.
  TByteString out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (const std::uint32_t v : {W, H})
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
  out.insert(out.end(), {8, 2, 0, 0, 0});
  // The CRC covers the chunk type and its 13 data bytes: 17 bytes starting after the signature and
  // length.
  const uLong crc = crc32(0, out.data() + 12, 17);
  for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(crc >> s));
  return out;
}

TEST(PictureTest, HostilePicturesAreRefusedWithoutCrashOrHugeAllocation) {
  TDBitmap picture;
  FillSmooth(picture, 40, 30);
  TDBitmap b;
  // The header alone asks for 10^10 pixels and must be refused as truncated.
  EXPECT_FALSE(b.LoadFromStream(View(PngHeaderOnly(100000, 100000)), "png", "huge.png"));
  EXPECT_EQ(LastMessage(), "File is truncated.\n%1");
  EXPECT_FALSE(b.LoadFromStream(View(PngHeaderOnly(0, 5)), "png"));
  // Every format cut in the middle, and cut to its first bytes.
  for (const char* extension : {"png", "jpg", "gif", "ppm", "tga", "bmp"}) {
    std::string bytes;
    ASSERT_TRUE(picture.SaveToStream(bytes, extension, -90));
    // Keeps half, the first 10 bytes, or nothing.
    for (const std::size_t keep : {bytes.size() / 2, std::size_t(10), std::size_t(0)}) {
      const std::string cut = bytes.substr(0, keep);
      TDBitmap c;
      const bool loaded = c.LoadFromStream(View(cut), extension);
      // libjpeg and the platform's bitmap reader draw what they got of a cut picture; the others refuse it.
      const std::string_view e = extension;
      // For jpg and bmp only the 10- and 0-byte cuts must fail; half a file may load.
      if ((e != "jpg" && e != "bmp") || keep < 100) {
        EXPECT_FALSE(loaded) << extension << " " << keep;
      }
    }
  }
  // Zero-size pictures.
  EXPECT_FALSE(b.LoadFromStream(View(std::string("P6\n0 0\n255\n")), "ppm"));
  EXPECT_FALSE(b.LoadFromStream(View(std::string("P6\n100000 100000\n255\n\xFF")), "ppm"));
  // An 18-byte TGA header with image type 2 (uncompressed true colour) and 24 bits per pixel, but
  // zero width and height.
  TByteString tga(18, 0);
  tga[2] = 2;
  tga[16] = 24;
  EXPECT_FALSE(b.LoadFromStream(View(tga), "tga"));
}

TEST(PictureTest, GifIndexesBeyondThePaletteComeOutBlack) {
  TDBitmap picture;
  picture.SetSize(4, 1, clNone);
  for (int x = 0; x < 4; ++x) *picture.GetPixAddr(x, 0) = PixelOfRGB(std::uint8_t(50 * x + 10), 0, 0);
  std::string bytes;
  ASSERT_TRUE(picture.SaveToStream(bytes, "gif", -90));
  // Shrink the global colour table flag from 4 entries to 2: indexes 2 and 3 fall outside.
  ASSERT_EQ(bytes[10] & 0x87, 0x81);
  const std::size_t table = 13;
  // Size bits 0 make it 2 entries. The table starts at byte 13, so erasing the 6 bytes at 19 drops
  // entries 2 and 3 and keeps the rest of the file in order.
  bytes[10] = char((bytes[10] & ~0x07) | 0x00);
  bytes.erase(table + 6, 6);
  TDBitmap b;
  ASSERT_TRUE(b.LoadFromStream(View(bytes), "gif")) << LastMessage();
  EXPECT_EQ(At(b, 0, 0), PixelOfRGB(10, 0, 0));
  EXPECT_EQ(At(b, 3, 0), 0u);
}

TEST(PictureTest, IconsAreDrawnOverTheirBackgroundWhichBecomesTransparent) {
  // A 2 x 2, 24-bit icon; the mask hides the bottom-left pixel (first row, first bit).
  TByteString dib;
  // The info header gives a height of 4 because an icon's DIB counts colour and mask rows
  // together. Pixel rows are 6 bytes plus 2 padding, and mask rows are 4 bytes.
  Put(dib, 40, 4);
  Put(dib, 2, 4);
  Put(dib, 4, 4);
  Put(dib, 1, 2);
  Put(dib, 24, 2);
  Put(dib, 0, 24);
  dib.insert(dib.end(), {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
  dib.insert(dib.end(), {0x80, 0, 0, 0, 0, 0, 0, 0});
  TByteString ico;
  // Icon directory: reserved, type 1, one image. Its entry follows: 2 x 2, no palette, one plane,
  // 24 bits, the DIB's size and its offset 22 (6 + 16).
  Put(ico, 0, 2);
  Put(ico, 1, 2);
  Put(ico, 1, 2);
  ico.insert(ico.end(), {2, 2, 0, 0});
  Put(ico, 1, 2);
  Put(ico, 24, 2);
  Put(ico, std::uint32_t(dib.size()), 4);
  Put(ico, 22, 4);
  ico.insert(ico.end(), dib.begin(), dib.end());
  TDBitmap b;
  ASSERT_TRUE(b.LoadFromStream(View(ico), "ico")) << LastMessage();
  EXPECT_TRUE(b.Transparent);
  EXPECT_EQ(b.TransparentColor, IconBackground);
  // The masked pixel shows IconBackground; the others keep their bytes, with the bottom row first
  // in the file.
  EXPECT_EQ(b.PixelToColor(At(b, 0, 1)), IconBackground);
  EXPECT_EQ(At(b, 1, 1), 0x060504u);
  EXPECT_EQ(At(b, 0, 0), 0x090807u);

  // Cutting 10 bytes removes the 8-byte mask and part of the pixels, so the load must fail as
  // truncated.
  ico.resize(ico.size() - 10);
  EXPECT_FALSE(b.LoadFromStream(View(ico), "ico"));
  EXPECT_EQ(LastMessage(), "File is truncated.\n%1");
}

TEST(PictureTest, UnsupportedFormatsAreReported) {
  TDBitmap picture;
  picture.SetSize(2, 2, clWhite);
  std::string bytes;
  // Saving reports the file name in %1; loading from a stream with no name gets the bare message.
  EXPECT_FALSE(picture.SaveToStream(bytes, "tif", -90, "p.tif"));
  EXPECT_EQ(LastMessage(), "Picture format not supported.\n%1");
  EXPECT_FALSE(picture.LoadFromStream(View(std::string("II*")), "tiff"));
  EXPECT_EQ(LastMessage(), "Picture format not supported.");
}

TEST(PictureTest, FilesAreReadAndWrittenByExtensionAndRedFirstBitmapsSwapOnLoad) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tl_picture_test";
  std::filesystem::create_directories(dir);
  // The upper-case extension still selects the BMP reader.
  const std::string name = (dir / "Red.BMP").string();
  {
    // One pixel stored as blue, green, red: red 200.
    const TByteString bmp = MakeBmp(1, 1, 24, {}, {0, 0, 200, 0});
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
  }
  TDBitmap b;
  ASSERT_TRUE(b.LoadFromFile(name));
  EXPECT_EQ(At(b, 0, 0), 0xC80000u);
  // With SwapRB the pixel holds red in the low byte, yet PixelToColor still gives RGB(200,0,0).
  b.SwapRB = true;
  ASSERT_TRUE(b.LoadFromFile(name));
  EXPECT_EQ(At(b, 0, 0), 0x0000C8u);
  EXPECT_EQ(b.PixelToColor(At(b, 0, 0)), RGBColor(200, 0, 0));
  // A missing file fails and leaves the bitmap empty.
  EXPECT_FALSE(b.LoadFromFile((dir / "missing.png").string()));
  EXPECT_TRUE(b.Empty());

  TDBitmap saved;
  saved.SetSize(3, 2, RGBColor(9, 8, 7));
  // The format follows the extension in any case.
  for (const char* name : {"Copy.png", "Copy.Tga", "copy.bmp"}) {
    ASSERT_TRUE(saved.SaveToFile((dir / name).string())) << name;
    TDBitmap back;
    ASSERT_TRUE(back.LoadFromFile((dir / name).string())) << name;
    ASSERT_EQ(back.Width(), 3) << name;
    EXPECT_EQ(At(back, 2, 1), PixelOfRGB(9, 8, 7)) << name;
  }
  // A refused save must not create the file.
  EXPECT_FALSE(saved.SaveToFile((dir / "copy.tif").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "copy.tif"));
  std::filesystem::remove_all(dir);
}
}  // namespace

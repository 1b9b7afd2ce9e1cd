// The PNG fuzz seeds hold every colour type, bit depth, interlacing and transparency: each
// must decode to the picture the seed generator drew.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gfx/uDBitmap.h"

namespace {
// The generator's pattern, sample c of pixel (x, y) at 8 bits.
std::uint8_t Sample8(int X, int Y, int C) { return std::uint8_t((X * 37 + Y * 101 + C * 53) * 255 / 1061); }
}  // namespace

TEST(PngSeeds, EveryKindDecodes) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TL_SOURCE_DIR) + "/fuzz/seeds/png")) {
    const std::string name = entry.path().stem().string();
    if (name.starts_with("seed")) continue;
    SCOPED_TRACE(name);
    ++count;
    TDBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromFile(entry.path().string()));
    EXPECT_EQ(bitmap.Width(), 9);
    EXPECT_EQ(bitmap.Height(), 7);
    const bool alpha = name.find("alpha") != std::string::npos || name.starts_with("rgba");
    const bool key = name.ends_with("-key");
    EXPECT_EQ(bitmap.Transparent, alpha || key);
    // Eight and sixteen bits per sample keep the pattern to within rounding.
    const bool gray = name.starts_with("gray8") || name.starts_with("gray16");
    const bool rgb = name.starts_with("rgb8") || name.starts_with("rgb16");
    if ((gray || rgb) && !key) {
      const TRGB p = RGBOfPixel(*bitmap.GetPixAddr(8, 6), bitmap.SwapRB);
      EXPECT_NEAR(p.R, Sample8(8, 6, 0), 1);
      EXPECT_NEAR(p.G, Sample8(8, 6, gray ? 0 : 1), 1);
      EXPECT_NEAR(p.B, Sample8(8, 6, gray ? 0 : 2), 1);
    }
  }
  EXPECT_EQ(count, 60);
}

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <cstdlib>

#include "gfx/uColor.h"

namespace {
int Distance(TColor A, TColor B) {
  return std::max({std::abs(GetRValue(A) - GetRValue(B)), std::abs(GetGValue(A) - GetGValue(B)),
                   std::abs(GetBValue(A) - GetBValue(B))});
}

struct THlsCase {
  TColor Color;
  int Hue, Lightness, Saturation;
};

TEST(ColorTest, RGBToHLSByTheSectorOfTheLargestComponent) {
  const THlsCase cases[] = {
      {clRed, 0, 127, 255},           {clLime, 510, 127, 255},           {clBlue, 1020, 127, 255},
      {clYellow, 255, 127, 255},      {RGBColor(255, 0, 128), 1402, 127, 255},  // red largest, negative hue + 1530
      {RGBColor(100, 50, 50), 0, 75, 85}, {RGBColor(255, 200, 200), 0, 227, 255},
      {clGray, 65535, 128, 0},        {clWhite, 65535, 255, 0},
  };
  for (const THlsCase& c : cases) {
    const std::uint32_t hls = RGBToHLS(c.Color);
    EXPECT_EQ(int(hls & 0xFFFF), c.Hue) << std::hex << c.Color;
    EXPECT_EQ(int(hls >> 16 & 0xFF), c.Lightness) << std::hex << c.Color;
    EXPECT_EQ(int(hls >> 24), c.Saturation) << std::hex << c.Color;
  }
}

TEST(ColorTest, HLSToRGBInvertsWithinOneStep) {
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15) {
        const TColor c = RGBColor(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
        EXPECT_LE(Distance(HLSToRGB(RGBToHLS(c)), c), 2) << r << "," << g << "," << b;
      }
  for (const TColor pure : {clRed, clLime, clBlue, clYellow, clWhite, clBlack, clGray})
    EXPECT_EQ(HLSToRGB(RGBToHLS(pure)), pure);
}

TEST(ColorTest, LighterDarkerAndContrast) {
  EXPECT_EQ(LighterColor(clGray), RGBColor(192, 192, 192));
  EXPECT_EQ(DarkerColor(clGray), RGBColor(64, 64, 64));
  EXPECT_EQ(LighterColor(clWhite), clWhite);
  EXPECT_EQ(DarkerColor(clBlack), clBlack);
  EXPECT_EQ(RGBToHLS(LighterColor(RGBColor(100, 50, 50))) & 0xFFFF, 0u);  // the hue stays
  EXPECT_EQ(ContrastColor(clSilver), clBlack);
  EXPECT_EQ(ContrastColor(clYellow), clWhite);  // lightness 127
  EXPECT_EQ(ContrastColor(clNavy), clWhite);
}

TEST(ColorTest, MixingAndScaling) {
  EXPECT_EQ(MixColors(clWhite, clBlack), RGBColor(127, 127, 127));
  EXPECT_EQ(MixColors(clBtnShadow, clBtnHighlight), cl3DLight);
  EXPECT_EQ(MixColors(cl3DLight, cl3DDkShadow), clBtnShadow);
  EXPECT_EQ(MixColorsWeighted(clWhite, clBlack, 16384, 49152), RGBColor(64, 64, 64));
  EXPECT_EQ(ColorMul(RGBColor(100, 200, 40), 81920), RGBColor(125, 250, 50));
  EXPECT_EQ(ColorMul(RGBColor(100, 250, 40), 81920), RGBColor(125, 255, 50));
  EXPECT_EQ(ColorMul(RGBColor(100, 200, 40), 21504), RGBColor(32, 65, 13));
}

TEST(ColorTest, SpectrumAndFire) {
  EXPECT_EQ(SpectrumColor(0), clRed);
  EXPECT_EQ(SpectrumColor(510), clLime);
  EXPECT_EQ(SpectrumColor(1530 + 1020), clBlue);
  EXPECT_EQ(SpectrumColor(-255), RGBColor(255, 0, 255));
  EXPECT_EQ(FireColor(0), clBlack);
  EXPECT_EQ(FireColor(255), clRed);
  EXPECT_EQ(FireColor(510), clYellow);
  EXPECT_EQ(FireColor(765), clWhite);
  EXPECT_EQ(FireColor(2000), clWhite);
}

TEST(ColorTest, SystemColoursComeFromThePalette) {
  const QColor face = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
  EXPECT_EQ(ColorToRGB(clBtnFace), RGBColor(std::uint8_t(face.red()), std::uint8_t(face.green()), std::uint8_t(face.blue())));
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(ColorToRGB(RGBColor(1, 2, 3)), RGBColor(1, 2, 3));
  // The button's frame colours need the two borders and the face to differ.
  EXPECT_NE(ColorToRGB(clActiveBorder), ColorToRGB(clInactiveBorder));
  EXPECT_NE(ColorToRGB(clActiveBorder), ColorToRGB(clBtnFace));
}
}  // namespace

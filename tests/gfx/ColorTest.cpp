/*
 * Checks the colour helpers: conversion between packed RGB and a packed hue, lightness and
 * saturation word, lightening, mixing, scaling, gradient ramps, palette-backed system colours, and
 * the text form. The text form names known colours and writes all others as "$" plus eight hex
 * digits. One test runs update checks on a worker thread against a loopback server while the main
 * thread formats colours. It shows that hexadecimal colour text does not disturb the decimal
 * number format used by the worker's log.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"

#include "core/uOutputFormat.h"
#include "files/uFiles.h"
#include "gfx/uColor.h"
#include "shell/uLog.h"
#include "shell/uProjectInfo.h"
#include "shell/uWebUpdate.h"

namespace {
// Largest difference of the three channels, so a tolerance bounds the worst channel rather than
// the sum.
int Distance(TColor A, TColor B) {
  return std::max({std::abs(GetRValue(A) - GetRValue(B)), std::abs(GetGValue(A) - GetGValue(B)),
                   std::abs(GetBValue(A) - GetBValue(B))});
}

struct THlsCase {
  TColor Color;
  int Hue, Lightness, Saturation;
};

// The hue scale has 255 steps per sixth of the circle, 1530 in all; grey and white get 65535 since
// no channel leads. The expected values match lightness (max+min)/2 and saturation over the
// lightness range. RGB(100,50,50) gives 150/2 = 75 and 50*255/150 = 85. RGB(255,200,200) is
// lighter than 127, so its span of 55 is divided by 510-255-200 = 55, giving 255.
TEST(ColorTest, RGBToHLSByTheSectorOfTheLargestComponent) {
  const THlsCase cases[] = {
      {clRed, 0, 127, 255},           {clLime, 510, 127, 255},           {clBlue, 1020, 127, 255},
      {clYellow, 255, 127, 255},      {RGBColor(255, 0, 128), 1402, 127, 255},  // red largest, negative hue + 1530
      {RGBColor(100, 50, 50), 0, 75, 85}, {RGBColor(255, 200, 200), 0, 227, 255},
      {clGray, 65535, 128, 0},        {clWhite, 65535, 255, 0},
  };
  for (const THlsCase& c : cases) {
    // The word holds hue in the low 16 bits, lightness in bits 16 to 23 and saturation in the top
    // byte.
    const std::uint32_t hls = RGBToHLS(c.Color);
    EXPECT_EQ(int(hls & 0xFFFF), c.Hue) << std::hex << c.Color;
    EXPECT_EQ(int(hls >> 16 & 0xFF), c.Lightness) << std::hex << c.Color;
    EXPECT_EQ(int(hls >> 24), c.Saturation) << std::hex << c.Color;
  }
}

TEST(ColorTest, HLSToRGBInvertsWithinOneStep) {
  // A step of 15 gives 18 values per channel from 0 to 255, so 5832 colours make the round trip.
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15) {
        const TColor c = RGBColor(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
        EXPECT_LE(Distance(HLSToRGB(RGBToHLS(c)), c), 2) << r << "," << g << "," << b;
      }
  // Colours built only from 0 and 255, and one grey, must come back exactly, not just within the
  // tolerance.
  for (const TColor pure : {clRed, clLime, clBlue, clYellow, clWhite, clBlack, clGray})
    EXPECT_EQ(HLSToRGB(RGBToHLS(pure)), pure);
}

TEST(ColorTest, LighterDarkerAndContrast) {
  // Mid grey, lightness 128, lands on 192 and 64, and the ends of the scale cannot move further.
  EXPECT_EQ(LighterColor(clGray), RGBColor(192, 192, 192));
  EXPECT_EQ(DarkerColor(clGray), RGBColor(64, 64, 64));
  EXPECT_EQ(LighterColor(clWhite), clWhite);
  EXPECT_EQ(DarkerColor(clBlack), clBlack);
  EXPECT_EQ(RGBToHLS(LighterColor(RGBColor(100, 50, 50))) & 0xFFFF, 0u);  // the hue stays
  // The choice hinges on lightness: silver gets black text while yellow and navy get white.
  EXPECT_EQ(ContrastColor(clSilver), clBlack);
  EXPECT_EQ(ContrastColor(clYellow), clWhite);  // lightness 127
  EXPECT_EQ(ContrastColor(clNavy), clWhite);
}

TEST(ColorTest, MixingAndScaling) {
  // An even mix truncates: (255+0)/2 = 127.
  EXPECT_EQ(MixColors(clWhite, clBlack), RGBColor(127, 127, 127));
  EXPECT_EQ(MixColors(clBtnShadow, clBtnHighlight), cl3DLight);
  EXPECT_EQ(MixColors(cl3DLight, cl3DDkShadow), clBtnShadow);
  // Weights are parts of 65536: a quarter of white is 63.75, which comes out as 64.
  EXPECT_EQ(MixColorsWeighted(clWhite, clBlack, 16384, 49152), RGBColor(64, 64, 64));
  // The factor is in 65536ths. 81920 is 1.25, so 100 becomes 125 and 250 becomes 312, clipped to
  // 255. 21504 is 0.328125, whose products 32.8, 65.6 and 13.1 are cut down to 32, 65 and 13.
  EXPECT_EQ(ColorMul(RGBColor(100, 200, 40), 81920), RGBColor(125, 250, 50));
  EXPECT_EQ(ColorMul(RGBColor(100, 250, 40), 81920), RGBColor(125, 255, 50));
  EXPECT_EQ(ColorMul(RGBColor(100, 200, 40), 21504), RGBColor(32, 65, 13));
}

TEST(ColorTest, SpectrumAndFire) {
  // Spectrum arguments wrap every 1530, so 2550 gives blue and -255 gives 1275, magenta. The fire
  // ramp goes black, red, yellow, white in steps of 255 and stays white beyond 765.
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
  // clBtnFace resolves through the active button colour of the application palette, while clNone
  // and plain RGB values pass through unchanged.
  EXPECT_EQ(ColorToRGB(clBtnFace), RGBColor(std::uint8_t(face.red()), std::uint8_t(face.green()), std::uint8_t(face.blue())));
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(ColorToRGB(RGBColor(1, 2, 3)), RGBColor(1, 2, 3));
  // The button's frame colours need the two borders and the face to differ.
  EXPECT_NE(ColorToRGB(clActiveBorder), ColorToRGB(clInactiveBorder));
  EXPECT_NE(ColorToRGB(clActiveBorder), ColorToRGB(clBtnFace));
}
}  // namespace

namespace {
struct TColorTextCase {
  TColor Color;
  const char* Text;
};

// The hex form writes the 32-bit value as stored, with red in the low byte, so RGB(1,2,3) reads
// $00030201. Values with the high byte set, such as TColor(-1), are written whole.
TEST(ColorTextTest, NamedColorsByNameOthersAsEightHexDigitsWithRedLast) {
  const TColorTextCase cases[] = {
      {clRed, "clRed"},           {clBtnFace, "clBtnFace"},       {clNone, "clNone"},
      {cl3DDkShadow, "cl3DDkShadow"}, {clMoneyGreen, "clMoneyGreen"}, {RGBColor(1, 2, 3), "$00030201"},
      {RGBColor(0x12, 0xAB, 0xF0), "$00F0AB12"}, {TColor(0xFF000019), "$FF000019"}, {TColor(-1), "$FFFFFFFF"},
  };
  for (const TColorTextCase& c : cases) EXPECT_EQ(ColorToString(c.Color), c.Text);
}

TEST(ColorTextTest, HexadecimalFormLeavesTheNumberFormatAsItWas) {
  // 0x123456 is 1193046 in decimal. The format is set to grouped decimal first, so a hexadecimal
  // base left behind by ColorToString would show in the NumberToText result.
  DigitBase = 10;
  GroupDigits = true;
  EXPECT_EQ(ColorToString(0x123456), "$00123456");
  EXPECT_EQ(DigitBase, 10);
  EXPECT_TRUE(GroupDigits);
  EXPECT_EQ(NumberToText(1193046, 0, ofFixed), "1,193,046");
}

// Keeps the worker's log lines; the log takes a mutex, as the program's does.
class TLockedLines : public TLogger {
 public:
  TLockedLines() { LoggingLevel = mlDebug; }
  void Add(const std::string& Line, TMessageLevel) override {
    const std::lock_guard lock(Mutex);
    Lines.push_back(Line);
  }
  // The timed overload drops its number and keeps the line as the plain one does.
  void Add(const std::string& Line, TMessageLevel Level, double) override { Add(Line, Level); }
  std::mutex Mutex;
  std::vector<std::string> Lines;
};

TEST(ColorTextTest, TheUpdateWorkerBesideAColourLoopKeepsItsDecimalNumbers) {
  // mkdtemp replaces the X's in place, so pattern becomes the new directory's path.
  // XDG_RUNTIME_DIR and the program paths point inside it before the server and the worker start.
  char pattern[] = "/tmp/tl-colour-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  FreePaths();
  InitPaths(root + "/treelevels");
  TLoopbackServer server;
  // Thirteen bytes: "D" in hexadecimal.
  server.Route("/version.txt", TLoopbackServer::Reply(200, "1.0.0.0\r\n\r\n\r\n"));
  SetProjectInfo(piWeb, server.Address());
  TLockedLines log;
  MainLog = &log;
  std::atomic<bool> done = false;
  // Twenty update checks, each fetching the 13-byte version file from the loopback server.
  std::thread worker([&] {
    for (int check = 0; check < 20; ++check) CheckForUpdate(false);
    done = true;
  });
  int wrongColours = 0;
  while (!done) wrongColours += ColorToString(RGBColor(0x12, 0xAB, 0xF0)) != "$00F0AB12";
  worker.join();
  // MainLog must stop pointing at log before the test returns and log is destroyed.
  MainLog = nullptr;
  SetProjectInfo(piWeb, "");
  EXPECT_EQ(wrongColours, 0);
  int decimal = 0;
  // Sizes must appear in decimal; a line with "D" would mean the hexadecimal base reached the
  // worker's formatting.
  for (const std::string& line : log.Lines) {
    decimal += line.starts_with("Reading 13 from") || line.starts_with("Writing 13 to");
    EXPECT_FALSE(line.starts_with("Reading D ") || line.starts_with("Writing D ")) << line;
  }
  // Each check writes its copy and reads it back.
  EXPECT_EQ(decimal, 40);
  FreePaths();
  std::filesystem::remove_all(root);
}

// A decimal is read as its 32 bits, so -16777201 and 4278190095 both give 0xFF00000F. Hex digits
// may be lower case and fewer than eight.
TEST(ColorTextTest, ReadsNamesInAnyCaseDecimalAndHexadecimalNumbers) {
  const TColorTextCase cases[] = {
      {clRed, "clRed"},       {clRed, "CLRED"},        {clBtnFace, "clbtnface"},   {clNone, "clNone"},
      {255, "255"},           {TColor(-16777201), "-16777201"}, {TColor(0xFF00000F), "4278190095"},
      {0x00F0AB12, "$00F0AB12"}, {0xab, "$ab"},          {TColor(0xFFFFFFFF), "$FFFFFFFF"},
  };
  for (const TColorTextCase& c : cases) {
    TColor color = clBlack;
    std::string error;
    EXPECT_TRUE(StringToColor(c.Text, color, &error)) << c.Text;
    EXPECT_EQ(color, c.Color) << c.Text;
    EXPECT_EQ(error, "") << c.Text;
  }
}

TEST(ColorTextTest, RefusesEverythingElseWithAMessageAndKeepsTheColour) {
  // Refused forms include a bare prefix, name fragments, a leading plus, surrounding blanks, "0x"
  // and exponents. Also refused are values past 32 bits, such as 4294967296 (2^32) or -2147483649
  // (one below the smallest signed value). The colour must keep clGreen, and the message quotes
  // the text.
  for (const char* text : {"", "cl", "clRedd", "red", "$", "$-1", "$100000000", "4294967296", "-2147483649", "+5",
                           "12 ", " 12", "0x10", "1e3", "$FG"}) {
    TColor color = clGreen;
    std::string error;
    EXPECT_FALSE(StringToColor(text, color, &error)) << text;
    EXPECT_EQ(color, clGreen) << text;
    EXPECT_EQ(error, "'" + std::string(text) + "' is not a valid color.") << text;
  }
}

TEST(ColorTextTest, EveryTextWrittenReadsBack) {
  // The values include both sides of the sign bit, 0x7FFFFFFF and 0x80000000, which must survive
  // writing and reading.
  for (const TColor color : {clBlack, clWhite, clSkyBlue, clInfoBk, clNone, TColor(0x7FFFFFFF), TColor(0x80000000),
                             RGBColor(9, 99, 199), TColor(0xFF00001F)}) {
    TColor back = 0;
    ASSERT_TRUE(StringToColor(ColorToString(color), back)) << ColorToString(color);
    EXPECT_EQ(back, color);
  }
}
}  // namespace

// Blending effects, gradient styles and fill kinds, and the pixel-run routines of each effect.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/uTypes.h"

enum TEffect : std::uint8_t {
  ef00, ef01, ef02, ef03, ef04, ef05, ef06, ef07, ef08, ef09, ef10, ef11, ef12, ef13, ef14, ef15, ef16,
  efAdd, efSub, efAdd127, efSub127, efXor, efNeg, efDif
};

inline constexpr std::array<const char*, efDif + 1> EffectNames = {
    "0% (None)", "6.25%", "12.5%", "18.75%", "25%", "31.25%", "37.5%", "43.75%", "50%",
    "56.25%", "62.5%", "68.75%", "75%", "81.25%", "87.5%", "93.75%", "100% (Copy)",
    "Add", "Sub", "Add-", "Sub+", "Xor", "Neg", "Dif"};

inline constexpr std::uint8_t GenerateStyleCount = 17;
inline constexpr std::array<const char*, GenerateStyleCount> GenerateStyleNames = {
    "Spectrum", "Spectrum - Rotated", "Triangle", "Triangle - Rotated", "Linear (C012)",
    "Linear - Rotated (C012)", "Custom Linear (C012)", "Custom Linear -  Rotated (C012)",
    "Random Lines (C0)", "Random (C0)", "Fade (C01)", "Fade - Rotated (C23)", "Fade 2x (C0123)",
    "Fade IO (C01)", "Fade IO - Rotated (C23)", "Fade 2x (C0123)", "None (C0)"};

enum TGraphicStyle : std::uint8_t {
  gsNone, gsSolid, gsHorizontal, gsVertical, gsFDiagonal, gsBDiagonal, gsCross, gsDiagCross,
  gsGradient, gsGenerated, gsTexture
};

inline constexpr std::array<const char*, gsTexture + 1> GraphicStyleIds = {
    "gsNone", "gsSolid", "gsHorizontal", "gsVertical", "gsFDiagonal", "gsBDiagonal",
    "gsCross", "gsDiagCross", "gsGradient", "gsGenerated", "gsTexture"};
extern const TArrayOfString GraphicStyleNames;

// A pixel: blue, green, red, fourth byte from the lowest address (red first with SwapRB).
using TPixel = std::uint32_t;

// Blends Count pixels at Dest with one source pixel, or with as many source pixels.
using TFillRun = void (*)(TPixel* Dest, TPixel Source, std::size_t Count);
using TCopyRun = void (*)(TPixel* Dest, const TPixel* Source, std::size_t Count);

// Indexed by TEffect; ef00's entries write nothing.
extern const std::array<TFillRun, efDif + 1> FillRuns;
extern const std::array<TCopyRun, efDif + 1> CopyRuns;

// The effect at half strength: ef16 becomes ef08.
TEffect HalfEffect(TEffect Effect);

// Colour values (red in the low byte, then green, blue) and their arithmetic in a
// hue-lightness-saturation model: hue 0..1529 in six sectors of 255.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/uColorType.h"

constexpr std::uint8_t GetRValue(TColor C) { return std::uint8_t(C); }
constexpr std::uint8_t GetGValue(TColor C) { return std::uint8_t(C >> 8); }
constexpr std::uint8_t GetBValue(TColor C) { return std::uint8_t(C >> 16); }
constexpr TColor RGBColor(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
  return TColor(R) | TColor(G) << 8 | TColor(B) << 16;
}

// System colours become the current palette's colour; clNone stays.
TColor ColorToRGB(TColor C);

// Saturation << 24, lightness << 16, hue in the low 16 bits (65535 for greys).
std::uint32_t RGBToHLS(TColor C);
TColor HLSToRGB(std::uint32_t HLS);
TColor LighterColor(TColor C);
TColor DarkerColor(TColor C);
TColor MixColors(TColor C1, TColor C2);
TColor MixColorsWeighted(TColor C1, TColor C2, std::uint32_t W1, std::uint32_t W2);
TColor ColorMul(TColor C, std::uint32_t Factor);
TColor ContrastColor(TColor C);
TColor SpectrumColor(std::int32_t I);
TColor FireColor(std::int32_t I);

// A colour's name ("clRed", "clBtnFace", "clNone"), else "$" and eight hexadecimal digits of its
// value ("$00BBGGRR").
std::string ColorToString(TColor Color);
// Reads a colour name in any letter case, a decimal number or "$" and up to eight hexadecimal
// digits, all 32 bits. On failure Color is unchanged, Error (when given) gets the translated
// "%1 is not a valid color." and the result is false.
bool StringToColor(std::string_view Text, TColor& Color, std::string* Error = nullptr);

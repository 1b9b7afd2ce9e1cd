// Colour values (red in the low byte, then green, blue) and their arithmetic in a
// hue-lightness-saturation model: hue 0..1529 in six sectors of 255.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using TColor = std::int32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

// System colours carry the system-colour index in the low byte.
inline constexpr TColor clSystemColor = TColor(0xFF000000);
inline constexpr TColor clScrollBar = clSystemColor | 0;
inline constexpr TColor clBackground = clSystemColor | 1;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clInactiveCaption = clSystemColor | 3;
inline constexpr TColor clMenu = clSystemColor | 4;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowFrame = clSystemColor | 6;
inline constexpr TColor clMenuText = clSystemColor | 7;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clCaptionText = clSystemColor | 9;
inline constexpr TColor clActiveBorder = clSystemColor | 10;
inline constexpr TColor clInactiveBorder = clSystemColor | 11;
inline constexpr TColor clAppWorkSpace = clSystemColor | 12;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clInactiveCaptionText = clSystemColor | 19;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clInfoText = clSystemColor | 23;
inline constexpr TColor clInfoBk = clSystemColor | 24;
inline constexpr TColor clHotLight = clSystemColor | 26;
inline constexpr TColor clGradientActiveCaption = clSystemColor | 27;
inline constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
inline constexpr TColor clMenuHighlight = clSystemColor | 29;
inline constexpr TColor clMenuBar = clSystemColor | 30;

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

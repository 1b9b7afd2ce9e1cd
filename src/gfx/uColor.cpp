/*
 * Converts colours between a packed red-green-blue value and a hue-lightness-saturation word,
 * resolves system colours through the application's Qt palette, and blends, scales, names and
 * parses colours. Functions that read components call ColorToRGB first, so a system colour becomes
 * its present palette colour before any arithmetic. RGBToHLS and HLSToRGB meet in HueToRGB, which
 * rebuilds a colour from a hue and its largest and smallest component; LighterColor and
 * DarkerColor go through both. ColorToString and StringToColor share the ColorNames table and turn
 * to numbers only when no name matches.
 */
#include "gfx/uColor.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <array>
#include <charconv>

#include "core/uMath.h"
#include "core/uMsg.h"
#include "core/uOutputFormat.h"
#include "core/uTranslate.h"

namespace {
// Picks one palette colour: the group chooses active, inactive or disabled, the role the kind of
// surface or text.
struct TSystemColorRole {
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

// Indexed by the system-colour index. The two borders differ from each other and from the
// button face, as the button's default-frame colours expect.
constexpr std::array<TSystemColorRole, 31> SystemColorRoles = {{
    {QPalette::Active, QPalette::Button},            // scroll bar
    {QPalette::Active, QPalette::Dark},              // desktop
    {QPalette::Active, QPalette::Highlight},         // active caption
    {QPalette::Inactive, QPalette::Mid},             // inactive caption
    {QPalette::Active, QPalette::Window},            // menu
    {QPalette::Active, QPalette::Base},              // window
    {QPalette::Active, QPalette::Shadow},            // window frame
    {QPalette::Active, QPalette::WindowText},        // menu text
    {QPalette::Active, QPalette::Text},              // window text
    {QPalette::Active, QPalette::HighlightedText},   // caption text
    {QPalette::Active, QPalette::Midlight},          // active border
    {QPalette::Active, QPalette::Mid},               // inactive border
    {QPalette::Active, QPalette::Dark},              // application work space
    {QPalette::Active, QPalette::Highlight},         // highlight
    {QPalette::Active, QPalette::HighlightedText},   // highlight text
    {QPalette::Active, QPalette::Button},            // button face
    {QPalette::Active, QPalette::Dark},              // button shadow
    {QPalette::Disabled, QPalette::WindowText},      // grey text
    {QPalette::Active, QPalette::ButtonText},        // button text
    {QPalette::Inactive, QPalette::HighlightedText}, // inactive caption text
    {QPalette::Active, QPalette::Light},             // button highlight
    {QPalette::Active, QPalette::Shadow},            // 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},          // 3-D light
    {QPalette::Active, QPalette::ToolTipText},       // info text
    {QPalette::Active, QPalette::ToolTipBase},       // info background
    {QPalette::Active, QPalette::Button},            // (unused index)
    {QPalette::Active, QPalette::Link},              // hot light
    {QPalette::Active, QPalette::Highlight},         // gradient active caption
    {QPalette::Inactive, QPalette::Mid},             // gradient inactive caption
    {QPalette::Active, QPalette::Highlight},         // menu highlight
    {QPalette::Active, QPalette::Window},            // menu bar
}};

// Field order matters: RangeOf fills Max first and RGBToHLS unpacks the pair as [max, min] by
// position.
struct TRange {
  int Max, Min;
};

TRange RangeOf(int R, int G, int B) { return {std::max({R, G, B}), std::min({R, G, B})}; }

// The uint8_t cast keeps bits 16 to 23 of the HLS word and drops the saturation byte above them;
// white gives 255, black 0.
std::uint8_t Lightness(TColor C) { return std::uint8_t(RGBToHLS(C) >> 16); }

// Component values of hue H for the given extremes; f runs over 255 steps within a sector.
TColor HueToRGB(int H, int Max, int Min) {
  // Each sector holds one component at Max and one at Min while the third moves: up rises from Min
  // toward Max with f, down falls from Max toward Min. Example H 300, Max 255, Min 0: sector 1, f
  // 45, down 210, giving red 210, green 255, blue 0. Sectors above 5 fall into the last case, so
  // callers reduce the hue modulo 1530 first.
  const int sector = H / 255, f = H % 255, diff = Max - Min;
  const int up = Min + DivRound(diff * f, 255), down = Min + DivRound(diff * (255 - f), 255);
  switch (sector) {
    case 0: return RGBColor(std::uint8_t(Max), std::uint8_t(up), std::uint8_t(Min));
    case 1: return RGBColor(std::uint8_t(down), std::uint8_t(Max), std::uint8_t(Min));
    case 2: return RGBColor(std::uint8_t(Min), std::uint8_t(Max), std::uint8_t(up));
    case 3: return RGBColor(std::uint8_t(Min), std::uint8_t(down), std::uint8_t(Max));
    case 4: return RGBColor(std::uint8_t(up), std::uint8_t(Min), std::uint8_t(Max));
    default: return RGBColor(std::uint8_t(Max), std::uint8_t(Min), std::uint8_t(down));
  }
}

// Only the lightness byte changes; the mask keeps saturation and hue, including the grey marker
// 0xFFFF, so a grey stays grey. Example: grey 128 with Delta 64 gets lightness 192, and HLSToRGB
// returns grey 192.
TColor ChangeLightness(TColor C, int Delta) {
  const std::uint32_t hls = RGBToHLS(C);
  const int l = std::clamp(int((hls >> 16) & 0xFF) + Delta, 0, 255);
  return HLSToRGB((hls & 0xFF00FFFFu) | std::uint32_t(l) << 16);
}

// Matches the two colours in either order.
bool IsPair(TColor A, TColor B, TColor X, TColor Y) { return (A == X && B == Y) || (A == Y && B == X); }

struct TColorName {
  TColor Color;
  const char* Name;
};

// Both conversions scan this table from the start, so a colour listed under several names is
// written with its first one.
constexpr TColorName ColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"}, {clMedGray, "clMedGray"},
    {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"}, {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"}, {clMenu, "clMenu"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"}, {clActiveBorder, "clActiveBorder"}, {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"}, {clBtnShadow, "clBtnShadow"}, {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clInfoText, "clInfoText"}, {clInfoBk, "clInfoBk"},
    {clHotLight, "clHotLight"}, {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"}, {clNone, "clNone"},
};

// Folds only ASCII letters and ignores the locale, unlike std::tolower.
char AsciiLower(char C) { return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C; }

// The four-iterator std::equal returns false for different lengths, so a name never matches its
// own prefix.
bool SameName(std::string_view A, std::string_view B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                    [](char X, char Y) { return AsciiLower(X) == AsciiLower(Y); });
}

// A whole decimal (with an optional minus) or "$" hexadecimal number that fits 32 bits.
bool NumberToColor(std::string_view Text, TColor& Color) {
  // A leading "$" selects base 16 and is stripped before parsing.
  const bool hex = !Text.empty() && Text.front() == '$';
  if (hex) Text.remove_prefix(1);
  // std::from_chars accepts a minus sign in any base for a signed type, so a negative hexadecimal
  // number is refused here; "$" alone leaves an empty text and fails too.
  if (Text.empty() || Text.front() == '+' || (hex && Text.front() == '-')) return false;
  // 64 bits hold both the negative 32-bit range and the full unsigned 32-bit range.
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value, hex ? 16 : 10);
  // The whole text must be consumed: "12x" stops at "x" and fails; a number beyond 64 bits reports
  // an error.
  if (error != std::errc() || end != Text.data() + Text.size()) return false;
  // The accepted range is -2147483648 to 4294967295, so a value may be written signed or unsigned.
  if (value < std::int64_t(INT32_MIN) || value > std::int64_t(UINT32_MAX)) return false;
  // Conversion to 32 unsigned bits wraps negatives: "-1" and "$FFFFFFFF" give the same colour.
  Color = TColor(std::uint32_t(value));
  return true;
}
}  // namespace

// A value counts as a system colour only when every bit of clSystemColor is set; its low byte then
// indexes SystemColorRoles. Other values return unchanged.
TColor ColorToRGB(TColor C) {
  if ((C & clSystemColor) != clSystemColor) return C;
  const std::uint32_t index = std::uint32_t(C) & 0xFF;
  // Indexes past the table's 31 entries give black.
  if (index >= SystemColorRoles.size()) return clBlack;
  const TSystemColorRole role = SystemColorRoles[index];
  // QGuiApplication::palette needs a running application object; without one a default-constructed
  // QPalette supplies the colour.
  const QPalette palette = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
  const QColor q = palette.color(role.Group, role.Role);
  return RGBColor(std::uint8_t(q.red()), std::uint8_t(q.green()), std::uint8_t(q.blue()));
}

// Lightness is the floored mean of the largest and smallest component. Saturation is their spread
// over their sum in the dark half and over 510 minus the sum in the light half, scaled to 255. Hue
// puts red at 0, green at 510 and blue at 1020 and moves up to 255 either side toward the
// neighbouring primary.
std::uint32_t RGBToHLS(TColor C) {
  C = ColorToRGB(C);
  const int r = GetRValue(C), g = GetGValue(C), b = GetBValue(C);
  const auto [max, min] = RangeOf(r, g, b);
  const std::uint32_t l = std::uint32_t(max + min) / 2;
  // Greys return hue 0xFFFF and saturation 0; returning here also keeps diff, the divisor below,
  // above zero.
  if (max == min) return l << 16 | 0xFFFF;
  const int diff = max - min;
  // The divisor is positive in both halves: below 128 the sum is at least 1 since max exceeds min,
  // and from 128 up both extremes cannot be 255, as that would be grey.
  const int s = DivRound(diff * 255, l < 128 ? max + min : 510 - max - min);
  int h;
  if (r == max)
    h = (g - b) * 255 / diff;
  else if (g == max)
    h = 510 + DivRound((b - r) * 255, diff);
  else
    h = 1020 + DivRound((r - g) * 255, diff);
  // Red-dominant hues below red wrap to the top of the circle: magenta (255, 0, 255) gives (0 -
  // 255) * 255 / 255 = -255, stored as 1275.
  if (h < 0) h += 1530;
  return std::uint32_t(s) << 24 | l << 16 | std::uint32_t(h);
}

// Recovers the spread from saturation and lightness by inverting RGBToHLS, then puts max half the
// spread above lightness, rounding up, and min the spread below max, both clamped to 0..255.
TColor HLSToRGB(std::uint32_t HLS) {
  const int h = int(HLS & 0xFFFF), l = int((HLS >> 16) & 0xFF), s = int(HLS >> 24);
  // Hue 0xFFFF, the grey marker, or zero saturation gives a grey of the lightness.
  if (h == 0xFFFF || s == 0) return RGBColor(std::uint8_t(l), std::uint8_t(l), std::uint8_t(l));
  // max + min is 2l or 2l + 1: take the middle of the two.
  const int diff = std::min(255, DivRound(s * (l < 128 ? 4 * l + 1 : 1019 - 4 * l), 510));
  const int max = std::min(255, l + (diff + 1) / 2), min = std::max(0, max - diff);
  // Hue values of 1530 and above wrap into the six sectors.
  return HueToRGB(h % 1530, max, min);
}

// Both move lightness by a quarter of its range, clamped; see ChangeLightness.
TColor LighterColor(TColor C) { return ChangeLightness(C, 64); }
TColor DarkerColor(TColor C) { return ChangeLightness(C, -64); }

// The two fixed pairs give a system colour unresolved, so the result follows the palette when
// drawn. Other colours are averaged per channel, rounding down: pure red and pure blue give (127,
// 0, 127).
TColor MixColors(TColor C1, TColor C2) {
  if (IsPair(C1, C2, clBtnShadow, clBtnHighlight)) return cl3DLight;
  if (IsPair(C1, C2, cl3DDkShadow, cl3DLight)) return clBtnShadow;
  C1 = ColorToRGB(C1);
  C2 = ColorToRGB(C2);
  return RGBColor(std::uint8_t((GetRValue(C1) + GetRValue(C2)) / 2), std::uint8_t((GetGValue(C1) + GetGValue(C2)) / 2),
                  std::uint8_t((GetBValue(C1) + GetBValue(C2)) / 2));
}

// Weights are in 65536ths, so W1 + W2 = 65536 is a true blend; adding 32768 rounds to nearest and
// results above 255 are capped. Example W1 = W2 = 32768 with 255 and 0 gives (8355840 + 32768) /
// 65536 = 128. The 64-bit products allow any 32-bit weights.
TColor MixColorsWeighted(TColor C1, TColor C2, std::uint32_t W1, std::uint32_t W2) {
  C1 = ColorToRGB(C1);
  C2 = ColorToRGB(C2);
  const auto mix = [&](std::uint8_t a, std::uint8_t b) {
    return std::uint8_t(std::min<std::uint64_t>(255, (std::uint64_t(W1) * a + std::uint64_t(W2) * b + 32768) / 65536));
  };
  return RGBColor(mix(GetRValue(C1), GetRValue(C2)), mix(GetGValue(C1), GetGValue(C2)), mix(GetBValue(C1), GetBValue(C2)));
}

// Factor is in 65536ths; the result truncates and caps, so 98304 (1.5) turns 200 into 255 and 100
// into 150.
TColor ColorMul(TColor C, std::uint32_t Factor) {
  C = ColorToRGB(C);
  const auto mul = [Factor](std::uint8_t a) { return std::uint8_t(std::min<std::uint64_t>(255, std::uint64_t(a) * Factor / 65536)); };
  return RGBColor(mul(GetRValue(C)), mul(GetGValue(C)), mul(GetBValue(C)));
}

// Black on colours of lightness 128 or more, white on darker ones.
TColor ContrastColor(TColor C) { return Lightness(C) >= 128 ? clBlack : clWhite; }

TColor SpectrumColor(std::int32_t I) {
  const int h = ((I % 1530) + 1530) % 1530;
  return HueToRGB(h, 255, 0);
}

TColor FireColor(std::int32_t I) {
  const int i = std::clamp(I, 0, 765);
  if (i <= 255) return RGBColor(std::uint8_t(i), 0, 0);
  if (i <= 510) return RGBColor(255, std::uint8_t(i - 255), 0);
  return RGBColor(255, 255, std::uint8_t(i - 510));
}

// Names win over numbers; the hexadecimal form is padded to eight digits, so an unnamed value
// 0x1234 becomes "$00001234".
std::string ColorToString(TColor Color) {
  for (const TColorName& named : ColorNames)
    if (named.Color == Color) return named.Name;
  std::string digits;
  {
    // The scope object lives only inside this block, so its base-16 setting covers just this one
    // NumberToText call.
    const TDigitFormatScope hex(16, false);
    digits = NumberToText(std::uint32_t(Color), 0, ofPlain);
  }
  // The min keeps the padding count from wrapping below zero should more than eight digits come
  // back.
  return "$" + std::string(8 - std::min<std::size_t>(8, digits.size()), '0') + digits;
}

// Names are tried first, ignoring letter case, then numbers; Color is written only on success, as
// NumberToColor assigns only after all its checks pass.
bool StringToColor(std::string_view Text, TColor& Color, std::string* Error) {
  for (const TColorName& named : ColorNames)
    if (SameName(Text, named.Name)) {
      Color = named.Color;
      return true;
    }
  if (NumberToColor(Text, Color)) return true;
  // The message is built only when the caller asked for it.
  if (Error) *Error = ReplaceParam(Translate("%1 is not a valid color."), {std::string(Text)});
  return false;
}

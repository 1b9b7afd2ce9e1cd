/*
 * Blending for each TEffect is built from small stateless rule structs, each with a static Blend
 * that combines a destination pixel with a source pixel. FillRun and CopyRun apply one rule along
 * a run of pixels, against either one source pixel or a matching source array. The copy rule has
 * specialisations that call std::fill_n or std::copy_n, and the keep rule's specialisations do
 * nothing. TRuleList expands the rule pack into two constexpr tables of function pointers. The
 * pack is listed in TEffect order, so FillRuns and CopyRuns can be indexed directly by effect.
 */
#include "gfx/uDrawStyle.h"

#include <algorithm>
#include <utility>

#include "core/uStrings.h"

const TArrayOfString GraphicStyleNames = EnumNames(GraphicStyleIds);

namespace {
constexpr TPixel FourthByte = 0xFF000000u;
constexpr TPixel RedBlue = 0x00FF00FFu, Green = 0x0000FF00u;

// Each rule blends whole 32-bit pixels without a branch, so the run loops vectorise.
struct TKeep {
  static TPixel Blend(TPixel D, TPixel) { return D; }
};

struct TCopy {
  static TPixel Blend(TPixel, TPixel S) { return S; }
};

// (d * (16 - k) + s * k + 8) div 16 in two lanes per word.
template <unsigned K>
struct TSixteenths {
  static TPixel Blend(TPixel D, TPixel S) {
    // Red and blue sit 16 bits apart, so one multiply weights both, and a lane's largest sum, 255
    // * 16 + 8 = 4088, never reaches the next lane. For K = 4, d = 0 and s = 255, the result is (0
    // * 12 + 255 * 4 + 8) >> 4 = 64.
    const TPixel rb = (((D & RedBlue) * (16 - K) + (S & RedBlue) * K + 0x00080008u) >> 4) & RedBlue;
    const TPixel g = (((D & Green) * (16 - K) + (S & Green) * K + 0x00000800u) >> 4) & Green;
    // The fourth byte is taken unchanged from the destination, as in every rule below except TXor.
    return rb | g | (D & FourthByte);
  }
};

// (d + s) div 2 without a carry between bytes.
struct THalf {
  static TPixel Blend(TPixel D, TPixel S) {
    // Shared bits plus half of the differing bits gives a floor average. Masking with 0x7F drops
    // the bits that the shift moves in from the byte above. For example, 3 and 4 give 0 + (7 >> 1)
    // = 3.
    const TPixel avg = (D & S) + (((D ^ S) >> 1) & 0x7F7F7F7Fu);
    return (avg & ~FourthByte) | (D & FourthByte);
  }
};

// Lane-wise saturating add: the carry out of each 8-bit lane turns the lane to 255.
struct TAdd {
  static TPixel Blend(TPixel D, TPixel S) {
    TPixel rb = (D & RedBlue) + (S & RedBlue);
    TPixel g = (D & Green) + (S & Green);
    // Lane sums can reach 510, so bit 8 of each lane holds the carry, and multiplying it by 0xFF
    // sets the lane to all ones. For example, 200 + 100 = 0x12C becomes 0x1FF, which masks to 255.
    rb |= ((rb >> 8) & 0x00010001u) * 0xFF;
    g |= ((g >> 8) & 0x00000100u) * 0xFF;
    return (rb & RedBlue) | (g & Green) | (D & FourthByte);
  }
};

// Lane-wise saturating subtract: a lane that borrowed becomes 0.
struct TSub {
  static TPixel Blend(TPixel D, TPixel S) {
    // Setting bit 8 of each lane gives the subtraction a bit to borrow from. If that bit survives,
    // the lane is kept; otherwise it is zeroed. For example, d = 20 and s = 10 give 0x114 - 0x0A =
    // 0x10A, which is kept as 10, while d = 10 and s = 20 give 0xF6, whose bit 8 is clear, so the
    // lane becomes 0.
    const TPixel rb = ((D & RedBlue) | 0x01000100u) - (S & RedBlue);
    const TPixel g = ((D & Green) | 0x00010000u) - (S & Green);
    const TPixel rbKeep = ((rb >> 8) & 0x00010001u) * 0xFF;
    const TPixel gKeep = ((g >> 8) & 0x00000100u) * 0xFF;
    return (rb & rbKeep) | (g & gKeep) | (D & FourthByte);
  }
};

template <class Channel>
struct TPerChannel {
  // Applies Channel to the three low bytes one at a time and keeps the destination's fourth byte.
  // Each Apply must return a value from 0 to 255, or it would spill into the next byte.
  static TPixel Blend(TPixel D, TPixel S) {
    TPixel result = D & FourthByte;
    for (unsigned shift = 0; shift < 24; shift += 8)
      result |= TPixel(Channel::Apply(int((D >> shift) & 0xFF), int((S >> shift) & 0xFF))) << shift;
    return result;
  }
};

struct TAdd127Channel {
  static int Apply(int D, int S) { return std::clamp(D + S - 127, 0, 255); }
};
struct TSub127Channel {
  static int Apply(int D, int S) { return std::clamp(D - S + 127, 0, 255); }
};
struct TNegChannel {
  static int Apply(int D, int) { return D < 127 ? 255 : 0; }
};
struct TDifChannel {
  static int Apply(int D, int S) { return D > S ? D - S : S - D; }
};

struct TXor {
  // Unlike the other rules, this one also flips bits of the fourth byte.
  static TPixel Blend(TPixel D, TPixel S) { return D ^ S; }
};

template <class Rule>
void FillRun(TPixel* Dest, TPixel Source, std::size_t Count) {
  for (std::size_t i = 0; i < Count; ++i) Dest[i] = Rule::Blend(Dest[i], Source);
}

template <>
void FillRun<TCopy>(TPixel* Dest, TPixel Source, std::size_t Count) {
  std::fill_n(Dest, Count, Source);
}

template <>
void FillRun<TKeep>(TPixel*, TPixel, std::size_t) {}

template <class Rule>
void CopyRun(TPixel* Dest, const TPixel* Source, std::size_t Count) {
  for (std::size_t i = 0; i < Count; ++i) Dest[i] = Rule::Blend(Dest[i], Source[i]);
}

template <>
void CopyRun<TCopy>(TPixel* Dest, const TPixel* Source, std::size_t Count) {
  std::copy_n(Source, Count, Dest);
}

template <>
void CopyRun<TKeep>(TPixel*, const TPixel*, std::size_t) {}

template <class... Rules>
struct TRuleList {
  // The position of each rule in the pack becomes its table index, so reordering TEffectRules
  // reorders which effect each TEffect value selects.
  static constexpr std::array<TFillRun, sizeof...(Rules)> Fills = {&FillRun<Rules>...};
  static constexpr std::array<TCopyRun, sizeof...(Rules)> Copies = {&CopyRun<Rules>...};
};

using TEffectRules = TRuleList<
    TKeep, TSixteenths<1>, TSixteenths<2>, TSixteenths<3>, TSixteenths<4>, TSixteenths<5>, TSixteenths<6>,
    TSixteenths<7>, THalf, TSixteenths<9>, TSixteenths<10>, TSixteenths<11>, TSixteenths<12>, TSixteenths<13>,
    TSixteenths<14>, TSixteenths<15>, TCopy, TAdd, TSub, TPerChannel<TAdd127Channel>,
    TPerChannel<TSub127Channel>, TXor, TPerChannel<TNegChannel>, TPerChannel<TDifChannel>>;
// Only the table length is checked against the enum; the order of the rules is not.
static_assert(TEffectRules::Fills.size() == efDif + 1);
}  // namespace

const std::array<TFillRun, efDif + 1> FillRuns = TEffectRules::Fills;
const std::array<TCopyRun, efDif + 1> CopyRuns = TEffectRules::Copies;

TEffect HalfEffect(TEffect Effect) {
  // Strength effects ef00 to ef16 halve with rounding down, so ef16 becomes ef08 and ef15 becomes
  // ef07. Effects after ef16 stay as they are.
  return Effect <= ef16 ? TEffect(Effect / 2) : Effect;
}

/*
 * Checks the per-pixel effect kernels: each FillRuns and CopyRuns entry is compared, channel by
 * channel, with a rule written out here for a fixed set of destination/source pairs. FillRuns
 * blends one source pixel into a run and CopyRuns blends a run of source pixels. Both run over
 * three pixels, and the last one is checked. The fourth byte has its own rule, and HalfEffect and
 * the style names are checked too.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/uDrawStyle.h"

namespace {
int Channel(TPixel P, int I) { return int((P >> (8 * I)) & 0xFF); }

// The channel rule of each effect written out from its definition.
int Expected(TEffect Effect, int D, int S) {
  // The weight is the effect's own value in sixteenths, rounded: ef04 with D=0, S=255 gives (0*12
  // + 255*4 + 8)/16 = 64. ef08 is left out because it truncates: (255+0)/2 = 127, where the
  // rounded formula would give 128.
  if (Effect >= ef01 && Effect <= ef15 && Effect != ef08) return (D * (16 - Effect) + S * Effect + 8) / 16;
  switch (Effect) {
    case ef00: return D;
    case ef08: return (D + S) / 2;
    case ef16: return S;
    case efAdd: return std::min(255, D + S);
    case efSub: return std::max(0, D - S);
    case efAdd127: return std::clamp(D + S - 127, 0, 255);
    case efSub127: return std::clamp(D - S + 127, 0, 255);
    case efXor: return D ^ S;
    // efNeg ignores the source and flips on the destination alone, with 127 already counting as
    // high.
    case efNeg: return D < 127 ? 255 : 0;
    // The remaining effect, efDif, takes the absolute difference.
    default: return D > S ? D - S : S - D;
  }
}

struct TChannelCase {
  int D, S;
};
constexpr TChannelCase ChannelCases[] = {{0, 0},   {255, 0},   {0, 255},   {255, 255}, {126, 1}, {127, 1},
                                         {128, 127}, {100, 200}, {200, 100}, {1, 254},   {17, 33}, {240, 15}};

TEST(EffectTest, EveryEffectFollowsItsChannelRuleInEveryChannelThroughBothRunKinds) {
  // Relies on the effects running without gaps from ef00 to efDif.
  for (int e = ef00; e <= efDif; ++e) {
    const auto effect = TEffect(e);
    for (const TChannelCase& c : ChannelCases) {
      // The three colour channels get the case in different positions so crossed lanes show.
      const TPixel d = TPixel(c.D) | TPixel(c.S) << 8 | TPixel(c.D ^ 0x5A) << 16 | 0xA5000000u;
      const TPixel s = TPixel(c.S) | TPixel(c.D) << 8 | TPixel(c.S ^ 0x3C) << 16 | 0x3C000000u;
      TPixel filled[3] = {d, d, d};
      FillRuns[effect](filled, s, 3);
      TPixel copied[3] = {d, d, d};
      const TPixel sources[3] = {s, s, s};
      CopyRuns[effect](copied, sources, 3);
      for (const TPixel result : {filled[2], copied[2]}) {
        for (int ch = 0; ch < 3; ++ch)
          EXPECT_EQ(Channel(result, ch), Expected(effect, Channel(d, ch), Channel(s, ch)))
              << EffectNames[e] << " d=" << Channel(d, ch) << " s=" << Channel(s, ch) << " channel " << ch;
        // Only ef16 takes the source's fourth byte, and efXor combines both; every other effect
        // keeps the destination's.
        const TPixel fourth = effect == ef16 ? s >> 24 : effect == efXor ? (d ^ s) >> 24 : d >> 24;
        EXPECT_EQ(result >> 24, fourth) << EffectNames[e];
      }
    }
  }
}

TEST(EffectTest, KnownValuesOfTheHalfQuarterAndNegRules) {
  TPixel p = 255;
  FillRuns[ef08](&p, 0, 1);
  EXPECT_EQ(p, 127u);
  p = 0;
  FillRuns[ef04](&p, 255, 1);
  EXPECT_EQ(p, 64u);
  p = 126;
  FillRuns[efNeg](&p, 0, 1);
  EXPECT_EQ(p & 0xFF, 255u);
  p = 127;
  FillRuns[efNeg](&p, 0, 1);
  EXPECT_EQ(p & 0xFF, 0u);
}

TEST(EffectTest, HalfEffectHalvesTheStrengthAndKeepsTheOthers) {
  EXPECT_EQ(HalfEffect(ef16), ef08);
  // Integer halving: five sixteenths become two.
  EXPECT_EQ(HalfEffect(ef05), ef02);
  EXPECT_EQ(HalfEffect(efAdd), efAdd);
}

TEST(EffectTest, GraphicStyleNamesComeFromTheValueNames) {
  ASSERT_EQ(GraphicStyleNames.size(), std::size_t(gsTexture + 1));
  EXPECT_EQ(GraphicStyleNames[gsDiagCross], "Diag Cross");
  EXPECT_EQ(GraphicStyleNames[gsNone], "None");
}
}  // namespace

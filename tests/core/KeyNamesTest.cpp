/*
 * Checks KeyText, which writes the Shift, Ctrl and Alt prefixes in that fixed order and then the
 * key's name. Codes without a name in the table fall back to "SC: " followed by a number. The
 * second test sweeps every code from 1 to 255 to fix the table's gaps and its total of named
 * codes.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/uKeyNames.h"

namespace {
TEST(KeyNames, NamesWithModifierPrefixes) {
  // An unnamed key's fallback prints the whole shortcut value, modifier bits included (scCtrl | 5
  // gives 16389), while the prefix still comes from the modifier bit.
  const struct {
    TShortCut ShortCut;
    const char* Expected;
  } cases[] = {
      {0, ""},
      {scCtrl, "Ctrl+"},
      {scCtrl | 70, "Ctrl+F"},
      {scShift | 46, "Shift+Del"},
      {scAlt | 115, "Alt+F4"},
      {scCtrl | scAlt | 'F', "Ctrl+Alt+F"},
      {scShift | scCtrl | scAlt | 'F', "Shift+Ctrl+Alt+F"},
      {0x1000 | 'F', "F"},  // other high bits are ignored
      {100, "Num 4"},
      {96, "Num 0"},
      {123, "F12"},
      {112, "F1"},
      {135, "F24"},
      {'0', "0"},
      {'Z', "Z"},
      {1, "L. Button"},
      {4, "M.Button"},
      {16, "Shift"},
      {160, "L. Shift"},
      {165, "R. Alt"},
      {21, "Kana"},
      {27, "ESC"},
      {31, "Mode Change"},
      {44, "Print Screen"},
      {47, "Help"},
      {91, "L.Win"},
      {110, "Num ,"},
      {170, "Search"},
      {172, "WWW"},
      {180, "Mail"},
      {186, ";"},
      {192, "~"},
      {220, "\\"},
      {222, "'"},
      {229, "Process Key"},
      {246, "Attn"},
      {254, "OEM Clear"},
      {5, "SC: 5"},
      {scCtrl | 5, "Ctrl+SC: 16389"},
      {0x1000 | 7, "SC: 4103"},
      {255, "SC: 255"},
      {136, "SC: 136"},
      {171, "SC: 171"},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyText(c.ShortCut), c.Expected) << c.ShortCut;
}

TEST(KeyNames, UnnamedCodesMatchTheGapsOfTheTable) {
  const int unnamed[] = {5,  6,  7,  10, 11, 14, 15, 22, 26, 58, 64, 94, 95, 136, 143, 146, 159, 166, 169, 171,
                         173, 179, 181, 185, 193, 218, 223, 228, 230, 245, 255};
  for (int code : unnamed) EXPECT_EQ(KeyText(TShortCut(code)), "SC: " + std::to_string(code)) << code;
  int named = 0;
  // rfind with position 0 only matches at the start, so this counts each text that is not a
  // fallback.
  for (int code = 1; code < 256; ++code)
    if (KeyText(TShortCut(code)).rfind("SC: ", 0) != 0) ++named;
  // 4+4+5+4+1+4+1+4+4+4+3+10+26+3+10+6+24+2+6+3+7+4+1+9 names in the table
  EXPECT_EQ(named, 149);
}
}  // namespace

/*
 * Builds a 256-entry table of key names, indexed by virtual-key code, at compile time, and KeyText
 * turns a shortcut value into text with it. KeyText writes the set modifiers in the fixed order
 * Shift, Ctrl, Alt, then the name of the low byte: scCtrl | 70 gives "Ctrl+F".
 */
#include "core/uKeyNames.h"

#include <array>
#include <string_view>

namespace {
using TKeyNames = std::array<std::string_view, 256>;

// Names by virtual-key code; an empty entry is a key without a name (code 0 is handled apart).
constexpr TKeyNames MakeKeyNames() {
  TKeyNames t{};
  // Writes the names into consecutive codes, starting at first.
  auto put = [&t](int first, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) t[first++] = name;
  };
  constexpr std::string_view Digits = "0123456789";
  constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  constexpr std::string_view NumPad[] = {"Num 0", "Num 1", "Num 2", "Num 3", "Num 4",
                                          "Num 5", "Num 6", "Num 7", "Num 8", "Num 9"};
  constexpr std::string_view Functions[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                             "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                             "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
  put(1, {"L. Button", "R. Button", "Cancel", "M.Button"});
  put(8, {"BkSp", "Tab"});
  put(12, {"Clear", "Enter"});
  put(16, {"Shift", "Ctrl", "Alt", "Pause", "Caps Lock", "Kana"});
  put(23, {"Junja", "Final", "Hanja"});
  put(27, {"ESC", "Convert", "Nonconvert", "Accept", "Mode Change", "Space", "PgUp", "PgDn", "End", "Home",
           "Left", "Up", "Right", "Down", "Select", "Print", "Execute", "Print Screen", "Ins", "Del", "Help"});
  // Digit and letter keys are named by their own character; the views point into constexpr
  // literals, so they stay valid for the whole run.
  for (int i = 0; i < 10; ++i) t[48 + i] = Digits.substr(std::size_t(i), 1);
  for (int i = 0; i < 26; ++i) t[65 + i] = Letters.substr(std::size_t(i), 1);
  put(91, {"L.Win", "R.Win", "Apps"});
  for (int i = 0; i < 10; ++i) t[96 + i] = NumPad[i];
  put(106, {"Num *", "Num +", "Separator", "Num -", "Num ,", "Num /"});
  for (int i = 0; i < 24; ++i) t[112 + i] = Functions[i];
  put(144, {"Num Lock", "Scroll Lock"});
  put(160, {"L. Shift", "R. Shift", "L. Control", "R. Control", "L. Alt", "R. Alt"});
  put(170, {"Search"});
  put(172, {"WWW"});
  put(180, {"Mail"});
  put(186, {";", "=", ",", "-", ".", "/", "~"});
  put(219, {"[", "\\", "]", "'"});
  put(229, {"Process Key"});
  put(246, {"Attn", "CRSEL", "EXSEL", "EREOF", "Play", "Zoom", "Noname", "PA1", "OEM Clear"});
  return t;
}

constexpr TKeyNames KeyNames = MakeKeyNames();
}  // namespace

std::string KeyText(TShortCut ShortCut) {
  const unsigned code = ShortCut & 0xFF;
  std::string text;
  if (ShortCut & scShift) text += "Shift+";
  if (ShortCut & scCtrl) text += "Ctrl+";
  if (ShortCut & scAlt) text += "Alt+";
  // A value with only modifiers yields just their prefixes, such as "Alt+", and 0 yields empty
  // text.
  if (code == 0) return text;
  // Codes with an empty entry, such as 7, give the whole value: scShift | 7 gives "Shift+SC:
  // 8199".
  if (KeyNames[code].empty()) return text + "SC: " + std::to_string(ShortCut);
  return text += KeyNames[code];
}

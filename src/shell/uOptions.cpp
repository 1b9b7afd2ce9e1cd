/*
 * Defaults, reads, writes and converts option values described by a table of TOption. Each TParam
 * uses Num, Float or Str according to the option's style. When RWParams reads, each value is first
 * set to its default, then read from the ini section and finally kept in range. A combo's items
 * are tab-separated in DefaultStr, and its Num is the item's position plus Minimum. A colour is
 * held as 0x00BBGGRR and is written as eight hex digits with red first.
 */
#include "shell/uOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/uLogger.h"
#include "core/uOutputFormat.h"
#include "files/uDIniFile.h"
#include "parser/uInputFormat.h"

namespace {
constexpr char ItemSeparator = '\t';

[[noreturn]] void InvalidType() { throw EOptionError("Invalid option type."); }

bool HasText(TVisualStyle Typ) {
  return Typ == vsString || Typ == vsFilename || Typ == vsDirectory || Typ == vsStrings;
}

bool HasNum(TVisualStyle Typ) { return Typ == vsSpin || Typ == vsCombo || Typ == vsTime || Typ == vsColor; }

// The 0-based position of the first combo item Found accepts, or -1.
template <class F>
std::int32_t FindItem(std::string_view Items, F Found) {
  // An empty list finds nothing. A trailing tab adds no item, because the loop stops once from
  // reaches the end. "a\t\tb" holds an empty item at position 1.
  std::size_t from = 0;
  for (std::int32_t i = 0; from < Items.size(); ++i) {
    const std::size_t end = std::min(Items.find(ItemSeparator, from), Items.size());
    if (Found(i, Items.substr(from, end - from))) return i;
    from = end + 1;
  }
  return -1;
}

// False when the list is shorter.
bool ComboItem(std::string_view Items, std::int64_t Position, std::string_view& Item) {
  // Item is set for every item visited, so callers use it only when true is returned.
  return FindItem(Items, [&](std::int32_t I, std::string_view S) {
           Item = S;
           return I == Position;
         }) >= 0;
}

std::int32_t ComboPosition(std::string_view Items, std::string_view Text) {
  return FindItem(Items, [&](std::int32_t, std::string_view S) { return S == Text; });
}

// A colour 0x00BBGGRR as 0x00RRGGBB and back.
std::uint32_t SwapRedBlue(std::uint32_t C) {
  // The function is its own inverse and keeps the top byte: 0x000000FF becomes 0x00FF0000.
  return (C & 0xFF00FF00u) | ((C & 0xFFu) << 16) | ((C >> 16) & 0xFFu);
}

std::string ColorToHex(std::int32_t Color) {
  char text[8];
  const std::uint32_t value = SwapRedBlue(std::uint32_t(Color));
  constexpr char digits[] = "0123456789ABCDEF";
  // Writes the most significant digit first, so the colour 0x000000FF is written "00FF0000".
  for (int i = 0; i < 8; ++i) text[i] = digits[(value >> (28 - 4 * i)) & 0xFu];
  return std::string(text, 8);
}

bool HexColor(std::string_view Text, std::uint32_t& Value) {
  // Only exactly eight hex characters, all consumed, are accepted; anything else makes StrToParam
  // fall back to ReadWhole.
  if (Text.size() != 8) return false;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value, 16);
  return error == std::errc() && end == Text.data() + Text.size();
}

std::int32_t ReadWhole(const TOption& Option, std::string_view Text) {
  return TextToInt(Text, false, Option.Minimum, Option.Default, Option.Maximum, 1, nullptr);
}

void ReadCombo(const TOption& Option, const std::string& Text, std::string_view Section, TParam& Param) {
  // A missing key keeps the default.
  if (Text.empty()) return;
  // If the text names no item and is no valid number, Param keeps the default RWParam set before
  // reading, and a warning goes to the main log.
  try {
    StrToParam(Option, Text, Param);
  } catch (const EConversionError&) {
    MainLogAdd("Option " + Option.Name + " in section " + std::string(Section) + " has no item " + Text +
                   "; its default is used",
               mlWarning);
  }
}

void KeepInRange(const TOption& Option, TParam& Param) {
  if (Option.Typ == vsCheck) {
    // Keeps the lowest bit only: -1 and 1 become 1, and 2 becomes 0.
    Param.Num &= 1;
  } else if (Option.Typ == vsFloat) {
    // An expression in the file may give NaN, which no range holds.
    Param.Float = std::isnan(Param.Float) ? Option.Default
                                          : std::clamp<double>(Param.Float, Option.Minimum, Option.Maximum);
  } else if (Option.Typ != vsCombo) {
    // Colours have the full int32 range after InitOptionNames, so this clamp never changes a
    // colour.
    Param.Num = std::clamp(Param.Num, Option.Minimum, Option.Maximum);
  }
}

void RWParam(const TOption& Option, TParam& Param, bool Save, std::string_view Section, TDIniFile& IniFile) {
  // Styles ordered after vsColor are refused before anything is read or written.
  if (Option.Typ > vsColor) throw EOptionError("Invalid option visual style.");
  // Reading starts from the default, so ReadCombo and the vsStrings branch leave the default in
  // place when the key is missing.
  if (!Save) DefaultParam(Option, Param);
  switch (Option.Typ) {
    case vsFloat:
      IniFile.RWFloat(Section, Option.Name, Param.Float, Save);
      break;
    case vsCombo:
      // Saved as the item's text, or as the number when the position lies outside the list.
      if (Save)
        IniFile.WriteString(Section, Option.Name, OptionToStr(Option, Param, false));
      else
        ReadCombo(Option, IniFile.ReadString(Section, Option.Name, ""), Section, Param);
      break;
    case vsButton:
      // Buttons hold no value; returning here also skips KeepInRange.
      return;
    case vsStrings:
      // The escaped reader gives a missing key as empty text, not as the default.
      if (Save || IniFile.ValueExists(Section, Option.Name))
        IniFile.RWEscapedString(Section, Option.Name, Param.Str, Save);
      break;
    case vsString:
    case vsFilename:
    case vsDirectory:
      IniFile.RWString(Section, Option.Name, Param.Str, Save);
      break;
    default:
      IniFile.RWNum(Section, Option.Name, Param.Num, Save);
      break;
  }
  if (!Save) KeepInRange(Option, Param);
}
}  // namespace

void InitOptionNames(std::span<const char* const> Identifiers, std::span<TOption> Options) {
  // A name count that differs from the table's size throws before any option is changed.
  if (Identifiers.size() != Options.size()) throw EOptionError("Invalid option type.");
  for (std::size_t i = 0; i < Options.size(); ++i) {
    const std::string_view id = Identifiers[i];
    // Drops the first two characters: "goDesktopIcon" gives "DesktopIcon", and an identifier
    // shorter than that gives an empty name.
    Options[i].Name = id.substr(std::min<std::size_t>(2, id.size()));
    if (Options[i].Typ == vsColor) {
      // With these bounds, any colour number read passes the range check unchanged.
      Options[i].Minimum = std::numeric_limits<std::int32_t>::min();
      Options[i].Maximum = std::numeric_limits<std::int32_t>::max();
    }
  }
}

void DefaultParam(const TOption& Option, TParam& Param) {
  if (Option.Typ == vsCheck)
    Param.Num = Option.Default != 0 ? -1 : 0;
  else if (Option.Typ == vsFloat)
    Param.Float = Option.Default;
  else if (HasText(Option.Typ))
    Param.Str = Option.DefaultStr;
  else if (HasNum(Option.Typ))
    Param.Num = Option.Default;
  else if (Option.Typ != vsButton)
    InvalidType();
}

void DefaultOptions(std::span<const TOption> Options, std::span<TParam> Params) {
  // Params may be longer than Options; the entries past the table are left untouched.
  if (Params.size() < Options.size()) InvalidType();
  for (std::size_t i = 0; i < Options.size(); ++i) DefaultParam(Options[i], Params[i]);
}

bool SameParam(const TOption& Option, const TParam& Param) {
  // Compared by truth, so a stored 1 or -1 both match a default of 1.
  if (Option.Typ == vsCheck) return Param.Bool() == (Option.Default != 0);
  if (Option.Typ == vsFloat) return Param.Float == Option.Default;
  if (Option.Typ == vsButton) return true;
  if (HasText(Option.Typ)) return Param.Str == Option.DefaultStr;
  if (HasNum(Option.Typ)) return Param.Num == Option.Default;
  // InvalidType throws, so no value is returned past this point.
  InvalidType();
}

void RWParams(std::span<const TOption> Options, std::span<TParam> Params, bool Save, std::string_view Section,
              TDIniFile& IniFile) {
  if (Params.size() < Options.size()) InvalidType();
  for (std::size_t i = 0; i < Options.size(); ++i) RWParam(Options[i], Params[i], Save, Section, IniFile);
}

std::string OptionToStr(const TOption& Option, const TParam& Param, bool Raw) {
  switch (Option.Typ) {
    case vsCheck:
      return Param.Bool() ? "true" : "false";
    case vsSpin:
    case vsTime:
      return std::to_string(Param.Num);
    case vsFloat:
      return FloatToText(Param.Float, ofPlain);
    case vsCombo: {
      std::string_view item;
      // The subtraction is done in 64 bits, so a Minimum of int32 min cannot overflow. With
      // Minimum 1 and Num 3, the item at position 2 is returned.
      if (!Raw && ComboItem(Option.DefaultStr, std::int64_t(Param.Num) - Option.Minimum, item))
        return std::string(item);
      return std::to_string(Param.Num);
    }
    case vsString:
    case vsFilename:
    case vsDirectory:
    case vsStrings:
      return Param.Str;
    case vsColor:
      return ColorToHex(Param.Num);
    default:
      return {};
  }
}

void StrToParam(const TOption& Option, std::string_view Text, TParam& Param) {
  switch (Option.Typ) {
    case vsCheck:
      // Only these exact lower-case words are accepted.
      if (Text != "false" && Text != "true") throw EOptionError("Invalid parameter value.");
      Param.Num = Text == "true" ? -1 : 0;
      break;
    case vsFloat:
      Param.Float = double(TextToFloat(Text, false, Option.Minimum, Option.Default, Option.Maximum));
      break;
    case vsCombo: {
      const std::int32_t position = ComboPosition(Option.DefaultStr, Text);
      // A matching item name wins; otherwise the text is read as a number. With items "Low\tHigh"
      // and Minimum 1, "High" gives 2.
      Param.Num = position >= 0 ? std::int32_t(std::int64_t(position) + Option.Minimum) : ReadWhole(Option, Text);
      break;
    }
    case vsSpin:
    case vsTime:
      Param.Num = ReadWhole(Option, Text);
      break;
    case vsColor: {
      // Read as written: red in the high byte.
      std::uint32_t color = 0;
      // A number is also taken as written, with red high, and is swapped like the hex form.
      if (!HexColor(Text, color)) color = std::uint32_t(ReadWhole(Option, Text));
      Param.Num = std::int32_t(SwapRedBlue(color));
      break;
    }
    case vsString:
    case vsFilename:
    case vsDirectory:
    case vsStrings:
      Param.Str = Text;
      break;
    // Buttons are left unchanged.
    default:
      break;
  }
}

// A module's options as a constant table beside an enumeration: defaults, storage in the settings
// file and the text forms the options dialog and the command line use.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

class TDIniFile;

enum TVisualStyle : std::uint8_t {
  vsCheck,
  vsSpin,
  vsFloat,
  vsCombo,
  vsButton,
  vsString,
  vsFilename,
  vsDirectory,
  vsStrings,
  vsTime,
  vsColor,
  vsUnknown
};

inline constexpr std::array<const char*, vsUnknown + 1> VisualStyleIds = {
    "vsCheck", "vsSpin",     "vsFloat",     "vsCombo",   "vsButton", "vsString",
    "vsFilename", "vsDirectory", "vsStrings", "vsTime", "vsColor",  "vsUnknown"};

// One option's description.
struct TOption {
  // The identifier without its prefix: the settings key and, with spaces, the dialog's caption.
  std::string Name;
  TVisualStyle Typ = vsUnknown;
  // Check 0/1; a combo's value is its item position + Minimum.
  std::int32_t Default = 0;
  std::int32_t Minimum = 0;
  std::int32_t Maximum = 0;
  // The text kinds' default; a combo's items separated by TAB.
  std::string DefaultStr;
  // Why the option cannot be set on this system (shown greyed with this hint); empty when it can.
  std::string Unavailable;
};

// One option's value.
struct TParam {
  // The text kinds.
  std::string Str;
  // Check (0 false, anything else true; true is written -1), spin, combo, time, colour.
  std::int32_t Num = 0;
  double Float = 0;

  bool Bool() const { return Num != 0; }
};

// A wrong table or a wrong text: "Invalid option type.", "Invalid option visual style.",
// "Invalid parameter value.".
class EOptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Names from the enumeration's identifier table; colours get the whole 32-bit range.
void InitOptionNames(std::span<const char* const> Identifiers, std::span<TOption> Options);
void DefaultParam(const TOption& Option, TParam& Param);
void DefaultOptions(std::span<const TOption> Options, std::span<TParam> Params);
// Whether the value is the default.
bool SameParam(const TOption& Option, const TParam& Param);
// Reads (every value first takes its default, then what the section holds, kept in range) or
// writes the whole group in one section.
void RWParams(std::span<const TOption> Options, std::span<TParam> Params, bool Save, std::string_view Section,
              TDIniFile& IniFile);
// A combo gives its item's text unless Raw; a colour eight hex digits as 00RRGGBB.
std::string OptionToStr(const TOption& Option, const TParam& Param, bool Raw);
// The reverse of OptionToStr. A number that cannot be read raises EConversionError, a check
// that is neither "false" nor "true" EOptionError.
void StrToParam(const TOption& Option, std::string_view Text, TParam& Param);

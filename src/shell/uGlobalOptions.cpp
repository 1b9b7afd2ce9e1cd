/*
 * Builds the global option table and its values during static initialization. InitialGlobalOptions
 * fills the table and names it from GlobalOptionIds, and InitialGlobalParams then sets each value
 * to its default. GlobalOptions is defined above GlobalParams, so the table is complete before the
 * defaults are taken from it. Both are then read and written together through RWGlobalOptions.
 */
#include "shell/uGlobalOptions.h"

namespace {
std::array<TOption, GlobalOptionCount> InitialGlobalOptions() {
  std::array<TOption, GlobalOptionCount> options{{
      {"", vsCheck, 1, 0, 0, "", ""},
      {"", vsCheck, 1, 0, 0, "", ""},
      {"", vsCheck, 0, 0, 0, "", "No Linux desktop shows a Quick Launch bar."},
      {"", vsCheck, 0, 0, 0, "", ""},
      {"", vsCheck, 1, 0, 0, "", ""},
      {"", vsCheck, 1, 0, 0, "", ""},
      {"", vsColor, clBtnFace, 0, 0, "", ""},
      {"", vsCheck, 1, 0, 0, "", ""},
      {"", vsSpin, 14, 0, 365, "", ""},
  }};
  // Names drop the "go" prefix ("goDesktopIcon" becomes "DesktopIcon"), and the colour entry gets
  // the whole int32 range in place of its 0 and 0.
  InitOptionNames(GlobalOptionIds, options);
  return options;
}

std::array<TParam, GlobalOptionCount> InitialGlobalParams() {
  std::array<TParam, GlobalOptionCount> params;
  DefaultOptions(GlobalOptions, params);
  return params;
}
}  // namespace

std::array<TOption, GlobalOptionCount> GlobalOptions = InitialGlobalOptions();
std::array<TParam, GlobalOptionCount> GlobalParams = InitialGlobalParams();

bool BackgroundTexture() { return GlobalParams[goWindowBackgroundTexture].Bool(); }
TColor BackgroundColor() { return GlobalParams[goWindowBackgroundColor].Num; }
// A checked option holds -1 for true and 0 for false, the same form DefaultParam and StrToParam
// give it.
void SetBackgroundTexture(bool Value) { GlobalParams[goWindowBackgroundTexture].Num = Value ? -1 : 0; }

void RWGlobalOptions(TDIniFile& IniFile, bool Save) {
  RWParams(GlobalOptions, GlobalParams, Save, "Global Options", IniFile);
}

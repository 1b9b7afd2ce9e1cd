// The global options: their table, their values and the window appearance they set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/uColorType.h"
#include "shell/uOptions.h"

class TDIniFile;

enum TGlobalOption : std::uint8_t {
  goStartMenuIcon,
  goDesktopIcon,
  goQuickLaunchIcon,
  goRunAfterStartUp,
  goShowSplashScreenWhenApplicationStarts,
  goWindowBackgroundTexture,
  goWindowBackgroundColor,
  goAutomaticallyCheckForUpdate,
  goCheckForUpdateDaysPeriod
};
inline constexpr std::size_t GlobalOptionCount = goCheckForUpdateDaysPeriod + 1;
inline constexpr std::array<const char*, GlobalOptionCount> GlobalOptionIds = {
    "goStartMenuIcon",           "goDesktopIcon",           "goQuickLaunchIcon",
    "goRunAfterStartUp",         "goShowSplashScreenWhenApplicationStarts", "goWindowBackgroundTexture",
    "goWindowBackgroundColor",   "goAutomaticallyCheckForUpdate", "goCheckForUpdateDaysPeriod"};

// Named and set to their defaults before the program's entry runs.
extern std::array<TOption, GlobalOptionCount> GlobalOptions;
extern std::array<TParam, GlobalOptionCount> GlobalParams;

// The window background options.
bool BackgroundTexture();
TColor BackgroundColor();
void SetBackgroundTexture(bool Value);

// Reads or writes the global options in section "Global Options".
void RWGlobalOptions(TDIniFile& IniFile, bool Save);

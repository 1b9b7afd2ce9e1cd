// Shortcut values as text (Ctrl+F, Shift+Del), with English key names that are the same everywhere.
#pragma once

#include <cstdint>
#include <string>

// A shortcut value: a Windows virtual-key code in the low byte, modifier bits above it; 0 is none.
using TShortCut = std::uint16_t;
enum : TShortCut { scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000 };

// Keys without a name give "SC: " and the whole value in decimal.
std::string KeyText(TShortCut ShortCut);

// The colour dialog: one colour value chosen by channels, hue-lightness-saturation, typed numbers,
// basic swatches or the system colours.
#pragma once

#include <functional>
#include <string>

#include "gfx/uColor.h"

// Receives every colour the user picks while a non-modal dialog is open.
using TColorApplyProc = std::function<void(TColor Color)>;

// Without ApplyProc: modal; true and Color := the chosen colour only when closed with OK.
// With ApplyProc: stays on top, shown without waiting, true at once; Color is left as it is.
bool GetColor(const std::string& Caption, TColor& Color, TColor DefaultColor,
              const TColorApplyProc& ApplyProc = {});

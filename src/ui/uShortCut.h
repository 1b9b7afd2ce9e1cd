// Shortcut values (virtual-key code and modifier bits) from Qt's key combinations.
#pragma once

#include <QKeySequence>

#include "core/uKeyNames.h"

// The first key of Sequence; 0 for none or a key without a virtual-key code.
TShortCut ShortCutFromQt(const QKeySequence& Sequence);

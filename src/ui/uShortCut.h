// Shortcut values (virtual-key code and modifier bits) to and from Qt's key combinations.
#pragma once

#include <QKeySequence>

#include "core/uKeyNames.h"

// The first key of Sequence; 0 for none or a key without a virtual-key code.
TShortCut ShortCutFromQt(const QKeySequence& Sequence);
// The key combination of ShortCut; empty for 0 or a code without a Qt key.
QKeySequence ShortCutToQt(TShortCut ShortCut);

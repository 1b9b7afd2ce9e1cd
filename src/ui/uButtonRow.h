// The dialogs' row of OK, Cancel and Apply buttons.
#pragma once

#include <span>

class QWidget;

// Places the visible buttons from the right edge of ClientWidth leftwards, 76 x 24 each, 84 pixels
// apart, the last one 84 pixels left of the right edge and 32 pixels above ClientHeight's bottom.
// Hidden buttons take no place.
void PlaceButtonRow(std::span<QWidget* const> Buttons, int ClientWidth, int ClientHeight);

// The dialogs' row of OK, Cancel and Apply buttons.
#pragma once

#include <span>

#include <QSizeF>

class QWidget;

// Places the visible buttons from the right edge of ClientWidth leftwards, 76 x 24 each, 84 pixels
// apart, the last one 84 pixels left of the right edge and 32 pixels above ClientHeight's bottom;
// those designed pixels drawn at the form's Scale. Hidden buttons take no place.
void PlaceButtonRow(std::span<QWidget* const> Buttons, int ClientWidth, int ClientHeight, QSizeF Scale);

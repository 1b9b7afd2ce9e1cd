// The framework's menu look: measured and painted by our own style, with images found by name.
#pragma once

#include <QProxyStyle>
#include <string>
#include <string_view>

class QMenu;
class QMenuBar;
class QWidget;

// Item heights: text height of "Wg" + 5, separators 5 + 6.
inline constexpr int MenuItemPadding = 5, MenuSeparatorHeight = 5 + 6;
// Width added to a drop-down item for the glyph column, after a shortcut, and for a submenu arrow.
inline constexpr int MenuGlyphSpace = 22, MenuShortcutSpace = 8, MenuArrowSpace = 8;

class TMenuStyle : public QProxyStyle {
 public:
  TMenuStyle();
  int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override;
  QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                         const QWidget* Widget) const override;
  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget) const override;
  void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override;
};

// The image file for an item name in GraphDir's Images folder, or empty: the name without its
// trailing number, then shortened before its last capital letter until one exists.
std::string MenuImageFile(std::string_view ItemName);
// Gives every item below Bar the style, and an image by name where it has none.
void PrepareMenu(QMenuBar& Bar);
// The same for a pop-up menu.
void PrepareMenu(QMenu& Menu);

// A tool button's side, and the width of the bevel between two drop-downs' buttons.
inline constexpr int ToolButtonSize = 22, ToolBevelWidth = 7;
// When Form owns a panel named "PanelTool": a 22 x 22 button on it for every item with an image
// and a handler in Bar's drop-downs (not Help's, not Exit, Sounds and the View items), each
// drop-down's buttons after a bevel once the panel holds controls.
void AddToolButtons(QWidget& Form, QMenuBar& Bar);

/*
 * Gives menus one custom look and builds tool buttons from menu items. TMenuStyle, a proxy style
 * shared by every prepared menu, sizes and paints drop-down and bar items with the helpers here
 * and drops the platform's menu frames and margins. It finds each item's shortcut by matching the
 * item's caption among the menu's actions. PrepareMenu installs the style on a whole menu tree and
 * gives items without an icon a picture found by MenuImageFile. AddToolButtons turns drop-down
 * items that have an icon and a click handler into buttons on the form's PanelTool, each
 * triggering its action.
 */
#include "ui/uMenus.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <array>

#include "core/uStrings.h"
#include "core/uTranslate.h"
#include "files/uFiles.h"
#include "gfx/uGraph.h"
#include "gfx/uPng.h"
#include "shell/uGlobalOptions.h"
#include "ui/uDButton.h"
#include "ui/uDWinControl.h"
#include "ui/uShortCut.h"

namespace {
constexpr int GlyphSize = 16;

// The option's text holds the caption, then a tab and the shortcut text; only the part before the
// first tab is the caption.
QString CaptionOf(const QStyleOptionMenuItem& Item) { return Item.text.section(u'\t', 0, 0); }

TShortCut ShortCutOf(const QWidget* Menu, const QStyleOptionMenuItem& Item) {
  if (!Menu) return 0;
  // The option does not name its action: find it by caption among the menu's items.
  const QString caption = CaptionOf(Item);
  // Two items with the same caption both get the first one's shortcut; a null menu gives none.
  for (const QAction* action : Menu->actions())
    if (action->text() == caption) return ShortCutFromQt(action->shortcut());
  return 0;
}

QString ShortCutText(TShortCut ShortCut) { return ShortCut ? QString::fromStdString(KeyText(ShortCut)) : QString(); }

int CaptionWidth(const QFontMetrics& Metrics, const QString& Caption) {
  std::string plain = Caption.toStdString();
  // The width is measured without the ampersands, since they mark mnemonics rather than show.
  DelAmpersands(plain);
  return Metrics.horizontalAdvance(QString::fromStdString(plain));
}

// A light top and a darker bottom of Base over Height pixels from Top.
QLinearGradient Shade(const QColor& Base, int Top, int Height) {
  QLinearGradient gradient(0, Top, 0, Top + Height);
  gradient.setColorAt(0, Base.lighter(112));
  gradient.setColorAt(1, Base.darker(112));
  return gradient;
}

void FillBackground(const QStyleOptionMenuItem& Item, QPainter& Painter, const QWidget* Menu, bool Bar) {
  const QColor base = Item.palette.color(QPalette::Window);
  // Without a texture the plain window colour fills the item. A drop-down's item rects lie in the
  // menu's coordinates, so the gradient runs from 0 over the menu's height, or down to the item's
  // bottom when no menu is given.
  if (!BackgroundTexture())
    Painter.fillRect(Item.rect, base);
  else if (Bar)
    Painter.fillRect(Item.rect, Shade(base, Item.rect.top(), Item.rect.height()));
  else  // one gradient over the whole drop-down, each item its slice
    Painter.fillRect(Item.rect, Shade(base, 0, Menu ? Menu->height() : Item.rect.bottom() + 1));
}

void DrawSelection(const QStyleOptionMenuItem& Item, QPainter& Painter) {
  const QColor highlight = Item.palette.color(QPalette::Highlight);
  // Shrunk by one pixel because a one-pixel outline from drawRect covers width + 1 pixels; this
  // keeps the outline inside the item.
  const QRect r = Item.rect.adjusted(0, 0, -1, -1);
  if (BackgroundTexture())
    Painter.fillRect(r, Shade(highlight, r.top(), r.height()));
  else
    Painter.fillRect(r, highlight);
  Painter.setPen(highlight.darker(130));
  Painter.drawRect(r);
}

void DrawSeparator(const QStyleOptionMenuItem& Item, QPainter& Painter) {
  const int y = Item.rect.center().y();
  Painter.setPen(Item.palette.color(QPalette::Mid));
  // A dark line with a light one below it gives an etched rule, two pixels in from each side.
  Painter.drawLine(Item.rect.left() + 2, y, Item.rect.right() - 2, y);
  Painter.setPen(Item.palette.color(QPalette::Light));
  Painter.drawLine(Item.rect.left() + 2, y + 1, Item.rect.right() - 2, y + 1);
}

void DrawGlyph(const QStyleOptionMenuItem& Item, QPainter& Painter, const QRect& Glyph) {
  const bool enabled = Item.state & QStyle::State_Enabled;
  const QColor ink = Item.palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
  // An icon is drawn dimmed when disabled and framed when checked. Without an icon, a radio item
  // gets a circle that is filled when checked, a checked plain item gets a tick, and an unchecked
  // plain item gets nothing.
  if (!Item.icon.isNull()) {
    Painter.drawPixmap(Glyph, Item.icon.pixmap(GlyphSize, enabled ? QIcon::Normal : QIcon::Disabled));
    if (Item.checked) {
      Painter.setPen(ink);
      Painter.drawRect(Glyph.adjusted(-1, -1, 0, 0));
    }
    return;
  }
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(QPen(ink, 1.5));
  if (Item.checkType == QStyleOptionMenuItem::Exclusive) {
    Painter.setBrush(Item.checked ? QBrush(ink) : Qt::NoBrush);
    Painter.drawEllipse(Glyph.adjusted(4, 4, -4, -4));
  } else if (Item.checked) {
    const QPointF a(Glyph.left() + 3, Glyph.top() + 8), b(Glyph.left() + 6.5, Glyph.top() + 11.5),
        c(Glyph.left() + 13, Glyph.top() + 4);
    Painter.drawPolyline(QPolygonF({a, b, c}));
  }
  // Antialiasing and the brush are reset so that the item's text and arrow, drawn after this, use
  // neither.
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Painter.setBrush(Qt::NoBrush);
}

// The caption with a one-pixel shadow; grey when disabled.
void DrawText(const QStyleOptionMenuItem& Item, QPainter& Painter, const QRect& Place, const QString& Text,
              int Flags, bool Selected) {
  const bool enabled = Item.state & QStyle::State_Enabled;
  Painter.setPen(Item.palette.color(QPalette::Light));
  // The Light shadow is drawn first so the ink covers it; disabled ink replaces the highlighted
  // text colour even on a selected item.
  Painter.drawText(Place.translated(1, 1), Flags, Text);
  QColor ink = Item.palette.color(Selected ? QPalette::HighlightedText : QPalette::WindowText);
  if (!enabled) ink = Item.palette.color(QPalette::Disabled, QPalette::WindowText);
  Painter.setPen(ink);
  Painter.drawText(Place, Flags, Text);
}

void DrawArrow(const QStyleOptionMenuItem& Item, QPainter& Painter) {
  const QRect r = Item.rect;
  const int x = r.right() - 6, y = r.center().y();
  Painter.setBrush(Item.palette.color(QPalette::WindowText));
  Painter.setPen(Qt::NoPen);
  // A small triangle pointing right, near the right edge, marks a submenu.
  Painter.drawPolygon(QPolygon({QPoint(x - 3, y - 4), QPoint(x + 1, y), QPoint(x - 3, y + 4)}));
  Painter.setBrush(Qt::NoBrush);
}

void DrawDropDownItem(const QStyleOptionMenuItem& Item, QPainter& Painter, const QWidget* Menu) {
  FillBackground(Item, Painter, Menu, false);
  if (Item.menuItemType == QStyleOptionMenuItem::Separator) return DrawSeparator(Item, Painter);
  // A disabled item is never drawn selected, even under the mouse.
  const bool selected = (Item.state & QStyle::State_Selected) && (Item.state & QStyle::State_Enabled);
  if (selected) DrawSelection(Item, Painter);
  const QRect r = Item.rect;
  DrawGlyph(Item, Painter, QRect(r.left() + 3, r.top() + (r.height() - GlyphSize) / 2, GlyphSize, GlyphSize));
  QFont font = Item.font;
  font.setBold(Item.menuItemType == QStyleOptionMenuItem::DefaultItem);
  Painter.setFont(font);
  // The caption starts after the glyph column, and the shortcut goes right-aligned into the same
  // rect.
  const QRect text = r.adjusted(MenuGlyphSpace, 0, 0, 0);
  const int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
  DrawText(Item, Painter, text, CaptionOf(Item), flags | Qt::AlignLeft, selected);
  DrawText(Item, Painter, text, ShortCutText(ShortCutOf(Menu, Item)), flags | Qt::AlignRight, selected);
  if (Item.menuItemType == QStyleOptionMenuItem::SubMenu) DrawArrow(Item, Painter);
}

void DrawBarItem(const QStyleOptionMenuItem& Item, QPainter& Painter) {
  FillBackground(Item, Painter, nullptr, true);
  // Sunken counts as selected, so a pressed bar item stays highlighted.
  const bool selected = Item.state & (QStyle::State_Selected | QStyle::State_Sunken);
  if (selected) DrawSelection(Item, Painter);
  Painter.setFont(Item.font);
  DrawText(Item, Painter, Item.rect, Item.text, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, selected);
}

TMenuStyle& SharedStyle() {
  static TMenuStyle* style = new TMenuStyle;  // lives as long as the menus that use it
  return *style;
}

void PrepareItems(QWidget& Menu) {
  Menu.setStyle(&SharedStyle());
  for (QAction* action : Menu.actions()) {
    // Only items without an icon get a picture, and separators never do; the file is scaled to 16
    // by 16, and submenus are handled the same way by recursion.
    if (action->icon().isNull() && !action->isSeparator()) {
      const std::string file = MenuImageFile(action->objectName().toStdString());
      if (!file.empty()) action->setIcon(QIcon(QPixmap(QString::fromStdString(file)).scaled(GlyphSize, GlyphSize)));
    }
    if (action->menu()) PrepareItems(*action->menu());
  }
}

// Items a program's own menu may hold that make no sense as a tool button.
constexpr std::array<std::string_view, 9> NoToolButton = {
    "Exit1",         "Register1",       "Unregister1", "DeleteFile1",     "ShowSplashScreen1",
    "PrinterSetup1", "FileExtensions1", "Sounds1",     "RegisterStartup1"};

// Every menu that holds an item listens to its triggered signal; a click handler is a receiver
// beyond those. QObject keeps the count to itself; a member pointer taken in a derived class
// reaches it.
struct TSignalProbe : QObject {
  static bool HasHandler(const QAction& Item) {
    // Example: an item in one menu with one connected click handler has 2 receivers and 1 menu, so
    // it counts as handled; with no handler it has 1 of each.
    const int receivers = (Item.*&TSignalProbe::receivers)(SIGNAL(triggered(bool)));
    const QList<QObject*> holders = Item.associatedObjects();
    const auto menus = std::count_if(holders.begin(), holders.end(), [](QObject* o) { return qobject_cast<QMenu*>(o); });
    return receivers > menus;
  }
};

bool WantsToolButton(const QAction& Item) {
  const std::string name = Item.objectName().toStdString();
  // The item needs a name, must be visible and must have an icon and a handler; it must not be a
  // submenu or a separator. Names starting with View and those in NoToolButton are then left out,
  // and the && chain stops at the first test that fails.
  return !name.empty() && Item.isVisible() && !Item.menu() && !Item.isSeparator() && !Item.icon().isNull() &&
         TSignalProbe::HasHandler(Item) && !name.starts_with("View") &&
         std::find(NoToolButton.begin(), NoToolButton.end(), name) == NoToolButton.end();
}

TColor PanelColor(const QWidget& Panel) {
  if (const auto* control = dynamic_cast<const TDWinControl*>(&Panel)) return control->Color;
  const QColor c = Panel.palette().color(QPalette::Window);
  // A TDWinControl gives its own Color; otherwise red goes in the low byte and blue in the third,
  // so QColor(255, 128, 0) gives 0x0080FF.
  return TColor(c.red() | c.green() << 8 | c.blue() << 16);
}

// The item's image over the key colour that the button's glyph leaves out, as a PNG loads; at the
// button's scale, so that a dense screen gets the icon's larger sources.
void CopyGlyph(const QAction& Item, TDButton& Button) {
  const int scale = BitmapScale(Button);
  // With scale 2 the image is 32 by 32 pixels but 16 by 16 logical units, so the icon is asked for
  // its 32-pixel sources.
  QImage image(GlyphSize * scale, GlyphSize * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  // Where the icon is transparent the key colour shows through, and the button leaves those pixels
  // out.
  image.fill(ToQColor(AlphaBackground));
  QPainter(&image).drawPixmap(0, 0, Item.icon().pixmap(QSize(GlyphSize, GlyphSize), scale));
  TDBitmap glyph;
  glyph.CopyFromBitmap(image);
  glyph.Transparent = true;
  glyph.TransparentColor = AlphaBackground;
  Button.SetGlyph(glyph);
}

QString Hint(const QAction& Item) {
  std::string caption = Item.text().toStdString();
  DelAmpersands(caption);
  std::string hint = Translate(caption);
  // A shortcut adds its key text in parentheses after the translated caption.
  if (const TShortCut shortCut = ShortCutFromQt(Item.shortcut())) hint += " (" + KeyText(shortCut) + ")";
  return QString::fromStdString(hint);
}

// In the panel's layout when it has one, else to the right of what it holds.
void Place(QWidget& Panel, QWidget& Control) {
  if (QLayout* layout = Panel.layout()) return layout->addWidget(&Control);
  int right = 0;
  for (const QWidget* other : Panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (other != &Control) right = std::max(right, other->geometry().right() + 1);
  Control.move(right, 0);
}

class TToolBevel : public QWidget {
 public:
  TToolBevel(const QString& Name, QWidget& Panel) : QWidget(&Panel) {
    setObjectName(Name);
    setFixedSize(ToolBevelWidth, ToolButtonSize);
  }

 protected:
  // An etched line at the left edge.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(1, 0, 1, height() - 1);
  }
};

void AddToolButton(QWidget& Panel, QAction& Item) {
  auto* button = new TDButton(Item.objectName().toStdString() + "I", &Panel);
  button->setFixedSize(ToolButtonSize, ToolButtonSize);
  button->SetColor(PanelColor(Panel));
  button->SetHighlight(hlNone);
  // The button keeps the item's data as its tag and triggers the item when clicked, so the item's
  // own handlers run.
  button->Tag = Item.data().toInt();
  CopyGlyph(Item, *button);
  button->setToolTip(Hint(Item));
  QObject::connect(button, &QPushButton::clicked, &Item, &QAction::trigger);
  Place(Panel, *button);
  button->show();
}

void AddDropDownButtons(QWidget& Panel, QMenu& DropDown) {
  bool first = true;
  for (QAction* item : DropDown.actions()) {
    if (!WantsToolButton(*item)) continue;
    // std::exchange returns the old flag and clears it, so a bevel goes only before a drop-down's
    // first wanted item, and only when the panel already holds something; a drop-down with no
    // wanted items adds no bevel.
    if (std::exchange(first, false) && !Panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
      auto* bevel = new TToolBevel(DropDown.objectName() + "Bevel", Panel);
      Place(Panel, *bevel);
      bevel->show();
    }
    AddToolButton(Panel, *item);
  }
}
}  // namespace

TMenuStyle::TMenuStyle() : QProxyStyle() {}

int TMenuStyle::pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const {
  // Zero frame widths, margins and spacing let the items' own backgrounds reach the menu's edges.
  switch (Metric) {
    case PM_MenuPanelWidth:
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuDesktopFrameWidth:
    case PM_MenuBarPanelWidth:
    case PM_MenuBarItemSpacing:
    case PM_MenuBarHMargin:
    case PM_MenuBarVMargin:
      return 0;
    default:
      return QProxyStyle::pixelMetric(Metric, Option, Widget);
  }
}

QSize TMenuStyle::sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                                   const QWidget* Widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
  // Other contents, and options that are not menu items, keep the platform's sizes.
  if (!item || (Type != CT_MenuItem && Type != CT_MenuBarItem))
    return QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
  if (item->menuItemType == QStyleOptionMenuItem::Separator) return {Size.width(), MenuSeparatorHeight};
  const QFontMetrics metrics(item->font);
  const int height = MenuItemPadding + metrics.height();
  int width = CaptionWidth(metrics, CaptionOf(*item));
  // A bar item has no glyph, shortcut or arrow column; MenuShortcutSpace only pads its caption.
  if (Type == CT_MenuBarItem) return {width + MenuShortcutSpace, height};
  width += MenuGlyphSpace;
  // The menu itself adds the width of its shortcut column.
  if (ShortCutOf(Widget, *item)) width += MenuShortcutSpace;
  if (item->menuItemType == QStyleOptionMenuItem::SubMenu) width += MenuArrowSpace;
  return {width, height};
}

void TMenuStyle::drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                             const QWidget* Widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
  if (!item) return QProxyStyle::drawControl(Element, Option, Painter, Widget);
  // save and restore keep the pen, brush, font and render hints the helpers set from leaking into
  // Qt's later drawing.
  Painter->save();
  if (Element == CE_MenuItem)
    DrawDropDownItem(*item, *Painter, Widget);
  else if (Element == CE_MenuBarItem)
    DrawBarItem(*item, *Painter);
  else
    QProxyStyle::drawControl(Element, Option, Painter, Widget);
  Painter->restore();
}

void TMenuStyle::drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                               const QWidget* Widget) const {
  // The items fill the whole menu; no panel or frame of the platform style shows around them.
  if (Element == PE_PanelMenu || Element == PE_FrameMenu || Element == PE_PanelMenuBar) return;
  QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
}

std::string MenuImageFile(std::string_view ItemName) {
  std::string name(ItemName);
  // Example: for a name FileOpenRecent, the files tried under GraphDir's Images folder are
  // FileOpenRecent.png, FileOpen.png and File.png. The first that exists is returned, and an empty
  // string means none was found.
  DelLastNumber(name);
  while (!name.empty()) {
    const std::string file = GraphDir + "Images/" + name + ".png";
    if (FileExistsEx(file)) return file;
    std::size_t capital = name.find_last_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // A name whose only capital is its first letter, or that has no capital, is not shortened
    // further.
    if (capital == std::string::npos || capital == 0) break;
    name.resize(capital);
  }
  return "";
}

void PrepareMenu(QMenuBar& Bar) { PrepareItems(Bar); }
void PrepareMenu(QMenu& Menu) { PrepareItems(Menu); }

void AddToolButtons(QWidget& Form, QMenuBar& Bar) {
  // findChild searches the form's whole child tree by default; without a widget named PanelTool
  // nothing is added.
  auto* panel = Form.findChild<QWidget*>("PanelTool");
  if (!panel) return;
  // Help1's items never become buttons; the other drop-downs are handled in the bar's order.
  for (QAction* top : Bar.actions())
    if (QMenu* dropDown = top->menu(); dropDown && dropDown->objectName() != "Help1") AddDropDownButtons(*panel, *dropDown);
}

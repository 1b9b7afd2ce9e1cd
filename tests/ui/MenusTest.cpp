/*
 * Checks three menu helpers. MenuImageFile finds a PNG under GraphDir's Images folder from an
 * item's object name, PrepareMenu gives items icons and its own style, and AddToolButtons turns
 * menu items into TDButtons on a panel named PanelTool. MenuImages writes image files and deletes
 * them in TearDown. MenuStyle builds a File menu of twelve items, a separator and Exit, then
 * measures and renders it. ToolButtons builds a form whose menu mixes items that should become
 * buttons with items that should not.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/uFiles.h"
#include "shell/uGlobalOptions.h"
#include "ui/uDButton.h"
#include "ui/uDForm.h"
#include "ui/uMenus.h"

namespace {
namespace fs = std::filesystem;

class MenuImages : public testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& file : Files) fs::remove(file);
  }
  // Writes an 8x16 image so that the scaling test can see it come out as 16x16.
  void Put(const std::string& Name) {
    const std::string file = GraphDir + "Images/" + Name + ".png";
    QImage(8, 16, QImage::Format_RGB32).save(QString::fromStdString(file));
    Files.push_back(file);
  }
  std::vector<std::string> Files;
};

// The trailing "1" or "_12" is dropped first. Then the whole name is tried, and then it is
// shortened before each capital from the end: ViewLogFile, then ViewLog, then View.
TEST_F(MenuImages, FoundByNameShortenedBeforeItsLastCapital) {
  struct Case {
    std::vector<std::string> Present;
    const char* Item;
    const char* Found;  // empty: none
  } cases[] = {
      {{"ViewLogFile", "ViewLog", "View"}, "ViewLogFile1", "ViewLogFile"},
      {{"ViewLog", "View"}, "ViewLogFile1", "ViewLog"},
      {{"View"}, "ViewAllLogFiles1", "View"},
      {{"View"}, "ViewAllLogFiles_12", "View"},
      {{}, "ViewLogFile1", ""},
      {{"Exit"}, "Exit1", "Exit"},
      {{"Ex"}, "Exit1", ""},           // never cut inside a word
      {{"V"}, "View1", ""},            // the first character is never a cut
      {{"Log"}, "LoggingLevel1", ""},  // no capital between "Log" and "ging"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    for (const std::string& name : c.Present) Put(name);
    const std::string found = MenuImageFile(c.Item);
    EXPECT_EQ(found, *c.Found ? GraphDir + "Images/" + c.Found + ".png" : "");
    // Deletes this case's files so that the next case sees only its own Present list.
    TearDown();
    Files.clear();
  }
}

// An item with no icon gets View.png scaled to 16x16. An item that already has an icon keeps its
// red picture.
TEST_F(MenuImages, ItemsWithoutAnImageGetOneScaledToSixteen) {
  Put("View");
  QMenuBar bar;
  QMenu* menu = bar.addMenu("Options");
  QAction* named = menu->addAction("View Log File");
  named->setObjectName("ViewLogFile1");
  QAction* own = menu->addAction("Own");
  own->setObjectName("ViewOwn1");
  QPixmap red(16, 16);
  red.fill(Qt::red);
  own->setIcon(QIcon(red));
  PrepareMenu(bar);
  ASSERT_FALSE(named->icon().isNull());
  EXPECT_EQ(named->icon().availableSizes().value(0), QSize(16, 16));
  EXPECT_EQ(own->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
}

// The menu's sizes and pictures as the menu widget asks for them.
class MenuStyle : public testing::Test {
 protected:
  void SetUp() override {
    Menu = Bar.addMenu("&File");
    Menu->setObjectName("File1");
    for (int i = 0; i < 12; ++i) Menu->addAction(QString("Item &%1").arg(i));
    // The separator is inserted before action 6, so it takes index 6 and the later items move up
    // one.
    Menu->insertSeparator(Menu->actions().value(6));
    Exit = Menu->addAction("E&xit");
    Exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    PrepareMenu(Bar);
  }
  // Turns the texture back on after a test that switched it off.
  void TearDown() override { SetBackgroundTexture(true); }
  // Asks the menu's style for an item's size, using an option filled in the same way the menu
  // widget would fill it.
  QSize Measure(QAction* Item) {
    const QStyleOptionMenuItem option = Option(Item);
    return Menu->style()->sizeFromContents(QStyle::CT_MenuItem, &option, {}, Menu);
  }
  QStyleOptionMenuItem Option(QAction* Item) {
    QStyleOptionMenuItem option;
    option.initFrom(Menu);
    option.font = Menu->font();
    option.text = Item->text();
    option.menuItemType = Item->isSeparator() ? QStyleOptionMenuItem::Separator
                          : Item->menu()      ? QStyleOptionMenuItem::SubMenu
                                              : QStyleOptionMenuItem::Normal;
    return option;
  }
  QImage Picture() {
    Menu->adjustSize();
    QImage image(Menu->size(), QImage::Format_RGB32);
    Menu->render(&image);
    return image;
  }
  QMenuBar Bar;
  QMenu* Menu = nullptr;
  QAction* Exit = nullptr;
};

// A separator is 11 high. An item is its text width plus 22 wide and the font height plus 5 high.
// An item with a shortcut is 8 wider. The "&" in "E&xit" adds no width.
TEST_F(MenuStyle, MeasuresItemsSeparatorsAndShortcuts) {
  const QFontMetrics metrics(Menu->font());
  QAction* separator = Menu->actions().value(6);
  ASSERT_TRUE(separator->isSeparator());
  EXPECT_EQ(Measure(separator).height(), 11);
  QAction* plain = Menu->actions().value(0);
  const QSize item = Measure(plain);
  EXPECT_EQ(item, QSize(metrics.horizontalAdvance("Item 0") + 22, metrics.height() + 5));
  const QSize exit = Measure(Exit);
  EXPECT_EQ(exit.width(), metrics.horizontalAdvance("Exit") + 22 + 8);
  EXPECT_EQ(Menu->style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, Menu), 0);
  EXPECT_EQ(Menu->style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, Menu), 0);
  EXPECT_EQ(Menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, Menu), 0);
  // The items fill the menu from its top edge.
  Menu->adjustSize();
  EXPECT_EQ(Menu->actionGeometry(Menu->actions().value(0)).top(), 0);
}

// With the texture, the top item is more than 10 grey levels lighter than Exit, and each item
// carries on the shade where the one above stopped. Without it, both points have the same colour.
TEST_F(MenuStyle, TextureShadesTheDropDownFromTopToBottomPlainFillOtherwise) {
  const QImage textured = Picture();
  const int x = textured.width() - 3;
  const QRect first = Menu->actionGeometry(Menu->actions().value(0));
  const QRect last = Menu->actionGeometry(Exit);
  const int top = qGray(textured.pixel(x, first.top() + 1)), bottom = qGray(textured.pixel(x, last.bottom() - 1));
  EXPECT_GT(top, bottom + 10);
  // One gradient: the slice boundary between neighbours does not jump back to the top shade.
  const QRect second = Menu->actionGeometry(Menu->actions().value(1));
  EXPECT_LE(qGray(textured.pixel(x, second.top())), qGray(textured.pixel(x, first.bottom())) + 1);
  SetBackgroundTexture(false);
  const QImage plain = Picture();
  EXPECT_EQ(plain.pixel(x, first.top() + 1), plain.pixel(x, last.bottom() - 1));
}
}  // namespace

namespace {
// A form whose menu holds items that become tool buttons and items that must not.
class ToolButtons : public testing::Test {
 protected:
  // Open has a shortcut, and Save carries data 7. The other items are: one with no handler, one
  // with no name, one with an empty icon, a hidden one, a submenu and items named Exit1 and the
  // like. The Tools and Help menus hold one item each, and as the expected results show, neither
  // produces a button.
  void SetUp() override {
    Form = std::make_unique<TDForm>("fTool");
    Panel = new QWidget(Form->Client());
    Panel->setObjectName("PanelTool");
    Panel->resize(400, 22);
    QPalette colours = Panel->palette();
    colours.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    Panel->setPalette(colours);
    QMenu* file = AddMenu("File1");
    Open = AddItem(*file, "Open1", "&Open...");
    Open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Save = AddItem(*file, "Save1", "&Save");
    Save->setData(7);
    file->addSeparator();
    AddItem(*file, "NoHandler1", "No handler", false);
    AddItem(*file, "", "No name");
    AddItem(*file, "NoImage1", "No image")->setIcon(QIcon());
    AddItem(*file, "Hidden1", "Hidden")->setVisible(false);
    QMenu* recent = file->addMenu(Red(), "Recent");
    recent->menuAction()->setObjectName("Recent1");
    AddItem(*recent, "RecentFile1", "Recent file");
    for (const char* name : {"Exit1", "Sounds1", "PrinterSetup1", "ViewLog1", "Register1"}) AddItem(*file, name, name);
    Copy = AddItem(*AddMenu("Edit1"), "Copy1", "&Copy");
    // Only excluded items: no bevel either.
    AddItem(*AddMenu("Tools1"), "ShowSplashScreen1", "Splash");
    AddItem(*AddMenu("Help1"), "Manual1", "Manual");
  }
  static QIcon Red() {
    QPixmap red(16, 16);
    red.fill(Qt::red);
    return QIcon(red);
  }
  QMenu* AddMenu(const char* Name) {
    QMenu* menu = Form->MainMenu()->addMenu(Name);
    menu->setObjectName(Name);
    return menu;
  }
  // Each item gets a red icon. A handler records the item in Clicked, so a click can be traced
  // back to the item it reached.
  QAction* AddItem(QMenu& Menu, const char* Name, const char* Caption, bool Handler = true) {
    QAction* item = Menu.addAction(Red(), Caption);
    item->setObjectName(Name);
    if (Handler) QObject::connect(item, &QAction::triggered, [this, item] { Clicked.push_back(item); });
    return item;
  }
  // Name and left edge of every control on the panel, in the order they came.
  std::string Controls() {
    std::string out;
    for (QObject* child : Panel->children())
      if (auto* control = qobject_cast<QWidget*>(child))
        out += control->objectName().toStdString() + "@" + std::to_string(control->x()) + " ";
    return out;
  }
  TDButton* Button(const char* Name) { return Panel->findChild<TDButton*>(Name); }

  std::unique_ptr<TDForm> Form;
  QWidget* Panel = nullptr;
  QAction *Open = nullptr, *Save = nullptr, *Copy = nullptr;
  std::vector<QAction*> Clicked;
};

// Buttons are 22 wide and placed side by side, and a 7-wide bevel comes before Edit's buttons, so
// Copy starts at 44+7=51. The File menu, which comes first, gets no bevel.
TEST_F(ToolButtons, OneButtonPerItemWithImageAndHandlerABevelBeforeEachFurtherDropDown) {
  AddToolButtons(*Form, *Form->MainMenu());
  EXPECT_EQ(Controls(), "Open1I@0 Save1I@22 Edit1Bevel@44 Copy1I@51 ");
  QWidget* bevel = Panel->findChild<QWidget*>("Edit1Bevel");
  ASSERT_NE(bevel, nullptr);
  EXPECT_EQ(bevel->size(), QSize(7, 22));
}

// When the panel already holds a control, File1Bevel comes before the first button, and the
// buttons join the panel's existing layout.
TEST_F(ToolButtons, APanelThatHoldsControlsGetsABevelFirstAndItsLayoutPlacesThem) {
  auto* layout = new QHBoxLayout(Panel);
  layout->addWidget(new QWidget(Panel));
  layout->itemAt(0)->widget()->setObjectName("Own");
  AddToolButtons(*Form, *Form->MainMenu());
  std::string order;
  for (int i = 0; i < layout->count(); ++i) order += layout->itemAt(i)->widget()->objectName().toStdString() + " ";
  EXPECT_EQ(order, "Own File1Bevel Open1I Save1I Edit1Bevel Copy1I ");
}

// The tooltip drops the "&" and adds the shortcut in brackets, and Tag is taken from the item's
// data. The colour is the panel's 0x12,0x34,0x56 with its bytes in reverse order, 0x563412.
TEST_F(ToolButtons, AButtonLooksLikeItsItemAndClicksIt) {
  AddToolButtons(*Form, *Form->MainMenu());
  const struct {
    const char* Button;
    QAction* Item;
    const char* Hint;
    int Tag;
  } cases[] = {
      {"Open1I", Open, "Open... (Ctrl+O)", 0},
      {"Save1I", Save, "Save", 7},
      {"Copy1I", Copy, "Copy", 0},
  };
  Form->show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Button);
    TDButton* button = Button(c.Button);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->size(), QSize(22, 22));
    EXPECT_EQ(button->Caption(), "");
    EXPECT_EQ(button->toolTip().toStdString(), c.Hint);
    EXPECT_EQ(button->Tag, c.Tag);
    EXPECT_EQ(button->Highlight(), hlNone);
    EXPECT_EQ(button->Color(), TColor(0x563412));
    ASSERT_EQ(button->Glyph().Width(), 16);
    EXPECT_EQ(button->Glyph().PixelToColor(*button->Glyph().GetPixAddr(8, 8)), clRed);
    Clicked.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Clicked, std::vector<QAction*>{c.Item});
  }
}

// Renaming the panel is enough to stop AddToolButtons from making any button.
TEST_F(ToolButtons, NothingWithoutAPanelNamedPanelTool) {
  Panel->setObjectName("PanelOther");
  AddToolButtons(*Form, *Form->MainMenu());
  EXPECT_TRUE(Form->findChildren<TDButton*>().isEmpty());
}
}  // namespace

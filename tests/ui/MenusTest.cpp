#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/uFiles.h"
#include "shell/uCommon.h"
#include "shell/uMenus.h"

namespace {
namespace fs = std::filesystem;

class MenuImages : public testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& file : Files) fs::remove(file);
  }
  void Put(const std::string& Name) {
    const std::string file = GraphDir + "Images/" + Name + ".png";
    QImage(8, 16, QImage::Format_RGB32).save(QString::fromStdString(file));
    Files.push_back(file);
  }
  std::vector<std::string> Files;
};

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
    TearDown();
    Files.clear();
  }
}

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
    Menu->insertSeparator(Menu->actions().value(6));
    Exit = Menu->addAction("E&xit");
    Exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    PrepareMenu(Bar);
  }
  void TearDown() override { SetBackgroundTexture(true); }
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

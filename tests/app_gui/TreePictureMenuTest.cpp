// View -> Tree Picture... shows the trees of the last run, which the window keeps as its text and
// the trees' ranges; a later run's trees replace them in the open window.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "MainWindowDriver.h"
#include "app/uMain.h"
#include "files/uFiles.h"
#include "ui/ufTreePicture.h"

namespace fs = std::filesystem;

namespace {
class TreePictureMenu : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  }
  void TearDown() override {
    delete fTreePicture;
    Form.reset();
  }
  void Read(const std::string& Name, const std::string& Text) {
    Dialog->Choice = UserDir + Name;
    std::ofstream(Dialog->Choice) << Text;
    QTest::mouseClick(Form->ButtonTree, Qt::LeftButton);
    ASSERT_TRUE(RunEnds(*Form));
  }

};
}  // namespace

TEST_F(TreePictureMenu, ShowsTheLastRunsTreesAndFollowsTheNextRun) {
  QAction* item = nullptr;
  for (QAction* action : Form->View1->actions())
    if (action->objectName() == "TreePicture1") item = action;
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));

  // Before any run there is nothing to draw.
  item->trigger();
  ASSERT_NE(fTreePicture, nullptr);
  EXPECT_TRUE(fTreePicture->isVisible());
  EXPECT_EQ(fTreePicture->Tree(), 0);

  Read("two.txt", "(2,L) (9,) (4,R) ()\n(1,) (3,LL) ()\n");
  EXPECT_EQ(fTreePicture->SpinTree->maximum(), 2);
  EXPECT_EQ(fTreePicture->Tree(), 1);
  EXPECT_EQ(fTreePicture->LabelAnswer->Caption(), "9 2 4 ");
  EXPECT_NE(fTreePicture->LabelFile->Caption().find("two.txt"), std::string::npos);
  fTreePicture->ChooseTree(2);
  EXPECT_EQ(fTreePicture->LabelAnswer->Caption(), "not complete");
  EXPECT_EQ(fTreePicture->Shape().MissingCount, 1u);

  // The shortcut brings the same window back.
  fTreePicture->hide();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  QTest::keyClick(Form->windowHandle(), Qt::Key_T, Qt::ControlModifier);
  EXPECT_TRUE(fTreePicture->isVisible());

  Read("three.txt", "(5,) (6,L) (7,R) (8,RR) ()\n");
  EXPECT_EQ(fTreePicture->SpinTree->maximum(), 1);
  EXPECT_EQ(fTreePicture->Tree(), 1);
  EXPECT_EQ(fTreePicture->LabelAnswer->Caption(), "5 6 7 8 ");
  EXPECT_EQ(fTreePicture->Layout().Count(), 4);
}

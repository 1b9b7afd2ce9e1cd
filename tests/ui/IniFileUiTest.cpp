/*
 * Checks that the ini-file helpers copy a combo box, a check box and a form's placement into a
 * TDIniFile section and back again. Each test starts from a TDIniFile pointed at a path that does
 * not exist, so it begins with no sections. Section flattens one section into "Name=Value;" pairs
 * so that key order can be compared too. The RW helpers store when their last argument is true and
 * load when it is false. The tests check the key names taken from object names, that loading sends
 * no change signals, and that loaded bounds are clamped to the minimum size and the screen's work
 * area.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>

#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "ui/uDForm.h"
#include "ui/uDIniFileUi.h"

namespace {
// A settings object that never reaches the disk: its file does not exist and it is dropped
// before it could save.
class IniFileUi : public ::testing::Test {
 protected:
  void SetUp() override {
    Ini = std::make_unique<TDIniFile>(UserDir + "missing/ui.ini");
    Ini->LoadFromFile();
  }
  void TearDown() override {
    Ini->FreeData();
    Ini->LoadFromFile();  // saved again: nothing to write
  }
  // Gives "" when the section is absent (index -1). Otherwise it joins each key in stored order;
  // for example, one key Language with value 2 gives "Language=2;".
  std::string Section(const std::string& Name) {
    const std::int32_t index = Ini->SectionIndex(Name);
    std::string text;
    if (index >= 0)
      for (const TStringPair& key : Ini->Sections()[std::size_t(index)].Keys) text += key.Name + "=" + key.Value + ";";
    return text;
  }
  // The primary screen's available geometry, which the clamping cases use as their reference
  // rectangle.
  QRect WorkArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

  std::unique_ptr<TDIniFile> Ini;
};

// The caller owns the box. With three items only indices 0 to 2 exist, which is why a stored 9
// counts as out of range.
QComboBox* NewCombo(const char* Name, bool Editable) {
  auto* box = new QComboBox;
  box->setObjectName(Name);
  box->setEditable(Editable);
  box->addItems({"English", "Czech", "German"});
  return box;
}
}  // namespace

// A non-editable list is stored by index, not text, under the object name without its "ComboBox"
// prefix.
TEST_F(IniFileUi, ADropDownListKeepsItsIndexWithoutChangeSignals) {
  std::unique_ptr<QComboBox> box(NewCombo("ComboBoxLanguage", false));
  QSignalSpy changes(box.get(), &QComboBox::currentIndexChanged);
  box->setCurrentIndex(2);
  RWComboBox(*Ini, "Options", *box, true);
  EXPECT_EQ(Section("Options"), "Language=2;");
  box->setCurrentIndex(0);
  // Drops the signal from the manual reset just above, so only signals sent by the load are
  // counted.
  changes.clear();
  RWComboBox(*Ini, "Options", *box, false);
  EXPECT_EQ(box->currentIndex(), 2);
  EXPECT_EQ(changes.count(), 0);
  // An index the list does not have leaves the choice as it is.
  Ini->WriteString("Options", "Language", "9");
  RWComboBox(*Ini, "Options", *box, false);
  EXPECT_EQ(box->currentIndex(), 2);
}

// An editable box stores its edit text. Reading back restores it, and a key that was never stored
// leaves the current text alone.
TEST_F(IniFileUi, AnEditableBoxKeepsItsText) {
  std::unique_ptr<QComboBox> box(NewCombo("ComboBoxName", true));
  box->setEditText("Klingon");
  RWComboBox(*Ini, "Options", *box, true);
  EXPECT_EQ(Section("Options"), "Name=Klingon;");
  box->setEditText("");
  RWComboBox(*Ini, "Options", *box, false);
  EXPECT_EQ(box->currentText(), "Klingon");
  // Nothing stored: the text stays.
  std::unique_ptr<QComboBox> other(NewCombo("ComboBoxOther", true));
  other->setEditText("mine");
  RWComboBox(*Ini, "Options", *other, false);
  EXPECT_EQ(other->currentText(), "mine");
}

// A ticked box is stored as 1, under a key made from the object name "CheckBox1" without its
// trailing digit.
TEST_F(IniFileUi, ACheckBoxKeepsItsTick) {
  QCheckBox box;
  box.setObjectName("CheckBox1");
  box.setChecked(true);
  RWCheckBox(*Ini, "Options", box, true);
  EXPECT_EQ(Section("Options"), "CheckBox=1;");
  box.setChecked(false);
  RWCheckBox(*Ini, "Options", box, false);
  EXPECT_TRUE(box.isChecked());
}

// Storing a normal form writes WindowState first, then Width, Height, Left and Top of the frame
// geometry. A new form with the same name reads them back. The inner block destroys the first form
// before the second one exists.
TEST_F(IniFileUi, FormPlacementKeysComeInTheirOrderAndReadBack) {
  {
    TDForm form("fPlace");
    form.setMinimumSize(100, 80);
    form.SetOuterBounds({40, 50, 300, 200});
    form.show();
    // Waiting for the window to be shown lets frameGeometry include the frame the platform adds,
    // which is what gets stored.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    RWFormPos(*Ini, form, true);
    const QRect outer = form.frameGeometry();
    EXPECT_EQ(Section("fPlace"), "WindowState=wsNormal;Width=" + std::to_string(outer.width()) +
                                     ";Height=" + std::to_string(outer.height()) + ";Left=" +
                                     std::to_string(outer.left()) + ";Top=" + std::to_string(outer.top()) + ";");
  }
  TDForm again("fPlace");
  RWFormPos(*Ini, again, false);
  again.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
  EXPECT_EQ(again.frameGeometry(), QRect(40, 50, 300, 200));
  EXPECT_EQ(again.WindowState(), wsNormal);
}

// Traced cases: "huge" is cut down to the work area. In "tiny", width 1 and height -5 are raised
// to the 100x80 minimum and placed 10 in from the area's corner. In "off screen", left -3000 is
// pulled to the area's left edge and top 90000 is pulled up so the 100-high form ends at
// area.bottom. With no keys, the 150x90 size set by resize stays and the form is centred in the
// area.
TEST_F(IniFileUi, LoadedBoundsStayWithinTheLimitsAndTheScreen) {
  const QRect area = WorkArea();
  const struct {
    const char* What;
    std::string Keys;
    QRect Expected;
  } cases[] = {
      {"huge", "Width=2147483647\r\nHeight=2147483647\r\nLeft=0\r\nTop=0", area},
      {"tiny", "Width=1\r\nHeight=-5\r\nLeft=10\r\nTop=10", QRect(area.left() + 10, area.top() + 10, 100, 80)},
      {"off screen", "Width=200\r\nHeight=100\r\nLeft=-3000\r\nTop=90000",
       QRect(area.left(), area.bottom() + 1 - 100, 200, 100)},
      {"not stored: the size stays, centred", "", QRect(area.left() + (area.width() - 150) / 2,
                                                        area.top() + (area.height() - 90) / 2, 150, 90)},
  };
  for (const auto& c : cases) {
    // Clears the previous case's section so that each case reads only its own keys.
    Ini->FreeData();
    Ini->AddText("[fClamp]\r\n" + c.Keys);
    TDForm form("fClamp");
    form.setMinimumSize(100, 80);
    form.resize(150, 90);
    RWFormPos(*Ini, form, false);
    EXPECT_EQ(form.OuterBounds(), c.Expected) << c.What;
  }
}

// A maximized form stores its normal bounds, not the maximized geometry, and writes WindowState
// after them. When read back, it opens maximized while OuterBounds still holds 30,40 and 320x240.
TEST_F(IniFileUi, AMaximizedFormKeepsItsNormalBounds) {
  Ini->AddText("[fBig]\r\nWidth=320\r\nHeight=240\r\nLeft=30\r\nTop=40");
  {
    TDForm form("fBig");
    RWFormPos(*Ini, form, false);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.SetWindowState(wsMaximized);
    // Waits until the window system has really maximized the form; storing earlier would still see
    // the normal geometry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isMaximized() && form.geometry() != QRect(30, 40, 320, 240); }));
    RWFormPos(*Ini, form, true);
  }
  EXPECT_EQ(Section("fBig"), "Width=320;Height=240;Left=30;Top=40;WindowState=wsMaximized;");
  TDForm again("fBig");
  RWFormPos(*Ini, again, false);
  again.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
  EXPECT_EQ(again.WindowState(), wsMaximized);
  EXPECT_NE(again.frameGeometry(), QRect(30, 40, 320, 240));
  EXPECT_EQ(again.OuterBounds(), QRect(30, 40, 320, 240));
}

// A minimized form is stored as wsNormal with its bounds. A bsDialog form stores only Left and
// Top, and on loading it ignores a stored Width of 500 but takes Left 60.
TEST_F(IniFileUi, AMinimizedFormIsStoredAsNormalAndAFixedOneKeepsItsSize) {
  {
    TDForm form("fSmall");
    form.SetOuterBounds({10, 20, 200, 150});
    form.SetWindowState(wsMinimized);
    RWFormPos(*Ini, form, true);
    EXPECT_EQ(Section("fSmall"), "WindowState=wsNormal;Width=200;Height=150;Left=10;Top=20;");
  }
  Ini->FreeData();
  TDForm dialog("fDialog");
  dialog.SetBorderStyle(bsDialog);
  dialog.SetOuterBounds({10, 20, 200, 150});
  RWFormPos(*Ini, dialog, true);
  EXPECT_EQ(Section("fDialog"), "Left=10;Top=20;");
  Ini->WriteNum("fDialog", "Width", 500);
  Ini->WriteNum("fDialog", "Left", 60);
  RWFormPos(*Ini, dialog, false);
  EXPECT_EQ(dialog.OuterBounds(), QRect(60, 20, 200, 150));
}

/*
 * Checks the modal string dialog opened by GetStr. OK or Enter writes the edited text back and
 * returns true, while Esc, Cancel and the close box return false and leave the text unchanged.
 * Each test acts on the open dialog through WhileModal and reaches it by casting the widget that
 * call passes in.
 */
#include <QTest>
#include <string>
#include <vector>

#include "ValueDialogFixture.h"
#include "ui/uDButton.h"
#include "ui/uDEdit.h"
#include "ui/uGetStr.h"

namespace {
using GetStrDialog = ValueDialogTest;

// A reference dynamic_cast throws std::bad_cast if the open window is not the string dialog.
TfGetStr& Dialog(QWidget& Widget) { return dynamic_cast<TfGetStr&>(Widget); }
}  // namespace

// The whole 'old' text starts selected, so typing replaces it. Enter then returns 'typed', and Esc
// returns false with 'old' intact.
TEST_F(GetStrDialog, OkReturnsTheEditedTextAndCancelLeavesTheTextAlone) {
  struct Case {
    const char* Name;
    Qt::Key Key;
    bool Result;
    const char* Text;
  };
  for (const Case& c : {Case{"Enter", Qt::Key_Return, true, "typed"}, Case{"Esc", Qt::Key_Escape, false, "old"}}) {
    std::string text = "old";
    bool result = !c.Result;
    WhileModal(
        [&](QWidget& Widget) {
          TfGetStr& dialog = Dialog(Widget);
          EXPECT_EQ(dialog.EditInput->selectedText(), "old");
          QTest::keyClicks(dialog.EditInput, "typed");
          QTest::keyClick(dialog.EditInput, c.Key);
        },
        [&] { result = GetStr("&Name", text, "default"); });
    EXPECT_EQ(result, c.Result) << c.Name;
    EXPECT_EQ(text, c.Text) << c.Name;
  }
}

// OK on an untouched edit must give back unchanged newlines, a CR, a tab, a 0xFF byte, an embedded
// NUL (kept by the length 10) and 40,001 characters.
TEST_F(GetStrDialog, AnUneditedTextComesBackByteForByte) {
  for (const std::string& original : {std::string("two\nlines\r\n"), std::string("tab\tand \xFF byte"),
                                      std::string("nul\0inside", 10), std::string(40000, 'x') + "end"}) {
    std::string text = original;
    WhileModal([](QWidget& Widget) { QTest::mouseClick(Dialog(Widget).ButtonOK, Qt::LeftButton); },
               [&] { EXPECT_TRUE(GetStr("Same", text, "")); });
    EXPECT_EQ(text, original);
  }
}

// GetStr's fifth argument is the maximum length: 0 keeps all 50,000 pasted characters, and 8 keeps
// the first 8.
TEST_F(GetStrDialog, MaxLengthZeroSetsNoLimitAndAPositiveOneCuts) {
  struct Case {
    std::int32_t MaxLength;
    std::size_t Kept;
  };
  const std::string pasted(50000, 'p');
  for (const Case& c : {Case{0, 50000}, Case{8, 8}}) {
    std::string text;
    WhileModal(
        [&](QWidget& Widget) {
          TfGetStr& dialog = Dialog(Widget);
          dialog.EditInput->insert(QString::fromStdString(pasted));
          QTest::keyClick(dialog.EditInput, Qt::Key_Return);
        },
        [&] { EXPECT_TRUE(GetStr("Length", text, "", false, c.MaxLength)); });
    EXPECT_EQ(text, pasted.substr(0, c.Kept)) << c.MaxLength;
  }
}

// With the password flag each character shows as '*', six for 'secret'. Typing replaces the
// selection, leaving three stars, and Cancel keeps 'secret'. Without the flag the text shows as
// is.
TEST_F(GetStrDialog, APasswordShowsStarsAndCancelKeepsTheText) {
  std::string text = "secret";
  WhileModal(
      [](QWidget& Widget) {
        TfGetStr& dialog = Dialog(Widget);
        EXPECT_EQ(dialog.EditInput->displayText(), "******");
        QTest::keyClicks(dialog.EditInput, "abc");
        EXPECT_EQ(dialog.EditInput->displayText(), "***");
        QTest::mouseClick(dialog.ButtonCancel, Qt::LeftButton);
      },
      [&] { EXPECT_FALSE(GetStr("Password", text, "", true)); });
  EXPECT_EQ(text, "secret");
  std::string shown = "open";
  WhileModal(
      [](QWidget& Widget) {
        TfGetStr& dialog = Dialog(Widget);
        EXPECT_EQ(dialog.EditInput->displayText(), "open");
        dialog.close();
      },
      [&] { EXPECT_FALSE(GetStr("Plain", shown, "")); });
}

// Cur is disabled while the edit equals 'current', and Def while it equals 'default'. Alt+D fills
// in the default, Cur restores the current text, typing 'default' by hand disables Def again, and
// Alt+O returns it.
TEST_F(GetStrDialog, CurAndDefPutTheirTextBackAndAreEnabledOnlyWhileTheEditDiffers) {
  std::string text = "current";
  WhileModal(
      [](QWidget& Widget) {
        TfGetStr& dialog = Dialog(Widget);
        EXPECT_FALSE(dialog.ButtonCur->isEnabled());
        EXPECT_TRUE(dialog.ButtonDef->isEnabled());
        Activate(dialog);
        QTest::keyClick(&dialog, Qt::Key_D, Qt::AltModifier);
        // A button's key shows the press before it clicks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.EditInput->Text() == "default"; }));
        EXPECT_TRUE(dialog.ButtonCur->isEnabled());
        EXPECT_FALSE(dialog.ButtonDef->isEnabled());
        QTest::mouseClick(dialog.ButtonCur, Qt::LeftButton);
        EXPECT_EQ(dialog.EditInput->Text(), "current");
        EXPECT_FALSE(dialog.ButtonCur->isEnabled());
        dialog.EditInput->setFocus();
        dialog.EditInput->selectAll();
        QTest::keyClicks(dialog.EditInput, "default");
        EXPECT_FALSE(dialog.ButtonDef->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_O, Qt::AltModifier);
      },
      [&] { EXPECT_TRUE(GetStr("Cur and Def", text, "default")); });
  EXPECT_EQ(text, "default");
}

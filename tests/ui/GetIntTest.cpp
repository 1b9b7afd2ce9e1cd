/*
 * Drives the integer dialog through GetNumber (non-modal, with a callback) and GetInt (modal), and
 * checks that the edit, track bar, labels, spin buttons and jump buttons all show one value.
 * Non-modal tests pass a callback that records each applied value in a vector, so the order and
 * count of applications can be compared exactly. Modal tests act on the open dialog through
 * WhileModal, then check the returned flag and the output value. A new call reuses the open
 * dialog, which is reached through fGetInt; fGetInt is cleared when its owner Main is destroyed.
 */
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <cstdint>
#include <string>
#include <vector>

#include "ValueDialogFixture.h"
#include "files/uFiles.h"
#include "shell/uDictionary.h"
#include "ui/uDButton.h"
#include "ui/uDLabel.h"
#include "ui/uDLabeledEdit.h"
#include "ui/uDMemo.h"
#include "ui/uDSpinButton.h"
#include "ui/uDTrackBar.h"
#include "ui/uGetInt.h"

namespace {
using GetIntDialog = ValueDialogTest;

// Opens the dialog non-modally; the values it applies are collected in Applied.
TfGetInt& OpenLive(std::int64_t Value, std::int64_t Min, std::int64_t Default, std::int64_t Max,
                   std::vector<std::int64_t>& Applied) {
  // The non-modal call is expected to return true with the dialog still open, and fGetInt then
  // refers to that dialog.
  EXPECT_TRUE(GetNumber("&Number", Value, Min, Default, Max, [&Applied](std::int64_t V) { Applied.push_back(V); }));
  return *fGetInt;
}

// Replaces the whole text in one edit, as a paste does.
void Type(TDLabeledEdit& Edit, const std::string& Text) {
  Edit.selectAll();
  Edit.insert(QString::fromStdString(Text));
}

// Enabled state of the four jump buttons. It is compared field by field because the struct has no
// operator==.
struct TJumpStates {
  bool Min, Cur, Def, Max;
};

TJumpStates JumpStates(const TfGetInt& Dialog) {
  return {Dialog.ButtonMin->isEnabled(), Dialog.ButtonCur->isEnabled(), Dialog.ButtonDef->isEnabled(),
          Dialog.ButtonMax->isEnabled()};
}
}  // namespace

// Opening with 150 in 1..100 clamps the value to 100, which also becomes CurValue. Cur and Max
// (both 100) are therefore disabled, while Min (1) and Def (50) stay enabled. The edit text starts
// fully selected, and opening applies nothing.
TEST_F(GetIntDialog, OpensWithTheValueClampedIntoTheRangeAndEveryControlShowingIt) {
  std::vector<std::int64_t> applied;
  TfGetInt& dialog = OpenLive(150, 1, 50, 100, applied);
  EXPECT_EQ(dialog.NowValue, 100);
  EXPECT_EQ(dialog.CurValue, 100);
  EXPECT_EQ(dialog.EditInput->Text(), "100");
  EXPECT_EQ(dialog.EditInput->selectedText(), "100");
  EXPECT_EQ(dialog.TrackBar->value(), 100);
  EXPECT_EQ(dialog.TrackBar->Selection(), 100);
  EXPECT_EQ(dialog.LabelNow->Caption(), "100");
  EXPECT_EQ(dialog.LabelMin->Caption(), "1");
  EXPECT_EQ(dialog.LabelMax->Caption(), "100");
  EXPECT_EQ(dialog.windowTitle(), "Number");
  const TJumpStates states = JumpStates(dialog);
  EXPECT_TRUE(states.Min);
  EXPECT_FALSE(states.Cur);
  EXPECT_TRUE(states.Def);
  EXPECT_FALSE(states.Max);
  EXPECT_TRUE(applied.empty());
}

// Each row opens at Min, so Value, Min and Default coincide. In the first two rows the tick
// interval and page step are one twentieth of the span: 1000000 gives 50000 and 100 gives 5. An
// empty span (5..5) or a reversed one (10..3) gives 0, with both bar ends at Min. Spans that do
// not fit in int are cut to INT_MIN..INT_MAX at the bar, and all three such rows give the same
// step of 53687092.
TEST_F(GetIntDialog, TrackBarTicksRangeAndPageFollowTheValueRange) {
  struct Case {
    std::int64_t Min, Max;
    int Ticks, First, Last;
  };
  for (const Case& c : {Case{0, 1000000, 50000, 0, 1000000}, Case{0, 100, 5, 0, 100}, Case{5, 5, 0, 5, 5},
                        Case{10, 3, 0, 10, 10}, Case{0, std::int64_t(1) << 40, 53687092, 0, INT_MAX},
                        Case{-(std::int64_t(1) << 40), 0, 53687092, INT_MIN, 0},
                        Case{INT64_MIN, INT64_MAX, 53687092, INT_MIN, INT_MAX}}) {
    std::vector<std::int64_t> applied;
    TfGetInt& dialog = OpenLive(c.Min, c.Min, c.Min, c.Max, applied);
    EXPECT_EQ(dialog.TrackBar->tickInterval(), c.Ticks) << c.Min << ".." << c.Max;
    EXPECT_EQ(dialog.TrackBar->pageStep(), c.Ticks) << c.Min << ".." << c.Max;
    EXPECT_EQ(dialog.TrackBar->minimum(), c.First) << c.Min << ".." << c.Max;
    EXPECT_EQ(dialog.TrackBar->maximum(), c.Last) << c.Min << ".." << c.Max;
    // For the reversed 10..3 row MaxValue becomes 10, the larger bound, so the range collapses to
    // one value.
    EXPECT_EQ(dialog.MaxValue, std::max(c.Min, c.Max));
  }
}

// Opened at 50 in 0..100 with default 10. Out-of-range results are clamped to 0 or 100, with a
// message naming the unclamped value. 'max' and 'MIN' name the range ends in either case, 'mod' is
// an operator (7 mod 4 = 3), and '1,000' reads as 1000. An undeclared name leaves the value at 50,
// and the edit always keeps the typed text.
TEST_F(GetIntDialog, TypingEvaluatesTheExpressionAndLeavesTheEditAsTyped) {
  struct Case {
    const char* Typed;
    std::int64_t Value;
    const char* Message;
  };
  for (const Case& c : {Case{"2*30", 60, ""}, Case{"300", 100, "Value 300 out of range 0..100"},
                        Case{"-7", 0, "Value -7 out of range 0..100"}, Case{"7 mod 4", 3, ""},
                        Case{"max", 100, ""}, Case{"MIN", 0, ""}, Case{"foo", 50, "Undeclared identifier 'foo'"},
                        Case{"1,000", 100, "Value 1000 out of range 0..100"}}) {
    std::vector<std::int64_t> applied;
    TfGetInt& dialog = OpenLive(50, 0, 10, 100, applied);
    Type(*dialog.EditInput, c.Typed);
    EXPECT_EQ(dialog.NowValue, c.Value) << c.Typed;
    EXPECT_EQ(dialog.EditInput->Text(), c.Typed);
    EXPECT_EQ(dialog.TrackBar->value(), c.Value) << c.Typed;
    EXPECT_EQ(dialog.LabelNow->Caption(), std::to_string(c.Value)) << c.Typed;
    const std::string errors = dialog.EditError->Text();
    if (*c.Message)
      EXPECT_NE(errors.find(c.Message), std::string::npos) << c.Typed << ": " << errors;
    else
      EXPECT_EQ(errors, "") << c.Typed;
    // Only a change from 50 is applied; 'foo' keeps 50, so its row has nothing to check here.
    if (c.Value != 50) {
      ASSERT_FALSE(applied.empty()) << c.Typed;
      EXPECT_EQ(applied.back(), c.Value) << c.Typed;
    }
    // Errors appear only in EditError; the dialog's Messages list stays empty.
    EXPECT_EQ(dialog.Messages.Count(), 0);
  }
}

// '300' is clamped to 100 with an error. Backspace leaves '30', which is valid, so the error
// clears and 30 is applied after 100.
TEST_F(GetIntDialog, TheNextKeystrokeReplacesTheMessages) {
  std::vector<std::int64_t> applied;
  TfGetInt& dialog = OpenLive(50, 0, 10, 100, applied);
  Type(*dialog.EditInput, "300");
  ASSERT_NE(dialog.EditError->Text(), "");
  QTest::keyClick(dialog.EditInput, Qt::Key_Backspace);
  EXPECT_EQ(dialog.NowValue, 30);
  EXPECT_EQ(dialog.EditError->Text(), "");
  EXPECT_EQ(applied, (std::vector<std::int64_t>{100, 30}));
}

// A valid value set by any other control leaves no "out of range" behind.
TEST_F(GetIntDialog, AValueFromAnotherControlClearsTheMessages) {
  // Each control sets a value other than the clamped 100. Def gives 10, a down step from 100 gives
  // 99, and the bar gives 40.
  const std::vector<std::pair<const char*, std::function<void(TfGetInt&)>>> controls = {
      {"jump button", [](TfGetInt& D) { QTest::mouseClick(D.ButtonDef, Qt::LeftButton); }},
      {"spin button", [](TfGetInt& D) { D.UpDown->OnDownClick(*D.UpDown); }},
      {"track bar", [](TfGetInt& D) { D.TrackBar->setValue(40); }},
  };
  for (const auto& [name, change] : controls) {
    std::vector<std::int64_t> applied;
    TfGetInt& dialog = OpenLive(50, 0, 10, 100, applied);
    Type(*dialog.EditInput, "300");
    ASSERT_NE(dialog.EditError->Text(), "") << name;
    change(dialog);
    EXPECT_NE(dialog.NowValue, 100) << name;
    EXPECT_EQ(dialog.EditError->Text(), "") << name;
    // Cancel ends this round before the next OpenLive.
    dialog.ButtonCancel->click();
  }
}

// Over the window that opened it, wherever that stands.
TEST_F(GetIntDialog, OpensCentredOverTheActiveWindow) {
  // Main is placed away from the origin and made active, since the dialog is expected to centre
  // over the active window.
  Main->setGeometry(400, 300, 500, 400);
  Main->show();
  Activate(*Main);
  std::vector<std::int64_t> applied;
  TfGetInt& dialog = OpenLive(50, 0, 10, 100, applied);
  const QPoint offset = dialog.frameGeometry().center() - Main->frameGeometry().center();
  // Halves are rounded on both sides.
  EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
  dialog.ButtonCancel->click();
}

// Opened at 40 in -5..90 with default 12. A jump button sets its value and disables itself, and
// Cur turns on because the value now differs from 40. Cur then brings 40 back, and both changes
// are applied.
TEST_F(GetIntDialog, JumpButtonsSetTheirValueAndOnlyTheOthersStayEnabled) {
  struct Case {
    // A pointer to member lets each row name which of the dialog's buttons to click.
    TDButton* TfGetInt::*Button;
    std::int64_t Value;
    TJumpStates States;
  };
  for (const Case& c : {Case{&TfGetInt::ButtonMin, -5, {false, true, true, true}},
                        Case{&TfGetInt::ButtonDef, 12, {true, true, false, true}},
                        Case{&TfGetInt::ButtonMax, 90, {true, true, true, false}}}) {
    std::vector<std::int64_t> applied;
    TfGetInt& dialog = OpenLive(40, -5, 12, 90, applied);
    QTest::mouseClick(dialog.*c.Button, Qt::LeftButton);
    EXPECT_EQ(dialog.NowValue, c.Value);
    EXPECT_EQ(dialog.EditInput->Text(), std::to_string(c.Value));
    EXPECT_EQ(dialog.TrackBar->value(), c.Value);
    const TJumpStates states = JumpStates(dialog);
    EXPECT_EQ(states.Min, c.States.Min) << c.Value;
    EXPECT_EQ(states.Cur, c.States.Cur) << c.Value;
    EXPECT_EQ(states.Def, c.States.Def) << c.Value;
    EXPECT_EQ(states.Max, c.States.Max) << c.Value;
    QTest::mouseClick(dialog.ButtonCur, Qt::LeftButton);
    EXPECT_EQ(dialog.NowValue, 40);
    EXPECT_EQ(applied, (std::vector<std::int64_t>{c.Value, 40}));
  }
}

// From 9 in 0..10, two up clicks reach 10 and the second changes nothing, so applied holds just 10
// then 9. Min then sets 0, and a down click stays at 0.
TEST_F(GetIntDialog, SpinButtonsStepByOneAndStopAtTheEnds) {
  std::vector<std::int64_t> applied;
  TfGetInt& dialog = OpenLive(9, 0, 0, 10, applied);
  QTest::mouseClick(dialog.UpDown->UpButton, Qt::LeftButton);
  QTest::mouseClick(dialog.UpDown->UpButton, Qt::LeftButton);
  EXPECT_EQ(dialog.NowValue, 10);
  EXPECT_EQ(dialog.EditInput->Text(), "10");
  QTest::mouseClick(dialog.UpDown->DownButton, Qt::LeftButton);
  EXPECT_EQ(dialog.NowValue, 9);
  EXPECT_EQ(applied, (std::vector<std::int64_t>{10, 9}));
  dialog.ButtonMin->click();
  QTest::mouseClick(dialog.UpDown->DownButton, Qt::LeftButton);
  EXPECT_EQ(dialog.NowValue, 0);
}

// Held for 700 ms, the up button repeats, so the value passes 1, which is what a single step would
// give.
TEST_F(GetIntDialog, AHeldSpinButtonRepeats) {
  std::vector<std::int64_t> applied;
  TfGetInt& dialog = OpenLive(0, 0, 0, 1000, applied);
  QTest::mousePress(dialog.UpDown->UpButton, Qt::LeftButton);
  QTest::qWait(700);
  QTest::mouseRelease(dialog.UpDown->UpButton, Qt::LeftButton);
  EXPECT_GT(dialog.NowValue, 1);
  EXPECT_EQ(dialog.EditInput->Text(), std::to_string(dialog.NowValue));
}

// Right steps by 1, and PageUp steps by the page step, here 5 (one twentieth of 0..100). The bar's
// selection stays at the opening 50.
TEST_F(GetIntDialog, TheTrackBarMovesTheValueAndTheOtherControls) {
  std::vector<std::int64_t> applied;
  TfGetInt& dialog = OpenLive(50, 0, 0, 100, applied);
  QTest::keyClick(dialog.TrackBar, Qt::Key_Right);
  EXPECT_EQ(dialog.NowValue, 51);
  EXPECT_EQ(dialog.EditInput->Text(), "51");
  QTest::keyClick(dialog.TrackBar, Qt::Key_PageUp);
  EXPECT_EQ(dialog.NowValue, 56);
  EXPECT_EQ(dialog.LabelNow->Caption(), "56");
  EXPECT_EQ(dialog.TrackBar->Selection(), 50);
  EXPECT_EQ(applied, (std::vector<std::int64_t>{51, 56}));
}

// Opened at 20. OK and Enter keep the typed 70. Cancel, Esc and the close box apply 20 again to
// undo the change, but without a change nothing is applied. Every ending hides the dialog.
// Non-modal use shows Apply enabled and keeps the window on top.
TEST_F(GetIntDialog, NonModalEndingsGiveTheOpeningValueBackOnlyWhenCancelledAfterAChange) {
  struct Case {
    const char* Ending;
    bool Change;
    std::vector<std::int64_t> Applied;
  };
  const auto end = [](TfGetInt& Dialog, const std::string& Ending) {
    if (Ending == "OK") QTest::mouseClick(Dialog.ButtonOk, Qt::LeftButton);
    if (Ending == "Cancel") QTest::mouseClick(Dialog.ButtonCancel, Qt::LeftButton);
    if (Ending == "Esc") QTest::keyClick(Dialog.EditInput, Qt::Key_Escape);
    if (Ending == "Enter") QTest::keyClick(Dialog.EditInput, Qt::Key_Return);
    if (Ending == "close box") Dialog.close();
  };
  for (const Case& c : {Case{"OK", true, {70}}, Case{"Enter", true, {70}}, Case{"Cancel", true, {70, 20}},
                        Case{"Esc", true, {70, 20}}, Case{"close box", true, {70, 20}}, Case{"Cancel", false, {}},
                        Case{"close box", false, {}}}) {
    std::vector<std::int64_t> applied;
    TfGetInt& dialog = OpenLive(20, 0, 0, 100, applied);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog.ButtonApply->isEnabled());
    if (c.Change) Type(*dialog.EditInput, "70");
    end(dialog, c.Ending);
    EXPECT_EQ(applied, c.Applied) << c.Ending;
    EXPECT_FALSE(dialog.isVisible()) << c.Ending;
  }
}

// Typing 33 applies it once, and Apply sends it again while the dialog stays open.
TEST_F(GetIntDialog, ApplySendsTheValueBeingEdited) {
  std::vector<std::int64_t> applied;
  TfGetInt& dialog = OpenLive(20, 0, 0, 100, applied);
  Type(*dialog.EditInput, "33");
  QTest::mouseClick(dialog.ButtonApply, Qt::LeftButton);
  EXPECT_EQ(applied, (std::vector<std::int64_t>{33, 33}));
  EXPECT_TRUE(dialog.isVisible());
}

// A second GetNumber while the dialog is open first sends 20 to the first callback, as Cancel
// would. It then reuses the same dialog for 5 in 0..10, and later changes go only to the second
// callback.
TEST_F(GetIntDialog, ACallWhileOpenNonModallyEndsTheFirstUseAsCancel) {
  std::vector<std::int64_t> first, second;
  TfGetInt& dialog = OpenLive(20, 0, 0, 100, first);
  Type(*dialog.EditInput, "70");
  OpenLive(5, 0, 0, 10, second);
  EXPECT_EQ(first, (std::vector<std::int64_t>{70, 20}));
  EXPECT_EQ(dialog.NowValue, 5);
  EXPECT_EQ(dialog.EditInput->Text(), "5");
  QTest::mouseClick(dialog.ButtonMax, Qt::LeftButton);
  EXPECT_EQ(second, (std::vector<std::int64_t>{10}));
  EXPECT_EQ(first.size(), 2u);
}

// GetInt takes min, max, then default, so Max gives 99. value starts at 7 and is written only on
// OK or Enter. result starts as the opposite of the expected flag, so the check cannot pass on its
// initial value. Modal use disables Apply and drops the stay-on-top hint.
TEST_F(GetIntDialog, ModalUseReturnsTheValueOnlyOnOk) {
  struct Case {
    const char* Name;
    std::function<void(TfGetInt&)> Act;
    bool Result;
    std::int32_t Value;
  };
  const std::vector<Case> cases = {
      {"typed, OK", [](TfGetInt& D) { Type(*D.EditInput, "6*7"); QTest::mouseClick(D.ButtonOk, Qt::LeftButton); },
       true, 42},
      {"typed, Enter", [](TfGetInt& D) { Type(*D.EditInput, "43"); QTest::keyClick(D.EditInput, Qt::Key_Return); },
       true, 43},
      {"typed, Cancel",
       [](TfGetInt& D) { Type(*D.EditInput, "44"); QTest::mouseClick(D.ButtonCancel, Qt::LeftButton); }, false, 7},
      {"typed, Esc", [](TfGetInt& D) { Type(*D.EditInput, "45"); QTest::keyClick(D.EditInput, Qt::Key_Escape); },
       false, 7},
      {"typed, close box", [](TfGetInt& D) { Type(*D.EditInput, "46"); D.close(); }, false, 7},
      {"Max, OK", [](TfGetInt& D) { D.ButtonMax->click(); D.ButtonOk->click(); }, true, 99},
  };
  for (const Case& c : cases) {
    std::int32_t value = 7;
    bool result = !c.Result;
    // The first lambda acts on the open dialog; the second makes the modal call, whose result is
    // checked after it ends.
    WhileModal(
        [&](QWidget& Dialog) {
          auto& dialog = dynamic_cast<TfGetInt&>(Dialog);
          EXPECT_FALSE(dialog.ButtonApply->isEnabled());
          EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
          c.Act(dialog);
        },
        [&] { result = GetInt("Modal", value, 0, 99, 5); });
    EXPECT_EQ(result, c.Result) << c.Name;
    EXPECT_EQ(value, c.Value) << c.Name;
  }
}

// Alt+M, X, D and U jump to min 0, max 99, default 5 and the current 50. The last one restores the
// opening value, so the accepting Alt+O returns 50.
TEST_F(GetIntDialog, AltKeysReachTheEditAndTheJumpButtons) {
  struct Case {
    Qt::Key Key;
    std::int64_t Value;
  };
  std::int32_t value = 50;
  WhileModal(
      [](QWidget& Dialog) {
        auto& dialog = dynamic_cast<TfGetInt&>(Dialog);
        Activate(dialog);
        for (const Case& c : {Case{Qt::Key_M, 0}, Case{Qt::Key_X, 99}, Case{Qt::Key_D, 5}, Case{Qt::Key_U, 50}}) {
          QTest::keyClick(&dialog, c.Key, Qt::AltModifier);
          // A button's key shows the press before it clicks.
          EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.NowValue == c.Value; })) << char(c.Key);
        }
        // Focus is moved off the edit first, so Alt+V has to move it back to the edit, which
        // carries the '&Value' mnemonic.
        dialog.ButtonCancel->setFocus();
        QTest::keyClick(&dialog, Qt::Key_V, Qt::AltModifier);
        EXPECT_TRUE(dialog.EditInput->hasFocus());
        EXPECT_EQ(dialog.EditInput->EditLabel->text(), "&Value");
        QTest::keyClick(&dialog, Qt::Key_O, Qt::AltModifier);
      },
      [&] { EXPECT_TRUE(GetInt("Alt", value, 0, 99, 5)); });
  EXPECT_EQ(value, 50);
}

// The sum of about 500,000 ones exceeds 100, so it is clamped with an out-of-range message.
// 100,000 open parentheses, matched or not, are refused as nested too deep. In every case the edit
// keeps the whole text and the value stays in 0..100.
TEST_F(GetIntDialog, AHugeOrDeeplyNestedExpressionGivesAMessage) {
  struct Case {
    const char* Name;
    std::string Text;
    const char* Message;
  };
  std::string sum = "1";
  while (sum.size() < 1000000) sum += "+1";
  const std::vector<Case> cases = {
      {"1 MB sum", sum, "out of range"},
      {"100,000 open parentheses", std::string(100000, '('), "nested deeper"},
      {"100,000 nested pairs", std::string(100000, '(') + "1" + std::string(100000, ')'), "nested deeper"},
  };
  for (const Case& c : cases) {
    std::vector<std::int64_t> applied;
    TfGetInt& dialog = OpenLive(20, 0, 0, 100, applied);
    Type(*dialog.EditInput, c.Text);
    EXPECT_EQ(dialog.EditInput->text().size(), qsizetype(c.Text.size())) << c.Name;
    EXPECT_NE(dialog.EditError->Text().find(c.Message), std::string::npos) << c.Name;
    EXPECT_GE(dialog.NowValue, 0);
    EXPECT_LE(dialog.NowValue, 100);
  }
}

// The dialog is parented to Main, so destroying Main destroys it and sets fGetInt to null.
TEST_F(GetIntDialog, TheDialogDiesWithItsOwnerAndItsReferenceIsCleared) {
  std::vector<std::int64_t> applied;
  OpenLive(20, 0, 0, 100, applied);
  ASSERT_NE(fGetInt, nullptr);
  EXPECT_EQ(fGetInt->parentWidget(), Main.get());
  Main.reset();
  EXPECT_EQ(fGetInt, nullptr);
}

// Sets a Czech locale and writes a tab-separated Languages/Czech.csv under ProgramDir before
// creating the Dictionary that reads it. A second GetNumber with '&Quality' retitles the reused
// dialog: the title loses the '&', while the edit label keeps it. The environment, Dictionary and
// files are restored afterwards so later tests see untranslated texts.
TEST_F(GetIntDialog, TheDictionaryTranslatesTheEditsLabelAndTheCaption) {
  const std::string saved = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
  setenv("LC_ALL", "cs_CZ.UTF-8", 1);
  std::filesystem::create_directories(ProgramDir + "Languages");
  std::ofstream(ProgramDir + "Languages/Czech.csv", std::ios::binary)
      << "Value\tHodnota\nApply\tPoužít\nQuality\tKvalita\n";
  Dictionary = new TDictionary();
  std::vector<std::int64_t> applied;
  TfGetInt& dialog = OpenLive(1, 0, 0, 9, applied);
  std::int64_t value = 1;
  GetNumber("&Quality", value, 0, 0, 9, [](std::int64_t) {});
  EXPECT_EQ(dialog.EditInput->EditLabel->text(), "&Hodnota");
  EXPECT_EQ(dialog.ButtonApply->Caption(), "&Použít");
  EXPECT_EQ(dialog.windowTitle(), "Kvalita");
  delete Dictionary;
  Dictionary = nullptr;
  std::filesystem::remove_all(ProgramDir + "Languages");
  if (saved.empty())
    unsetenv("LC_ALL");
  else
    setenv("LC_ALL", saved.c_str(), 1);
}

/*
 * Checks the duration dialog opened by GetTime, whose values are milliseconds. The dialog has an
 * h:mm:ss.fff edit plus hour, minute, second and millisecond bars, each with a spin button and a
 * label. Non-modal calls record applied values in a vector as the integer tests do. Modal calls
 * are driven through WhileModal in both the 32-bit and 64-bit forms. fGetTime refers to the open
 * dialog and is cleared when its owner Main goes away.
 */
#include <QSignalSpy>
#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "ValueDialogFixture.h"
#include "ui/uDButton.h"
#include "ui/uDEdit.h"
#include "ui/uDLabel.h"
#include "ui/uDMemo.h"
#include "ui/uDSpinButton.h"
#include "ui/uDTrackBar.h"
#include "ui/uGetTime.h"

namespace {
using GetTimeDialog = ValueDialogTest;

// Milliseconds per unit.
constexpr std::int64_t Hour = 3600000, Minute = 60000, Second = 1000;

TfGetTime& OpenLive(std::int64_t Value, std::int64_t Min, std::int64_t Default, std::int64_t Max,
                    std::vector<std::int64_t>& Applied) {
  // GetTime takes min, default, then max, unlike GetInt.
  EXPECT_TRUE(GetTime("Period", Value, Min, Default, Max, [&Applied](std::int64_t V) { Applied.push_back(V); }));
  return *fGetTime;
}

void Type(TDEdit& Edit, const std::string& Text) {
  Edit.selectAll();
  Edit.insert(QString::fromStdString(Text));
}

// Bar ends as a pair, with a defaulted == so EXPECT_EQ can compare them.
struct TBarRange {
  int Min, Max;
  bool operator==(const TBarRange&) const = default;
};

TBarRange RangeOf(const TDTrackBar& Bar) { return {Bar.minimum(), Bar.maximum()}; }
}  // namespace

// Each row opens at Min. A bar spans 0 up to the largest count the range allows, capped at its
// unit (59 for minutes and seconds, 1000 for ms). When the range lies within one unit, that bar
// spans Min..Max, as the 2..45 s row shows, and the larger bars collapse to 0..0. Hour ticks
// remain at 112 hours plus 1 ms and are gone at 113 hours.
TEST_F(GetTimeDialog, EachBarSpansItsUnitOrTheRangeWhenThatIsShorter) {
  struct Case {
    std::int64_t Min, Max;
    TBarRange H, M, S, D;
    bool HourTicks;
  };
  for (const Case& c : {Case{0, 90 * Second, {0, 0}, {0, 1}, {0, 59}, {0, 1000}, true},
                        Case{0, 500, {0, 0}, {0, 0}, {0, 0}, {0, 500}, true},
                        Case{2 * Second, 45 * Second, {0, 0}, {0, 0}, {2, 45}, {0, 1000}, true},
                        Case{0, 10 * Hour, {0, 10}, {0, 59}, {0, 59}, {0, 1000}, true},
                        Case{Hour, 112 * Hour + 1, {1, 112}, {0, 59}, {0, 59}, {0, 1000}, true},
                        Case{0, 113 * Hour, {0, 113}, {0, 59}, {0, 59}, {0, 1000}, false}}) {
    std::vector<std::int64_t> applied;
    TfGetTime& dialog = OpenLive(c.Min, c.Min, c.Min, c.Max, applied);
    EXPECT_EQ(RangeOf(*dialog.TrackBarH), c.H) << c.Max;
    EXPECT_EQ(RangeOf(*dialog.TrackBarM), c.M) << c.Max;
    EXPECT_EQ(RangeOf(*dialog.TrackBarS), c.S) << c.Max;
    EXPECT_EQ(RangeOf(*dialog.TrackBarD), c.D) << c.Max;
    EXPECT_EQ(dialog.TrackBarH->tickPosition() != QSlider::NoTicks, c.HourTicks) << c.Max;
  }
}

// With Max at 59 minutes, 90 s reads 0:01:30; with Max at one hour it reads 1:30. A fraction is
// written only when nonzero, with trailing zeros dropped (.5, .005).
TEST_F(GetTimeDialog, TheEditAndTheBarsShowTheValueInItsParts) {
  struct Case {
    std::int64_t Value, Max;
    const char* Text;
    int H, M, S, D;
  };
  for (const Case& c : {Case{90 * Second, 59 * Minute, "0:01:30", 0, 1, 30, 0},
                        Case{90 * Second + 500, 59 * Minute, "0:01:30.5", 0, 1, 30, 500},
                        Case{90 * Second, Hour, "1:30", 0, 1, 30, 0},
                        Case{2 * Hour + 3 * Minute + 4 * Second + 5, 5 * Hour, "2:03:04.005", 2, 3, 4, 5}}) {
    std::vector<std::int64_t> applied;
    TfGetTime& dialog = OpenLive(c.Value, 0, 0, c.Max, applied);
    EXPECT_EQ(dialog.EditInput->Text(), c.Text);
    EXPECT_EQ(dialog.TrackBarH->value(), c.H) << c.Text;
    EXPECT_EQ(dialog.TrackBarM->value(), c.M) << c.Text;
    EXPECT_EQ(dialog.TrackBarS->value(), c.S) << c.Text;
    EXPECT_EQ(dialog.TrackBarD->value(), c.D) << c.Text;
    EXPECT_EQ(dialog.LabelH->Caption(), std::to_string(c.H));
    EXPECT_EQ(dialog.LabelM->Caption(), std::to_string(c.M));
    EXPECT_EQ(dialog.LabelS->Caption(), std::to_string(c.S));
    EXPECT_EQ(dialog.LabelD->Caption(), std::to_string(c.D));
  }
}

// Opened at 10 s in 0..2 min. A plain number counts seconds, and '1.5' is 1500 ms. '2:00:00' is
// two hours, so it is clamped to 2 min with a message. 'x' gives 0 and a message matched on
// 'xpected', so either case of its first letter passes.
TEST_F(GetTimeDialog, TypingReadsADurationWithinTheRange) {
  struct Case {
    const char* Typed;
    std::int64_t Value;
    const char* Message;
  };
  for (const Case& c : {Case{"1:30", 90 * Second, ""}, Case{"45", 45 * Second, ""}, Case{"1.5", 1500, ""},
                        Case{"2:00:00", 2 * Minute, "out of range"}, Case{"x", 0, "xpected"}}) {
    std::vector<std::int64_t> applied;
    TfGetTime& dialog = OpenLive(10 * Second, 0, 0, 2 * Minute, applied);
    Type(*dialog.EditInput, c.Typed);
    EXPECT_EQ(dialog.NowValue, c.Value) << c.Typed;
    EXPECT_EQ(dialog.EditInput->Text(), c.Typed);
    const std::string errors = dialog.EditError->Text();
    if (*c.Message)
      EXPECT_NE(errors.find(c.Message), std::string::npos) << c.Typed << ": " << errors;
    else
      EXPECT_EQ(errors, "") << c.Typed;
  }
}

// '300' means 300 s, past 2 min. Backspace leaves '30', which is 30 s and clears the message.
TEST_F(GetTimeDialog, TheNextKeystrokeReplacesTheMessages) {
  std::vector<std::int64_t> applied;
  TfGetTime& dialog = OpenLive(10 * Second, 0, 0, 2 * Minute, applied);
  Type(*dialog.EditInput, "300");
  ASSERT_NE(dialog.EditError->Text(), "");
  QTest::keyClick(dialog.EditInput, Qt::Key_Backspace);
  EXPECT_EQ(dialog.NowValue, 30 * Second);
  EXPECT_EQ(dialog.EditError->Text(), "");
}

// Each spin button steps by its Tag in ms, and the result is clamped. Down from 500 ms stops at 0,
// up from 59 s stops at the 90 s max, and the hour button down from 90 min gives 30 min. The Tags
// are read after the loop, from the dialog the last row left open.
TEST_F(GetTimeDialog, SpinButtonsStepByTheirTagWithinTheRange) {
  struct Case {
    TDSpinButton* TfGetTime::*Spin;
    bool Up;
    std::int64_t From, Min, Max, To;
  };
  for (const Case& c : {Case{&TfGetTime::SpinButtonS, false, 500, 0, Hour, 0},
                        Case{&TfGetTime::SpinButtonS, true, 500, 0, Hour, 1500},
                        Case{&TfGetTime::SpinButtonD, true, 500, 0, Hour, 600},
                        Case{&TfGetTime::SpinButtonM, true, 59 * Second, 0, 90 * Second, 90 * Second},
                        Case{&TfGetTime::SpinButtonH, true, 0, 0, 5 * Hour, Hour},
                        Case{&TfGetTime::SpinButtonH, false, 90 * Minute, Minute, 5 * Hour, 30 * Minute}}) {
    std::vector<std::int64_t> applied;
    TfGetTime& dialog = OpenLive(c.From, c.Min, c.Min, c.Max, applied);
    TDSpinButton& spin = *(dialog.*c.Spin);
    QTest::mouseClick(c.Up ? spin.UpButton : spin.DownButton, Qt::LeftButton);
    EXPECT_EQ(dialog.NowValue, c.To) << spin.objectName().toStdString() << " " << c.Up;
  }
  EXPECT_EQ(fGetTime->SpinButtonH->Tag, Hour);
  EXPECT_EQ(fGetTime->SpinButtonM->Tag, Minute);
  EXPECT_EQ(fGetTime->SpinButtonS->Tag, Second);
  EXPECT_EQ(fGetTime->SpinButtonD->Tag, 100);
}

// Opened at 30 s in 0..90 s. Minute Right makes 1:30. Second Right and ms End would pass 90 s, so
// the value stays put and nothing is applied. Minute Left then gives 31 s, not 30, so bar
// positions the clamp did not move back still count in the sum.
TEST_F(GetTimeDialog, AnyBarSetsTheSumOfTheBarsWithinTheRange) {
  std::vector<std::int64_t> applied;
  TfGetTime& dialog = OpenLive(30 * Second, 0, 0, 90 * Second, applied);
  QTest::keyClick(dialog.TrackBarM, Qt::Key_Right);
  EXPECT_EQ(dialog.NowValue, 90 * Second);
  EXPECT_EQ(dialog.EditInput->Text(), "0:01:30");
  QTest::keyClick(dialog.TrackBarS, Qt::Key_Right);
  EXPECT_EQ(dialog.NowValue, 90 * Second);
  QTest::keyClick(dialog.TrackBarD, Qt::Key_End);
  EXPECT_EQ(dialog.NowValue, 90 * Second);
  QTest::keyClick(dialog.TrackBarM, Qt::Key_Left);
  EXPECT_EQ(dialog.NowValue, 31 * Second);
  EXPECT_EQ(applied, (std::vector<std::int64_t>{90 * Second, 31 * Second}));
}

// Opened at 10 s, and '20' means 20 s. Esc applies 10 s again after 20 s, while Enter keeps 20 s;
// both hide the dialog.
TEST_F(GetTimeDialog, NonModalCancelGivesTheOpeningValueBackAndOkKeepsTheNewOne) {
  for (const bool cancel : {true, false}) {
    std::vector<std::int64_t> applied;
    TfGetTime& dialog = OpenLive(10 * Second, 0, 0, Hour, applied);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    Type(*dialog.EditInput, "20");
    QTest::keyClick(dialog.EditInput, cancel ? Qt::Key_Escape : Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(applied, cancel ? (std::vector<std::int64_t>{20 * Second, 10 * Second})
                              : (std::vector<std::int64_t>{20 * Second}));
  }
}

// The int32_t form receives 62,000 ms for '1:02' on Enter, and the int64_t form keeps 5000 on Esc.
// Modal use disables Apply.
TEST_F(GetTimeDialog, ModalUseReturnsTheValueOnlyOnOkInBothWidths) {
  std::int32_t narrow = 5000;
  WhileModal(
      [](QWidget& Dialog) {
        auto& dialog = dynamic_cast<TfGetTime&>(Dialog);
        EXPECT_FALSE(dialog.ButtonApply->isEnabled());
        Type(*dialog.EditInput, "1:02");
        QTest::keyClick(dialog.EditInput, Qt::Key_Return);
      },
      [&] { EXPECT_TRUE(GetTime("Narrow", narrow, 0, 1000, 10 * Minute)); });
  EXPECT_EQ(narrow, 62000);
  std::int64_t wide = 5000;
  WhileModal(
      [](QWidget& Dialog) {
        auto& dialog = dynamic_cast<TfGetTime&>(Dialog);
        Type(*dialog.EditInput, "1:02");
        QTest::keyClick(dialog.EditInput, Qt::Key_Escape);
      },
      [&] { EXPECT_FALSE(GetTime("Wide", wide, 0, 1000, 10 * Minute)); });
  EXPECT_EQ(wide, 5000);
}

// The range is 1 s..1 min with default 20 s. Alt+D, Alt+M and Alt+X jump to 20 s, 1 s and 1 min,
// and Alt+O returns 1 min.
TEST_F(GetTimeDialog, AltKeysReachTheJumpButtons) {
  std::int64_t value = 30 * Second;
  WhileModal(
      [](QWidget& Dialog) {
        auto& dialog = dynamic_cast<TfGetTime&>(Dialog);
        Activate(dialog);
        QTest::keyClick(&dialog, Qt::Key_D, Qt::AltModifier);
        // A button's key shows the press before it clicks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.NowValue == 20 * Second; }));
        QTest::keyClick(&dialog, Qt::Key_M, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.NowValue == Second; }));
        QTest::keyClick(&dialog, Qt::Key_X, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.NowValue == Minute; }));
        QTest::keyClick(&dialog, Qt::Key_O, Qt::AltModifier);
      },
      [&] { EXPECT_TRUE(GetTime("Alt", value, Second, 20 * Second, Minute)); });
  EXPECT_EQ(value, Minute);
}

// Destroying Main destroys the dialog and sets fGetTime to null.
TEST_F(GetTimeDialog, TheDialogDiesWithItsOwnerAndItsReferenceIsCleared) {
  std::vector<std::int64_t> applied;
  OpenLive(0, 0, 0, Hour, applied);
  ASSERT_NE(fGetTime, nullptr);
  Main.reset();
  EXPECT_EQ(fGetTime, nullptr);
}

// A million 9s, about a million characters of '59:' groups, and 100,000 '(' each produce a
// message. The edit keeps the whole text, and the value stays in 0..1 h.
TEST_F(GetTimeDialog, AHugeOrBracketedTextGivesAMessage) {
  std::string colons;
  while (colons.size() < 1000000) colons += "59:";
  for (const std::string& text : {std::string(1000000, '9'), colons, std::string(100000, '(')}) {
    std::vector<std::int64_t> applied;
    TfGetTime& dialog = OpenLive(10 * Second, 0, 0, Hour, applied);
    Type(*dialog.EditInput, text);
    EXPECT_EQ(dialog.EditInput->text().size(), qsizetype(text.size()));
    EXPECT_NE(dialog.EditError->Text(), "") << text.substr(0, 8);
    EXPECT_GE(dialog.NowValue, 0);
    EXPECT_LE(dialog.NowValue, Hour);
  }
}

/*
 * Tests the options dialog TfOptions and its grid chooser ChooseOptionGrid through real widgets.
 * Each test builds a list of TOption entries, fills a matching TParam vector with DefaultOptions,
 * opens the dialog on them and drives its editors with simulated mouse and key events. Typed
 * values stay in the editors until Apply or OK writes them into the TParam vector and reports each
 * changed index through a callback, which the fixture collects in Changed. Modal runs, whether
 * ShowOptions itself or a value dialog behind a row's button, are driven by a TModalDriver that
 * must exist before the call that opens the window. The fixture restores the regional settings,
 * the global parameters and the desktop entries after each test, because several tests change
 * them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/uOutputFormat.h"
#include "core/uStrings.h"
#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "shell/uDesktopEntries.h"
#include "shellui/uCommon.h"
#include "shellui/uCommonMenu.h"
#include "shellui/uOptionRow.h"
#include "shellui/ufOptions.h"
#include "ui/uDButton.h"
#include "ui/uDEdit.h"
#include "ui/uDLabeledEdit.h"
#include "ui/uDMemo.h"
#include "ui/uGColor.h"
#include "ui/uGetInt.h"
#include "ui/uGetStr.h"
#include "ui/uGetTime.h"

namespace {
// Runs Action once on the first visible modal window of type T, from inside its loop. A watchdog
// closes a window the action leaves open, so that the test fails instead of hanging.
template <class T>
class TModalDriver {
 public:
  // Both timers start at once, so the driver must be built before the blocking call; they then
  // fire inside that call's nested event loop. The lambdas capture this, so the driver must stay
  // where it was built, which its QTimer members already force by making it non-copyable.
  explicit TModalDriver(std::function<void(T&)> Action) : Action(std::move(Action)) {
    // An interval of 0 fires on each pass of the event loop, so the action runs as soon as the
    // modal window has been shown.
    Poll.setInterval(0);
    QObject::connect(&Poll, &QTimer::timeout, [this] { Step(); });
    Poll.start();
    Watchdog.setSingleShot(true);
    // Closing the active modal window ends its loop, so a call such as ShowOptions returns and the
    // test can fail on Finished() instead of blocking.
    QObject::connect(&Watchdog, &QTimer::timeout, [this] {
      TimedOut = true;
      if (QWidget* window = QApplication::activeModalWidget()) window->close();
    });
    // The timeout is 10000 milliseconds, and the watchdog fires once.
    Watchdog.start(10000);
  }
  // True only if the action ran and the watchdog had not fired by the time this is asked. A run
  // that timed out reports false even if the action started.
  bool Finished() const { return Ran && !TimedOut; }

 private:
  std::function<void(T&)> Action;
  QTimer Poll, Watchdog;
  // Ran keeps the action to a single run even if another window of type T becomes modal later.
  bool Ran = false, TimedOut = false;

  void Step() {
    // The cast gives null for a modal window of another type, so a driver for QFileDialog ignores
    // the options dialog that is modal underneath it.
    auto* window = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (Ran || !window || !window->isVisible()) return;
    Ran = true;
    // Polling stops before the action, since the action may open nested loops of its own, and
    // those would keep firing this timer.
    Poll.stop();
    Action(*window);
  }
};

// Fills the fields in declaration order and leaves the last field empty. Min and Max default to 0,
// which the string-like kinds below keep.
TOption Make(const char* Name, TVisualStyle Typ, std::int32_t Default = 0, std::int32_t Min = 0,
             std::int32_t Max = 0, const char* DefaultStr = "") {
  return {Name, Typ, Default, Min, Max, DefaultStr, ""};
}

// One option of every kind that may stand in a table, in the model's order.
std::vector<TOption> EveryKind() {
  // The combo's items are separated by tabs, and its default of 1 selects "Good", as
  // AGroupOfEveryKind checks. The colour range spans the whole int32 range, so no colour value
  // falls outside it.
  return {Make("Enabled", vsCheck, 1),
          Make("Count", vsSpin, 5, 0, 10000000),
          Make("Ratio", vsFloat, 1, 0, 1000000),
          Make("Mode", vsCombo, 1, 0, 2, "Fast\tGood\tBest"),
          Make("ClearCache", vsButton),
          Make("Title", vsString, 0, 0, 0, "Untitled"),
          Make("DataFile", vsFilename, 0, 0, 0, ""),
          Make("DataDir", vsDirectory, 0, 0, 0, ""),
          Make("Notes", vsStrings, 0, 0, 0, "one\r\ntwo"),
          Make("Period", vsTime, 1000, 0, 864000000),
          Make("Colour", vsColor, clBtnFace, std::numeric_limits<std::int32_t>::min(),
               std::numeric_limits<std::int32_t>::max())};
}

// The vector is sized before DefaultOptions runs, so each option gets one parameter at the same
// index.
std::vector<TParam> Defaults(const std::vector<TOption>& Options) {
  std::vector<TParam> params(Options.size());
  DefaultOptions(Options, params);
  return params;
}

template <class T>
T* EditorOf(TfOptions& Dialog, std::size_t Index) {
  // Gives null when the row's editor is not a T. Callers dereference the result, so the requested
  // type must match the option's kind.
  return dynamic_cast<T*>(Dialog.Row(Index).Editor);
}

QLineEdit* Edit(TfOptions& Dialog, std::size_t Index) { return EditorOf<QLineEdit>(Dialog, Index); }

// Where a user clicks a check box: on its box, not in the empty width beside it.
void ClickCheck(QWidget* Box) { QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(6, Box->height() / 2)); }

// Selecting all and deleting before typing replaces the whole text. The keys go through QTest, so
// the editor sees the same key events a user would produce.
void Retype(QLineEdit& Edit, const char* Text) {
  Edit.selectAll();
  QTest::keyClick(&Edit, Qt::Key_Delete);
  QTest::keyClicks(&Edit, Text);
}

// Centred in the 32-pixel row at Top, to the pixel an odd height allows.
bool CentredInRow(const QWidget& Control, int Top) {
  // Compares doubled centres so that odd heights need no halves. For example, an editor 21 high at
  // y 47 in the row at 42 gives 94 + 21 = 115 against 84 + 32 = 116, a difference of 1, which
  // passes.
  return std::abs(2 * Control.y() + Control.height() - (2 * Top + 32)) <= 1;
}

bool InErrorColour(const QWidget& Editor) {
  // The dialog marks an error by giving the editor its own Base colour, so any difference from the
  // application palette for that widget counts as the error colour.
  return Editor.palette().color(QPalette::Base) != QApplication::palette(&Editor).color(QPalette::Base);
}

class OptionsDialogTest : public testing::Test {
 protected:
  // The new form is also published through MainForm. Desktop entries are cleared so that the test
  // on disk starts with no files.
  void SetUp() override {
    Main = std::make_unique<TDForm>("fTestMain");
    MainForm = Main.get();
    ClearEntries();
  }
  void TearDown() override {
    Main.reset();
    // SavedRegional was copied when the fixture was constructed, before any test changed
    // RegionalSettings, so assigning it back undoes changes to the separators.
    RegionalSettings = SavedRegional;
    // Tests that apply to the global options write into GlobalParams, so it is reset to the
    // defaults here.
    DefaultOptions(GlobalOptions, GlobalParams);
    ClearEntries();
  }
  static void ClearEntries() {
    // Covers all four desktop places, so a test that creates an entry in any of them leaves
    // nothing behind.
    for (TDesktopPlace place : {dpStartMenu, dpDesktop, dpQuickLaunch, dpAutostart}) DeleteDesktopEntry(place);
  }
  std::unique_ptr<TfOptions> Open(const std::vector<TOption>& Options, std::vector<TParam>& Params,
                                  std::span<const TOptionTemplate> Templates = {}) {
    // Each change the dialog commits pushes its option index into Changed, so tests can check both
    // which options were reported and in what order.
    return std::make_unique<TfOptions>(Main.get(), "Test Options", Options, Params,
                                       [this](std::size_t Index) { Changed.push_back(Index); }, Templates);
  }
  std::unique_ptr<TDForm> Main;
  std::vector<std::size_t> Changed;
  TRegionalSettings SavedRegional = RegionalSettings;
};
}  // namespace

// Each case lists a work area, a window frame and an option count, together with the expected
// columns and rows. In every case columns times rows covers the count: for example 63 × 16 = 1008
// for 1000 options, and 3 × 14 = 42 for 40.
TEST(OptionGrid, ColumnsAndRowsFitTheWorkArea) {
  struct Case {
    QSize workArea, frame;
    int count;
    TOptionGrid expected;
  };
  const Case cases[] = {
      {{1920, 1050}, {8, 30}, 9, {1, 9}},
      {{1024, 738}, {8, 30}, 9, {1, 9}},
      // Nine rows need a work area taller than about 440 pixels.
      {{1024, 440}, {0, 0}, 9, {1, 9}},
      {{1024, 410}, {0, 0}, 9, {2, 5}},
      {{1024, 738}, {8, 30}, 16, {2, 8}},
      {{1920, 1050}, {8, 30}, 40, {3, 14}},
      // Never wider than the screen holds, however many rows that leaves.
      {{640, 450}, {8, 30}, 40, {3, 14}},
      {{1024, 400}, {8, 30}, 15, {3, 5}},
      {{1400, 400}, {8, 30}, 40, {4, 10}},
      {{1920, 1050}, {8, 30}, 1000, {63, 16}},
      {{1920, 1050}, {8, 30}, 0, {1, 0}},
  };
  // The arguments 42 and 25 are the same header and footer figures that appear in the dialog
  // height formula used by later tests.
  for (const Case& c : cases)
    EXPECT_EQ(ChooseOptionGrid(c.workArea, c.frame, 42, 25, c.count), c.expected)
        << c.workArea.width() << "x" << c.workArea.height() << " " << c.count;
}

// Uses the real global option table, which has nine entries in one column.
TEST_F(OptionsDialogTest, GlobalOptionsFormOneColumnOfNineRows) {
  TfOptions dialog(Main.get(), "Global Options", GlobalOptions, GlobalParams, GlobalOptionChanged, {});
  EXPECT_EQ(dialog.Caption(), "Global Options");
  EXPECT_EQ(dialog.ClientWidth(), 318);
  // The height is 9 rows × 32 + 25 + 42 + 24 = 379, the same formula that
  // FortyOptionsStandInSeveralColumns checks.
  EXPECT_EQ(dialog.ClientHeight(), 379);
  for (std::size_t i = 0; i < GlobalOptionCount; ++i) {
    SCOPED_TRACE(GlobalOptions[i].Name);
    const TOptionRow& row = dialog.Row(i);
    // Rows start 42 pixels down and are 32 apart. The 20-pixel buttons at top + 6 leave 6 pixels
    // above and below them.
    const int top = 42 + 32 * int(i);
    EXPECT_EQ(row.DefaultButton->geometry(), QRect(290, top + 6, 20, 20));
    EXPECT_EQ(row.Label->text().toStdString(), AddSpace(GlobalOptions[i].Name));
    EXPECT_EQ(row.Label->x(), 8);
    const bool hasDialog = GlobalOptions[i].Typ != vsCheck;
    EXPECT_EQ(row.DialogButton != nullptr, hasDialog);
    if (hasDialog) {
      EXPECT_EQ(row.DialogButton->geometry(), QRect(262, top + 6, 20, 20));
    }
    // A check box has no dialog button, so its editor reaches 282 rather than stopping at the
    // dialog button's x of 262.
    EXPECT_EQ(row.Editor->geometry().right() + 1, hasDialog ? 262 : 282);
    EXPECT_TRUE(CentredInRow(*row.Editor, top));
  }
  // The OK, Cancel and Apply buttons are 76 wide with 8 pixels between them, so each one starts 84
  // pixels after the one before. They end at 371, 8 pixels above the client height of 379.
  EXPECT_EQ(dialog.ButtonOk->geometry(), QRect(66, 347, 76, 24));
  EXPECT_EQ(dialog.ButtonCancel->geometry(), QRect(150, 347, 76, 24));
  EXPECT_EQ(dialog.ButtonApply->geometry(), QRect(234, 347, 76, 24));
  EXPECT_EQ(dialog.Bevel1->geometry(), QRect(8, 34, 302, 8));
  EXPECT_EQ(dialog.Bevel2->geometry(), QRect(8, 331, 302, 8));
  EXPECT_FALSE(dialog.DButton1->isVisibleTo(&dialog));
  // On opening, the editors hold the stored values, so there is nothing yet to apply.
  EXPECT_FALSE(dialog.ButtonApply->isEnabled());
}

// Quick Launch stays in the list, greyed, with the reason as its hint; the others can be set.
TEST_F(OptionsDialogTest, AnUnavailableOptionIsGreyedWithItsReason) {
  TfOptions dialog(Main.get(), "Global Options", GlobalOptions, GlobalParams, GlobalOptionChanged, {});
  for (std::size_t i = 0; i < GlobalOptionCount; ++i) {
    SCOPED_TRACE(GlobalOptions[i].Name);
    const TOptionRow& row = dialog.Row(i);
    // Only the Quick Launch row is expected to be disabled. Its hint is the option's own
    // Unavailable text.
    const bool unavailable = i == goQuickLaunchIcon;
    EXPECT_EQ(row.Editor->isEnabled(), !unavailable);
    EXPECT_EQ(row.Label->isEnabled(), !unavailable);
    if (unavailable) {
      EXPECT_EQ(row.Editor->toolTip().toStdString(), GlobalOptions[i].Unavailable);
    }
  }
}

// Checks that each editor's class, height and centring fits its kind. Only rows whose editor is a
// TDEdit or a TDMemo get a dialog button.
TEST_F(OptionsDialogTest, AGroupOfEveryKind) {
  const std::vector<TOption> options = EveryKind();
  std::vector<TParam> params = Defaults(options);
  const auto dialog = Open(options, params);
  dialog->show();
  struct Expected {
    const char* name;
    const char* className;
    int height;
    bool dialogButton;
  };
  const Expected expected[] = {
      {"Enabled", "QCheckBox", 17, false}, {"Count", "TDEdit", 21, true},     {"Ratio", "TDEdit", 21, true},
      {"Mode", "QComboBox", 21, false},    {"ClearCache", "TDButton", 25, false}, {"Title", "TDEdit", 21, true},
      {"DataFile", "TDEdit", 21, true},    {"DataDir", "TDEdit", 21, true},   {"Notes", "TDMemo", 32, true},
      {"Period", "TDEdit", 21, true},      {"Colour", "TDEdit", 21, true},
  };
  for (std::size_t i = 0; i < options.size(); ++i) {
    const TOptionRow& row = dialog->Row(i);
    const Expected& e = expected[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(row.Editor->objectName().toStdString(), e.name);
    // typeid names may be mangled, so the test searches the name for the class rather than
    // comparing it whole.
    const std::string className = typeid(*row.Editor).name();
    EXPECT_NE(className.find(e.className), std::string::npos) << className;
    // The memo is 32 high, the whole row; a push button is 25, the line edits and combo are 21,
    // and the check box is 17.
    EXPECT_EQ(row.Editor->height(), e.height);
    EXPECT_TRUE(CentredInRow(*row.Editor, 42 + 32 * int(i)));
    EXPECT_EQ(row.DialogButton != nullptr, e.dialogButton);
    // An action button row has no label and no default button, because the button carries its own
    // caption.
    EXPECT_EQ(row.DefaultButton != nullptr, options[i].Typ != vsButton);
    EXPECT_EQ(row.Label != nullptr, options[i].Typ != vsButton);
  }
  // An action button stands in place of the caption, and its click reaches the caller at once.
  auto* action = EditorOf<TDButton>(*dialog, 4);
  EXPECT_EQ(action->x(), dialog->Row(0).Label->x());
  // The option name ClearCache becomes a spaced caption with an accelerator marker.
  EXPECT_EQ(action->Caption(), "&Clear Cache");
  QTest::mouseClick(action, Qt::LeftButton);
  // The click is reported at once, without Apply, unlike edits in the other rows.
  EXPECT_EQ(Changed, std::vector<std::size_t>{4});
  auto* combo = EditorOf<QComboBox>(*dialog, 3);
  EXPECT_EQ(combo->count(), 3);
  // The combo shows the default index 1, which is "Good".
  EXPECT_EQ(combo->currentText(), "Good");
  EXPECT_EQ(dialog->Row(3).Label->toolTip(), "Default: Good");
  EXPECT_EQ(dialog->Row(5).DefaultButton->toolTip(), "Default: Untitled");
}

// Forty spin options are more than one column holds, so the dialog spreads them across columns.
TEST_F(OptionsDialogTest, FortyOptionsStandInSeveralColumns) {
  std::vector<TOption> options;
  for (int i = 0; i < 40; ++i) options.push_back(Make("Value", vsSpin, i, 0, 100));
  std::vector<TParam> params = Defaults(options);
  const auto dialog = Open(options, params);
  const TOptionGrid grid = dialog->Grid();
  ASSERT_GT(grid.Columns, 1);
  // Each column adds one 318-pixel-wide block. The height follows the rows of one column.
  EXPECT_EQ(dialog->ClientWidth(), grid.Columns * 318);
  EXPECT_EQ(dialog->ClientHeight(), grid.Rows * 32 + 25 + 42 + 24);
  // Down the first column, then on at the top of the next.
  EXPECT_EQ(dialog->Row(std::size_t(grid.Rows)).Label->pos(), QPoint(8 + 318, dialog->Row(0).Label->y()));
  EXPECT_EQ(dialog->Row(std::size_t(grid.Rows)).DefaultButton->x(), 318 + 290);
  EXPECT_EQ(dialog->Row(std::size_t(grid.Rows - 1)).DefaultButton->y(), 42 + 32 * (grid.Rows - 1) + 6);
}

// Each kind filled from its stored value reads the same value back: nothing to apply.
TEST_F(OptionsDialogTest, FilledEditorsReadBackWithApplyDisabled) {
  // The DataFile editor marks a missing file as an error, as UnreadableTextsShowTheErrorState
  // shows, so an existing file is created for it.
  const std::string existing = TempDir + "options-existing.txt";
  std::ofstream(existing) << "x";
  struct Regional {
    const char* decimal;
    const char* group;
  };
  // Four pairs of decimal and group separators. Each pair must format and parse the numbers back
  // to the same values.
  for (const Regional& regional : {Regional{".", ","}, Regional{",", "\xC2\xA0"}, Regional{",", "\xE2\x80\xAF"},
                                   Regional{",", "."}}) {
    SCOPED_TRACE(regional.group);
    RegionalSettings.DecimalSeparator = regional.decimal;
    RegionalSettings.GroupSeparator = regional.group;
    RegionalSettings.IntegerGroupSize = 3;
    const std::vector<TOption> options = EveryKind();
    // Each tuple sets Count, Ratio, Period and Colour. The values cover large grouped numbers,
    // tiny and fractional floats, zero, and clNone.
    for (const auto& [count, ratio, period, colour] :
         {std::tuple{1234567, 0.1, 90500, clBtnFace}, std::tuple{9999999, 12345.5, 3600000, 0x00123456},
          std::tuple{0, 1e-7, 0, clRed}, std::tuple{5, 999999.25, 86400001, clNone}}) {
      std::vector<TParam> params = Defaults(options);
      params[0].Num = 1;  // a check loaded from the file as 1
      params[1].Num = count;
      params[2].Float = ratio;
      params[3].Num = 2;
      // Spaces inside and after a string must survive the round trip unchanged.
      params[5].Str = "x  y ";
      params[6].Str = existing;
      params[7].Str = TempDir;
      // A trailing line break in the memo must be kept, which the check after Apply confirms.
      params[8].Str = "a\r\nb\r\n";
      params[9].Num = period;
      params[10].Num = colour;
      const auto dialog = Open(options, params);
      const std::vector<TParam> stored = params;
      // On failure, the streamed text of the Count, Ratio and Period editors shows which value was
      // formatted in a way that failed to read back.
      EXPECT_FALSE(dialog->ButtonApply->isEnabled()) << Edit(*dialog, 1)->text().toStdString() << " "
                                                     << Edit(*dialog, 2)->text().toStdString() << " "
                                                     << Edit(*dialog, 9)->text().toStdString();
      for (std::size_t i = 0; i < options.size(); ++i) EXPECT_FALSE(dialog->Row(i).InErrorState()) << i;
      // Apply with nothing changed must call nothing and must leave the check stored as 1.
      dialog->Apply();
      EXPECT_EQ(Changed, std::vector<std::size_t>{});
      EXPECT_EQ(params[0].Num, 1);
      EXPECT_EQ(params[8].Str, stored[8].Str);
    }
  }
  std::filesystem::remove(existing);
}

// Edits are made to options 5, 0 and 9 in that order, but Apply reports them as 0, 5, 9.
TEST_F(OptionsDialogTest, EditsEnableApplyWhichCommitsInOptionOrder) {
  const std::vector<TOption> options = EveryKind();
  std::vector<TParam> params = Defaults(options);
  const auto dialog = Open(options, params);
  dialog->show();
  Retype(*Edit(*dialog, 5), "Named");
  EXPECT_TRUE(dialog->ButtonApply->isEnabled());
  // The default button of option 5 shows once its text differs from the default "Untitled".
  EXPECT_TRUE(dialog->Row(5).DefaultButton->isVisible());
  ClickCheck(EditorOf<QCheckBox>(*dialog, 0));
  Retype(*Edit(*dialog, 9), "2:30");
  // Typing alone does not write to params; only Apply does.
  EXPECT_EQ(params[5].Str, "Untitled");
  QTest::mouseClick(dialog->ButtonApply, Qt::LeftButton);
  EXPECT_EQ(Changed, (std::vector<std::size_t>{0, 5, 9}));
  EXPECT_FALSE(params[0].Bool());
  EXPECT_EQ(params[5].Str, "Named");
  // "2:30" commits as 150000, that is (2 × 60 + 30) × 1000.
  EXPECT_EQ(params[9].Num, 150000);
  EXPECT_FALSE(dialog->ButtonApply->isEnabled());
  // Back to the stored value: nothing left to apply.
  Retype(*Edit(*dialog, 5), "Name");
  EXPECT_TRUE(dialog->ButtonApply->isEnabled());
  Retype(*Edit(*dialog, 5), "Named");
  EXPECT_FALSE(dialog->ButtonApply->isEnabled());
}

TEST_F(OptionsDialogTest, DefaultButtonLoadsTheDefaultIntoItsEditorOnly) {
  const std::vector<TOption> options = EveryKind();
  std::vector<TParam> params = Defaults(options);
  params[1].Num = 77;
  params[5].Str = "Mine";
  const auto dialog = Open(options, params);
  dialog->show();
  // Count holds 77 against a default of 5, so its default button shows. Ratio holds its default,
  // so its button is hidden.
  EXPECT_TRUE(dialog->Row(1).DefaultButton->isVisible());
  EXPECT_FALSE(dialog->Row(2).DefaultButton->isVisible());
  QTest::mouseClick(dialog->Row(1).DefaultButton, Qt::LeftButton);
  // The click loads only that row's default: option 5 keeps "Mine", and params keeps 77 until
  // Apply.
  EXPECT_EQ(Edit(*dialog, 1)->text(), "5");
  EXPECT_EQ(Edit(*dialog, 5)->text(), "Mine");
  EXPECT_EQ(params[1].Num, 77);
  EXPECT_FALSE(dialog->Row(1).DefaultButton->isVisible());
  // The editor now holds 5 while 77 is stored, so Apply becomes enabled.
  EXPECT_TRUE(dialog->ButtonApply->isEnabled());
}

TEST_F(OptionsDialogTest, TemplatesFillTheEditorsAndCommitNothing) {
  const std::vector<TOption> options = EveryKind();
  std::vector<TParam> params = Defaults(options);
  // The template starts from the defaults and differs only in Count, which is 3.
  std::vector<TOptionTemplate> templates = {{"Small", Defaults(options)}};
  templates[0].Params[1].Num = 3;
  const auto dialog = Open(options, params, templates);
  dialog->show();
  // The template combo holds two entries ahead of the given template, which lands at index 2.
  EXPECT_EQ(dialog->ComboBoxTemplate->count(), 3);
  EXPECT_EQ(dialog->ComboBoxTemplate->itemText(2), "Small");
  // Clearing a check, then "Default": ticked again, nothing to apply.
  ClickCheck(EditorOf<QCheckBox>(*dialog, 0));
  EXPECT_TRUE(dialog->ButtonApply->isEnabled());
  dialog->ComboBoxTemplate->setFocus();
  dialog->ComboBoxTemplate->setCurrentIndex(0);
  // Moving from index 0 down one selects "Default", which reloads the editors with the defaults.
  // Those equal the stored values here, so Apply goes off again.
  QTest::keyClick(dialog->ComboBoxTemplate, Qt::Key_Down);
  EXPECT_EQ(dialog->ComboBoxTemplate->currentText(), "Default");
  EXPECT_TRUE(EditorOf<QCheckBox>(*dialog, 0)->isChecked());
  EXPECT_FALSE(dialog->ButtonApply->isEnabled());
  QTest::keyClick(dialog->ComboBoxTemplate, Qt::Key_Down);
  EXPECT_EQ(Edit(*dialog, 1)->text(), "3");
  EXPECT_TRUE(dialog->ButtonApply->isEnabled());
  // Loading a template fills the editors only: params keeps 5, and Changed stays empty to the end.
  EXPECT_EQ(params[1].Num, 5);
  // Loading index 0 brings Count back to 5, which matches the stored value, so nothing is left to
  // apply.
  dialog->LoadTemplate(0);
  EXPECT_EQ(Edit(*dialog, 1)->text(), "5");
  EXPECT_FALSE(dialog->ButtonApply->isEnabled());
  EXPECT_EQ(Changed, std::vector<std::size_t>{});
}

TEST_F(OptionsDialogTest, FourHundredDaysIsOutOfRangeAndAppliesTheMaximum) {
  TfOptions dialog(Main.get(), "Global Options", GlobalOptions, GlobalParams, GlobalOptionChanged, {});
  dialog.show();
  QLineEdit* days = Edit(dialog, goCheckForUpdateDaysPeriod);
  const TOptionRow& row = dialog.Row(goCheckForUpdateDaysPeriod);
  // The hint shows the default and the allowed range from the option's Min and Max.
  EXPECT_EQ(days->toolTip(), "Default: 14 [0..365]");
  Retype(*days, "400");
  EXPECT_TRUE(row.InErrorState());
  EXPECT_TRUE(InErrorColour(*days));
  EXPECT_NE(days->toolTip().toStdString().find("Value 400 out of range 0..365"), std::string::npos)
      << days->toolTip().toStdString();
  // The same error hint is copied to the label and the dialog button, so it can be read from
  // anywhere on the row.
  EXPECT_EQ(row.Label->toolTip(), days->toolTip());
  EXPECT_EQ(row.DialogButton->toolTip(), days->toolTip());
  // Painted, the small buttons keep the hint: their captions fit.
  for (TDButton* button : {row.DialogButton, row.DefaultButton}) {
    // grab() paints the button, which would expose any hint replaced during painting.
    button->grab();
    EXPECT_EQ(button->toolTip(), days->toolTip());
  }
  QTest::mouseClick(dialog.ButtonApply, Qt::LeftButton);
  // An out-of-range value is not rejected on Apply: it commits as the nearest bound, 365.
  EXPECT_EQ(GlobalParams[goCheckForUpdateDaysPeriod].Num, 365);
  // The editor evaluates "2*10" as 20, which lies inside the range, so the error state and the
  // plain hint return.
  Retype(*days, "2*10");
  EXPECT_FALSE(row.InErrorState());
  EXPECT_FALSE(InErrorColour(*days));
  EXPECT_EQ(days->toolTip(), "Default: 14 [0..365]");
}

TEST_F(OptionsDialogTest, UnreadableTextsShowTheErrorState) {
  const std::vector<TOption> options = EveryKind();
  std::vector<TParam> params = Defaults(options);
  params[10].Num = clRed;
  const auto dialog = Open(options, params);
  struct Case {
    std::size_t option;
    std::string text;
    bool error;
  };
  // Each case pairs a text with whether it must mark the row as an error. The cases are an
  // unfinished expression, a division by zero, a malformed time, a missing file or directory, and
  // an unknown colour name, each beside a text that reads well.
  const Case cases[] = {{1, "2+", true},  {1, "7", false},     {2, "1/0", true},
                        {2, "0.5", false}, {9, "1:x", true},    {9, "1:30", false},
                        {6, (TempDir + "missing.txt").c_str(), true}, {7, "/no/such/dir/", true},
                        {7, "/", false},   {10, "clNoSuch", true}, {10, "$00FF0000", false}};
  for (const Case& c : cases) {
    Retype(*Edit(*dialog, c.option), c.text.c_str());
    EXPECT_EQ(dialog->Row(c.option).InErrorState(), c.error) << c.text;
    EXPECT_EQ(InErrorColour(*Edit(*dialog, c.option)), c.error) << c.text;
  }
  // An unreadable colour keeps the stored value and says why.
  Retype(*Edit(*dialog, 10), "clNoSuch");
  EXPECT_EQ(Edit(*dialog, 10)->toolTip(), "'clNoSuch' is not a valid color.");
  TParam colour = params[10];
  // Read returns false for unreadable text and leaves the parameter it was given untouched, so the
  // stored clRed survives.
  EXPECT_FALSE(dialog->Row(10).Read(colour));
  EXPECT_EQ(colour.Num, clRed);
}

TEST_F(OptionsDialogTest, OkWithoutChangesCallsNothingAndCancelKeepsWhatWasApplied) {
  const std::vector<TOption> options = EveryKind();
  std::vector<TParam> params = Defaults(options);
  // OK with untouched editors makes ShowOptions return true, without calling the change callback.
  TModalDriver<TfOptions> ok([](TfOptions& Dialog) { QTest::mouseClick(Dialog.ButtonOk, Qt::LeftButton); });
  EXPECT_TRUE(ShowOptions("Test", options, params, [this](std::size_t i) { Changed.push_back(i); }));
  EXPECT_TRUE(ok.Finished());
  EXPECT_EQ(Changed, std::vector<std::size_t>{});

  // Apply commits 8 before Escape. Escape then discards the 9 still in the editor, so ShowOptions
  // returns false and only index 1 is reported.
  TModalDriver<TfOptions> applyThenCancel([](TfOptions& Dialog) {
    Retype(*Edit(Dialog, 1), "8");
    QTest::mouseClick(Dialog.ButtonApply, Qt::LeftButton);
    Retype(*Edit(Dialog, 1), "9");
    QTest::keyClick(&Dialog, Qt::Key_Escape);
  });
  EXPECT_FALSE(ShowOptions("Test", options, params, [this](std::size_t i) { Changed.push_back(i); }));
  EXPECT_TRUE(applyThenCancel.Finished());
  EXPECT_EQ(params[1].Num, 8);
  EXPECT_EQ(Changed, std::vector<std::size_t>{1});
}

TEST_F(OptionsDialogTest, TickingAndClearingDesktopIconChangesTheEntryOnDisk) {
  // Starting from a cleared check makes the first pass tick the box and the second pass clear it.
  GlobalParams[goDesktopIcon].Num = 0;
  for (const bool tick : {true, false}) {
    TModalDriver<TfOptions> driver([](TfOptions& Dialog) {
      ClickCheck(EditorOf<QCheckBox>(Dialog, goDesktopIcon));
      QTest::mouseClick(Dialog.ButtonOk, Qt::LeftButton);
    });
    EXPECT_TRUE(ShowGlobalOptions());
    EXPECT_TRUE(driver.Finished());
    // Each OK creates the desktop entry file or removes it, according to the check. The Start Menu
    // entry is never touched.
    EXPECT_EQ(std::filesystem::exists(DesktopEntryFile(dpDesktop)), tick);
    EXPECT_FALSE(std::filesystem::exists(DesktopEntryFile(dpStartMenu)));
  }
}

TEST_F(OptionsDialogTest, KeysOfTheDialog) {
  const std::vector<TOption> options = EveryKind();
  std::vector<TParam> params = Defaults(options);
  // Enter in the memo is a line break; in an edit it is OK, which commits.
  TModalDriver<TfOptions> driver([](TfOptions& Dialog) {
    auto* memo = EditorOf<TDMemo>(Dialog, 8);
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "three");
    EXPECT_TRUE(Dialog.isVisible());
    Edit(Dialog, 5)->setFocus();
    QTest::keyClick(Edit(Dialog, 5), Qt::Key_Return);
  });
  EXPECT_TRUE(ShowOptions("Test", options, params, [this](std::size_t i) { Changed.push_back(i); }));
  EXPECT_TRUE(driver.Finished());
  // The memo's lines are stored joined by CRLF, as in its default.
  EXPECT_EQ(params[8].Str, "one\r\ntwo\r\nthree");
  EXPECT_EQ(Changed, std::vector<std::size_t>{8});
}

TEST_F(OptionsDialogTest, TabRunsRowByRowThenOkCancelApplyAndCaptionsFocusTheirEditors) {
  // Three rows: a check box with no buttons, a spin whose value is made to differ from its
  // default, and a string left at its default.
  const std::vector<TOption> options = {Make("First", vsCheck, 1), Make("Second", vsSpin, 1, 0, 9),
                                        Make("Third", vsString)};
  std::vector<TParam> params = Defaults(options);
  const auto dialog = Open(options, params);
  dialog->show();
  dialog->activateWindow();
  // Focus and Tab only work in the active window, so the test stops here if activation fails.
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  // Shows "<<" of the spin and enables Apply.
  Edit(*dialog, 1)->setText("3");
  // The string row's default button is hidden because its value equals the default, so Tab skips
  // it. Focus then moves from the rows to OK, Cancel and Apply.
  std::vector<QWidget*> expected = {dialog->Row(0).Editor,        dialog->Row(1).Editor, dialog->Row(1).DialogButton,
                                    dialog->Row(1).DefaultButton, dialog->Row(2).Editor, dialog->Row(2).DialogButton,
                                    dialog->ButtonOk,             dialog->ButtonCancel,  dialog->ButtonApply};
  dialog->Row(0).Editor->setFocus();
  // Starts at 1 because the first expected widget is given focus directly. Each Tab goes to
  // whatever widget holds focus at the time.
  for (std::size_t i = 1; i < expected.size(); ++i) {
    ASSERT_NE(QApplication::focusWidget(), nullptr) << i;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), expected[i]) << i;
  }
  // Clicking a caption moves focus to its row's editor, and Alt+T reaches the template combo.
  QTest::mouseClick(dialog->Row(2).Label, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), dialog->Row(2).Editor);
  QTest::keyClick(dialog.get(), Qt::Key_T, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), dialog->ComboBoxTemplate);
}

TEST_F(OptionsDialogTest, FileNamesComeFromTheOpenDialogAndAFloatOpensNothing) {
  const std::string chosen = TempDir + "options-chosen.txt";
  std::ofstream(chosen) << "x";
  const std::vector<TOption> options = EveryKind();
  std::vector<TParam> params = Defaults(options);
  const auto dialog = Open(options, params);
  dialog->show();
  // The file dialog is driven as a Qt widget: the driver selects the file and accepts it from
  // inside the dialog's loop.
  TModalDriver<QFileDialog> pick([&](QFileDialog& Files) {
    Files.selectFile(QString::fromStdString(chosen));
    // QFileDialog's own accept() is not public. Calling it through QDialog& still reaches
    // QFileDialog's override, because accept is virtual.
    static_cast<QDialog&>(Files).accept();
  });
  QTest::mouseClick(dialog->Row(6).DialogButton, Qt::LeftButton);
  EXPECT_TRUE(pick.Finished());
  // The chosen name is shown in the form ShortDir gives, not as the full path. It names an
  // existing file, so there is no error, and Apply is enabled.
  EXPECT_EQ(Edit(*dialog, 6)->text().toStdString(), ShortDir(chosen));
  EXPECT_FALSE(dialog->Row(6).InErrorState());
  EXPECT_TRUE(dialog->ButtonApply->isEnabled());
  const std::string folderName = TempDir + "options-folder";
  std::filesystem::create_directories(folderName);
  TModalDriver<QFileDialog> folder([&](QFileDialog& Files) {
    Files.setDirectory(QString::fromStdString(TempDir));
    Files.selectFile(QString::fromStdString(folderName));
    static_cast<QDialog&>(Files).accept();
  });
  QTest::mouseClick(dialog->Row(7).DialogButton, Qt::LeftButton);
  EXPECT_TRUE(folder.Finished());
  // A chosen folder reads back, through ExpandDir, with a trailing slash.
  EXPECT_EQ(ExpandDir(Edit(*dialog, 7)->text().toStdString()), folderName + "/");
  // A float row has a dialog button, but EditInDialog on it returns false and leaves no modal
  // window open.
  EXPECT_FALSE(dialog->Row(2).EditInDialog(params[2]));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  std::filesystem::remove(chosen);
  std::filesystem::remove(folderName);
}

// Combo values are indices counted from Min. Level spans 1..3, so its stored 2 shows "Mid".
TEST_F(OptionsDialogTest, AStoredComboValuePastTheItemsIsCommittedAsTheNearestItem) {
  const std::vector<TOption> options = {Make("Mode", vsCombo, 1, 0, 2, "Fast\tGood\tBest"),
                                        Make("Level", vsCombo, 2, 1, 3, "Low\tMid\tHigh")};
  const struct {
    std::int32_t Stored[2];
    const char* Shown[2];
    std::int32_t Committed[2];
  } cases[] = {
      {{7, 0}, {"Best", "Low"}, {2, 1}},
      {{-5, 9}, {"Fast", "High"}, {0, 3}},
      {{1, 2}, {"Good", "Mid"}, {1, 2}},
  };
  for (const auto& c : cases) {
    std::vector<TParam> params = Defaults(options);
    for (std::size_t i = 0; i < 2; ++i) params[i].Num = c.Stored[i];
    const auto dialog = Open(options, params);
    // Apply stores the clamped values, even though the editors were never touched.
    dialog->Apply();
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(EditorOf<QComboBox>(*dialog, i)->currentText().toStdString(), c.Shown[i]) << c.Stored[i];
      EXPECT_EQ(params[i].Num, c.Committed[i]) << c.Stored[i];
    }
  }
}

// The frame and the monitor count as the dialog is shown. A second, low monitor comes from the
// offscreen platform's configuration, so the dialog runs in a child process.
TEST_F(OptionsDialogTest, TheGridFitsTheMonitorTheDialogIsShownOn) {
  const std::string config = TempDir + "two-screens.json";
  std::ofstream(config) << R"({"screens": [{"name": "tall", "x": 0, "y": 0, "width": 1024, "height": 768},
                                           {"name": "low", "x": 1024, "y": 0, "width": 1400, "height": 360}]})";
  // The previous platform setting is saved so it can be restored once the child has run.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.c_str());
  // The threadsafe style re-runs the test binary for the child, so the child creates a new
  // application on the offscreen platform with two screens.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each check in the child exits with its own code, so a failure's code names the check that
  // failed. Code 0 means all checks passed.
  EXPECT_EXIT(
      {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.size() != 2) std::_Exit(2);
        QScreen* low = screens[0]->name() == "low" ? screens[0] : screens[1];
        if (low->availableGeometry().height() != 360) std::_Exit(8);
        std::vector<TOption> options;
        for (int i = 0; i < 20; ++i) options.push_back(Make("Value", vsSpin, i, 0, 100));
        std::vector<TParam> params = Defaults(options);
        TfOptions dialog(nullptr, "Test Options", options, params, {}, {});
        // Chosen before showing, as on the first monitor without a frame.
        const TOptionGrid early = dialog.Grid();
        dialog.move(low->geometry().topLeft() + QPoint(10, 10));
        dialog.show();
        if (dialog.screen() != low) std::_Exit(3);
        // The grid counts designed pixels: the screen's are divided by the form's scale.
        const QSizeF scale = dialog.LayoutScale();
        const auto designed = [&](QSize Size) {
          // Screen pixels divided by the form's layout scale give the designed pixels that
          // ChooseOptionGrid works in.
          return QSize(int(Size.width() / scale.width()), int(Size.height() / scale.height()));
        };
        const QSize frame = dialog.frameGeometry().size() - dialog.geometry().size();
        const TOptionGrid fitting = ChooseOptionGrid(designed(low->availableGeometry().size()), designed(frame), 42, 25, 20);
        if (fitting == early) std::_Exit(4);  // the case would show nothing
        if (!(dialog.Grid() == fitting)) std::_Exit(5);
        if (dialog.ClientHeight() != TDForm::ScaleRect({0, 0, 1, fitting.Rows * 32 + 25 + 42 + 24}, scale).height())
          std::_Exit(6);
        // Row 0 of the second column stands at the top.
        if (dialog.Row(std::size_t(fitting.Rows)).Label->x() != TDForm::ScaleRect({8 + 318, 0, 1, 1}, scale).x() ||
            dialog.Row(std::size_t(fitting.Rows)).Label->y() != dialog.Row(0).Label->y())
          std::_Exit(7);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  // Restores the setting saved before the child was started.
  qputenv("QT_QPA_PLATFORM", platform);
  std::filesystem::remove(config);
}

TEST_F(OptionsDialogTest, ThePlaceIsKeptInTheSettingsAndComesBackOnScreen) {
  const std::string name = TempDir + "options-place.ini";
  // The stored position lies far outside any screen, so the dialog has to move itself back into
  // the available area.
  std::ofstream(name) << "[fOptions]\nLeft=-30000\nTop=40000\n";
  // The global IniFile is replaced for this test, then deleted and reset to null at the end.
  IniFile = new TDIniFile(name);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  {
    TfOptions dialog(Main.get(), "Global Options", GlobalOptions, GlobalParams, GlobalOptionChanged, {});
    dialog.show();
    EXPECT_TRUE(area.contains(dialog.frameGeometry())) << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();
    dialog.move(area.x() + 20, area.y() + 30);
  }
  EXPECT_EQ(IniFile->ReadNum("fOptions", "Left", 0), area.x() + 20);
  EXPECT_EQ(IniFile->ReadNum("fOptions", "Top", 0), area.y() + 30);
  delete IniFile;
  IniFile = nullptr;
  std::filesystem::remove(name);
}

TEST_F(OptionsDialogTest, TheColourDialogOpensOnTheTypedColourAndFillsTheEdit) {
  const std::vector<TOption> options = EveryKind();
  std::vector<TParam> params = Defaults(options);
  const auto dialog = Open(options, params);
  dialog->show();
  // The typed clRed differs from the stored clBtnFace, so the colour dialog must open on the
  // editor's text, not on the stored value.
  Retype(*Edit(*dialog, 10), "clRed");
  // Cancel runs first, so the second opening still sees clRed in the editor.
  for (const bool ok : {false, true}) {
    TColor opened = clNone;
    TModalDriver<TfGColor> driver([&](TfGColor& Colours) {
      opened = Colours.CurrentColor;
      Colours.SetColor(clNavy);
      QTest::mouseClick(ok ? Colours.ButtonOk : Colours.ButtonCancel, Qt::LeftButton);
    });
    QTest::mouseClick(dialog->Row(10).DialogButton, Qt::LeftButton);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(opened, clRed);
    // Cancel leaves the typed text; OK writes clNavy as ColorToString formats it.
    EXPECT_EQ(Edit(*dialog, 10)->text().toStdString(), ok ? ColorToString(clNavy) : "clRed");
  }
  // The colour dialog fills only the editor, so params still holds the default and Apply is
  // enabled.
  EXPECT_EQ(params[10].Num, clBtnFace);
  EXPECT_TRUE(dialog->ButtonApply->isEnabled());
}

TEST_F(OptionsDialogTest, GlobalOptionsMenuItemOpensTheDialog) {
  // A menu named Options1 exists before AddCommonMenu runs. The test then finds the GlobalOptions1
  // action by name.
  Main->MainMenu()->addMenu("Options1")->setObjectName("Options1");
  AddCommonMenu(*Main);
  std::string caption;
  std::size_t rows = 0;
  TModalDriver<TfOptions> driver([&](TfOptions& Dialog) {
    caption = Dialog.Caption();
    rows = std::size_t(Dialog.Grid().Rows);
    QTest::mouseClick(Dialog.ButtonCancel, Qt::LeftButton);
  });
  Main->findChild<QAction*>("GlobalOptions1")->trigger();
  EXPECT_TRUE(driver.Finished());
  EXPECT_EQ(caption, "Global Options");
  // The dialog opened from the menu shows one row per global option.
  EXPECT_EQ(rows, GlobalOptionCount);
}

// Each value dialog opens on what the editor holds, and an accepted value goes into the editor.
TEST_F(OptionsDialogTest, NumberDurationAndTextDialogsFillTheEditors) {
  const std::vector<TOption> options = EveryKind();
  std::vector<TParam> params = Defaults(options);
  const auto dialog = Open(options, params);
  dialog->show();
  // The number dialog opens on the typed 40, not on the stored 5, and takes its maximum from the
  // option's Max.
  Retype(*Edit(*dialog, 1), "40");
  TModalDriver<TfGetInt> number([](TfGetInt& Number) {
    EXPECT_EQ(Number.CurValue, 40);
    EXPECT_EQ(Number.MaxValue, 10000000);
    // "6*7" is evaluated, so 42 comes back into the editor.
    Retype(*Number.EditInput, "6*7");
    QTest::mouseClick(Number.ButtonOk, Qt::LeftButton);
  });
  QTest::mouseClick(dialog->Row(1).DialogButton, Qt::LeftButton);
  EXPECT_TRUE(number.Finished());
  EXPECT_EQ(Edit(*dialog, 1)->text(), "42");

  TModalDriver<TfGetTime> duration([](TfGetTime& Duration) {
    // The Period editor was never edited, so the duration dialog opens on its default of 1000.
    EXPECT_EQ(Duration.CurValue, 1000);
    Retype(*Duration.EditInput, "1:30");
    QTest::mouseClick(Duration.ButtonOk, Qt::LeftButton);
  });
  QTest::mouseClick(dialog->Row(9).DialogButton, Qt::LeftButton);
  EXPECT_TRUE(duration.Finished());
  EXPECT_EQ(Edit(*dialog, 9)->text(), "1:30");

  // Option 5, a string, and option 8, a memo, both use the text dialog, and each gets "Written".
  for (const std::size_t option : {std::size_t(5), std::size_t(8)}) {
    TModalDriver<TfGetStr> text([](TfGetStr& Text) {
      Retype(*Text.EditInput, "Written");
      QTest::mouseClick(Text.ButtonOK, Qt::LeftButton);
    });
    QTest::mouseClick(dialog->Row(option).DialogButton, Qt::LeftButton);
    EXPECT_TRUE(text.Finished());
  }
  EXPECT_EQ(Edit(*dialog, 5)->text(), "Written");
  EXPECT_EQ(EditorOf<TDMemo>(*dialog, 8)->toPlainText(), "Written");
  // Cancel leaves the editor as it was.
  TModalDriver<TfGetInt> cancel([](TfGetInt& Number) {
    Retype(*Number.EditInput, "9");
    QTest::mouseClick(Number.ButtonCancel, Qt::LeftButton);
  });
  QTest::mouseClick(dialog->Row(1).DialogButton, Qt::LeftButton);
  EXPECT_TRUE(cancel.Finished());
  EXPECT_EQ(Edit(*dialog, 1)->text(), "42");
  EXPECT_EQ(params[1].Num, 5);
  EXPECT_TRUE(dialog->ButtonApply->isEnabled());
}

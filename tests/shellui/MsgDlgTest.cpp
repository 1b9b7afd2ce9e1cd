/*
 * Checks the message dialog in two layers. Pure functions render placeholders, size the layout and
 * format the countdown, and are fed FixedMeasure so every size is an exact integer. The real
 * TfMsgDlg is then run through whole exchanges. Those tests install it as the presenter over an
 * emptied Ignores history and a fake clock. A TMsgDlgDriver takes a list of steps that run one
 * after another against the open dialog; Finished reports whether all ran, and Next counts how
 * many did. Tick moves the fake clock and fires the idle timer once, so countdowns advance without
 * real waiting.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <atomic>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "FakeClock.h"
#include "MsgDlgDriver.h"
#include "core/uMsg.h"
#include "core/uOutputFormat.h"
#include "gfx/uColor.h"
#include "gfx/uGraph.h"
#include "shellui/uMsgDlg.h"
#include "ui/uDEdit.h"
#include "ui/uDLabel.h"
#include "ui/uDTimer.h"

namespace {
// Six pixels a byte, 13 a line, a 1024 x 768 work area and an 8 x 30 frame.
TMsgDlgMeasure FixedMeasure(QSize WorkArea = {1024, 768}) {
  return {[](const std::string& Text) { return int(Text.size()) * 6; }, 13, WorkArea, {8, 30}};
}

// An information entry with 15 seconds to answer, built directly for the layout functions without
// raising a message.
TIgnore Entry(std::string Msg, TArrayOfString Buttons = {"OK"}, TArrayOfString Params = {}) {
  TIgnore entry;
  entry.MsgType = mlInformation;
  entry.Msg = std::move(Msg);
  entry.Params = std::move(Params);
  entry.Buttons = std::move(Buttons);
  entry.TimeLeft = 15;
  return entry;
}

std::string Lines(int Count) {
  std::string text;
  for (int i = 1; i <= Count; ++i) text += "Line " + std::to_string(i) + (i < Count ? "\n" : "");
  return text;
}
}  // namespace

// Each %N becomes its parameter in single quotes, and a range gives the 0-based parameter, the
// start just past the opening quote, and the length. In "File %1 not found." the quote sits at 5,
// so 'a.txt' starts at 6 with length 5. An out-of-range, zero, negative or huge index drops its
// digits and keeps "%". A sign or blank after "%" is taken. A parameter appearing twice keeps the
// range of its last occurrence, at 11 and not 1, and ranges are listed by parameter. Text inside a
// parameter is not scanned again.
TEST(MessageText, PlaceholdersBecomeQuotedParametersWithTheirRanges) {
  struct Case {
    const char* Msg;
    TArrayOfString Params;
    const char* Text;
    std::vector<TParamRange> Ranges;
  };
  const Case cases[] = {
      {"File %1 not found.", {"a.txt"}, "File 'a.txt' not found.", {{0, 6, 5}}},
      {"%3 of %2", {"x", "yy"}, "% of 'yy'", {{1, 6, 2}}},
      {"%1 then %1", {"ab"}, "'ab' then 'ab'", {{0, 11, 2}}},
      {"%2%1", {"a", "b"}, "'b''a'", {{0, 4, 1}, {1, 1, 1}}},
      {"100%", {"x"}, "100%", {}},
      {"%", {}, "%", {}},
      {"%%1", {"p"}, "%'p'", {{0, 2, 1}}},
      {"%0 and %-1", {"p"}, "% and %", {}},
      {"%+2.", {"a", "b"}, "'b'.", {{1, 1, 1}}},
      {"% 1x", {"a"}, "'a'x", {{0, 1, 1}}},
      {"50% of all", {}, "50%of all", {}},  // the reader takes the blank after "%"
      {"%99999999999999999999 big", {"a"}, "% big", {}},
      {"%1 keeps %2", {"%2", "b"}, "'%2' keeps 'b'", {{0, 1, 2}, {1, 12, 1}}},
      {"Error Code 2 - %1", {"x"}, "Error Code 2 - 'x'", {{0, 16, 1}}},
  };
  for (const Case& c : cases) {
    const TMessageText text = RenderMessageText(c.Msg, c.Params);
    EXPECT_EQ(text.Text, c.Text) << c.Msg;
    ASSERT_EQ(text.Params.size(), c.Ranges.size()) << c.Msg;
    for (std::size_t i = 0; i < c.Ranges.size(); ++i) {
      EXPECT_EQ(text.Params[i].Param, c.Ranges[i].Param) << c.Msg;
      EXPECT_EQ(text.Params[i].Start, c.Ranges[i].Start) << c.Msg;
      EXPECT_EQ(text.Params[i].Length, c.Ranges[i].Length) << c.Msg;
    }
  }
}

// Client width is 441 at least, or the widest line plus 172 (100 w's: 600 + 172 = 772). Six
// buttons need 160 + 6 × 89. A scroll bar adds 20. The screen limits the width to its own width
// minus 16. The memo holds one line more than the text, at least three lines, at 13 px each plus
// 6: three lines give 4 × 13 + 6 = 58 and one line gives 45. From 44 lines up the memo is capped.
TEST(MessageLayout, SizesFollowTheTextTheButtonsAndTheWorkArea) {
  struct Case {
    const char* Name;
    TIgnore Entry;
    QSize WorkArea;
    int ClientWidth, ClientHeight, MemoHeight;
    bool ScrollBar;
  };
  // 44 lines fit: (768 - 2 * 30 - 128) div 13; 45 + 1 do not.
  const Case cases[] = {
      {"short", Entry("Saved."), {1024, 768}, 441, 48 + 45 + 8 + 31, 3 * 13 + 6, false},
      {"two lines", Entry("One\nTwo"), {1024, 768}, 441, 48 + 45 + 8 + 31, 45, false},
      {"three lines", Entry("1\n2\n3"), {1024, 768}, 441, 48 + 58 + 8 + 31, 4 * 13 + 6, false},
      {"wide line", Entry(std::string(100, 'w')), {1024, 768}, 600 + 160 + 12, 132, 45, false},
      {"parameters measured", Entry("%1", {"OK"}, {std::string(60, 'p')}), {1024, 768}, 62 * 6 + 172, 132, 45, false},
      {"many buttons", Entry("Go?", {"A", "B", "C", "D", "E", "F"}), {1024, 768}, 160 + 6 * 89, 132, 45, false},
      {"44 lines", Entry(Lines(43)), {1024, 768}, 441, 48 + 44 * 13 + 6 + 39, 44 * 13 + 6, false},
      {"200 lines", Entry(Lines(200)), {1024, 768}, 441 + 20, 48 + 44 * 13 + 6 + 39, 44 * 13 + 6, true},
      {"narrow screen", Entry(std::string(100, 'w')), {400, 768}, 400 - 16, 132, 45, false},
      {"tiny screen", Entry(Lines(5)), {300, 100}, 300 - 16, 48 + 19 + 39, 19, true},
  };
  for (const Case& c : cases) {
    const TMsgDlgLayout layout = LayoutMessageView(c.Entry, FixedMeasure(c.WorkArea));
    EXPECT_EQ(layout.ClientWidth, c.ClientWidth) << c.Name;
    EXPECT_EQ(layout.ClientHeight, c.ClientHeight) << c.Name;
    EXPECT_EQ(layout.MemoHeight, c.MemoHeight) << c.Name;
    // Whatever the case, the memo is 162 px narrower than the client and the buttons start 8 px
    // below it, at 48 + MemoHeight + 8.
    EXPECT_EQ(layout.MemoWidth, c.ClientWidth - 162) << c.Name;
    EXPECT_EQ(layout.ScrollBar, c.ScrollBar) << c.Name;
    EXPECT_EQ(layout.ButtonsTop, 48 + c.MemoHeight + 8) << c.Name;
  }
}

// A button is 81 px wide, or its caption's width plus 10 when that is more: 14 characters give 94
// and "&Yes" stays at 81. Buttons follow one another 8 px apart, and the last one ends 8 px from
// the right edge.
TEST(MessageLayout, AnswerButtonsStandRightAlignedUnderTheText) {
  const TMsgDlgLayout layout =
      LayoutMessageView(Entry("Replace?", {"&Yes", std::string(14, 'a'), std::string(20, 'n')}), FixedMeasure());
  ASSERT_EQ(layout.Answers.size(), 3u);
  EXPECT_EQ(layout.Answers[0].Width, 81);
  EXPECT_EQ(layout.Answers[1].Width, 14 * 6 + 10);
  EXPECT_EQ(layout.Answers[2].Width, 20 * 6 + 10);
  for (std::size_t k = 1; k < 3; ++k)
    EXPECT_EQ(layout.Answers[k].Left, layout.Answers[k - 1].Left + layout.Answers[k - 1].Width + 8);
  EXPECT_EQ(layout.Answers[2].Left + layout.Answers[2].Width + 8, layout.ClientWidth);
}

// A single 10 MiB line is capped at the screen width minus 16. The largest string the measurer
// sees stays under 1 MiB, so the layout stops measuring once the screen is full.
TEST(MessageLayout, ATenMegabyteMessageIsCutToTheWorkArea) {
  int longestMeasured = 0;
  TMsgDlgMeasure measure = FixedMeasure();
  measure.TextWidth = [&](const std::string& Text) {
    longestMeasured = std::max(longestMeasured, int(Text.size()));
    return int(Text.size()) * 6;
  };
  const std::string huge(10 << 20, 'x');
  const TMsgDlgLayout oneLine = LayoutMessageView(Entry(huge), measure);
  EXPECT_EQ(oneLine.ClientWidth, 1024 - 16);
  EXPECT_LT(longestMeasured, 1 << 20);  // the line's width past the screen is not measured whole
  std::string lines = huge;
  // A newline at every 81st byte makes 80-byte lines, about 129 000 of them, which forces the
  // scroll bar and a height that, with the 30 px frame, still fits 768.
  for (std::size_t i = 80; i < lines.size(); i += 81) lines[i] = '\n';
  const TMsgDlgLayout manyLines = LayoutMessageView(Entry(lines), measure);
  EXPECT_TRUE(manyLines.ScrollBar);
  EXPECT_LE(manyLines.ClientHeight + 30, 768);
}

TEST(MessageTimeLeft, CountsDownWholeSecondsFromTheLastActivity) {
  struct Case {
    std::uint16_t TimeLeft;
    std::int64_t SinceActivity;
    const char* Text;
  };
  // Shows TimeLeft minus one, less the whole seconds since the last activity, floored at 0:00: 15
  // with 999 ms gives 0:14 and with 1000 ms gives 0:13. A TimeLeft of 0 shows nothing, and 90
  // shows 1:29.
  for (const Case& c : {Case{15, 0, "0:14"}, Case{15, 1, "0:14"}, Case{15, 999, "0:14"}, Case{15, 1000, "0:13"},
                        Case{15, 14999, "0:00"}, Case{15, 20000, "0:00"}, Case{0, 0, ""}, Case{90, 0, "1:29"}})
    EXPECT_EQ(TimeLeftText(c.TimeLeft, 5000000 + c.SinceActivity, 5000000), c.Text) << c.TimeLeft << " " << c.SinceActivity;
}

namespace {
// The real dialog as the presenter, a fake clock and an empty history.
class MessageDialog : public ::testing::Test {
 protected:
  // Every test starts with no history and no IgnoreAll mode, so indexes into Ignores count from
  // this test's own messages.
  void SetUp() override {
    Ignores.clear();
    IgnoreAll = 0;
    InstallMessageDialog();
  }
  void TearDown() override {
    MessagePresenter = nullptr;
    Ignores.clear();
    IgnoreAll = 0;
  }
  // One event of the dialog's countdown timer after Ms milliseconds.
  static void Tick(std::int64_t Ms) {
    TFakeClock::Advance(Ms);
    // Instance() is null when no idle timer exists; Pass runs one timer event, which is what
    // updates the countdown.
    if (TDIdleTimer* idle = TDIdleTimer::Instance()) idle->Pass();
  }
  TFakeClock Clock;
};

// A control and its designed rectangle in unscaled pixels; the first test scales each one to the
// form before comparing.
struct TPlace {
  QWidget* Control;
  QRect Geometry;
};
}  // namespace

TEST_F(MessageDialog, ASingleShortMessageHasTheDesignedComponentsAndSize) {
  TMsgDlgDriver driver({[](TfMsgDlg& d) {
    const TPlace places[] = {
        {d.Bevel1, {8, 4, 145, 93}},         {d.LabelMessage, {16, 7, 129, 19}}, {d.ButtonLeft, {16, 32, 19, 19}},
        {d.EditIndex, {40, 32, 37, 21}},     {d.ButtonRight, {80, 32, 19, 19}},  {d.PanelCount, {112, 32, 33, 21}},
        {d.ButtonExit, {16, 64, 129, 23}},   {d.Image, {160, 8, 32, 32}},         {d.LabelTimeLeft, {200, 8, 73, 17}},
        {d.PanelTimeLeft, {200, 24, 73, 17}}, {d.LabelCreated, {280, 8, 153, 17}}, {d.PanelCreated, {280, 24, 153, 17}},
    };
    // The designed places, drawn at the form's scale.
    const auto designed = [&d](QRect Place) { return TDForm::ScaleRect(Place, d.LayoutScale()); };
    // A label whose text needs more is widened and pushes what stands right of it along.
    for (const TPlace& p : places) {
      const QRect at = p.Control->geometry(), place = designed(p.Geometry);
      const std::string name = p.Control->objectName().toStdString();
      EXPECT_EQ(at.y(), place.y()) << name;
      EXPECT_EQ(at.height(), place.height()) << name;
      EXPECT_GE(at.x(), place.x()) << name;
      EXPECT_GE(at.width(), place.width()) << name;
    }
    EXPECT_LT(d.LabelTimeLeft->geometry().right(), d.LabelCreated->x());
    EXPECT_EQ(d.LabelX->pos(), designed({102, 35, 1, 1}).topLeft());
    const int width = designed({0, 0, 441, 1}).width();
    EXPECT_EQ(d.ClientWidth(), width);
    const int lineHeight = QFontMetrics(d.MemoMsg->font()).lineSpacing();
    const QRect memo = designed({160, 48, 1, 1});
    // The memo's right edge stops 2 px short of the client, and its height is three lines plus 6,
    // as in the layout for a one-line text.
    EXPECT_EQ(d.MemoMsg->geometry(), QRect(memo.x(), memo.y(), width - memo.x() - 2, 3 * lineHeight + 6));
    const QRect all = designed({8, 8, 145, 23});
    EXPECT_EQ(d.ButtonAll->geometry(),
              QRect(all.x(), d.MemoMsg->geometry().bottom() + 1 + all.y(), all.width(), all.height()));
    // ButtonAll sits the designed 8 px below the memo, and the client ends 31 designed px below
    // ButtonAll's top.
    EXPECT_EQ(d.ClientHeight(), d.ButtonAll->y() + designed({0, 0, 1, 31}).height());
    ASSERT_EQ(d.AnswerButtons.size(), 1u);
    // The answer ends 8 designed pixels from the right edge, on ButtonAll's row.
    const QSize answer = designed({0, 0, 81, 23}).size();
    const int gap = designed({0, 0, 8, 1}).width();
    EXPECT_EQ(d.AnswerButtons[0]->geometry(), QRect(QPoint(width - gap - answer.width(), d.ButtonAll->y()), answer));
    // A single button is both the default and the cancel button, so Enter and Escape both give it.
    EXPECT_TRUE(d.AnswerButtons[0]->isDefault() && d.AnswerButtons[0]->Cancel);
    EXPECT_EQ(d.Caption(), "Information");
    EXPECT_FALSE(d.Image->pixmap().isNull());
    EXPECT_EQ(d.EditIndex->Text(), "1");
    EXPECT_EQ(d.PanelCount->Text(), "1");
    // A fresh 15-second message shows 0:14, as TimeLeftText does with no time passed.
    EXPECT_EQ(d.PanelTimeLeft->Caption(), "0:14");
    EXPECT_EQ(d.PanelCreated->Caption(), DateTimeToText(Ignores[0].DateTime, 0, ofRegional));
    EXPECT_EQ(d.MemoMsg->toPlainText(), "Saved.");
    EXPECT_EQ(d.focusWidget(), d.AnswerButtons[0]);  // the focus within the dialog
    // Click returns a step, so calling it with d clicks OK from inside this step.
    TMsgDlgDriver::Click("OK")(d);
  }});
  Information("Saved.");
  EXPECT_TRUE(driver.Finished());
  // OK is button 0, and an answered message keeps no time left.
  EXPECT_EQ(Ignores[0].Result, 0);
  EXPECT_EQ(Ignores[0].TimeLeft, 0);
}

TEST_F(MessageDialog, ParametersAreBoldAndColouredInQuotes) {
  TMsgDlgDriver driver({[](TfMsgDlg& d) {
                          const QString text = d.MemoMsg->toPlainText();
                          EXPECT_EQ(text, "% and 'second'");
                          QTextCursor cursor(d.MemoMsg->document());
                          // charFormat gives the format of the character before the cursor, so the
                          // +1 lands on the 's' of "second"; position 1 is the unquoted '%'.
                          cursor.setPosition(text.indexOf("second") + 1);
                          const QTextCharFormat format = cursor.charFormat();
                          EXPECT_EQ(format.fontWeight(), QFont::Bold);
                          EXPECT_EQ(format.foreground().color(), ToQColor(MixColors(clWindowText, SpectrumColor(128))));
                          cursor.setPosition(1);
                          EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
                        },
                        TMsgDlgDriver::Click("OK")});
  Warning("%3 and %2", {"first", "second"});
  EXPECT_TRUE(driver.Finished());
}

// While a dialog is open, each DoMessage only queues and returns -1, so the sum is -2. After No
// answers the first message, the queued ones follow, with the count showing 3, and each gets its
// own OK.
TEST_F(MessageDialog, MessagesRaisedWhileOpenAreAnsweredInTurnAndEachCallerGetsItsOwnAnswer) {
  int queued = 0;
  TMsgDlgDriver driver({[&](TfMsgDlg&) {
                          queued = DoMessage("Queued A", {}, 15, {"OK"}, mlWarning, false)   // not shown now
                                   + DoMessage("Queued B", {}, 15, {"OK"}, mlWarning, false);
                        },
                        TMsgDlgDriver::Click("No"),
                        [](TfMsgDlg& d) {
                          EXPECT_EQ(d.MemoMsg->toPlainText(), "Queued A");
                          EXPECT_EQ(d.PanelCount->Text(), "3");
                          TMsgDlgDriver::Click("OK")(d);
                        },
                        [](TfMsgDlg& d) {
                          EXPECT_EQ(d.MemoMsg->toPlainText(), "Queued B");
                          TMsgDlgDriver::Click("OK")(d);
                        }});
  EXPECT_EQ(Confirmation("Overwrite?", ButtonSet({mbYes, mbNo})), mbNo);
  EXPECT_TRUE(driver.Finished());
  EXPECT_EQ(queued, -2);
  ASSERT_EQ(Ignores.size(), 3u);
  EXPECT_EQ(Ignores[1].Result, 0);
  EXPECT_EQ(Ignores[2].Result, 0);
}

// Enter from the index field picks the first button (Yes), Escape picks the last (Cancel, index
// 2).
TEST_F(MessageDialog, EnterAnswersWithTheFirstButtonAndEscapeWithTheLast) {
  TMsgDlgDriver enter({[](TfMsgDlg& d) { QTest::keyClick(d.EditIndex, Qt::Key_Return); }});
  EXPECT_EQ(Confirmation("Continue?", ButtonSet({mbYes, mbNo, mbCancel})), mbYes);
  EXPECT_TRUE(enter.Finished());
  TMsgDlgDriver escape({[](TfMsgDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }});
  EXPECT_EQ(Confirmation("Continue?", ButtonSet({mbYes, mbNo, mbCancel})), mbCancel);
  EXPECT_TRUE(escape.Finished());
  EXPECT_EQ(Ignores.back().Result, 2);
}

// Pressing ButtonAll before answering stores No for the raw text "Delete %1?". The same text then
// returns No with no dialog and no new history entry, while different text is shown as usual.
TEST_F(MessageDialog, UseAnswerForAllReusesTheAnswerForTheSameTextOnly) {
  TMsgDlgDriver driver({[](TfMsgDlg& d) {
                          QTest::mouseClick(d.ButtonAll, Qt::LeftButton);
                          EXPECT_TRUE(d.ButtonAll->Down());
                          TMsgDlgDriver::Click("No")(d);
                        },
                        TMsgDlgDriver::Click("Yes")});
  EXPECT_EQ(Confirmation("Delete %1?", ButtonSet({mbYes, mbNo})), mbNo);
  EXPECT_EQ(IgnoreAll, 1);
  EXPECT_EQ(Ignores[0].Ignore, 1);
  EXPECT_EQ(Confirmation("Delete %1?", ButtonSet({mbYes, mbNo})), mbNo);  // not shown, not added
  EXPECT_EQ(Ignores.size(), 1u);
  EXPECT_EQ(Confirmation("Keep?", ButtonSet({mbYes, mbNo})), mbYes);
  EXPECT_TRUE(driver.Finished());
}

// Holding Shift turns ButtonAll into Never Show and ButtonExit into Terminate; releasing it brings
// back the normal captions. Never Show sets IgnoreAll to 2. After that, a question is answered
// Cancel without a dialog but is still added to the history.
TEST_F(MessageDialog, NeverShowWithShiftSilencesTheRestOfTheRun) {
  TMsgDlgDriver driver({[](TfMsgDlg& d) {
    QTest::keyPress(d.EditIndex, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(d.ShiftMode());
    EXPECT_EQ(d.ButtonAll->Caption(), "Never Show");
    EXPECT_EQ(d.ButtonExit->Caption(), "Terminate");
    QTest::mouseClick(d.ButtonAll, Qt::LeftButton);
    TMsgDlgDriver::Click("OK")(d);
    QTest::keyRelease(&d, Qt::Key_Shift);
    EXPECT_FALSE(d.ShiftMode());
    EXPECT_EQ(d.ButtonAll->Caption(), "&Use Answer for All");
    EXPECT_EQ(d.ButtonExit->Caption(), "Close &Program");
  }});
  Warning("Noisy");
  EXPECT_TRUE(driver.Finished());
  EXPECT_EQ(IgnoreAll, 2);
  EXPECT_EQ(Ignores[0].Ignore, 2);
  EXPECT_EQ(Confirmation("Shown?", ButtonSet({mbYes, mbNo})), mbCancel);
  EXPECT_EQ(Ignores.size(), 2u);
}

// After 10 s the panel shows 0:04; a mouse move over the memo resets it to 0:14. 14 s later it
// reads 0:00 with the dialog still open, and 1001 ms more closes it unanswered with Result -1.
TEST_F(MessageDialog, LeftAloneItClosesAfterFifteenSecondsAndMouseMovementRestartsTheCount) {
  bool open = false;
  TMsgDlgDriver driver({[&](TfMsgDlg& d) {
    Tick(10000);
    EXPECT_EQ(d.PanelTimeLeft->Caption(), "0:04");
    QTest::mouseMove(d.MemoMsg->viewport(), QPoint(5, 5));
    EXPECT_EQ(d.PanelTimeLeft->Caption(), "0:14");
    Tick(10000);
    Tick(4000);
    open = d.isVisible();
    EXPECT_EQ(d.PanelTimeLeft->Caption(), "0:00");
    Tick(1001);
  }});
  EXPECT_TRUE(ErrorRetry("Disk not ready"));  // timed out: the caller asks again
  EXPECT_TRUE(driver.Finished());
  EXPECT_TRUE(open);
  EXPECT_EQ(Ignores[0].Result, -1);
}

TEST_F(MessageDialog, AMessageLeftToTimeOutIsAnsweredOnceAndOnlyBrowsedLater) {
  // As a read of many files: each failure asks Retry or Ignore and is left alone.
  for (const char* file : {"/d/Tree1.txt", "/d/Tree2.txt"}) {
    // A tick past the whole 15 seconds leaves each IOErrorRetry unanswered; it returns false, so
    // the read goes on.
    TMsgDlgDriver driver({[](TfMsgDlg&) { Tick(15001); }});
    EXPECT_FALSE(IOErrorRetry(file, ENOENT));
    EXPECT_TRUE(driver.Finished());
  }
  {
    // A later message is answered, and the dialog closes: nothing older comes back.
    TMsgDlgDriver later({TMsgDlgDriver::Click("Yes"), [](TfMsgDlg& d) {
                           ADD_FAILURE() << "shown again: " << d.MemoMsg->toPlainText().toStdString();
                           d.close();
                         }},
                        2000);
    EXPECT_EQ(Confirmation("Generate the samples?", ButtonSet({mbYes, mbNo})), mbYes);
    EXPECT_EQ(later.Next, 1u);
  }
  // Browsed later, a timed-out message offers no answer.
  TMsgDlgDriver browse({[](TfMsgDlg& d) {
    // ShowMessages opens on the newest of three entries, so two steps left reach the first.
    // Timed-out entries show no pressed answer and disabled buttons.
    QTest::mouseClick(d.ButtonLeft, Qt::LeftButton);
    QTest::mouseClick(d.ButtonLeft, Qt::LeftButton);
    EXPECT_EQ(d.Shown(), 0u);
    EXPECT_FALSE(d.AnswerButtons[0]->isEnabled() || d.AnswerButtons[1]->isEnabled());
    EXPECT_FALSE(d.AnswerButtons[0]->Down() || d.AnswerButtons[1]->Down());
    EXPECT_FALSE(d.ButtonAll->isEnabled());
    d.close();
  }});
  ShowMessages();
  EXPECT_TRUE(browse.Finished());
  EXPECT_EQ(Ignores[0].Result, -1);
  EXPECT_EQ(Ignores[1].Result, -1);
}

// On time-out the dialog moves to the message queued behind, with a fresh 0:14 and buttons
// enabled. The left-alone question returns Cancel with Result -1.
TEST_F(MessageDialog, TimingOutGoesOnToTheMessagesQueuedBehind) {
  TMsgDlgDriver driver({[](TfMsgDlg&) {
                          Warning("Queued while open");
                          Tick(15001);
                        },
                        [](TfMsgDlg& d) {
                          EXPECT_EQ(d.MemoMsg->toPlainText(), "Queued while open");
                          EXPECT_EQ(d.PanelTimeLeft->Caption(), "0:14");
                          EXPECT_TRUE(d.AnswerButtons[0]->isEnabled());
                          TMsgDlgDriver::Click("OK")(d);
                        }});
  EXPECT_EQ(Confirmation("Left alone?", ButtonSet({mbYes, mbNo})), mbCancel);
  EXPECT_TRUE(driver.Finished());
  ASSERT_EQ(Ignores.size(), 2u);
  EXPECT_EQ(Ignores[0].Result, -1);
  EXPECT_EQ(Ignores[1].Result, 0);
}

// Clicking the time panel stops the count, so 60 s pass with the dialog still open. A click on the
// bare background near the bottom-left then sets TimeLeft to 0 and blanks the panel.
TEST_F(MessageDialog, ClickingTheTimeStopsTheCountAndTheBackgroundRemovesTheLimit) {
  TMsgDlgDriver driver({[&](TfMsgDlg& d) {
                          QTest::mouseClick(d.PanelTimeLeft, Qt::LeftButton);
                          Tick(60000);
                          EXPECT_TRUE(d.isVisible());
                          QTest::mouseClick(d.Client(), Qt::LeftButton, {}, QPoint(2, d.ClientHeight() - 2));
                          EXPECT_EQ(Ignores[0].TimeLeft, 0);
                          EXPECT_EQ(d.PanelTimeLeft->Caption(), "");
                        },
                        TMsgDlgDriver::Click("OK")});
  Information("Read me slowly");
  EXPECT_TRUE(driver.Finished());
}

// Three entries already answered with button 1, and ShowMessages opens on the last. Browsing shows
// button 1 pressed and every answer disabled. Pasting "1+2" lands on the third message. Text that
// is not yet a valid number leaves the view where it was and adds no message.
TEST_F(MessageDialog, PagingShowsAnsweredMessagesPressedAndDisabled) {
  for (const char* text : {"First", "Second", "Third"}) {
    TIgnore entry = Entry(text, {"&Yes", "&No"});
    entry.Result = 1;
    Ignores.push_back(entry);
  }
  TMsgDlgDriver driver({[](TfMsgDlg& d) {
    EXPECT_EQ(d.Shown(), 2u);
    QTest::mouseClick(d.ButtonLeft, Qt::LeftButton);
    EXPECT_EQ(d.Shown(), 1u);
    EXPECT_EQ(d.EditIndex->Text(), "2");
    EXPECT_TRUE(d.AnswerButtons[1]->Down());
    EXPECT_FALSE(d.AnswerButtons[0]->Down());
    EXPECT_FALSE(d.AnswerButtons[0]->isEnabled() || d.AnswerButtons[1]->isEnabled());
    EXPECT_FALSE(d.ButtonAll->isEnabled());
    QTest::mouseClick(d.ButtonLeft, Qt::LeftButton);
    QTest::mouseClick(d.ButtonLeft, Qt::LeftButton);
    EXPECT_EQ(d.Shown(), 0u);
    QTest::mouseClick(d.ButtonRight, Qt::LeftButton);
    EXPECT_EQ(d.Shown(), 1u);
    QApplication::clipboard()->setText("1+2");
    d.EditIndex->selectAll();
    QTest::keySequence(d.EditIndex, QKeySequence::Paste);
    EXPECT_EQ(d.Shown(), 2u);
    // What is not (yet) the number of a message is passed over, not reported.
    for (const char* typed : {"9", "abc", "-"}) {
      d.EditIndex->selectAll();
      QTest::keyClicks(d.EditIndex, typed);
      EXPECT_EQ(d.Shown(), 2u) << typed;
    }
    EXPECT_EQ(Ignores.size(), 3u);
    d.EditIndex->selectAll();
    QTest::keyClicks(d.EditIndex, "1");
    EXPECT_EQ(d.Shown(), 0u);
    d.close();
  }});
  ShowMessages();
  EXPECT_TRUE(driver.Finished());
}

// The view is cut to the screen with a permanent scroll bar, yet the document keeps all 200 lines.
TEST_F(MessageDialog, TwoHundredLinesAreCutToTheWorkAreaWithAScrollBar) {
  TMsgDlgDriver driver({[](TfMsgDlg& d) {
                          EXPECT_EQ(d.MemoMsg->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
                          EXPECT_LE(d.height(), d.screen()->availableGeometry().height());
                          EXPECT_EQ(d.MemoMsg->document()->blockCount(), 200);
                        },
                        TMsgDlgDriver::Click("OK")});
  ErrorMessage(Lines(200));
  EXPECT_TRUE(driver.Finished());
}

// With no history, ShowMessages shows "No message found." as an information message.
TEST_F(MessageDialog, ViewMessagesWithAnEmptyHistorySaysSo) {
  TMsgDlgDriver driver({[](TfMsgDlg& d) {
    EXPECT_EQ(d.MemoMsg->toPlainText(), "No message found.");
    EXPECT_EQ(d.Caption(), "Information");
    TMsgDlgDriver::Click("OK")(d);
  }});
  ShowMessages();
  EXPECT_TRUE(driver.Finished());
}

// Without Shift, ButtonExit closes MainForm, and the open message is left with Result -1.
TEST_F(MessageDialog, ClosingTheMainFormFromTheDialogLeavesTheMessageUnanswered) {
  TDForm main("fMainForDialog");
  MainForm = &main;
  main.show();
  TMsgDlgDriver driver({[](TfMsgDlg& d) { QTest::mouseClick(d.ButtonExit, Qt::LeftButton); }});
  Information("Quit from here");
  EXPECT_TRUE(driver.Finished());
  EXPECT_FALSE(main.isVisible());
  EXPECT_EQ(Ignores[0].Result, -1);
}

// The threadsafe style runs the death test in a freshly started process. Shift with ButtonExit
// must exit with code 1 before std::exit(0) is reached.
TEST_F(MessageDialog, TerminateEndsTheProcessAtOnceWithExitCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TDForm main("fMainToTerminate");
  EXPECT_EXIT(
      {
        TMsgDlgDriver driver({[](TfMsgDlg& d) {
          QTest::keyPress(&d, Qt::Key_Shift, Qt::ShiftModifier);
          QTest::mouseClick(d.ButtonExit, Qt::LeftButton, Qt::ShiftModifier);
        }});
        Information("Terminate here");
        std::exit(0);
      },
      testing::ExitedWithCode(1), "");
}

// The worker blocks in Confirmation while the main thread runs an event loop that polls every 1 ms
// and quits after at most 10 s. On failure the worker is detached so join cannot block the run.
// The recorded thread id shows the dialog ran on the main thread.
TEST_F(MessageDialog, AWorkersQuestionIsAskedOnTheMainThread) {
  std::thread::id shownOn;
  TMsgDlgDriver driver({[&](TfMsgDlg& d) {
    shownOn = std::this_thread::get_id();
    TMsgDlgDriver::Click("No")(d);
  }});
  std::atomic<int> answer = -1;
  std::thread worker([&] { answer = Confirmation("Asked from a worker?", ButtonSet({mbYes, mbNo})); });
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (answer != -1) loop.quit();
  });
  poll.start(1);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // fails instead of hanging
  loop.exec();
  if (answer == -1) {
    worker.detach();
    FAIL() << "the worker got no answer";
  }
  worker.join();
  EXPECT_EQ(answer, mbNo);
  EXPECT_EQ(shownOn, std::this_thread::get_id());
  EXPECT_TRUE(driver.Finished());
}

// 10 MiB with a newline every 5000 bytes after the first 100 gives lines both long and many. The
// window must fit the screen's available area while the memo keeps every byte.
TEST_F(MessageDialog, ATenMegabyteMessageOpensCutToTheWorkArea) {
  std::string huge(10 << 20, 'x');
  for (std::size_t i = 100; i < huge.size(); i += 5000) huge[i] = '\n';  // long lines, and many
  TMsgDlgDriver driver({[](TfMsgDlg& d) {
                          const QRect area = d.screen()->availableGeometry();
                          EXPECT_LE(d.width(), area.width());
                          EXPECT_LE(d.height(), area.height());
                          EXPECT_EQ(d.MemoMsg->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
                          EXPECT_EQ(std::size_t(d.MemoMsg->toPlainText().size()), std::size_t(10 << 20));
                        },
                        TMsgDlgDriver::Click("OK")});
  ErrorMessage(huge);
  EXPECT_TRUE(driver.Finished());
}

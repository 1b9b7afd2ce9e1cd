// Every window the program has, in English and in Czech: each visible text is shown whole and
// each control lies inside its window's client area. CTest runs these once more at 200 %.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MsgDlgDriver.h"
#include "SystemLanguage.h"
#include "app/uMain.h"
#include "core/uMsg.h"
#include "files/uFiles.h"
#include "gfx/uGraph.h"
#include "shell/uDictionary.h"
#include "shell/uGlobalOptions.h"
#include "shell/uParams.h"
#include "shellui/uAbout.h"
#include "shellui/uCommon.h"
#include "shellui/uMsgDlg.h"
#include "shellui/uOptionRow.h"
#include "shellui/ufOptions.h"
#include "shellui/ufSounds.h"
#include "solver/uTreeSolver.h"
#include "ui/fFind.h"
#include "ui/uDImage.h"
#include "ui/uDView.h"
#include "ui/uGColor.h"
#include "ui/uGetInt.h"
#include "ui/uGetStr.h"
#include "ui/uGetTime.h"
#include "ui/uSysInfo.h"
#include "ui/ufTreePicture.h"

namespace {
// List that NoteShortened fills during one Check; it is null outside a test, so the hook then
// records nothing.
std::vector<std::string>* ShortenedTexts = nullptr;

// Set as OnTextShortened, so the program reports here each text it had to shorten while painting.
void NoteShortened(std::string_view Text) {
  if (ShortenedTexts) ShortenedTexts->emplace_back(Text);
}

// What a Qt control needs for its text on one line.
std::optional<QString> CutQtText(const QWidget& Control) {
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(&Control)) {
    // Wrapping and rich-text labels are not checked, since their size hint is not a one-line
    // width.
    if (label->wordWrap() || label->textFormat() == Qt::RichText) return std::nullopt;
    text = label->text();
  } else if (const auto* box = qobject_cast<const QGroupBox*>(&Control))
    text = box->title();
  else if (qobject_cast<const QCheckBox*>(&Control))
    text = static_cast<const QCheckBox&>(Control).text();
  else
    return std::nullopt;
  // A text is reported only when the control asks for more width than it has, e.g. hint 120
  // against width 100; blank texts never count.
  if (text.trimmed().isEmpty() || Control.sizeHint().width() <= Control.width()) return std::nullopt;
  return text;
}

// Formats a rectangle as width x height + x + y, e.g. "80x20+8+8", for the fault messages.
std::string Text(QRect Place) {
  return std::to_string(Place.width()) + "x" + std::to_string(Place.height()) + "+" + std::to_string(Place.x()) + "+" +
         std::to_string(Place.y());
}

// The parameter picks the language: false runs the C locale, true runs Czech.
class WindowFit : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The language is set before the dictionary is created so the dictionary loads it; TearDown
    // undoes both in reverse order.
    Language.emplace(Czech() ? "cs_CZ.UTF-8" : "C");
    Dictionary = new TDictionary();
    ShortenedTexts = &Shortened;
    OnTextShortened = NoteShortened;
  }
  void TearDown() override {
    OnTextShortened = nullptr;
    ShortenedTexts = nullptr;
    delete Dictionary;
    Dictionary = nullptr;
    Language.reset();
  }
  // GetParam is static in TestWithParam, so this helper can be static too.
  static bool Czech() { return GetParam(); }

  // Paints the shown window whole, then looks at every visible control.
  void Check(QWidget& Window, const std::string& What) {
    // Shortened texts belong to one window, so the list starts empty on every Check.
    Shortened.clear();
    if (!Window.isVisible()) Window.show();
    QApplication::processEvents();
    // Painting the window into a pixmap makes the program call OnTextShortened for each text it
    // cuts.
    Window.grab();
    std::sort(Shortened.begin(), Shortened.end());
    // Sorted and de-duplicated so a text painted more than once is reported once.
    Shortened.erase(std::unique(Shortened.begin(), Shortened.end()), Shortened.end());
    for (const std::string& text : Shortened) Faults.push_back(What + ": \"" + text + "\" is shortened");
    const auto* form = dynamic_cast<const TDForm*>(&Window);
    // For program forms the controls are checked inside the client widget, against its own
    // rectangle from the origin; other windows use their whole rect.
    const QWidget& client = form ? *form->Client() : Window;
    const QRect area = form ? QRect(QPoint(), client.size()) : Window.rect();
    // Only direct children are checked against the area, because only their geometry is in the
    // client's coordinates.
    for (const QWidget* control : client.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // Hidden controls and child windows are skipped; child windows are checked on their own.
      if (!control->isVisibleTo(&Window) || control->isWindow()) continue;
      if (!area.contains(control->geometry()))
        Faults.push_back(What + ": " + control->objectName().toStdString() + " lies outside the client area (" +
                         Text(control->geometry()) + " in " + Text(area) + ")");
    }
    // Every descendant is checked for cut text, but only those belonging to this window and not to
    // a window inside it.
    for (const QWidget* control : Window.findChildren<QWidget*>()) {
      if (!control->isVisibleTo(&Window) || control->window() != &Window) continue;
      if (const std::optional<QString> cut = CutQtText(*control))
        Faults.push_back(What + ": \"" + cut->toStdString() + "\" does not fit");
    }
    // The menu bar's size hint is compared with the whole form's width.
    if (form && form->findChild<QMenuBar*>() &&
        form->findChild<QMenuBar*>()->sizeHint().width() > form->width())
      Faults.push_back(What + ": the menu bar does not fit");
  }

  // Gathers every fault into one failure message, so a single run lists all problems across the
  // windows.
  void ExpectNoFaults() {
    std::string all;
    for (const std::string& fault : Faults) all += fault + "\n";
    EXPECT_TRUE(Faults.empty()) << Faults.size() << " faults:\n" << all;
  }

  std::vector<std::string> Faults;

 private:
  std::vector<std::string> Shortened;
  std::optional<TSystemLanguage> Language;
};

TEST_P(WindowFit, TheMainWindowAndItsMessages) {
  TfMain form;
  CommonForm(form);
  Check(form, "main window");

  // The presenter in place is kept so it can be put back once the dialogs are done.
  TMessagePresenter* answering = MessagePresenter;
  InstallMessageDialog();
  Ignores.clear();
  int shown = 0;
  // Each dialog is checked while shown, then its first button is clicked so the call that opened
  // it returns.
  TMsgDlgDriver::TAction checkAndAnswer = [this, &shown](TfMsgDlg& Dialog) {
    Check(Dialog, "message dialog " + std::to_string(++shown));
    Dialog.AnswerButtons.at(0)->click();
  };
  // Three actions, one for each dialog the three calls below are expected to open; Finished checks
  // that all three ran.
  TMsgDlgDriver driver(std::vector<TMsgDlgDriver::TAction>(3, checkAndAnswer));
  Information("The samples were generated.");
  const TArrayOfString answers(DlgButtonCaptions.begin(), DlgButtonCaptions.end());
  // The two file names fill %1 and %2, so the dialog measures the text as it is shown.
  DoMessage("Replace %1 with %2?", {"Tree0-3.txt", "Tree0-4.txt"}, 15, answers, mlConfirmation, false);
  HelpParams();
  EXPECT_TRUE(driver.Finished());
  MessagePresenter = answering;
  // Cleared again so the next test starts with no message entries.
  Ignores.clear();
  ExpectNoFaults();
}

TEST_P(WindowFit, TheOptionsDialogs) {
  TDForm owner("fOwner");
  TfOptions global(&owner, "Global Options", GlobalOptions, GlobalParams, GlobalOptionChanged, {});
  Check(global, "Global Options");

  // One option of every kind, so each kind of row is laid out and checked.
  const std::vector<TOption> options = {{"ShowGrid", vsCheck, 1, 0, 0, "", ""},
                                        {"TreeDepth", vsSpin, 12, 1, 24, "", ""},
                                        {"SampleKind", vsCombo, 0, 0, 2, "Full\tThinned\tSingle path", ""},
                                        {"ClearHistory", vsButton, 0, 0, 0, "", ""},
                                        {"TreeFile", vsFilename, 0, 0, 0, "", ""},
                                        {"AutoSavePeriod", vsTime, 300000, 0, 86400000, "", ""},
                                        {"GridColor", vsColor, 0xC0C0C0, 0, 0xFFFFFF, "", ""}};
  std::vector<TParam> params(options.size());
  // The params take the options' default values before the dialog reads them.
  DefaultOptions(options, params);
  TfOptions kinds(&owner, "Options of Every Kind", options, params, {}, {});
  Check(kinds, "options dialog");
  ExpectNoFaults();
}

TEST_P(WindowFit, TheValueAndColourDialogs) {
  TDForm owner("fOwner");
  std::int64_t number = 25;
  GetNumber("Spin Count", number, 0, 10, 100, [](std::int64_t) {});
  Check(*fGetInt, "number dialog");
  fGetInt->close();
  std::int64_t period = 5400500;
  GetTime("Reading Period", period, 0, 60000, 36000000, [](std::int64_t) {});
  Check(*fGetTime, "duration dialog");
  fGetTime->close();
  // GetStr does not return until its dialog closes, so the check is queued on the event loop to
  // run while the dialog is open; with no dialog the timer does nothing.
  QTimer::singleShot(0, qApp, [this] {
    if (!fGetStr) return;
    Check(*fGetStr, "text dialog");
    fGetStr->close();
  });
  std::string text = "secret";
  GetStr("Proxy Password", text, "", true);
  TColor color = clSkyBlue;
  GetColor("Enter color", color, clBtnFace, [](TColor) {});
  Check(*GColorDialog(), "colour dialog");
  GColorDialog()->close();
  ExpectNoFaults();
}

TEST_P(WindowFit, TheAboutSoundsAndSystemInformationWindows) {
  TfAbout about(nullptr);
  // Both pages of the About window are checked, since each shows different controls.
  for (std::int32_t page : {0, 1}) {
    about.SetPage(page);
    Check(about, "About page " + std::to_string(page));
  }
  TfSounds sounds;
  Check(sounds, "Sounds");
  TSystemInfo info;
  // Fixed values keep the window's texts the same on every machine that runs the test.
  info.Vendor = "GenuineIntel";
  info.Signature = 0x673;
  info.Cores = 2;
  info.OsVersion = {"Debian GNU/Linux 12 (bookworm)", "6.1.0-13-amd64"};
  TfSysInfo system(nullptr);
  system.Fill(info);
  Check(system, "system information");
  ExpectNoFaults();
}

TEST_P(WindowFit, TheFindDialogOverAGridAndTheViewer) {
  TDForm form("fGrid");
  form.SetClientSize(420, 200);
  auto* grid = new TDView("ViewGrid", form.Client());
  grid->setGeometry(8, 8, 404, 184);
  grid->AddColumn(Translate("File name"), 200, false, true, taLeftJustify);
  grid->AddColumn(Translate("Size"), 80, false, true, taRightJustify);
  // Cells are produced on demand, e.g. row 2 shows "Tree2.txt" and "200".
  grid->OnGetData = [](TDView&, std::string& Data, std::int32_t Column, std::int32_t Row, const TDRect&) {
    Data = Column == 0 ? "Tree" + std::to_string(Row) + ".txt" : std::to_string(Row * 100);
  };
  grid->SetRowCount(5);
  Check(form, "grid");
  TfFindDialog find;
  // The find dialog is given the grid's filter, as it would be when opened over a grid.
  find.SetFilter(&grid->Filter());
  Check(find, "find dialog");

  TDBitmap picture;
  picture.SetSize(400, 300, clBlue);
  TDForm viewerForm("fViewer");
  viewerForm.SetClientSize(340, 260);
  auto* viewer = new TDImage("ImageViewer", viewerForm.Client());
  viewer->setGeometry(10, 10, 320, 240);
  viewer->SetPicture(&picture);
  Check(viewerForm, "viewer");
  ExpectNoFaults();
}

TEST_P(WindowFit, TheTreePicture) {
  const std::string text = "(2,L) (9,) (4,R) ()\n";
  // The trees start with the text, no ranges and one file entry at offset 0; the solver's callback
  // adds each tree's range.
  TSolvedTrees trees{text, {}, {{"trees.txt", 0}}};
  SolveTrees(
      text, [](const std::string&, std::uint64_t) {}, {},
      [&](const TTreeRange& Range) { trees.Ranges.push_back(Range); });
  // The tree the solver left in the global Root is freed; the picture is given only the text and
  // the ranges.
  FreeTree(Root);
  TfTreePicture picture(nullptr);
  picture.SetTrees(&trees);
  Check(picture, "tree picture");
  ExpectNoFaults();
}

// The test names end in English or Czech rather than a number.
INSTANTIATE_TEST_SUITE_P(BothLanguages, WindowFit, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& Info) { return Info.param ? "Czech" : "English"; });
}  // namespace

/*
 * Checks the sounds dialog against a table of three entries named A, B and C, where only A and B
 * have wave files on disk. The fixture sets the program's table aside, writes the two waves and
 * builds the new table, and TearDown puts the old table back with a working copy of matching size.
 * The tests act on the dialog's working copy DSounds through its pop-up actions, grid cells and
 * buttons, then read back the recorders' played waves and event sounds, or the settings file. Some
 * tests also run the dialog modally, press buttons, or read settings that were changed on disk.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "core/uMsg.h"
#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "shell/RecordingOutput.h"
#include "shell/WaveBytes.h"
#include "shell/uSounds.h"
#include "shellui/ufSounds.h"
#include "ui/uDButton.h"
#include "ui/uDView.h"

namespace {
// Binary mode writes the bytes unchanged, so wave headers and the CRLF line ends of settings files
// arrive exactly as given.
void Put(const std::string& Path, const std::string& Bytes) { std::ofstream(Path, std::ios::binary) << Bytes; }
// Reads the whole file in binary, so the tests can search it for "\r\n" sequences as they were
// written.
std::string Get(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file dialog that shows nothing. Execute keeps the filter it was handed in Offered, answers
// with Choice as the file name, and always reports success.
class TChosenWave : public TFileDialog {
 public:
  bool Execute() override {
    Offered = Filter;
    FileName = Choice;
    return true;
  }
  std::string Choice, Offered;
};

// A table of three sounds: A and B have files, C names one that is missing.
class SoundsDialog : public testing::Test {
 protected:
  void SetUp() override {
    // The buttons' sounds come first, and keep their indices: the table below takes their place.
    TDButton("ButtonFirst", nullptr);
    Saved = std::move(Sounds);
    std::filesystem::create_directories(ProgramDir + "Sounds");
    // A is two samples long. B is 8000 samples at 8000 Hz, which is one second, so its Length cell
    // reads 0:01.000.
    Put(ProgramDir + "Sounds/A.wav", MonoPcm16Wave({100, 100}));
    Put(ProgramDir + "Sounds/B.wav", MonoPcm16Wave(std::vector<std::int16_t>(8000, 200), 8000));
    ResetTable();
  }
  // The dialog goes first, before the table it shows is freed. DSounds is resized to the restored
  // table, so later tests see a working copy of the same length.
  void TearDown() override {
    Dialog.reset();
    FreeSounds();
    delete std::exchange(IniFile, nullptr);
    Sounds = std::move(Saved);
    DSounds.assign(Sounds.size(), {});
    std::filesystem::remove_all(ProgramDir + "Sounds");
    std::filesystem::remove(SettingsFile());
  }
  // Each loop case starts from this state. Sounds and music are both on, so one click on
  // ButtonMusic turns music off and produces "Music=0".
  static void ResetTable() {
    FreeSounds();
    Ignores.clear();
    SoundsEnabled = SoundsMusic = true;
    AddSounds({"A", "B", "C"}, false);
  }
  static std::string SettingsFile() { return ProgramDir + "sounds-test.ini"; }
  // The grab paints the grid once after show, so cells, styles and widths are read from a grid
  // that has already been painted.
  void OpenDialog() {
    Dialog = std::make_unique<TfSounds>();
    Dialog->show();
    Dialog->DViewSounds->grab();
  }
  // Rows 0 and 2, as a click and a Ctrl+click select them.
  void SelectFirstAndLast() {
    Dialog->DViewSounds->Select(0, 0, Qt::NoModifier);
    Dialog->DViewSounds->Select(0, 2, Qt::ControlModifier);
  }
  // Calls the grid's data callback directly, as painting would, and returns the text of the cell
  // at Column, Row.
  std::string Cell(std::int32_t Column, std::int32_t Row) {
    std::string text;
    Dialog->DViewSounds->OnGetData(*Dialog->DViewSounds, text, Column, Row, {});
    return text;
  }
  TDView::TCellStyle Style(std::int32_t Column, std::int32_t Row) {
    TDView::TCellStyle style;
    Dialog->DViewSounds->OnGetCellStyle(*Dialog->DViewSounds, Column, Row, style);
    return style;
  }

  // Runs ShowSoundsDialog with Action queued into its modal loop: true when the action ended the
  // dialog. A watchdog ends it instead of hanging.
  static bool ClosedModallyBy(const std::function<void(TfSounds&)>& Action) {
    // The zero-delay timer fires only once ShowSoundsDialog has entered its modal loop, because
    // that call blocks until the dialog closes. acted is set only if a visible TfSounds was found.
    bool acted = false, timedOut = false;
    QTimer::singleShot(0, [&] {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* shown = dynamic_cast<TfSounds*>(window); shown && shown->isVisible()) {
          acted = true;
          Action(*shown);
        }
    });
    // If Action has not closed the dialog within 5000 ms, the watchdog cancels every TfSounds
    // window so ShowSoundsDialog returns. timedOut then makes the result false.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      timedOut = true;
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* shown = dynamic_cast<TfSounds*>(window)) shown->SetModalResult(mrCancel);
    });
    watchdog.start(5000);
    ShowSoundsDialog();
    return acted && !timedOut;
  }

  // Recorders is declared before Output and Events, so their initializers read a Recorders object
  // that is already constructed.
  std::vector<TSound> Saved;
  std::unique_ptr<TfSounds> Dialog;
  TInstalledRecorders Recorders;
  TRecordingWaveOutput* Output = Recorders.Output;
  TRecordingEventSound* Events = Recorders.Events;
};

// The grid has the focus and nothing of its own to cancel: Escape is the dialog's Cancel.
TEST_F(SoundsDialog, EscapeInTheGridClosesTheDialog) {
  EXPECT_TRUE(ClosedModallyBy([](TfSounds& Shown) {
    Shown.DViewSounds->setFocus();
    QTest::keyClick(Shown.DViewSounds, Qt::Key_Escape);
  }));
}

// Row 2 is C, whose file is missing: its file name cell is dimmed and its length reads 0:00.000,
// but its event name is not dimmed. Column 2 takes the grid width minus 234.
TEST_F(SoundsDialog, RowsShowTheWorkingCopy) {
  OpenDialog();
  EXPECT_EQ(Dialog->DViewSounds->RowCount, 3);
  EXPECT_EQ(Dialog->DViewSounds->Columns.size(), 4u);
  EXPECT_EQ(Dialog->DViewSounds->Columns[0].Width, 114);
  EXPECT_EQ(Dialog->DViewSounds->Columns[2].Width, Dialog->DViewSounds->width() - 234);
  EXPECT_EQ(Cell(0, 1), "B");
  EXPECT_EQ(Cell(1, 1), "Yes");
  EXPECT_EQ(Cell(2, 1), "Sounds/B.wav");
  EXPECT_EQ(Cell(3, 1), "0:01.000");
  EXPECT_EQ(Cell(3, 2), "0:00.000");
  EXPECT_FALSE(Style(2, 0).Dimmed);
  EXPECT_TRUE(Style(2, 2).Dimmed);
  EXPECT_FALSE(Style(0, 2).Dimmed);
}

// What each pop-up item does to the two selected rows; the middle row stays as it was.
TEST_F(SoundsDialog, PopupItemsActOnEverySelectedRow) {
  // A null FileName means the action leaves file names alone. "default" stands for each row's
  // DefaultFileName, and an empty name means the beep, which never counts as an existing file.
  const struct {
    TSoundAction Action;
    bool Enabled;
    const char* FileName;
  } cases[] = {
      {saDisable, false, nullptr},
      {saEnable, true, nullptr},
      {saSetBeep, true, ""},
      {saSetDefault, true, "default"},
      {saSelect, true, "Sounds/B.wav"},
  };
  OpenDialog();
  auto chooser = std::make_unique<TChosenWave>();
  TChosenWave& chosen = *chooser;
  chosen.Choice = ProgramDir + "Sounds/B.wav";
  Dialog->OpenDialog1 = std::move(chooser);
  SelectFirstAndLast();
  for (const auto& c : cases) {
    // The middle row is disabled again before every case, so any action that reached an unselected
    // row would show up.
    DSounds[1].Enabled = false;
    Dialog->PopupItems[c.Action]->trigger();
    for (std::size_t row : {0u, 2u}) {
      EXPECT_EQ(DSounds[row].Enabled, c.Enabled) << c.Action << " row " << row;
      if (!c.FileName) continue;
      const std::string expected = std::string(c.FileName) == "default" ? Sounds[row].DefaultFileName : c.FileName;
      EXPECT_EQ(DSounds[row].FileName, expected) << c.Action << " row " << row;
      EXPECT_EQ(DSounds[row].FileExists, FileExistsEx(expected) && !expected.empty()) << c.Action;
    }
    EXPECT_FALSE(DSounds[1].Enabled) << c.Action;
    EXPECT_EQ(DSounds[1].FileName, "Sounds/B.wav") << c.Action;
  }
  EXPECT_EQ(chosen.Offered, "Sound Wave (*.wav)|*.wav|All Files (*.*)|*.*");
  // saSelect runs last and sets row 0 to B.wav: 8000 samples at 8000 Hz gives 1000 ms.
  EXPECT_EQ(DSounds[0].Length, 1000u);
  ASSERT_NE(DSounds[2].Wave, nullptr);
  EXPECT_NE(DSounds[2].Wave->Samples, nullptr);
  // The table itself waits for Apply.
  EXPECT_EQ(Sounds[0].FileName, "Sounds/A.wav");
}

// All three rows are selected and row 2's name is emptied. The preview then plays A's and B's
// waves and falls back to the "bell" event for the nameless row. Rows are bold while
// Output->Queued is set, and clearing it removes the bold and changes the repainted image.
TEST_F(SoundsDialog, PreviewQueuesTheSelectedRowsAndShowsThemBoldWhilePlaying) {
  OpenDialog();
  SelectFirstAndLast();
  Dialog->DViewSounds->Select(0, 1, Qt::ControlModifier);
  DSounds[2].FileName = "";
  Dialog->PopupItems[saPreview]->trigger();
  ASSERT_EQ(Output->Played.size(), 2u);
  EXPECT_EQ(Output->Played[0].Samples16, (std::vector<std::int16_t>{100, 100}));
  EXPECT_EQ(Output->Played[1].Samples16.size(), 8000u);
  EXPECT_EQ(Events->Played, std::vector<std::string>{"bell"});
  EXPECT_TRUE(Style(0, 0).Bold);
  EXPECT_TRUE(Style(0, 1).Bold);
  EXPECT_FALSE(Style(0, 2).Bold);
  const QImage playing = Dialog->DViewSounds->grab().toImage();
  Output->Queued = false;
  EXPECT_FALSE(Style(0, 0).Bold);
  Dialog->DViewSounds->Invalidate();
  EXPECT_NE(Dialog->DViewSounds->grab().toImage(), playing);
}

TEST_F(SoundsDialog, DoubleClickPreviewsTheRow) {
  OpenDialog();
  TDView& grid = *Dialog->DViewSounds;
  // A double click comes after the press that selected the row.
  const QPoint row0(20, grid.RowHeight() * 3 / 2);
  QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, row0);
  // A single click only selects the row; only the double click plays it.
  EXPECT_TRUE(Output->Played.empty());
  QTest::mouseDClick(&grid, Qt::LeftButton, Qt::NoModifier, row0);
  ASSERT_EQ(Output->Played.size(), 1u);
  EXPECT_EQ(Output->Played[0].Samples16, (std::vector<std::int16_t>{100, 100}));
}

// UpdateChecks reads the row under the cursor. Row 0 is enabled and checks Enable; row 1 was
// disabled and checks Disable.
TEST_F(SoundsDialog, EnableAndDisableAreCheckedByTheCursorRow) {
  OpenDialog();
  DSounds[1].Enabled = false;
  for (std::int32_t row : {0, 1}) {
    Dialog->DViewSounds->Select(0, row, Qt::NoModifier);
    Dialog->UpdateChecks();
    EXPECT_EQ(Dialog->PopupItems[saEnable]->isChecked(), row == 0);
    EXPECT_EQ(Dialog->PopupItems[saDisable]->isChecked(), row == 1);
  }
}

// The settings file after the dialog, closed by each button, and shutdown.
TEST_F(SoundsDialog, ApplyAndOkReachTheSettingsFileCancelDoesNot) {
  // Every case disables rows A and C, sets both to the beep and turns music off before the case's
  // own clicks. Written says whether those changes must reach the file. No case may write a
  // "Reduce" key.
  const struct {
    const char* Case;
    std::vector<TDButton* TfSounds::*> Clicks;
    bool Written;
  } cases[] = {
      {"Cancel", {&TfSounds::ButtonCancel}, false},
      {"Apply, then Cancel", {&TfSounds::ButtonApply, &TfSounds::ButtonCancel}, true},
      {"OK", {&TfSounds::ButtonOk}, true},
  };
  for (const auto& c : cases) {
    ResetTable();
    IniFile = new TDIniFile(SettingsFile());
    OpenDialog();
    SelectFirstAndLast();
    Dialog->PopupItems[saDisable]->trigger();
    Dialog->PopupItems[saSetBeep]->trigger();
    QTest::mouseClick(Dialog->ButtonMusic, Qt::LeftButton);
    // Applies each pointer to member to the dialog to get the button to click.
    for (auto button : c.Clicks) QTest::mouseClick(Dialog.get()->*button, Qt::LeftButton);
    // The dialog and table are freed before Save, so the file holds only what Apply or OK handed
    // on.
    Dialog.reset();
    FreeSounds();
    IniFile->Save();
    const std::string text = Get(SettingsFile());
    EXPECT_EQ(text.find("A Enabled=0\r\n") != std::string::npos, c.Written) << c.Case << text;
    // C set to the beep is written with an empty value.
    EXPECT_EQ(text.find("\r\nC=\r\n") != std::string::npos, c.Written) << c.Case;
    EXPECT_EQ(text.find("Music=0") != std::string::npos, c.Written) << c.Case;
    EXPECT_EQ(text.find("Reduce"), std::string::npos) << c.Case;
    delete std::exchange(IniFile, nullptr);
    std::filesystem::remove(SettingsFile());
  }
}

// A settings file changed outside the program is read again: the open dialog shows what it says.
TEST_F(SoundsDialog, SettingsReadAgainRefreshTheOpenDialog) {
  Put(SettingsFile(), "[Sounds]\r\nMusic=1\r\n");
  IniFile = new TDIniFile(SettingsFile());
  OpenDialog();
  EXPECT_EQ(Cell(1, 0), "Yes");
  EXPECT_TRUE(Dialog->ButtonMusic->Down());
  // B now names a file that does not exist, so after Load its row is dimmed with a zero length.
  // Music=0 releases ButtonMusic.
  Put(SettingsFile(), "[Sounds]\r\nMusic=0\r\nA Enabled=0\r\nB=Sounds/Gone.wav\r\n");
  IniFile->Load();
  EXPECT_EQ(Cell(1, 0), "No");
  EXPECT_EQ(Cell(2, 1), "Sounds/Gone.wav");
  EXPECT_TRUE(Style(2, 1).Dimmed);
  EXPECT_EQ(Cell(3, 1), "0:00.000");
  EXPECT_FALSE(Dialog->ButtonMusic->Down());
}

// The grid's columns and the window's size are the dialog's own settings: they come back from disk.
TEST_F(SoundsDialog, ColumnsAndSizeComeBackFromTheSettingsFile) {
  IniFile = new TDIniFile(SettingsFile());
  OpenDialog();
  const QSize size = Dialog->size() + QSize(60, 40);
  Dialog->resize(size);
  Dialog->DViewSounds->Columns[0].Width = 150;
  Dialog->close();
  Dialog.reset();
  FreeSounds();
  // No Save is called here. Deleting IniFile is what is expected to leave an [fSounds] section in
  // the file.
  delete std::exchange(IniFile, nullptr);
  EXPECT_NE(Get(SettingsFile()).find("[fSounds]"), std::string::npos);
  ResetTable();
  IniFile = new TDIniFile(SettingsFile());
  OpenDialog();
  EXPECT_EQ(Dialog->DViewSounds->Columns[0].Width, 150);
  EXPECT_EQ(Dialog->size(), size);
}

TEST_F(SoundsDialog, ShowSoundsDialogRunsModallyUntilOk) {
  EXPECT_TRUE(ClosedModallyBy([](TfSounds& Shown) { Shown.ButtonOk->click(); }));
}

TEST_F(SoundsDialog, FreeSoundsAtShutdownClosesTheOpenDialog) {
  // FreeSounds called inside the modal loop must end the dialog and empty the table. TearDown then
  // restores the saved table.
  EXPECT_TRUE(ClosedModallyBy([](TfSounds&) { FreeSounds(); }));
  EXPECT_TRUE(Sounds.empty());
}

// The buttons' sounds are the table's first two entries here: A stands for "BDown", B for "BUp".
TEST_F(SoundsDialog, ButtonPlaysDownWhenPressedAndUpWhenReleasedOnceEach) {
  // The extra grabs repaint while the button is held and after it is released. The count of
  // exactly two plays shows that repainting does not sound again.
  TDButton button("ButtonPress", nullptr);
  button.resize(75, 25);
  button.grab();
  QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
  button.grab();
  button.grab();
  QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
  button.grab();
  button.grab();
  ASSERT_EQ(Output->Played.size(), 2u);
  // Stereo frames of A's two samples, then of B's 8000.
  EXPECT_EQ(Output->Played[0].Samples16.size(), 4u);
  EXPECT_EQ(Output->Played[1].Samples16.size(), 16000u);
}

TEST_F(SoundsDialog, ButtonsSoundFromTheirSideOfTheMonitor) {
  // Whichever entries the buttons registered, they play this one sound.
  TDButton probe("ButtonProbe", nullptr);
  // A single sample of 1000 makes each channel's share easy to read: at a screen edge one side
  // must stay under 60 and the other over 940.
  Put(ProgramDir + "Sounds/Side.wav", MonoPcm16Wave({1000}));
  for (TSound& sound : Sounds) {
    sound.FileName = "Sounds/Side.wav";
    sound.Enabled = true;
  }
  const QRect area = probe.screen()->availableGeometry();
  const struct {
    const char* Case;
    int Left;
    bool FromLeft;
  } cases[] = {{"left edge", area.left(), true}, {"right edge", area.right() - 74, false}};
  for (const auto& c : cases) {
    Output->Played.clear();
    TDButton button("ButtonSide", nullptr);
    button.setGeometry(c.Left, area.top() + 100, 75, 25);
    // Pressing the button and then painting it plays the down sound once, which is why exactly one
    // play is expected.
    button.setDown(true);
    button.grab();
    ASSERT_EQ(Output->Played.size(), 1u) << c.Case;
    const std::int16_t left = Output->Played[0].Samples16[0], right = Output->Played[0].Samples16[1];
    EXPECT_LT(c.FromLeft ? right : left, 60) << c.Case;
    EXPECT_GT(c.FromLeft ? left : right, 940) << c.Case;
  }
}
}  // namespace

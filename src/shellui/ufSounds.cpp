/*
 * Edits a working copy of the sound table (DSounds) in a four-column grid and writes it back only
 * through Apply or OK. The constructor fills the copy and points two global hooks at this dialog:
 * OnSoundsRead refills the grid and CloseSoundsDialog closes it with Cancel. The destructor
 * unhooks both. Pop-up items and a double click go through DoAction, which acts on every selected
 * row. Previews mark rows in Previewed, and a 100 ms timer repaints while any row plays so that a
 * bold name turns normal when its sound ends. The dialog's position and grid settings are read at
 * construction and saved when the program hides it.
 */
#include "shellui/ufSounds.h"

#include <QAction>
#include <QHideEvent>
#include <QMenu>

#include "core/uOutputFormat.h"
#include "core/uTranslate.h"
#include "files/uDIniFile.h"
#include "platform/WaveOutput.h"
#include "shell/uSounds.h"
#include "ui/uButtonRow.h"
#include "ui/uDButton.h"
#include "ui/uDIniFileUi.h"
#include "ui/uDView.h"
#include "ui/uDictionaryUi.h"
#include "ui/uOpenDialog.h"

namespace {
// Margin surrounds the grid; the bottom ButtonRowHeight pixels hold the Music button and the OK,
// Cancel and Apply row.
constexpr int Margin = 8, ButtonRowHeight = 40, PlayingCheckMs = 100;
// Event, Enabled and Length; File Name takes the rest.
constexpr int FixedColumnsWidth = 234;
// Column indexes, in the order CreateGrid adds the columns.
enum { ciEvent, ciEnabled, ciFileName, ciLength };
}  // namespace

TfSounds::TfSounds(QWidget* Owner) : TDForm("fSounds", Owner) {
  SetCaption("Sounds");
  setWindowFlags(Qt::Dialog);
  OpenDialog1 = std::make_unique<TOpenDialog>(this, "Select Sound");
  RegisterSoundsRW();
  FillWorkingCopy();
  // Previewed must match DSounds in size, since Preview indexes it without a bound check.
  Previewed.assign(DSounds.size(), false);
  CreateGrid();
  CreateMenu();
  CreateButtons();
  SetClientSize(520, 320);
  // The saved position and grid settings are read after the default client size is set, so the
  // saved ones are applied last.
  RWOptions(false);
  TranslateForm(*this);
  PlayingTimer.setInterval(PlayingCheckMs);
  connect(&PlayingTimer, &QTimer::timeout, this, [this] { WatchPlaying(); });
  // Both hooks capture this, which is why the destructor clears them before the dialog goes away.
  OnSoundsRead = [this] { Refill(); };
  CloseSoundsDialog = [this] { SetModalResult(mrCancel); };
}

TfSounds::~TfSounds() {
  OnSoundsRead = nullptr;
  CloseSoundsDialog = nullptr;
}

void TfSounds::CreateGrid() {
  DViewSounds = new TDView("DViewSounds", Client());
  // Event 114, Enabled 56 and Length 64 add up to FixedColumnsWidth; the 64 given to File Name is
  // replaced in Resized.
  DViewSounds->AddColumn("Event", 114, false, true, taLeftJustify);
  DViewSounds->AddColumn("Enabled", 56, false, true, taLeftJustify);
  DViewSounds->AddColumn("File Name", 64, false, true, taLeftJustify);
  DViewSounds->AddColumn("Length", 64, false, true, taRightJustify);
  DViewSounds->OnGetData = [this](TDView&, std::string& Data, std::int32_t Column, std::int32_t Row, const TDRect&) {
    GetData(Data, Column, Row);
  };
  DViewSounds->OnGetCellStyle = [this](TDView&, std::int32_t Column, std::int32_t Row, TDView::TCellStyle& Style) {
    Style.Bold = Column == ciEvent && RowPlaying(std::size_t(Row));
    Style.Dimmed = Column == ciFileName && !DSounds[std::size_t(Row)].FileExists;
  };
  DViewSounds->OnDblClick = [this](TDImage&) { DoAction(saPreview); };
  DViewSounds->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DViewSounds, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
    // Enable and Disable are checked from the cursor row just before the menu opens.
    UpdateChecks();
    PopupMenu1->popup(DViewSounds->mapToGlobal(At));
  });
  DViewSounds->SetRowCount(std::int32_t(DSounds.size()));
}

void TfSounds::CreateMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  const char* const items[][2] = {{"Preview1", "Preview"},   {"Enable1", "Enable"},           {"Disable1", "Disable"},
                                  {"Select1", "Select..."}, {"SetDefault1", "Set Default"}, {"SetBeep1", "Set Beep"}};
  // items is indexed by tag, so its order must follow TSoundAction from saPreview to saSetBeep.
  for (int tag = saPreview; tag <= saSetBeep; ++tag) {
    QAction* item = PopupMenu1->addAction(items[tag][1]);
    item->setObjectName(items[tag][0]);
    item->setData(tag);
    connect(item, &QAction::triggered, this, [this, tag] { DoAction(TSoundAction(tag)); });
    PopupItems[std::size_t(tag)] = item;
  }
  PopupItems[saEnable]->setCheckable(true);
  PopupItems[saDisable]->setCheckable(true);
}

void TfSounds::CreateButtons() {
  ButtonMusic = new TDButton("ButtonMusic", Client(), "&Music");
  ButtonMusic->AutoChange = true;
  ButtonMusic->SetDown(SoundsMusic);
  ButtonOk = new TDButton("ButtonOk", Client(), "&OK");
  ButtonOk->setDefault(true);
  ButtonCancel = new TDButton("ButtonCancel", Client(), "&Cancel");
  ButtonCancel->Cancel = true;
  ButtonApply = new TDButton("ButtonApply", Client(), "&Apply");
  // OK applies before closing, while Cancel closes without Apply, so the working copy's edits are
  // dropped.
  connect(ButtonOk, &QPushButton::clicked, this, [this] {
    Apply();
    SetModalResult(mrOk);
  });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  connect(ButtonApply, &QPushButton::clicked, this, [this] { Apply(); });
}

void TfSounds::Resized() {
  const int width = ClientWidth(), height = ClientHeight();
  DViewSounds->setGeometry(Margin, Margin, width - 2 * Margin, std::max(0, height - Margin - ButtonRowHeight));
  // Example: a 504-pixel grid gives File Name 504 - 234 = 270 pixels; a grid narrower than 237
  // pixels leaves it at 3.
  DViewSounds->Columns[ciFileName].Width = std::max(3, DViewSounds->width() - FixedColumnsWidth);
  DViewSounds->Resort();
  ButtonMusic->setGeometry(Margin, height - 32, 76, 24);
  QWidget* const row[] = {ButtonOk, ButtonCancel, ButtonApply};
  PlaceButtonRow(row, width, height);
}

// The event name comes from the sound table; the other columns come from the working copy.
void TfSounds::GetData(std::string& Data, std::int32_t Column, std::int32_t Row) const {
  const TDSound& sound = DSounds[std::size_t(Row)];
  switch (Column) {
    case ciEvent: Data = Sounds[std::size_t(Row)].Name; break;
    case ciEnabled: Data = Translate(sound.Enabled ? "Yes" : "No"); break;
    case ciFileName: Data = sound.FileName; break;
    default: Data = MsToText(sound.Length, 1, 3, false, ofRegional); break;
  }
}

bool TfSounds::RowPlaying(std::size_t Row) {
  // A row plays either as its event's sound or as part of the last preview; Previewed alone is not
  // enough, because the output may already have stopped.
  if (SoundPlaying(Row)) return true;
  TWaveOutput* output = WaveOutput();
  return Row < Previewed.size() && Previewed[Row] && output && output->Playing();
}

void TfSounds::UpdateChecks() {
  const std::int32_t row = DViewSounds->CursorRow;
  // With no cursor row, or one past the table, both items stay unchecked.
  const bool known = row >= 0 && std::size_t(row) < DSounds.size();
  PopupItems[saEnable]->setChecked(known && DSounds[std::size_t(row)].Enabled);
  PopupItems[saDisable]->setChecked(known && !DSounds[std::size_t(row)].Enabled);
}

void TfSounds::DoAction(TSoundAction Action) {
  // Select asks for one file for all selected rows, so it does not go through the loop below.
  if (Action == saSelect) {
    SelectFile();
    return;
  }
  if (Action == saPreview) {
    // A new preview stops whatever is playing and forgets the last preview's rows, so only the
    // rows queued now show bold.
    StopSound();
    Previewed.assign(DSounds.size(), false);
  }
  for (std::size_t row = 0; row < DSounds.size(); ++row) {
    if (!DViewSounds->Selected[row]) continue;
    switch (Action) {
      case saPreview: Preview(row); break;
      case saEnable: DSounds[row].Enabled = true; break;
      case saDisable: DSounds[row].Enabled = false; break;
      case saSetDefault: SetFile(row, Sounds[row].DefaultFileName); break;
      // saSetBeep lands here and clears the file name.
      default: SetFile(row, ""); break;
    }
  }
  // Starts the timer when a queued preview is playing.
  if (Action == saPreview) WatchPlaying();
  DViewSounds->Resort();
}

void TfSounds::Preview(std::size_t Row) {
  TDSound& sound = DSounds[Row];
  // A row is marked only when WaveOrDefaultSound gave a wave; a failed PlayWave is reported but
  // still marks the row.
  if (WaveOrDefaultSound(sound.FileName, sound.Wave)) {
    ReportPlayFailure(sound.FileName, PlayWave(sound.Wave));
    Previewed[Row] = true;
  }
}

void TfSounds::SetFile(std::size_t Row, const std::string& FileName) {
  TDSound& sound = DSounds[Row];
  sound.FileName = FileName;
  // The cached wave belonged to the old name, so it is dropped. An empty name counts as a missing
  // file with length 0.
  sound.Wave.reset();
  sound.FileExists = !FileName.empty() && FileExistsEx(FileName);
  sound.Length = sound.FileExists ? WaveLength(FileName) : 0;
}

void TfSounds::SelectFile() {
  const std::int32_t cursor = DViewSounds->CursorRow;
  // The dialog starts at the cursor row's file, or at SoundsDir when there is no cursor row or
  // that row has no file.
  std::string fileName = cursor >= 0 ? DSounds[std::size_t(cursor)].FileName : "";
  if (fileName.empty()) fileName = SoundsDir;
  OpenDialog1->Filter = SoundFilter + "|" + AllFilesFilter;
  // Cancelling the file dialog changes nothing.
  if (!ExecuteDialog(*OpenDialog1, fileName)) return;
  for (std::size_t row = 0; row < DSounds.size(); ++row) {
    if (!DViewSounds->Selected[row]) continue;
    SetFile(row, fileName);
    // SetFile drops the wave, so the wave is loaded again here for each selected row.
    DSounds[row].Wave = LoadSoundWave(fileName);
  }
  DViewSounds->Resort();
}

// The Music button's state is written together with the copy.
void TfSounds::Apply() { ApplyWorkingCopy(ButtonMusic->Down()); }

// Any unapplied edits in the grid are lost, and the rows of the old preview no longer count.
void TfSounds::Refill() {
  FillWorkingCopy();
  Previewed.assign(DSounds.size(), false);
  ButtonMusic->SetDown(SoundsMusic);
  DViewSounds->SetRowCount(std::int32_t(DSounds.size()));
}

void TfSounds::WatchPlaying() {
  bool playing = false;
  // The loop stops at the first playing row. The timer keeps running only while some row plays, so
  // it stops itself after the last sound ends.
  for (std::size_t row = 0; row < DSounds.size() && !playing; ++row) playing = RowPlaying(row);
  if (playing)
    PlayingTimer.start();
  else
    PlayingTimer.stop();
  DViewSounds->Invalidate();
}

void TfSounds::RWOptions(bool Save) {
  // Without an ini file nothing is read or saved.
  if (!IniFile) return;
  RWFormPos(*IniFile, *this, Save);
  DViewSounds->RWOptions(*IniFile, Save);
}

void TfSounds::hideEvent(QHideEvent* Event) {
  TDForm::hideEvent(Event);
  // Spontaneous hides come from the window system, such as minimizing; settings are saved only
  // when the program itself hides the dialog.
  if (!Event->spontaneous()) RWOptions(true);
}

void ShowSoundsDialog() {
  // The dialog lives on the stack, so its destructor unhooks the callbacks as soon as ShowModal
  // returns.
  TfSounds dialog(MainForm);
  dialog.ShowModal();
}

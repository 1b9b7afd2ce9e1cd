// The Sounds dialog: the sound table's entries in a grid, each enabled, disabled, previewed or
// given another wave file; Apply, OK and Cancel decide whether the table takes the changes.
#pragma once

#include <QTimer>
#include <array>
#include <memory>
#include <vector>

#include "files/uFiles.h"
#include "ui/uDForm.h"

class QAction;
class QMenu;
class TDButton;
class TDView;

// The pop-up items, by their tags.
enum TSoundAction { saPreview, saEnable, saDisable, saSelect, saSetDefault, saSetBeep };

class TfSounds : public TDForm {
 public:
  // Fills the working copy from the sound table and reads the dialog's own settings.
  explicit TfSounds(QWidget* Owner = nullptr);
  ~TfSounds() override;

  TDView* DViewSounds;
  QMenu* PopupMenu1;
  // Preview1, Enable1, Disable1, Select1, SetDefault1, SetBeep1.
  std::array<QAction*, saSetBeep + 1> PopupItems{};
  TDButton* ButtonMusic;
  TDButton* ButtonOk;
  TDButton* ButtonCancel;
  TDButton* ButtonApply;
  // "Select..." asks through it; tests put their own.
  std::unique_ptr<TFileDialog> OpenDialog1;

  // Acts on every selected row.
  void DoAction(TSoundAction Action);
  // Enable or Disable checked by the row of the cursor.
  void UpdateChecks();
  void Apply();
  // The working copy again from the table, as the settings were read.
  void Refill();
  // The row's name is shown bold while its sound plays.
  bool RowPlaying(std::size_t Row);

 protected:
  void Resized() override;
  void hideEvent(QHideEvent* Event) override;

 private:
  // Rows whose preview was queued last.
  std::vector<bool> Previewed;
  // Repaints while a sound plays, so that its name turns normal when it ends.
  QTimer PlayingTimer;

  void CreateGrid();
  void CreateMenu();
  void CreateButtons();
  void GetData(std::string& Data, std::int32_t Column, std::int32_t Row) const;
  void Preview(std::size_t Row);
  void SetFile(std::size_t Row, const std::string& FileName);
  void SelectFile();
  void WatchPlaying();
  void RWOptions(bool Save);
};

// Shows the dialog modally and frees it.
void ShowSoundsDialog();

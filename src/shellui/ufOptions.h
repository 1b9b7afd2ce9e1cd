// The generic options dialog: one row per option of a group, in as many columns as the screen
// needs, with Apply enabled while an editor differs from the stored value.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "shell/uOptions.h"
#include "ui/uDForm.h"

class QComboBox;
class QFrame;
class QLabel;
class TDButton;
class TOptionRow;

// Called with the option's index for every stored value that changed, and at once for a
// vsButton option's click.
using TOptionChanged = std::function<void(std::size_t Option)>;

// A named set of values, one per option of the group, offered by the template box.
struct TOptionTemplate {
  std::string Name;
  std::vector<TParam> Params;
};

struct TOptionGrid {
  int Columns = 1;
  int Rows = 0;
  bool operator==(const TOptionGrid&) const = default;
};

// Columns and rows for Count options on WorkArea: at least one column per 16 options, more
// while rows would not fit. Frame is what the window adds to its client area; RowsTop where the
// rows begin, ButtonHeight the height of the button row.
TOptionGrid ChooseOptionGrid(QSize WorkArea, QSize Frame, int RowsTop, int ButtonHeight, int Count);

class TfOptions : public TDForm {
 public:
  // Builds the rows for Options filled from Params, which Apply and OK write.
  TfOptions(QWidget* Owner, const std::string& Title, std::span<const TOption> Options, std::span<TParam> Params,
            TOptionChanged OnChange, std::span<const TOptionTemplate> Templates);
  ~TfOptions() override;

  QLabel* LabelTemplate;
  QComboBox* ComboBoxTemplate;
  TDButton* DButton1;
  TDButton* DButton2;
  QFrame* Bevel1;
  QFrame* Bevel2;
  TDButton* ButtonOk;
  TDButton* ButtonCancel;
  TDButton* ButtonApply;

  TOptionRow& Row(std::size_t Index) const { return *Rows[Index]; }
  const TOptionGrid& Grid() const { return FGrid; }

  // Every editor read into a copy: "<<" where the copy is no default, Apply where any differs.
  void ReevaluateApply();
  // Writes every changed editor to its stored value and calls the change procedure for it.
  void Apply();
  // 0 the stored values, 1 the defaults, then the templates, into the editors only.
  void LoadTemplate(int Item);
  // "<<": the default into one editor.
  void LoadDefault(std::size_t Index);

 protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void Fitted() override;

 private:
  std::span<const TOption> Options;
  std::span<TParam> Params;
  TOptionChanged OnChange;
  std::span<const TOptionTemplate> Templates;
  std::vector<std::unique_ptr<TOptionRow>> Rows;
  TOptionGrid FGrid;

  void CreateTemplateRow();
  TOptionGrid FittingGrid() const;
  // The rows in the grid that fits the screen now.
  void FitGrid();
  // Where row Index begins in FGrid.
  QPoint RowPlace(std::size_t Index) const;
  void CreateRows();
  void ConnectRow(TOptionRow& Row);
  void CreateButtons();
  void LayOut();
  void FillEditors(std::span<const TParam> Values);
  void RWPosition(bool Save);
};

// The dialog, owned by the main form, on a group of options; true when closed with OK.
bool ShowOptions(const std::string& Title, std::span<const TOption> Options, std::span<TParam> Params,
                 const TOptionChanged& OnChange, std::span<const TOptionTemplate> Templates = {});

// A virtual grid on the image viewer: the owner answers the texts of the painted rows only. A
// header row with resizing and reordering by mouse, sorting by one or more columns, multi-row
// selection, type-ahead, a text filter with its find dialog, copying, hot tracking and zoom.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/uGraph.h"
#include "ui/uDImage.h"
#include "ui/uTextFilter.h"

class TDIniFile;

struct TColumn {
  std::string Caption;
  // 0: the control width divided by the number of columns.
  std::int32_t Width = 64;
  // The widest text painted so far + 6.
  std::int32_t NaturalWidth = 3;
  // Width × Zoom, rounded: the width on screen.
  std::int32_t RealWidth = 0;
  TAlignment Alignment = taLeftJustify;
  bool Sortable = true;
  // Some row has a text in this column; columns without are not shown.
  bool HasData = true;
  // The owner draws the cells; the grid writes no text.
  bool OwnerDraw = false;
};
using TColumns = std::vector<TColumn>;

// What the settings hold of a grid, read so that it always fits the columns: sort columns in
// range and once each, widths 0 … 32,767, the order a permutation.
struct TViewSettings {
  std::vector<std::int32_t> SortColumns;
  std::vector<bool> SortDescending;
  std::vector<std::int32_t> Widths;
  std::vector<std::int32_t> ColumnOrder;
};
// Missing values keep those of Current.
TViewSettings ReadViewSettings(TDIniFile& IniFile, std::string_view Section, const TViewSettings& Current);
void WriteViewSettings(TDIniFile& IniFile, std::string_view Section, const TViewSettings& Settings);

// Hit zones of the grid.
enum TViewZone : std::uint8_t { vzNone, vzCell, vzHeader, vzColumnEdge };

// Program-wide: the keyboard's Scroll Lock, toggled by its key (X11 seldom tells its state).
extern bool ScrollLockOn;

class TDView : public TDImage {
 public:
  // Data arrives empty; Rect is the cell on the control (empty when the text is not painted).
  using TOnGetData = std::function<void(TDView& Sender, std::string& Data, std::int32_t ColIndex,
                                        std::int32_t RowIndex, const TDRect& Rect)>;
  // The owner sorts: it orders the first ShownCount entries of RowOrder stably by the column.
  using TOnColumnClick = std::function<void(TDView& Sender, std::int32_t ColIndex)>;
  using TOnCellClick = std::function<void(TDView& Sender, std::int32_t ColumnIndex, std::int32_t RowIndex,
                                          Qt::KeyboardModifiers Shift)>;
  // How a painted cell's text looks besides the grid's own colours.
  struct TCellStyle {
    bool Bold = false;
    // Greyed, unless the row is selected in a focused grid.
    bool Dimmed = false;
  };
  using TOnGetCellStyle = std::function<void(TDView& Sender, std::int32_t ColIndex, std::int32_t RowIndex,
                                             TCellStyle& Style)>;

  TDView(const std::string& Name, QWidget* Parent);
  ~TDView() override;

  TColumns Columns;
  // Display position → column index.
  std::vector<std::int32_t> ColumnOrder;
  std::int32_t RowCount = 0;
  // Rows left by the filter.
  std::int32_t ShownCount = 0;
  // Display position → row index, after filtering and sorting.
  std::vector<std::int32_t> RowOrder;
  // By row index.
  std::vector<bool> Selected;
  // Row index of the cursor, −1 none.
  std::int32_t CursorRow = -1;
  // Display position where a Shift selection starts.
  std::int32_t AnchorPos = -1;
  // Display position, −1 none.
  std::int32_t CurrentColumn = -1;
  // Column indices, main key first.
  std::vector<std::int32_t> SortColumns;
  std::vector<bool> SortDescending;

  TOnGetData OnGetData;
  TOnColumnClick OnColumnClick;
  TOnCellClick OnCellClick;
  TOnGetCellStyle OnGetCellStyle;
  // Enter and a double click on a cell.
  TImageEvent OnDblClick;

  std::int32_t RowHeight() const { return FRowHeight; }
  std::int32_t HotColumn() const { return FHotColumn; }
  std::int32_t HotRow() const { return FHotRow; }
  TViewZone Zone() const { return FZone; }
  std::int32_t ResizingColumn() const { return FResizingColumn; }
  std::int32_t DraggedColumn() const { return FDraggedColumn; }
  const std::string& SearchText() const { return FSearchText; }
  // Created on first use (Ctrl+F); each change filters, sorts and repaints the grid.
  TTextFilter& Filter();

  void AddColumn(const std::string& Caption, std::int32_t Width, bool OwnerDraw, bool Sortable, TAlignment Alignment);
  // Widens each column of its own width whose header caption would be shortened.
  void FitColumnsToCaptions();
  void SetColumnWidth(std::int32_t Index, std::int32_t Width);
  void SetColumnCount(std::int32_t Count);
  void SetRowCount(std::int32_t Count);
  void SelectAll();
  void ClearSelection();
  void Select(std::int32_t Column, std::int32_t Position, Qt::KeyboardModifiers Shift);
  // Filters, sorts, finds the columns with data, recomputes the widths and repaints.
  void Resort();
  // Display position of a row, −1 when it is filtered out.
  std::int32_t RowPosition(std::int32_t Row) const;
  std::int32_t PreferredHeight() const;
  // The text Ctrl+C copies: the selected rows in display order, shown columns separated by tabs.
  std::string SelectedText();
  void CopySelection();
  void ShowFind();

  void SetZoom(double Value) override;
  void ScrollLines(std::int32_t Count) override;
  void ScrollPages(std::int32_t Count) override;

  void RWOptions(TDIniFile& IniFile, bool Save);

 protected:
  double ContentZoom() const override { return 1; }
  void DoFill() override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  struct THit {
    TViewZone Zone = vzNone;
    // Display position of the column; for an edge, the column left of it.
    std::int32_t Column = -1;
    // Display position of the row.
    std::int32_t Row = -1;
  };

  std::int32_t FRowHeight = 0;
  std::int32_t FHotColumn = -1, FHotRow = -1;
  TViewZone FZone = vzNone;
  std::int32_t FResizingColumn = -1, GrabOffset = 0, WidthBeforeResize = 0;
  std::int32_t FDraggedColumn = -1;
  QPoint DragStart;
  std::string FSearchText;
  std::string LastTyped;
  std::unique_ptr<TTextFilter> FFilter;
  // Upper-cases type-ahead texts and tests their beginning.
  TTextFilter TypeAhead;
  // Row index → display position.
  std::vector<std::int32_t> FRowPosition;
  // Reused so that filtering, sorting and painting allocate nothing per cell.
  std::string CellText;
  // By sort key, then by row index.
  std::vector<TArrayOfString> SortTexts;

  std::int32_t ColumnCount() const { return std::int32_t(Columns.size()); }
  std::string Text(std::int32_t Column, std::int32_t Row, const TDRect& Rect = {});
  void ApplyFontZoom();
  void UpdateWidths();
  void UpdateContent();
  void FilterRows();
  void SortRows();
  void OwnerSortPass(std::int32_t Column, bool Descending);
  void GatherSortTexts();
  void FindColumnsWithData();
  THit HitTest(QPoint Point) const;
  std::int32_t ColumnLeft(std::int32_t Position) const;
  void ClickHeader(std::int32_t Position, bool Ctrl);
  void MoveColumn(std::int32_t From, std::int32_t To);
  void UpdateHot(QPoint Point);
  bool MoveCursor(int Key, Qt::KeyboardModifiers Shift);
  void TypeAheadKey(const std::string& Typed);
  std::int32_t FindRowStartingWith(std::int32_t From, std::string_view Prefix);

  void PaintRows(QPainter& Canvas, std::string& Hint);
  // Pen and font of a cell's text; restores the font afterwards.
  TColor StyleCell(QPainter& Canvas, std::int32_t Column, std::int32_t Row, TColor Text, bool SelectedFocused);
  void PaintHeader(QPainter& Canvas, std::string& Hint);
  TViewSettings Settings() const;
};

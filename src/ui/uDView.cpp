/*
 * Implements a grid view drawn on the TDImage picture; cell texts come from the OnGetData callback
 * on each use and are not stored. Rows have a row index, used for data and selection, and a
 * display position: the first ShownCount entries of RowOrder map positions to rows, FRowPosition
 * maps back, and Resort rebuilds both by filtering, then sorting, then refreshing column
 * visibility, widths and content size. Columns likewise have a data index and a display position,
 * linked through ColumnOrder. Mouse and key handlers change the selection, sort keys, column order
 * and widths, then call Resort or Invalidate. DoFill paints the rows, then the header, and column
 * widths, order and sort keys are saved to and read from an ini section.
 */
#include "ui/uDView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <exception>
#include <numeric>
#include <string>

#include "core/uMath.h"
#include "core/uMsg.h"
#include "core/uSorts.h"
#include "files/uDIniFile.h"
#include "platform/Collation.h"
#include "ui/fFind.h"

// While set, cursor keys skip MoveCursor and go on to the type-ahead check and TDImage's own key
// handling.
bool ScrollLockOn = false;

namespace {
constexpr std::int32_t DefaultFontHeight = 11;
// A column edge is hit when the mouse is at most this many pixels from it.
constexpr std::int32_t EdgeReach = 4;
// Dragging never makes a column's stored width smaller than this.
constexpr std::int32_t MinResizeWidth = 3;
// A press and release on one header closer than this is a click, not a drag.
constexpr std::int32_t ClickSlack = 3;
// The upper bound for widths read from the settings and set by dragging.
constexpr std::int32_t MaxColumnWidth = 32767;
// Every second row is darkened to this many 65536ths.
constexpr std::uint32_t OddRowShade = 63109;

// "" for k = 0, the number otherwise.
std::string KeySuffix(std::size_t k) { return k == 0 ? std::string() : std::to_string(k); }

// The smallest of 0 … Count − 1 not yet taken.
std::int32_t FirstFree(const std::vector<bool>& Taken) {
  // Returns Taken's size when every entry is taken; ReadViewSettings calls it only while fewer
  // than all are taken, so a free entry always exists there.
  return std::int32_t(std::find(Taken.begin(), Taken.end(), false) - Taken.begin());
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Settings

TViewSettings ReadViewSettings(TDIniFile& IniFile, std::string_view Section, const TViewSettings& Current) {
  // The column count comes from Current, and a key missing from the file falls back to Current's
  // value. The result has exactly one width and one order per column.
  const auto columns = std::int32_t(Current.Widths.size());
  TViewSettings read;
  const std::int32_t count = IniFile.ReadNum(Section, "SortByCount", std::int32_t(Current.SortColumns.size()));
  std::vector<bool> sorted(std::size_t(columns), false);
  // A column can be a key only once, so the count is clamped to the column count; keys naming an
  // out-of-range or already used column are dropped, which can leave fewer keys than the count.
  for (std::int32_t k = 0; k < std::clamp(count, 0, columns); ++k) {
    // Keys are "SortBy", "SortBy1", "SortBy2" and so on; a missing key reads −1 and is skipped.
    const std::int32_t column = IniFile.ReadNum(Section, "SortBy" + KeySuffix(std::size_t(k)), -1);
    const bool descending = IniFile.ReadBool(Section, "SortBySwap" + KeySuffix(std::size_t(k)), false);
    if (column < 0 || column >= columns || sorted[std::size_t(column)]) continue;
    sorted[std::size_t(column)] = true;
    read.SortColumns.push_back(column);
    read.SortDescending.push_back(descending);
  }
  std::vector<bool> taken(std::size_t(columns), false);
  for (std::int32_t i = 0; i < columns; ++i) {
    const std::string number = std::to_string(i);
    const std::int32_t width = IniFile.ReadNum(Section, "Width" + number, Current.Widths[std::size_t(i)]);
    read.Widths.push_back(std::clamp(width, 0, MaxColumnWidth));
    std::int32_t order = std::clamp(IniFile.ReadNum(Section, "Order" + number, Current.ColumnOrder[std::size_t(i)]),
                                    0, columns - 1);
    // Orders are clamped into range, and a duplicate takes the smallest free position, so
    // ColumnOrder stays a permutation. Example: stored orders 2, 2, 0 become 2, then 0 (2 is
    // taken), then 1 (0 is taken).
    if (taken[std::size_t(order)]) order = FirstFree(taken);
    taken[std::size_t(order)] = true;
    read.ColumnOrder.push_back(order);
  }
  return read;
}

void WriteViewSettings(TDIniFile& IniFile, std::string_view Section, const TViewSettings& Settings) {
  // Writes the keys ReadViewSettings reads; SortDescending must be at least as long as
  // SortColumns.
  IniFile.WriteNum(Section, "SortByCount", std::int32_t(Settings.SortColumns.size()));
  for (std::size_t k = 0; k < Settings.SortColumns.size(); ++k) {
    IniFile.WriteNum(Section, "SortBy" + KeySuffix(k), Settings.SortColumns[k]);
    IniFile.WriteBool(Section, "SortBySwap" + KeySuffix(k), Settings.SortDescending[k]);
  }
  for (std::size_t i = 0; i < Settings.Widths.size(); ++i) {
    IniFile.WriteNum(Section, "Width" + std::to_string(i), Settings.Widths[i]);
    IniFile.WriteNum(Section, "Order" + std::to_string(i), Settings.ColumnOrder[i]);
  }
}

TViewSettings TDView::Settings() const {
  // Widths are the stored Width values, where 0 means a shared width, not the zoomed RealWidth.
  TViewSettings settings{SortColumns, SortDescending, {}, ColumnOrder};
  for (const TColumn& column : Columns) settings.Widths.push_back(column.Width);
  return settings;
}

void TDView::RWOptions(TDIniFile& IniFile, bool Save) {
  const std::string section = FullName();
  // The section is emptied before anything is written, so keys of an earlier, longer sort list do
  // not remain.
  if (Save) IniFile.EmptySection(section);
  TDImage::RWOptions(IniFile, Save);
  if (Save) {
    WriteViewSettings(IniFile, section, Settings());
    return;
  }
  // The present state supplies the defaults; Resort then applies the read sort keys and widths.
  TViewSettings read = ReadViewSettings(IniFile, section, Settings());
  SortColumns = std::move(read.SortColumns);
  SortDescending = std::move(read.SortDescending);
  ColumnOrder = std::move(read.ColumnOrder);
  for (std::size_t i = 0; i < Columns.size(); ++i) Columns[i].Width = read.Widths[i];
  Resort();
}

// ---------------------------------------------------------------------------------------------
// Columns, rows and geometry

TDView::TDView(const std::string& Name, QWidget* Parent) : TDImage(Name, Parent) {
  SetCenter(false);
  SetEnableZoom(true);
  TypeAhead.SetIntelligentMode(false);
  TypeAhead.SetIgnoreDiacriticMarks(false);
  // Sets the font size and row height for the starting zoom.
  ApplyFontZoom();
}

TDView::~TDView() = default;

void TDView::AddColumn(const std::string& Caption, std::int32_t Width, bool OwnerDraw, bool Sortable,
                       TAlignment Alignment) {
  TColumn column;
  column.Caption = Caption;
  column.Width = Width;
  column.OwnerDraw = OwnerDraw;
  column.Sortable = Sortable;
  column.Alignment = Alignment;
  Columns.push_back(column);
  // A new column goes to the end of the display order.
  ColumnOrder.push_back(ColumnCount() - 1);
  UpdateWidths();
  UpdateContent();
}

void TDView::SetColumnCount(std::int32_t Count) {
  Count = std::max(Count, 0);
  const std::int32_t old = ColumnCount();
  TColumn empty;
  empty.Caption = "<Empty>";
  // New columns get the caption "<Empty>"; order entries and sort keys naming removed columns are
  // dropped.
  Columns.resize(std::size_t(Count), empty);
  std::erase_if(ColumnOrder, [Count](std::int32_t Index) { return Index >= Count; });
  for (std::int32_t i = old; i < Count; ++i) ColumnOrder.push_back(i);
  // Runs backwards so that erasing does not shift entries not yet visited.
  for (std::size_t k = SortColumns.size(); k-- > 0;)
    if (SortColumns[k] >= Count) {
      SortColumns.erase(SortColumns.begin() + std::ptrdiff_t(k));
      SortDescending.erase(SortDescending.begin() + std::ptrdiff_t(k));
    }
  // CurrentColumn becomes −1 when no column is left.
  CurrentColumn = std::min(CurrentColumn, Count - 1);
  UpdateWidths();
  UpdateContent();
}

void TDView::SetRowCount(std::int32_t Count) {
  Count = std::max(Count, 0);
  std::int32_t capacity = Count;
  // The buffers only grow, and only when GrowCapacity asks for it; capacity may then exceed Count.
  if (GrowCapacity(std::int32_t(RowOrder.size()), capacity)) {
    RowOrder.resize(std::size_t(capacity));
    FRowPosition.resize(std::size_t(capacity));
    Selected.resize(std::size_t(capacity));
  }
  // Rows below Count keep their selection; entries past it are cleared so a later growth does not
  // revive them.
  std::fill(Selected.begin() + Count, Selected.end(), false);
  // The identity order is the input of Resort's filter and sort.
  std::iota(RowOrder.begin(), RowOrder.begin() + Count, 0);
  RowCount = ShownCount = Count;
  if (CursorRow >= Count) CursorRow = -1;
  if (AnchorPos >= Count) AnchorPos = -1;
  Resort();
}

std::int32_t TDView::RowPosition(std::int32_t Row) const {
  // −1 for a row out of range or hidden by the filter, since Resort marks those with −1.
  return Row >= 0 && Row < RowCount ? FRowPosition[std::size_t(Row)] : -1;
}

// One extra row for the header. Example: 10 rows at height 18 give 198 + BarHeight() + 2.
std::int32_t TDView::PreferredHeight() const { return (RowCount + 1) * FRowHeight + BarHeight() + 2; }

void TDView::SetZoom(double Value) {
  TDImage::SetZoom(Value);
  ApplyFontZoom();
}

void TDView::ApplyFontZoom() {
  QFont zoomed = font();
  // The pixel size is 11 times the zoom, rounded half away from zero and at least 1: zoom 1.5
  // gives 16.5, then 17.
  zoomed.setPixelSize(std::max<std::int32_t>(1, std::int32_t(RoundHalfAway((long double)DefaultFontHeight * Zoom()))));
  setFont(zoomed);
  // The row height is the font height plus 5, so it follows the zoom.
  FRowHeight = QFontMetrics(zoomed).height() + 5;
  UpdateWidths();
  UpdateContent();
}

void TDView::UpdateWidths() {
  // Columns with Width 0 share the view width equally among all columns, including those without
  // data, before the zoom is applied. Example: a view 600 wide with 4 columns gives 150, or 300 at
  // zoom 2.
  const std::int32_t shared = Columns.empty() ? 0 : width() / ColumnCount();
  for (TColumn& column : Columns)
    column.RealWidth = std::int32_t(RoundHalfAway((long double)(column.Width ? column.Width : shared) * Zoom()));
}

void TDView::UpdateContent() {
  // Only columns with data take width; the height adds one row for the header. Both are clamped to
  // the int32 range, and the rectangle's right and bottom are inclusive, hence the −1.
  std::int64_t contentWidth = 0;
  for (const TColumn& column : Columns)
    if (column.HasData) contentWidth += column.RealWidth;
  const std::int64_t contentHeight = std::int64_t(ShownCount + 1) * FRowHeight;
  SetSourceRect({0, 0, std::int32_t(std::min<std::int64_t>(contentWidth, INT32_MAX)) - 1,
                 std::int32_t(std::min<std::int64_t>(contentHeight, INT32_MAX)) - 1});
  Invalidate();
}

void TDView::resizeEvent(QResizeEvent* Event) {
  // Shared widths depend on width(), so they are recomputed on every resize.
  UpdateWidths();
  UpdateContent();
  TDImage::resizeEvent(Event);
}

void TDView::ScrollLines(std::int32_t Count) { ScrollTo(OfsX(), OfsY() + std::int64_t(Count) * FRowHeight); }

void TDView::ScrollPages(std::int32_t Count) {
  // A page is the number of whole rows below the header, at least 1. Example: view height 200 at
  // row height 18 gives (200 − 18) / 18 = 10.
  const std::int32_t rows = std::max(1, (ViewHeight() - FRowHeight) / std::max(1, FRowHeight));
  ScrollTo(OfsX(), OfsY() + std::int64_t(Count) * rows * FRowHeight);
}

// ---------------------------------------------------------------------------------------------
// Filtering and sorting

std::string TDView::Text(std::int32_t Column, std::int32_t Row, const TDRect& Rect) {
  // Returns "" when there is no OnGetData; the result passes through the shared CellText buffer.
  CellText.clear();
  if (OnGetData) OnGetData(*this, CellText, Column, Row, Rect);
  return CellText;
}

void TDView::Resort() {
  // The order matters: the filter fills the first ShownCount entries of RowOrder, and the sort
  // rearranges only those. The position map is rebuilt afterwards, and rows left out keep −1.
  FilterRows();
  SortRows();
  std::fill(FRowPosition.begin(), FRowPosition.end(), -1);
  for (std::int32_t position = 0; position < ShownCount; ++position)
    FRowPosition[std::size_t(RowOrder[std::size_t(position)])] = position;
  // Visibility is decided over all rows, filtered-out ones included.
  FindColumnsWithData();
  UpdateWidths();
  UpdateContent();
}

void TDView::FilterRows() {
  ShownCount = 0;
  // Without a filter, with an empty one or without OnGetData, every row is shown in row order;
  // otherwise a row is shown as soon as any column's text matches.
  const bool filtering = FFilter && !FFilter->IsEmpty() && OnGetData;
  for (std::int32_t row = 0; row < RowCount; ++row) {
    bool shown = !filtering;
    for (std::int32_t column = 0; !shown && column < ColumnCount(); ++column) {
      CellText.clear();
      OnGetData(*this, CellText, column, row, {});
      shown = FFilter->Match(CellText);
    }
    if (shown) RowOrder[std::size_t(ShownCount++)] = row;
  }
}

// The owner sorts by one column at a time, from the least significant key to the main one; the
// grid compares all keys in one stable sort, which orders the rows the same way.
void TDView::SortRows() {
  if (ShownCount < 2 || SortColumns.empty()) return;
  if (OnColumnClick) {
    for (std::size_t k = SortColumns.size(); k-- > 0;) OwnerSortPass(SortColumns[k], SortDescending[k]);
    return;
  }
  // Without either callback the rows stay in filter order.
  if (!OnGetData) return;
  GatherSortTexts();
  const std::size_t keys = SortColumns.size();
  // The comparator looks texts up by row index, which is why GatherSortTexts stores them by row.
  // Keys are compared in order until one differs, and rows equal on all keys compare as 0.
  SortIndexBy(
      RowOrder.data(), ShownCount,
      [this, keys](TIndex a, TIndex b) {
        for (std::size_t k = 0; k < keys; ++k)
          if (const int order = CompareStringsLocale(SortTexts[k][std::size_t(a)], SortTexts[k][std::size_t(b)]))
            return SortDescending[k] ? -order : order;
        return 0;
      },
      false);
}

// A descending pass keeps equal texts in their order, as an ascending one does, so that the
// following keys still decide among them: the owner sorts the reversed order, which is then
// reversed back.
void TDView::OwnerSortPass(std::int32_t Column, bool Descending) {
  const auto first = RowOrder.begin(), last = RowOrder.begin() + ShownCount;
  // Example: equal rows A1, A2 under a descending key are reversed to A2, A1, kept by the owner's
  // ascending sort, and reversed back to A1, A2.
  if (Descending) std::reverse(first, last);
  OnColumnClick(*this, Column);
  if (Descending) std::reverse(first, last);
}

// The texts of each sort column by row index, into buffers kept between sorts.
void TDView::GatherSortTexts() {
  // The buffers only grow. Only shown rows' entries are refreshed; stale entries of hidden rows
  // are never compared.
  if (SortTexts.size() < SortColumns.size()) SortTexts.resize(SortColumns.size());
  for (std::size_t k = 0; k < SortColumns.size(); ++k) {
    TArrayOfString& texts = SortTexts[k];
    if (texts.size() < std::size_t(RowCount)) texts.resize(std::size_t(RowCount));
    for (std::int32_t position = 0; position < ShownCount; ++position) {
      const std::int32_t row = RowOrder[std::size_t(position)];
      std::string& text = texts[std::size_t(row)];
      text.clear();
      OnGetData(*this, text, SortColumns[k], row, {});
    }
  }
}

// A column is shown once any row has a text in it.
void TDView::FindColumnsWithData() {
  for (std::int32_t column = 0; column < ColumnCount(); ++column) {
    // Without OnGetData every column counts as having data. The scan stops at the first non-empty
    // text. Columns without data take no room in layout, hit tests, painting or copying.
    bool hasData = !OnGetData;
    for (std::int32_t row = 0; !hasData && row < RowCount; ++row) {
      CellText.clear();
      OnGetData(*this, CellText, column, row, {});
      hasData = !CellText.empty();
    }
    Columns[std::size_t(column)].HasData = hasData;
  }
}

// ---------------------------------------------------------------------------------------------
// Selection

void TDView::SelectAll() {
  // Rows hidden by the filter are selected too. OnCellClick with column and row −1 reports a
  // change of selection without a cell.
  std::fill(Selected.begin(), Selected.begin() + RowCount, true);
  if (OnCellClick) OnCellClick(*this, -1, -1, Qt::NoModifier);
  Invalidate();
}

void TDView::ClearSelection() {
  // Clears the whole buffer, past RowCount as well.
  std::fill(Selected.begin(), Selected.end(), false);
  if (OnCellClick) OnCellClick(*this, -1, -1, Qt::NoModifier);
  Invalidate();
}

void TDView::Select(std::int32_t Column, std::int32_t Position, Qt::KeyboardModifiers Shift) {
  // Position is a display position and Column a column display position or −1.
  if (Position < 0 || Position >= ShownCount) return;
  // Without Ctrl the selection is cleared first, so the toggle below then always selects the row.
  if (!(Shift & Qt::ControlModifier)) std::fill(Selected.begin(), Selected.end(), false);
  // With Shift and an anchor, the range from the anchor to Position is selected and the anchor
  // stays. Example: anchor 2, Shift-click at 5 selects positions 2 to 5.
  if ((Shift & Qt::ShiftModifier) && CursorRow >= 0 && AnchorPos >= 0) {
    const std::int32_t from = std::min(AnchorPos, Position), to = std::max(AnchorPos, Position);
    for (std::int32_t p = from; p <= std::min(to, ShownCount - 1); ++p) Selected[std::size_t(RowOrder[std::size_t(p)])] = true;
  } else {
    AnchorPos = Position;
    const auto row = std::size_t(RowOrder[std::size_t(Position)]);
    Selected[row] = !Selected[row];
  }
  CursorRow = RowOrder[std::size_t(Position)];
  CurrentColumn = Column;
  // The handler receives the data column index and the row index, not display positions.
  if (OnCellClick) OnCellClick(*this, Column >= 0 ? ColumnOrder[std::size_t(Column)] : -1, CursorRow, Shift);
  // Without a column the horizontal scroll stays where it is; with one, 24 pixels left of the
  // column are kept in view.
  std::int64_t left = OfsX(), right = OfsX();
  if (Column >= 0) {
    const std::int32_t columnLeft = ColumnLeft(Column);
    left = std::max(0, columnLeft - 24);
    right = columnLeft + Columns[std::size_t(ColumnOrder[std::size_t(Column)])].RealWidth - 1;
  }
  // The header covers the top row of the view.
  MakeVisible({left, std::int64_t(Position) * FRowHeight, right, std::int64_t(Position + 2) * FRowHeight - 1});
  // Example: position 3 at row height 18 asks for y 54 to 89, while the row itself lies at 72 to
  // 89.
  Invalidate();
}

// Content x of a shown column's left edge.
std::int32_t TDView::ColumnLeft(std::int32_t Position) const {
  // Skips columns without data, as HitTest and painting do.
  std::int32_t left = 0;
  for (std::int32_t p = 0; p < Position; ++p)
    if (const TColumn& column = Columns[std::size_t(ColumnOrder[std::size_t(p)])]; column.HasData)
      left += column.RealWidth;
  return left;
}

// ---------------------------------------------------------------------------------------------
// Copying and finding

std::string TDView::SelectedText() {
  // Selected rows hidden by the filter are left out. Shown columns are joined by tabs in display
  // order, and each row ends with CR LF, even when it has no column with data.
  std::string text;
  for (std::int32_t position = 0; position < ShownCount; ++position) {
    const std::int32_t row = RowOrder[std::size_t(position)];
    if (!Selected[std::size_t(row)]) continue;
    bool any = false;
    for (const std::int32_t column : ColumnOrder) {
      if (!Columns[std::size_t(column)].HasData) continue;
      text += Text(column, row);
      text += '\t';
      any = true;
    }
    if (any) text.pop_back();
    text += "\r\n";
  }
  return text;
}

void TDView::CopySelection() { QApplication::clipboard()->setText(QString::fromStdString(SelectedText())); }

TTextFilter& TDView::Filter() {
  // The filter is created on first use. OnChange is set again on each call, so any edit of the
  // filter triggers Resort.
  if (!FFilter) FFilter = std::make_unique<TTextFilter>();
  FFilter->OnChange = [this](TTextFilter&) { Resort(); };
  return *FFilter;
}

void TDView::ShowFind() { ShowFindDialog(Filter()); }

// ---------------------------------------------------------------------------------------------
// Mouse

TDView::THit TDView::HitTest(QPoint Point) const {
  THit hit;
  if (HitZone(Point) != izPicture) return hit;
  // x is in content coordinates, but the header test below uses the view's y, so the header stays
  // at the top however far the view is scrolled.
  const std::int64_t x = Point.x() + OfsX();
  std::int64_t right = 0;
  std::int32_t nearestEdge = -1;
  std::int64_t nearestDistance = EdgeReach + 1;
  for (std::int32_t p = 0; p < std::int32_t(ColumnOrder.size()); ++p) {
    const TColumn& column = Columns[std::size_t(ColumnOrder[std::size_t(p)])];
    if (!column.HasData) continue;
    right += column.RealWidth;
    if (hit.Column < 0 && x < right) hit.Column = p;
    // Among edges within EdgeReach the nearest wins; on a tie the earlier one stays. hit.Column
    // and the edge are display positions.
    if (const std::int64_t distance = std::abs(right - x); distance < nearestDistance) {
      nearestDistance = distance;
      nearestEdge = p;
    }
  }
  // In the header row a nearby edge takes precedence over the header itself.
  if (Point.y() < FRowHeight) {
    if (nearestEdge >= 0) {
      hit.Zone = vzColumnEdge;
      hit.Column = nearestEdge;
    } else if (hit.Column >= 0) {
      hit.Zone = vzHeader;
    }
    return hit;
  }
  // Example: y 40 with no vertical scroll at row height 18 gives (40 − 18) / 18 = display position
  // 1.
  const std::int64_t row = (Point.y() + OfsY() - FRowHeight) / std::max(1, FRowHeight);
  if (row >= 0 && row < ShownCount) {
    hit.Zone = vzCell;
    hit.Row = std::int32_t(row);
  }
  return hit;
}

void TDView::mousePressEvent(QMouseEvent* Event) {
  const QPoint p = Event->position().toPoint();
  if (HitZone(p) != izPicture) {
    TDImage::mousePressEvent(Event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  const THit hit = HitTest(p);
  const Qt::KeyboardModifiers shift = Event->modifiers();
  switch (hit.Zone) {
    case vzCell:
      // A right click on an already selected row leaves the selection as it is.
      if (Event->button() != Qt::RightButton || !Selected[std::size_t(RowOrder[std::size_t(hit.Row)])])
        Select(hit.Column, hit.Row, shift);
      break;
    case vzHeader:
      if (Event->button() != Qt::LeftButton) break;
      // A header press only records the column; MouseRelease decides between a click and a move.
      FDraggedColumn = hit.Column;
      DragStart = p;
      break;
    case vzColumnEdge: {
      if (Event->button() != Qt::LeftButton) break;
      // FResizingColumn holds the data index, and WidthBeforeResize lets Escape restore the width.
      FResizingColumn = ColumnOrder[std::size_t(hit.Column)];
      WidthBeforeResize = Columns[std::size_t(FResizingColumn)].Width;
      // From the width on screen: a shared width (0) and the zoom make Width another number.
      GrabOffset = p.x() - Columns[std::size_t(FResizingColumn)].RealWidth;
      break;
    }
    case vzNone:
      // A click on empty space clears the selection unless Shift or Ctrl is held.
      if (!(shift & (Qt::ShiftModifier | Qt::ControlModifier))) ClearSelection();
      break;
  }
}

void TDView::mouseMoveEvent(QMouseEvent* Event) {
  TDImage::mouseMoveEvent(Event);
  const QPoint p = Event->position().toPoint();
  if (FResizingColumn >= 0) {
    // The edge stays under the mouse at any zoom.
    const auto width = std::int32_t(RoundHalfAway((long double)(p.x() - GrabOffset) / Zoom()));
    Columns[std::size_t(FResizingColumn)].Width = std::clamp(width, MinResizeWidth, MaxColumnWidth);
    UpdateWidths();
    UpdateContent();
    return;
  }
  // Hot tracking is not updated during a resize.
  UpdateHot(p);
}

void TDView::UpdateHot(QPoint Point) {
  const THit hit = HitTest(Point);
  const std::int32_t hotRow = hit.Zone == vzCell ? hit.Row : -1;
  // Repaints only when the hot zone, column or row changes and HotTrack is on.
  if (hit.Zone != FZone || hit.Column != FHotColumn || hotRow != FHotRow) {
    FZone = hit.Zone;
    FHotColumn = hit.Column;
    FHotRow = hotRow;
    if (HotTrack) Invalidate();
  }
  if (FZone == vzColumnEdge) setCursor(Qt::SplitHCursor);
}

void TDView::mouseReleaseEvent(QMouseEvent* Event) {
  TDImage::mouseReleaseEvent(Event);
  const QPoint p = Event->position().toPoint();
  if (FResizingColumn >= 0) {
    // A resize ends with its last width; nothing else happens on that release.
    FResizingColumn = -1;
    return;
  }
  // The drag is ended whatever happens next: a release outside the header cancels it.
  const std::int32_t pressed = std::exchange(FDraggedColumn, -1);
  if (pressed < 0) return;
  const THit hit = HitTest(p);
  if (hit.Zone != vzHeader) return;
  // A release on another header moves the column; a release on the same one counts as a click only
  // within ClickSlack of the press in both directions.
  if (hit.Column != pressed) {
    MoveColumn(pressed, hit.Column);
  } else if (std::abs(p.x() - DragStart.x()) < ClickSlack && std::abs(p.y() - DragStart.y()) < ClickSlack) {
    ClickHeader(pressed, Event->modifiers() & Qt::ControlModifier);
  }
}

void TDView::MoveColumn(std::int32_t From, std::int32_t To) {
  // From and To are display positions. Example: moving 0 to 2 in a, b, c gives b, c, a.
  const std::int32_t column = ColumnOrder[std::size_t(From)];
  ColumnOrder.erase(ColumnOrder.begin() + From);
  ColumnOrder.insert(ColumnOrder.begin() + To, column);
  Invalidate();
}

// Without Ctrl the column becomes the only key, or the main key flips; with Ctrl a new key is
// appended and a present one flips.
void TDView::ClickHeader(std::int32_t Position, bool Ctrl) {
  // Example: with keys 3, 1, a click on column 1 without Ctrl makes it the only key, ascending,
  // while a click on column 3 flips the main key.
  const std::int32_t column = ColumnOrder[std::size_t(Position)];
  if (!Columns[std::size_t(column)].Sortable) return;
  const auto found = std::find(SortColumns.begin(), SortColumns.end(), column);
  const auto key = std::size_t(found - SortColumns.begin());
  if (Ctrl) {
    if (found == SortColumns.end()) {
      SortColumns.push_back(column);
      SortDescending.push_back(false);
    } else {
      SortDescending[key] = !SortDescending[key];
    }
  } else if (key == 0 && !SortColumns.empty()) {
    SortDescending[0] = !SortDescending[0];
  } else {
    SortColumns = {column};
    SortDescending = {false};
  }
  Resort();
}

void TDView::mouseDoubleClickEvent(QMouseEvent* Event) {
  const THit hit = HitTest(Event->position().toPoint());
  if (hit.Zone == vzColumnEdge) {
    TColumn& column = Columns[std::size_t(ColumnOrder[std::size_t(hit.Column)])];
    // NaturalWidth is the widest text painted so far plus 6; while it is 0 the column falls back
    // to the shared width.
    column.Width = column.NaturalWidth;
    UpdateWidths();
    UpdateContent();
  } else if (hit.Zone == vzCell && OnDblClick) {
    OnDblClick(*this);
  } else {
    // Any other double click is handled as a press.
    mousePressEvent(Event);
  }
}

// ---------------------------------------------------------------------------------------------
// Keys

void TDView::keyPressEvent(QKeyEvent* Event) {
  // The keypad flag is dropped so that keypad keys match their ordinary counterparts.
  const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
  const int key = Event->key();
  if (mods == Qt::ControlModifier && (key == Qt::Key_A || key == Qt::Key_C || key == Qt::Key_F)) {
    if (key == Qt::Key_A) SelectAll();
    if (key == Qt::Key_C) CopySelection();
    if (key == Qt::Key_F) ShowFind();
    return;
  }
  switch (key) {
    case Qt::Key_ScrollLock:
      ScrollLockOn = !ScrollLockOn;
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (OnDblClick) OnDblClick(*this);
      return;
    case Qt::Key_Escape:
      // Nothing of the grid's own to cancel: the dialog's Cancel takes it.
      if (FResizingColumn < 0 && FSearchText.empty() && LastTyped.empty()) break;
      if (FResizingColumn >= 0) {
        Columns[std::size_t(std::exchange(FResizingColumn, -1))].Width = WidthBeforeResize;
        UpdateWidths();
        UpdateContent();
      }
      FSearchText.clear();
      LastTyped.clear();
      return;
    case Qt::Key_Space:
      // Toggles only a shown cursor row and only without modifiers; otherwise the space goes on to
      // the type-ahead check.
      if (const std::int32_t position = RowPosition(CursorRow); position >= 0 && mods == Qt::NoModifier) {
        Selected[std::size_t(CursorRow)] = !Selected[std::size_t(CursorRow)];
        Invalidate();
        return;
      }
      break;
    default:
      if (!ScrollLockOn && MoveCursor(key, mods)) return;
  }
  // Printable text without Ctrl or Alt goes to the type-ahead search; everything else goes to
  // TDImage.
  if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && !Event->text().isEmpty() && Event->text()[0].isPrint()) {
    TypeAheadKey(Event->text().toStdString());
    return;
  }
  TDImage::keyPressEvent(Event);
}

// The cursor keys move the cursor through Select; false for other keys.
bool TDView::MoveCursor(int Key, Qt::KeyboardModifiers Shift) {
  // current is −1 without a cursor row, so Down and Up both land on position 0 after clamping.
  const std::int32_t current = RowPosition(CursorRow);
  const std::int32_t page = std::max(1, (ViewHeight() - FRowHeight) / std::max(1, FRowHeight));
  std::int32_t target;
  switch (Key) {
    case Qt::Key_Up: target = current - 1; break;
    case Qt::Key_Down: target = current + 1; break;
    case Qt::Key_PageUp: target = current - page; break;
    case Qt::Key_PageDown: target = current + page; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = ShownCount - 1; break;
    default: return false;
  }
  if (ShownCount > 0) Select(CurrentColumn, std::clamp(target, 0, ShownCount - 1), Shift);
  // The key counts as handled even when no row is shown.
  return true;
}

// The same character again: the next row starting with it. Another: appended to the search
// text, the first row from the cursor on starting with that; none restarts with the character.
void TDView::TypeAheadKey(const std::string& Typed) {
  if (ShownCount == 0 || CurrentColumn < 0 || !OnGetData) return;
  // Without a shown cursor row the search starts at position 0.
  const std::int32_t cursor = std::max(0, RowPosition(CursorRow));
  std::int32_t found;
  // Example: typing b, b goes to the next row starting with b; typing b, e looks for "be" from the
  // cursor and, failing that, for "e".
  if (Typed == LastTyped) {
    found = FindRowStartingWith(cursor + 1, Typed);
  } else {
    FSearchText += Typed;
    found = FindRowStartingWith(cursor, FSearchText);
    if (found < 0) {
      FSearchText = Typed;
      found = FindRowStartingWith(cursor, FSearchText);
    }
  }
  LastTyped = Typed;
  if (found >= 0) Select(CurrentColumn, found, Qt::NoModifier);
}

// Display position of the first row from From on, cycling, whose text in the current column
// starts with Prefix in upper case; −1 for none.
std::int32_t TDView::FindRowStartingWith(std::int32_t From, std::string_view Prefix) {
  TypeAhead.SetPattern(Prefix);
  // CurrentColumn is a display position, mapped to its data column here.
  const std::int32_t column = ColumnOrder[std::size_t(CurrentColumn)];
  for (std::int32_t k = 0; k < ShownCount; ++k) {
    // The search wraps around, so a From of ShownCount starts again at position 0.
    const std::int32_t position = (From + k) % ShownCount;
    CellText.clear();
    OnGetData(*this, CellText, column, RowOrder[std::size_t(position)], {});
    if (TypeAhead.Match(CellText)) return position;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Painting

// The owner's fill event runs after the grid has painted, so that it may draw over it.
void TDView::DoFill() {
  if (ViewWidth() <= 0 || ViewHeight() <= 0) return;
  Bitmap.SetClipRect({0, 0, ViewWidth() - 1, ViewHeight() - 1});
  TBitmapCanvas canvas = BitmapCanvas();
  canvas->setClipRect(0, 0, ViewWidth(), ViewHeight());
  std::string hint;
  // Rows are painted before the header, so the header covers the row scrolled under it.
  PaintRows(*canvas, hint);
  PaintHeader(*canvas, hint);
  if (IsFocused) Bitmap.Border3D(0, 0, ViewWidth() - 1, ViewHeight() - 1, clHighlight, clHighlight, 2, ef08);
  Bitmap.ResetClipRect();
  // The tooltip is replaced only when the hint changes.
  if (const QString tip = QString::fromStdString(hint); tip != toolTip()) setToolTip(tip);
  TDImage::DoFill();
}

void TDView::PaintRows(QPainter& Canvas, std::string& Hint) {
  const std::int32_t rowHeight = std::max(1, FRowHeight);
  // first is the row whose content top lies under the header. Example: OfsY 40 at row height 18
  // gives first 2, drawn from view y 14, partly behind the header.
  const std::int32_t first = std::int32_t(OfsY() / rowHeight);
  const std::int32_t last = std::min<std::int32_t>(ShownCount - 1, std::int32_t((OfsY() + ViewHeight() - 1) / rowHeight));
  const std::int32_t contentRight = std::int32_t(ContentWidth() - OfsX()) - 1;
  const TColor gridColor = ColorToRGB(clBtnFace);
  for (std::int32_t position = first; position <= last; ++position) {
    const std::int32_t row = RowOrder[std::size_t(position)];
    const std::int32_t top = std::int32_t((std::int64_t(position) + 1) * rowHeight - OfsY());
    const std::int32_t bottom = top + rowHeight - 1;
    const bool selected = Selected[std::size_t(row)];
    TColor back = ColorToRGB(selected ? (IsFocused ? clHighlight : clBtnFace) : clWindow);
    // Stripes follow the display position, not the row index.
    if (position % 2) back = ColorMul(back, OddRowShade);
    Bitmap.Bar(-std::int32_t(OfsX()), top, contentRight, bottom, back, ef16);
    const TColor text = selected ? (IsFocused ? clWindow : clBtnText) : clWindowText;
    std::int32_t left = -std::int32_t(OfsX());
    for (std::int32_t p = 0; p < std::int32_t(ColumnOrder.size()); ++p) {
      TColumn& column = Columns[std::size_t(ColumnOrder[std::size_t(p)])];
      if (!column.HasData) continue;
      const TDRect cell{left, top, left + column.RealWidth - 1, bottom};
      left += column.RealWidth;
      // Cells outside the view are skipped, but left still advances past them.
      if (cell.Right < 0 || cell.Left >= ViewWidth()) continue;
      CellText.clear();
      // An exception from OnGetData is reported, and painting goes on with whatever text the
      // buffer holds.
      try {
        if (OnGetData) OnGetData(*this, CellText, ColumnOrder[std::size_t(p)], row, cell);
      } catch (const std::exception& E) {
        ErrorMessage(E.what());
      }
      if (column.OwnerDraw || column.RealWidth < 4 || CellText.empty()) continue;
      // Plus 6 for the 3-pixel inset on each side. Double-clicking a column edge restores this
      // width.
      column.NaturalWidth = std::max(column.NaturalWidth, TextWidth(Canvas, CellText) + 6);
      const bool hot = p == FHotColumn && position == FHotRow;
      // StyleCell may switch to bold, so the font is restored after each cell.
      const QFont font = Canvas.font();
      const TColor color =
          ColorToRGB(StyleCell(Canvas, ColumnOrder[std::size_t(p)], row, hot ? clHotLight : text, selected && IsFocused));
      Canvas.setPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
      const TDRect inset{cell.Left + 3, cell.Top + 3, cell.Right - 3, cell.Bottom - 3};
      if (DrawTextLine(Canvas, inset, CellText, column.Alignment, 0) && hot) Hint = CellText;
      Canvas.setFont(font);
    }
    Bitmap.Line(-std::int32_t(OfsX()), bottom, contentRight, bottom, gridColor, ef16);
    if (row == CursorRow && IsFocused)
      Bitmap.Border3D(-std::int32_t(OfsX()), top, contentRight, bottom, cl3DLight, cl3DDkShadow, 1, ef12);
  }
  // Lines between the columns, down to the last row.
  const std::int32_t rowsBottom = std::int32_t(std::min<std::int64_t>(ViewHeight(), std::int64_t(ShownCount + 1) * rowHeight - OfsY())) - 1;
  std::int32_t x = -std::int32_t(OfsX());
  for (const std::int32_t index : ColumnOrder)
    if (const TColumn& column = Columns[std::size_t(index)]; column.HasData) {
      x += column.RealWidth;
      Bitmap.Line(x - 1, rowHeight, x - 1, rowsBottom, gridColor, ef16);
    }
}

TColor TDView::StyleCell(QPainter& Canvas, std::int32_t Column, std::int32_t Row, TColor Text, bool SelectedFocused) {
  if (!OnGetCellStyle) return Text;
  TCellStyle style;
  OnGetCellStyle(*this, Column, Row, style);
  if (style.Bold) {
    QFont bold = Canvas.font();
    bold.setBold(true);
    Canvas.setFont(bold);
  }
  // Dimming is skipped on selected rows in a focused view.
  return style.Dimmed && !SelectedFocused ? clGrayText : Text;
}

void TDView::PaintHeader(QPainter& Canvas, std::string& Hint) {
  // The header is always drawn at y 0 and only follows the horizontal scroll.
  const std::int32_t bottom = FRowHeight - 1;
  const TColor face = ColorToRGB(clBtnFace);
  std::int32_t left = -std::int32_t(OfsX());
  for (std::int32_t p = 0; p < std::int32_t(ColumnOrder.size()); ++p) {
    const std::int32_t index = ColumnOrder[std::size_t(p)];
    const TColumn& column = Columns[std::size_t(index)];
    if (!column.HasData) continue;
    const TDRect cell{left, 0, left + column.RealWidth - 1, bottom};
    left += column.RealWidth;
    if (cell.Right < 0 || cell.Left >= ViewWidth()) continue;
    const bool hot = HotTrack && column.Sortable && FZone == vzHeader && p == FHotColumn;
    const TColor light = hot ? ColorToRGB(clHighlight) : LighterColor(face);
    const TColor dark = hot ? ColorToRGB(clHighlight) : DarkerColor(face);
    Bitmap.GenerateRGB(cell.Left, cell.Top, cell.Right, cell.Bottom, 12, {light, dark, light, dark}, ef16, 0);
    std::string caption;
    const auto key = std::find(SortColumns.begin(), SortColumns.end(), index);
    if (key != SortColumns.end()) {
      const auto k = std::size_t(key - SortColumns.begin());
      // Key k gets "^" for ascending or "\" for descending, plus its rank from 2 on. Example: a
      // second, descending key on Size shows "\2Size".
      caption = SortDescending[k] ? "\\" : "^";
      if (k > 0) caption += std::to_string(k + 1);
    }
    caption += column.Caption;
    const TColor color = ColorToRGB(hot ? clHighlightText : clBtnText);
    Canvas.setPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    if (DrawMultiLineText(Canvas, {cell.Left + 3, cell.Top, cell.Right - 3, cell.Bottom}, column.Alignment,
                          TextShadow(Canvas), false, caption, tlCenter) &&
        FZone == vzHeader && p == FHotColumn)
      Hint = column.Caption;
    // Sortable columns get a 3D border, sunken while the column is a sort key.
    if (column.Sortable) {
      const bool sorted = key != SortColumns.end();
      Bitmap.Border3D(cell.Left, cell.Top, cell.Right, cell.Bottom, sorted ? cl3DDkShadow : cl3DLight,
                      sorted ? cl3DLight : cl3DDkShadow, 1, ef16);
    }
  }
}

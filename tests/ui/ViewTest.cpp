/*
 * Exercises TDView, a grid drawn in a custom widget, through mouse, keys, settings and the find
 * dialog. The View fixture sets a grid on a 400 by 240 window and answers OnGetData from a table
 * of rows, recording each row asked for painting. Helpers turn a column and display position into
 * widget points from column widths, ColumnOrder and scroll offsets. Settings tests read and write
 * through a temporary ini file that replaces the global IniFile. Find dialog tests open it modally
 * and act from inside its loop through FindDriver, then check how the grid is filtered and which
 * options were written.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "ui/fFind.h"
#include "ui/uDButton.h"
#include "ui/uDView.h"

namespace {
using TTable = std::vector<std::vector<std::string>>;

// A grid on a shown window answering its texts from a table of rows.
class View : public ::testing::Test {
 protected:
  void SetUp() override {
    Window.resize(400, 240);
    Grid = new TDView("Grid", &Window);
    Grid->setGeometry(0, 0, 400, 240);
    // A rectangle with Right >= Left is counted as a paint request, and only those rows are
    // recorded. Rows must cover every row and column the grid asks for.
    Grid->OnGetData = [this](TDView&, std::string& Data, std::int32_t Column, std::int32_t Row, const TDRect& Rect) {
      ++Asked;
      if (Rect.Right >= Rect.Left) PaintedRows.push_back(Row);
      Data = Rows[std::size_t(Row)][std::size_t(Column)];
    };
    Window.show();
  }
  // ScrollLockOn is global, so a test that toggled it would otherwise carry it into later tests.
  void TearDown() override { ScrollLockOn = false; }

  // Appends columns of width 80 on every call, one per cell of the first row. Fill({}) adds no
  // columns and sets zero rows.
  void Fill(TTable Table) {
    Rows = std::move(Table);
    const auto columns = std::int32_t(Rows.empty() ? 0 : Rows[0].size());
    for (std::int32_t c = 0; c < columns; ++c) Grid->AddColumn("Column " + std::to_string(c), 80, false, true, taLeftJustify);
    Grid->SetRowCount(std::int32_t(Rows.size()));
  }

  // Row indices in display order.
  std::vector<std::int32_t> Order() const {
    // Only the first ShownCount entries of RowOrder are on view; any rows after them are filtered
    // out.
    return {Grid->RowOrder.begin(), Grid->RowOrder.begin() + Grid->ShownCount};
  }
  // Selected is indexed by row and mapped here to display positions. For example, row 7 shown
  // third gives position 2.
  std::vector<std::int32_t> SelectedPositions() const {
    std::vector<std::int32_t> positions;
    for (std::int32_t p = 0; p < Grid->ShownCount; ++p)
      if (Grid->Selected[std::size_t(Grid->RowOrder[std::size_t(p)])]) positions.push_back(p);
    return positions;
  }

  // Columns without data take no width. With two 80-pixel columns and no horizontal scroll,
  // ColumnRight(1) is 160.
  std::int32_t ColumnRight(std::int32_t Position) const {
    std::int32_t right = 0;
    for (std::int32_t p = 0; p <= Position; ++p)
      if (const TColumn& c = Grid->Columns[std::size_t(Grid->ColumnOrder[std::size_t(p)])]; c.HasData) right += c.RealWidth;
    return right - std::int32_t(Grid->OfsX());
  }
  // Row positions start one row height down, below the header. With RowHeight 20 and no scroll,
  // position 2 is centred at y = 3 × 20 + 10 = 70.
  QPoint Cell(std::int32_t Column, std::int32_t Position) const {
    const TColumn& c = Grid->Columns[std::size_t(Grid->ColumnOrder[std::size_t(Column)])];
    return {ColumnRight(Column) - c.RealWidth / 2,
            std::int32_t((Position + 1) * Grid->RowHeight() + Grid->RowHeight() / 2 - Grid->OfsY())};
  }
  QPoint Header(std::int32_t Column) const { return {Cell(Column, 0).x(), Grid->RowHeight() / 2}; }

  void Click(QPoint Point, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QTest::mouseClick(Grid, Qt::LeftButton, Modifiers, Point);
  }
  // Leaves the button pressed with one move sent, so tests can check mid-drag state, press Escape,
  // or release themselves.
  void Drag(QPoint From, QPoint To) {
    QTest::mousePress(Grid, Qt::LeftButton, Qt::NoModifier, From);
    QMouseEvent move(QEvent::MouseMove, To, Grid->mapToGlobal(To), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Grid, &move);
  }

  QWidget Window;
  TDView* Grid;
  TTable Rows;
  int Asked = 0;
  std::vector<std::int32_t> PaintedRows;
};

// The second column repeats every 7 rows, which gives ties for sorting.
TTable Numbered(int Count) {
  TTable rows;
  for (int i = 0; i < Count; ++i) rows.push_back({"row " + std::to_string(i), std::to_string(i % 7)});
  return rows;
}
}  // namespace

TEST_F(View, ClicksSelectOneARangeOrToggle) {
  Fill(Numbered(10));
  Click(Cell(0, 2));
  EXPECT_EQ(SelectedPositions(), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(Grid->CursorRow, 2);
  // Shift extends from the cursor row to the clicked row. It also moves the current column to the
  // clicked one.
  Click(Cell(1, 5), Qt::ShiftModifier);
  EXPECT_EQ(SelectedPositions(), (std::vector<std::int32_t>{2, 3, 4, 5}));
  EXPECT_EQ(Grid->CurrentColumn, 1);
  // Ctrl toggles one row out of the range and leaves the rest selected.
  Click(Cell(0, 3), Qt::ControlModifier);
  EXPECT_EQ(SelectedPositions(), (std::vector<std::int32_t>{2, 4, 5}));
  // A plain click replaces the whole selection.
  Click(Cell(0, 8));
  EXPECT_EQ(SelectedPositions(), (std::vector<std::int32_t>{8}));
  // Below the last row: nothing to select, the selection goes.
  Fill({});
  EXPECT_TRUE(SelectedPositions().empty());
}

TEST_F(View, RightClickKeepsASelectedRange) {
  Fill(Numbered(6));
  Click(Cell(0, 1));
  Click(Cell(0, 3), Qt::ShiftModifier);
  // A right click inside the selection keeps it, and one outside it selects just the row clicked.
  QTest::mouseClick(Grid, Qt::RightButton, Qt::NoModifier, Cell(0, 2));
  EXPECT_EQ(SelectedPositions(), (std::vector<std::int32_t>{1, 2, 3}));
  QTest::mouseClick(Grid, Qt::RightButton, Qt::NoModifier, Cell(0, 5));
  EXPECT_EQ(SelectedPositions(), (std::vector<std::int32_t>{5}));
}

// Names and groups with ties in both, so that a later key shows whether an earlier pass kept
// the order of equal texts.
TTable TiesFixture() { return {{"b", "1"}, {"a", "2"}, {"b", "2"}, {"a", "1"}, {"b", "1"}}; }

// Columns lists sort keys, most significant first, with Descending matching it entry by entry.
// Expected is the row order shown.
struct TSortCase {
  std::vector<std::int32_t> Columns;
  std::vector<bool> Descending;
  std::vector<std::int32_t> Expected;
};

class ViewSort : public View, public ::testing::WithParamInterface<std::tuple<TSortCase, bool>> {};

// Case {1,0} with {true,false}: rows with "2" come first (1 a, 2 b), then rows with "1" by name (3
// a, 0 b, 4 b), giving 1 2 3 0 4. Row 0 stays before row 4 only if every pass keeps ties in order.
TEST_P(ViewSort, KeysFromTheLeastSignificantOn) {
  const auto& [c, ownerSorts] = GetParam();
  Fill(TiesFixture());
  // The expected order is the same with and without an OnColumnClick handler.
  if (ownerSorts)
    Grid->OnColumnClick = [this](TDView& Sender, std::int32_t Column) {
      std::stable_sort(Sender.RowOrder.begin(), Sender.RowOrder.begin() + Sender.ShownCount,
                       [&](std::int32_t a, std::int32_t b) {
                         return Rows[std::size_t(a)][std::size_t(Column)] < Rows[std::size_t(b)][std::size_t(Column)];
                       });
    };
  Grid->SortColumns = c.Columns;
  Grid->SortDescending = c.Descending;
  Grid->Resort();
  EXPECT_EQ(Order(), c.Expected);
  // RowPosition must be the inverse of RowOrder for every row.
  for (std::int32_t row = 0; row < Grid->RowCount; ++row) EXPECT_EQ(Order()[std::size_t(Grid->RowPosition(row))], row);
}

INSTANTIATE_TEST_SUITE_P(
    Ties, ViewSort,
    ::testing::Combine(
        ::testing::Values(TSortCase{{}, {}, {0, 1, 2, 3, 4}}, TSortCase{{0}, {false}, {1, 3, 0, 2, 4}},
                          // Descending keeps ties in their order.
                          TSortCase{{0}, {true}, {0, 2, 4, 1, 3}}, TSortCase{{1}, {true}, {1, 2, 0, 3, 4}},
                          TSortCase{{1, 0}, {true, false}, {1, 2, 3, 0, 4}},
                          TSortCase{{1, 0}, {false, true}, {0, 4, 3, 2, 1}},
                          TSortCase{{0, 1}, {true, true}, {2, 0, 4, 1, 3}}),
        ::testing::Bool()));

TEST_F(View, HeaderClicksSortAscendingThenDescendingAndCtrlAddsAKey) {
  Fill(TiesFixture());
  // The first click on a header sorts that column ascending, and a second click reverses it.
  Click(Header(1));
  EXPECT_EQ(Grid->SortColumns, (std::vector<std::int32_t>{1}));
  EXPECT_EQ(Order(), (std::vector<std::int32_t>{0, 3, 4, 1, 2}));
  Click(Header(1));
  EXPECT_EQ(Grid->SortDescending, (std::vector<bool>{true}));
  EXPECT_EQ(Order(), (std::vector<std::int32_t>{1, 2, 0, 3, 4}));
  // Ctrl adds column 0 as a later, ascending key; a second Ctrl click on it reverses only that
  // key.
  Click(Header(0), Qt::ControlModifier);
  EXPECT_EQ(Grid->SortColumns, (std::vector<std::int32_t>{1, 0}));
  EXPECT_EQ(Order(), (std::vector<std::int32_t>{1, 2, 3, 0, 4}));
  Click(Header(0), Qt::ControlModifier);
  EXPECT_EQ(Grid->SortDescending, (std::vector<bool>{true, true}));
  // A plain click drops all keys for that column alone, ascending.
  Click(Header(0));
  EXPECT_EQ(Grid->SortColumns, (std::vector<std::int32_t>{0}));
  EXPECT_EQ(Grid->SortDescending, (std::vector<bool>{false}));
  // A header whose column is not Sortable leaves the keys as they were.
  Grid->Columns[1].Sortable = false;
  Click(Header(1));
  EXPECT_EQ(Grid->SortColumns, (std::vector<std::int32_t>{0}));
}

TEST_F(View, DraggingAHeaderMovesTheColumn) {
  Fill({{"a", "b", "c"}});
  // Dragging and releasing moves column 0 to the end and does not count as a sort click.
  Drag(Header(0), Header(2));
  QTest::mouseRelease(Grid, Qt::LeftButton, Qt::NoModifier, Header(2));
  EXPECT_EQ(Grid->ColumnOrder, (std::vector<std::int32_t>{1, 2, 0}));
  EXPECT_TRUE(Grid->SortColumns.empty());
}

TEST_F(View, ColumnWithoutTextsIsNotShown) {
  // Column 1 has no text in any row, so it is hidden and the content is 2 × 80 = 160 wide. Cell(2,
  // 0) therefore lands at x = 120.
  Fill({{"a", "", "c"}, {"d", "", "f"}});
  EXPECT_FALSE(Grid->Columns[1].HasData);
  EXPECT_TRUE(Grid->Columns[2].HasData);
  EXPECT_EQ(Grid->ContentWidth(), 160);
  Grid->CurrentColumn = -1;
  Click(Cell(2, 0));
  EXPECT_EQ(Grid->CurrentColumn, 2);
  Click(Header(2));
  EXPECT_EQ(Grid->SortColumns, (std::vector<std::int32_t>{2}));
}

TEST_F(View, EdgeDragStopsAtThreeAndEscapeRestores) {
  Fill(Numbered(3));
  const QPoint edge(ColumnRight(0) - 1, Grid->RowHeight() / 2);
  // Dragging 300 pixels left stops the width at 3, so the content is 3 + 80 = 83 wide.
  Drag(edge, {edge.x() - 300, edge.y()});
  EXPECT_EQ(Grid->Columns[0].Width, 3);
  EXPECT_EQ(Grid->ContentWidth(), 83);
  // Escape puts back the width from before the drag, and the later release changes nothing.
  QTest::keyClick(Grid, Qt::Key_Escape);
  EXPECT_EQ(Grid->Columns[0].Width, 80);
  QTest::mouseRelease(Grid, Qt::LeftButton, Qt::NoModifier, {edge.x() - 300, edge.y()});
  EXPECT_EQ(Grid->Columns[0].Width, 80);

  Drag(edge, {edge.x() + 20, edge.y()});
  QTest::mouseRelease(Grid, Qt::LeftButton, Qt::NoModifier, {edge.x() + 20, edge.y()});
  EXPECT_EQ(Grid->Columns[0].Width, 100);
}

TEST_F(View, AnEdgeDragFollowsTheMouseFromTheShownWidthAtAnyZoom) {
  // Width 0 makes the column share the view's width. A 20-pixel move is 20 / Zoom in column units,
  // so 10 at zoom 2 and 40 at zoom 0.5.
  const struct {
    const char* Name;
    std::int32_t Width;
    double Zoom;
    std::int32_t DraggedWidth;
  } cases[] = {
      {"shared width", 0, 1, 200 + 20},  // 400 pixels shared by two columns
      {"zoom 2", 80, 2, 80 + 10},
      {"shared width, zoom 2", 0, 2, 200 + 10},
      {"zoom 0.5", 80, 0.5, 80 + 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clears the previous case's columns before adding new ones.
    Grid->SetColumnCount(0);
    Grid->AddColumn("First", c.Width, false, true, taLeftJustify);
    Grid->AddColumn("Second", 80, false, true, taLeftJustify);
    Rows = {{"a", "b"}};
    Grid->SetRowCount(1);
    Grid->SetZoom(c.Zoom);
    const QPoint edge(ColumnRight(0) - 1, Grid->RowHeight() / 2);
    Drag(edge, {edge.x() + 5, edge.y()});
    const QPoint to(edge.x() + 20, edge.y());
    QMouseEvent further(QEvent::MouseMove, to, Grid->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Grid, &further);
    EXPECT_EQ(Grid->Columns[0].Width, c.DraggedWidth);
    // After the move, the column's right edge lies exactly under the mouse.
    EXPECT_EQ(ColumnRight(0) - 1, edge.x() + 20);
    QTest::mouseRelease(Grid, Qt::LeftButton, Qt::NoModifier, {edge.x() + 20, edge.y()});
  }
}

TEST_F(View, DoubleClickOnAnEdgeTakesTheNaturalWidth) {
  Fill({{"a rather long text in the first column", "b"}});
  // Painting measures the texts, which gives NaturalWidth.
  Grid->grab();
  const std::int32_t natural = Grid->Columns[0].NaturalWidth;
  EXPECT_GT(natural, 80);
  QTest::mouseDClick(Grid, Qt::LeftButton, Qt::NoModifier, {ColumnRight(0), Grid->RowHeight() / 2});
  EXPECT_EQ(Grid->Columns[0].Width, natural);
}

TEST_F(View, TypeAheadJumpsBetweenRowsAndSearchesPrefixes) {
  // Rows are Apple, banana, Blueberry, Bob, cherry, bowl. Matching ignores case, so "b" finds rows
  // 1, 2, 3 and 5.
  Fill({{"Apple"}, {"banana"}, {"Blueberry"}, {"Bob"}, {"cherry"}, {"bowl"}});
  Click(Cell(0, 0));
  const auto typed = [&](const char* Keys) {
    QTest::keyClicks(Grid, Keys);
    return Grid->CursorRow;
  };
  // A repeated single letter moves to the next matching row after the cursor, wrapping from 5 back
  // to 1.
  EXPECT_EQ(typed("b"), 1);
  EXPECT_EQ(typed("b"), 2);
  EXPECT_EQ(typed("b"), 3);
  EXPECT_EQ(typed("b"), 5);
  EXPECT_EQ(typed("b"), 1) << "cycles from the cursor";
  // Escape clears the search text, so "bo" starts a new search.
  QTest::keyClick(Grid, Qt::Key_Escape);
  EXPECT_EQ(typed("bo"), 3);
  EXPECT_EQ(Grid->SearchText(), "bo");
  EXPECT_EQ(typed("w"), 5);
  EXPECT_EQ(typed("x"), 5) << "no row: the search restarts with the character";
  EXPECT_EQ(Grid->SearchText(), "x");
  // After "x" fails, "c" makes "xc", which also fails. The search then restarts with "c" alone and
  // finds cherry.
  EXPECT_EQ(typed("c"), 4) << "after a restart the search runs once more";
  EXPECT_EQ(SelectedPositions(), (std::vector<std::int32_t>{4}));
}

TEST_F(View, CtrlCCopiesTheSelectedRowsWithTabs) {
  Fill({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
  // Cells are copied in display order: tab between cells, CR LF after each row, the last included.
  Grid->ColumnOrder = {2, 0, 1};
  Click(Cell(0, 0));
  Click(Cell(0, 2), Qt::ControlModifier);
  QTest::keyClick(Grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "c\ta\tb\r\ni\tg\th\r\n");
  QTest::keyClick(Grid, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(SelectedPositions(), (std::vector<std::int32_t>{0, 1, 2}));
}

// Cursor and Selected are display positions after the key. Scrolls is whether OfsY changed.
struct TKeyCase {
  const char* Name;
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  bool ScrollLock;
  std::int32_t Cursor;
  std::vector<std::int32_t> Selected;
  bool Scrolls;
};

class ViewKeys : public View, public ::testing::WithParamInterface<TKeyCase> {};

// From a click on position 2 of 40 rows.
TEST_P(ViewKeys, MoveTheCursorOrScroll) {
  const TKeyCase& c = GetParam();
  Fill(Numbered(40));
  Click(Cell(0, 2));
  // The Scroll Lock key toggles the global ScrollLockOn. With it on, Down scrolls one row and
  // leaves the cursor at 2.
  if (c.ScrollLock) QTest::keyClick(Grid, Qt::Key_ScrollLock);
  ASSERT_EQ(ScrollLockOn, c.ScrollLock);
  const std::int64_t before = Grid->OfsY();
  QTest::keyClick(Grid, c.Key, c.Modifiers);
  EXPECT_EQ(Grid->RowPosition(Grid->CursorRow), c.Cursor);
  EXPECT_EQ(SelectedPositions(), c.Selected);
  EXPECT_EQ(Grid->OfsY() != before, c.Scrolls);
  if (c.ScrollLock) {
    EXPECT_EQ(Grid->OfsY() - before, Grid->RowHeight());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ViewKeys,
    ::testing::Values(TKeyCase{"Down", Qt::Key_Down, Qt::NoModifier, false, 3, {3}, false},
                      TKeyCase{"Up", Qt::Key_Up, Qt::NoModifier, false, 1, {1}, false},
                      TKeyCase{"ShiftDown", Qt::Key_Down, Qt::ShiftModifier, false, 3, {2, 3}, false},
                      TKeyCase{"ShiftHome", Qt::Key_Home, Qt::ShiftModifier, false, 0, {0, 1, 2}, false},
                      TKeyCase{"CtrlDown", Qt::Key_Down, Qt::ControlModifier, false, 3, {2, 3}, false},
                      TKeyCase{"End", Qt::Key_End, Qt::NoModifier, false, 39, {39}, true},
                      TKeyCase{"ShiftEnd", Qt::Key_End, Qt::ShiftModifier, false, 39,
                               [] {
                                 // ShiftEnd selects positions 2 through 39, which is 38 entries
                                 // counting up from 2.
                                 std::vector<std::int32_t> all(38);
                                 std::iota(all.begin(), all.end(), 2);
                                 return all;
                               }(),
                               true},
                      TKeyCase{"Space", Qt::Key_Space, Qt::NoModifier, false, 2, {}, false},
                      TKeyCase{"ScrollLockDown", Qt::Key_Down, Qt::NoModifier, true, 2, {2}, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(View, PageKeysMoveByTheRowsBelowTheHeader) {
  Fill(Numbered(100));
  Click(Cell(0, 0));
  // A page is the rows that fit below the header. For example, a 220-pixel view with 20-pixel rows
  // gives 10.
  const std::int32_t page = (Grid->ViewHeight() - Grid->RowHeight()) / Grid->RowHeight();
  QTest::keyClick(Grid, Qt::Key_PageDown);
  EXPECT_EQ(Grid->RowPosition(Grid->CursorRow), page);
  QTest::keyClick(Grid, Qt::Key_ScrollLock);
  const std::int64_t before = Grid->OfsY();
  // With Scroll Lock on, PageDown scrolls a page and the cursor stays where it was.
  QTest::keyClick(Grid, Qt::Key_PageDown);
  EXPECT_EQ(Grid->RowPosition(Grid->CursorRow), page);
  EXPECT_EQ(Grid->OfsY() - before, page * Grid->RowHeight());
  QTest::keyClick(Grid, Qt::Key_ScrollLock);
  EXPECT_FALSE(ScrollLockOn);
}

TEST_F(View, PaintingAsksOnlyTheRowsInView) {
  // Of 10000 rows, the painted ones must start at row 500 after the scroll. They may reach at most
  // one view's height in rows beyond it.
  Fill(Numbered(10000));
  Grid->ScrollLines(500);
  PaintedRows.clear();
  Grid->grab();
  ASSERT_FALSE(PaintedRows.empty());
  const auto [low, high] = std::minmax_element(PaintedRows.begin(), PaintedRows.end());
  EXPECT_EQ(*low, 500);
  EXPECT_LE(*high, 500 + Grid->ViewHeight() / Grid->RowHeight());
}

// The header's gradient is dithered, so its mean colour is compared.
TEST_F(View, HeaderStaysOnTopWhenScrolled) {
  Fill(Numbered(200));
  // Averages the grey of the header row's first 150 pixels, so the dithered gradient compares as
  // one number.
  const auto headerShade = [&] {
    const QImage header = Grid->grab().toImage().copy(0, 0, 150, Grid->RowHeight());
    std::int64_t sum = 0;
    for (int y = 0; y < header.height(); ++y)
      for (int x = 0; x < header.width(); ++x) sum += qGray(header.pixel(x, y));
    return sum / (header.width() * header.height());
  };
  const std::int64_t top = headerShade();
  Grid->ScrollLines(50);
  ASSERT_GT(Grid->OfsY(), 0);
  EXPECT_NEAR(headerShade(), top, 3);
}

TEST_F(View, PreferredHeightAndZoom) {
  Fill(Numbered(4));
  const std::int32_t height = Grid->RowHeight();
  // Four rows plus the header make 5 row heights, plus the bar's height and 2 pixels.
  EXPECT_EQ(Grid->PreferredHeight(), 5 * height + Grid->BarHeight() + 2);
  Grid->SetZoom(2);
  EXPECT_GT(Grid->RowHeight(), height);
  // Zoom 2 doubles the shown width of an 80-wide column to 160.
  EXPECT_EQ(Grid->Columns[0].RealWidth, 160);
  EXPECT_EQ(Grid->ContentHeight(), 5 * Grid->RowHeight());
}

// ---------------------------------------------------------------------------------------------
// Settings

namespace {
// A settings file in the scratch directory, the program's while the test runs.
class WithSettings {
 public:
  // Points the global IniFile at a fresh file, removing any left from an earlier run. The
  // destructor deletes the file and sets IniFile back to nullptr.
  WithSettings() : Path(UserDir + "view-test.ini") {
    std::filesystem::remove(Path);
    IniFile = new TDIniFile(Path);
  }
  ~WithSettings() {
    delete IniFile;
    IniFile = nullptr;
    std::filesystem::remove(Path);
  }
  std::string Path;
};

// Text is the section's body. The vectors are what ReadViewSettings should return for three
// columns.
struct TSettingsCase {
  const char* Name;
  const char* Text;
  std::vector<std::int32_t> SortColumns;
  std::vector<bool> Descending;
  std::vector<std::int32_t> Widths;
  std::vector<std::int32_t> Order;
};

class ViewSettings : public ::testing::TestWithParam<TSettingsCase> {};
}  // namespace

TEST_P(ViewSettings, ReadingKeepsThemFittingTheColumns) {
  const TSettingsCase& c = GetParam();
  WithSettings settings;
  IniFile->AddText(std::string("[Form.Grid]\n") + c.Text);
  // Defaults: no sort, widths 64, order 0 1 2. Each case shows what is kept when the file
  // disagrees with the columns.
  const TViewSettings read = ReadViewSettings(*IniFile, "Form.Grid", {{}, {}, {64, 64, 64}, {0, 1, 2}});
  EXPECT_EQ(read.SortColumns, c.SortColumns);
  EXPECT_EQ(read.SortDescending, c.Descending);
  EXPECT_EQ(read.Widths, c.Widths);
  EXPECT_EQ(read.ColumnOrder, c.Order);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewSettings,
    ::testing::Values(
        TSettingsCase{"Missing", "", {}, {}, {64, 64, 64}, {0, 1, 2}},
        TSettingsCase{"Written", "SortByCount=2\nSortBy=2\nSortBySwap=1\nSortBy1=0\nSortBySwap1=0\nWidth0=10\n"
                                 "Order0=2\nOrder1=0\nOrder2=1\n",
                      {2, 0}, {true, false}, {10, 64, 64}, {2, 0, 1}},
        TSettingsCase{"SortOutOfRangeOrRepeated", "SortByCount=3\nSortBy=7\nSortBy1=1\nSortBy2=1\n", {1}, {false},
                      {64, 64, 64}, {0, 1, 2}},
        TSettingsCase{"NegativeSortAndHugeCount", "SortByCount=99999\nSortBy=-1\nSortBy1=0\n", {0}, {false},
                      {64, 64, 64}, {0, 1, 2}},
        TSettingsCase{"Widths", "Width0=-5\nWidth1=40000\nWidth2=32767\n", {}, {}, {0, 32767, 32767}, {0, 1, 2}},
        TSettingsCase{"OrderDuplicates", "Order0=1\nOrder1=1\nOrder2=1\n", {}, {}, {64, 64, 64}, {1, 0, 2}},
        TSettingsCase{"OrderOutOfRange", "Order0=9\nOrder1=-3\nOrder2=garbage\n", {}, {}, {64, 64, 64}, {2, 0, 1}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(View, SettingsRoundTripThroughTheFile) {
  WithSettings settings;
  Window.setObjectName("fList");
  Fill(TiesFixture());
  Grid->SortColumns = {1, 0};
  Grid->SortDescending = {true, false};
  Grid->Columns[1].Width = 33;
  Grid->ColumnOrder = {1, 0};
  // The section is named from the window and the grid, which makes fList.Grid.
  Grid->RWOptions(*IniFile, true);
  ASSERT_TRUE(IniFile->SaveToFile());
  TDIniFile reread(settings.Path);
  ASSERT_TRUE(reread.LoadFromFile());
  EXPECT_EQ(reread.ReadNum("fList.Grid", "SortBy", -1), 1);
  EXPECT_TRUE(reread.ReadBool("fList.Grid", "SortBySwap", false));
  EXPECT_EQ(reread.ReadNum("fList.Grid", "Order0", -1), 1);

  TDView other("Grid", &Window);
  other.OnGetData = Grid->OnGetData;
  other.AddColumn("a", 80, false, true, taLeftJustify);
  other.AddColumn("b", 80, false, true, taLeftJustify);
  other.SetRowCount(5);
  other.RWOptions(reread, false);
  EXPECT_EQ(other.SortColumns, Grid->SortColumns);
  EXPECT_EQ(other.Columns[1].Width, 33);
  EXPECT_EQ(other.ColumnOrder, Grid->ColumnOrder);
  // The second grid reads the two keys and applies them at once, giving the order worked out for
  // case {1,0}.
  EXPECT_EQ(std::vector<std::int32_t>(other.RowOrder.begin(), other.RowOrder.begin() + 5),
            (std::vector<std::int32_t>{1, 2, 3, 0, 4}));
}

// ---------------------------------------------------------------------------------------------
// The find dialog over a grid

namespace {
// Runs Steps on the find dialog once it is shown modally; a watchdog closes it instead of
// letting the test hang.
class FindDriver {
 public:
  // Must be built before the call that opens the dialog, since the zero-delay timer fires only
  // once that modal loop runs. Both timers are children of Guard, so destroying the driver cancels
  // them. A modal widget other than TfFindDialog leaves Ran false. The 5000 ms watchdog closes
  // whatever modal is open.
  explicit FindDriver(std::function<void(TfFindDialog&)> Steps) {
    QTimer::singleShot(0, &Guard, [this, Steps] {
      auto* dialog = dynamic_cast<TfFindDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      Ran = true;
      Steps(*dialog);
    });
    QTimer::singleShot(5000, &Guard, [this] {
      WatchdogFired = true;
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
  }
  bool Ran = false;
  bool WatchdogFired = false;

 private:
  QObject Guard;
};

// Types one key at a time, so the filter changes after each character.
void TypePattern(TfFindDialog& Dialog, const char* Text) { QTest::keyClicks(Dialog.cbPattern->lineEdit(), Text); }
}  // namespace

TEST_F(View, FindDialogFiltersTheGridLive) {
  WithSettings settings;
  // With intelligent mode, "t i m p" matches row 0 by the starts of its words and row 3 by its
  // second column.
  Fill({{"this is my pen", "x"}, {"this is pen my", "y"}, {"Český jazyk", "z"}, {"other", "t i m p"}});
  std::vector<std::int32_t> shownWhileOpen;
  FindDriver driver([&](TfFindDialog& Dialog) {
    EXPECT_FALSE(Dialog.cbWholeWordsOnly->isEnabled());
    TypePattern(Dialog, "t i m p");
    shownWhileOpen = Order();
    // Turning intelligent mode off leaves only row 3, whose second column begins with the pattern.
    Dialog.cbInteligentMode->click();
    EXPECT_EQ(Order(), (std::vector<std::int32_t>{3})) << "only the text beginning with the pattern";
    QTest::keyClick(&Dialog, Qt::Key_Escape);
  });
  QTest::keyClick(Grid, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(driver.Ran);
  EXPECT_FALSE(driver.WatchdogFired);
  EXPECT_EQ(shownWhileOpen, (std::vector<std::int32_t>{0, 3}));
  // Closing by Escape puts every row back and writes the pattern and box states to IniFile.
  EXPECT_EQ(Grid->ShownCount, 4) << "closing resets the filter";
  EXPECT_EQ(IniFile->ReadString("Options", "cbPattern", ""), "t i m p");
  EXPECT_FALSE(IniFile->ReadBool("Options", "cbInteligentMode", true));

  // The next opening filters at once by the last pattern, with the boxes as shown.
  FindDriver again([&](TfFindDialog& Dialog) {
    EXPECT_EQ(Dialog.cbPattern->currentText().toStdString(), "t i m p");
    // The stored pattern filters at once, with intelligent mode off as stored.
    EXPECT_FALSE(Grid->Filter().IntelligentMode());
    shownWhileOpen = Order();
    Dialog.cbPattern->lineEdit()->clear();
    // "cesky" finds "Český", so case and diacritics are ignored by default.
    TypePattern(Dialog, "cesky");
    EXPECT_EQ(Order(), (std::vector<std::int32_t>{2}));
    Dialog.ButtonOk->click();
  });
  QTest::keyClick(Grid, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(again.Ran);
  EXPECT_EQ(shownWhileOpen, (std::vector<std::int32_t>{3}));
  EXPECT_EQ(Grid->ShownCount, 4);
}

TEST_F(View, FilteredRowsKeepTheirSortAndTheCursorMapping) {
  WithSettings settings;
  Fill({{"pen b"}, {"cup"}, {"pen a"}, {"pen c"}});
  // Descending by text gives pen c, pen b, pen a, cup, which is 3, 0, 2, 1.
  Grid->SortColumns = {0};
  Grid->SortDescending = {true};
  Grid->Resort();
  FindDriver driver([&](TfFindDialog& Dialog) {
    TypePattern(Dialog, "pen");
    EXPECT_EQ(Order(), (std::vector<std::int32_t>{3, 0, 2}));
    // A row hidden by the filter has position -1, and the shown rows keep their sorted order.
    EXPECT_EQ(Grid->RowPosition(1), -1);
    EXPECT_EQ(Grid->RowPosition(2), 2);
    Dialog.close();
  });
  QTest::keyClick(Grid, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(driver.Ran);
  EXPECT_EQ(Order(), (std::vector<std::int32_t>{3, 0, 2, 1}));
}

struct TCloser {
  const char* Name;
  std::function<void(TfFindDialog&)> Close;
};

class FindDialogClosing : public ::testing::TestWithParam<TCloser> {};

// A bare TTextFilter, with no grid attached. resets counts changes that leave it empty with case
// ignored, and is zeroed just before closing. Exactly one such change must follow the close,
// whichever way the dialog is closed. The saved case box is still unchecked, so the settings hold
// the boxes from before that reset.
TEST_P(FindDialogClosing, WritesTheSettingsThenResetsTheFilter) {
  WithSettings settings;
  TTextFilter filter;
  int resets = 0;
  filter.OnChange = [&](TTextFilter& Sender) { resets += Sender.IsEmpty() && Sender.IgnoreCase(); };
  FindDriver driver([&](TfFindDialog& Dialog) {
    TypePattern(Dialog, "pen");
    Dialog.cbIgnoreCaseSensitive->click();
    EXPECT_FALSE(filter.IgnoreCase());
    resets = 0;
    GetParam().Close(Dialog);
  });
  ShowFindDialog(filter);
  ASSERT_TRUE(driver.Ran);
  EXPECT_FALSE(driver.WatchdogFired);
  EXPECT_EQ(resets, 1);
  EXPECT_TRUE(filter.IsEmpty());
  ASSERT_TRUE(IniFile->SaveToFile());
  TDIniFile onDisk(settings.Path);
  ASSERT_TRUE(onDisk.LoadFromFile());
  EXPECT_EQ(onDisk.ReadString("Options", "cbPattern", ""), "pen");
  EXPECT_FALSE(onDisk.ReadBool("Options", "cbIgnoreCaseSensitive", true));
  EXPECT_TRUE(onDisk.ReadBool("Options", "cbIgnoreDiacriticMarks", false));
  EXPECT_TRUE(onDisk.ValueExists("fFindDialog", "Left"));
}

INSTANTIATE_TEST_SUITE_P(
    Closers, FindDialogClosing,
    ::testing::Values(TCloser{"Escape", [](TfFindDialog& D) { QTest::keyClick(&D, Qt::Key_Escape); }},
                      TCloser{"EnterInThePattern",
                              [](TfFindDialog& D) { QTest::keyClick(D.cbPattern->lineEdit(), Qt::Key_Return); }},
                      TCloser{"Ok", [](TfFindDialog& D) { D.ButtonOk->click(); }},
                      TCloser{"Cancel", [](TfFindDialog& D) { D.ButtonCancel->click(); }},
                      TCloser{"CloseBox", [](TfFindDialog& D) { D.close(); }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The stored pattern is zlu with diacritics and intelligent mode off.
TEST(FindDialog, OpeningAppliesTheShownBoxesThenThePattern) {
  WithSettings settings;
  IniFile->AddText("[Options]\ncbPattern=zlu\ncbIgnoreDiacriticMarks=0\ncbInteligentMode=0\n");
  TTextFilter filter;
  std::vector<std::string> changes;
  filter.OnChange = [&](TTextFilter& Sender) {
    changes.push_back(Sender.Pattern() + (Sender.IgnoreDiacriticMarks() ? " marks" : "") +
                      (Sender.IntelligentMode() ? " intelligent" : ""));
  };
  FindDriver driver([&](TfFindDialog& Dialog) {
    EXPECT_FALSE(Dialog.cbIgnoreDiacriticMarks->isChecked());
    // With diacritics not ignored, "zlu" does not match a text beginning with ž.
    EXPECT_TRUE(filter.Match("zluťoučký"));
    EXPECT_FALSE(filter.Match("žluťoučký"));
    Dialog.ButtonCancel->click();
  });
  ShowFindDialog(filter);
  ASSERT_TRUE(driver.Ran);
  // The recorded changes run: the box states, then the pattern, then after Cancel the filter
  // emptied with marks and intelligent mode on.
  EXPECT_EQ(changes, (std::vector<std::string>{" intelligent", "", "zlu", " marks intelligent"}));
}

TEST(FindDialog, ResizingStretchesThePatternBox) {
  TfFindDialog dialog;
  dialog.show();
  // The designed 244 pixels, scaled to the font.
  EXPECT_GE(dialog.ClientWidth(), 244);
  // The pattern box reaches 8 pixels short of the right edge, and keeps that margin when the
  // dialog is resized.
  EXPECT_EQ(dialog.cbPattern->width(), dialog.ClientWidth() - dialog.cbPattern->x() - 8);
  dialog.SetClientSize(400, 196);
  EXPECT_EQ(dialog.cbPattern->width(), 400 - dialog.cbPattern->x() - 8);
}

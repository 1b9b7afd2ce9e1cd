// Any settings text read into the image viewer must leave it sane (a positive finite zoom,
// offsets inside the content, a display mode it knows), must paint, and must read back to the
// same state once written. Read as a grid's, for as many columns as the text's length chooses,
// the sort keys must be columns named once each, the widths lie in 0 … 32,767 and the order be
// a permutation, again reading back once written.
#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string_view>
#include <vector>

#include "core/uMsg.h"
#include "files/uDIniFile.h"
#include "ui/uDImage.h"
#include "ui/uDView.h"

namespace {
TDImage* Viewer = nullptr;
TDBitmap* Picture = nullptr;

struct TState {
  double Zoom;
  std::int64_t OfsX, OfsY;
  TDisplayMode Mode;
  bool Center, Grate;
  TColor GrateColor;
  bool operator==(const TState&) const = default;
};

TState StateOf(const TDImage& Image) {
  return {Image.Zoom(),   Image.OfsX(),  Image.OfsY(),      Image.DisplayMode(),
          Image.Center(), Image.Grate(), Image.GrateColor()};
}

void Reset() {
  Viewer->SetDisplayMode(dmCustom);
  Viewer->SetZoom(1);
  Viewer->ScrollTo(0, 0);
  Viewer->SetCenter(true);
  Viewer->SetGrate(false);
  Viewer->SetGrateColor(clGray);
}

// A file that is never saved: it loads from a missing path and drops its data before it goes.
struct TMemoryIni : TDIniFile {
  TMemoryIni() : TDIniFile("/nonexistent/fuzz_view_settings.ini") { LoadFromFile(); }
  ~TMemoryIni() override { FreeData(); }
};

void CheckSane() {
  const double zoom = Viewer->Zoom();
  if (!std::isfinite(zoom) || zoom <= 0) std::abort();
  if (Viewer->OfsX() < 0 || Viewer->OfsX() > Viewer->MaxOfsX()) std::abort();
  if (Viewer->OfsY() < 0 || Viewer->OfsY() > Viewer->MaxOfsY()) std::abort();
  if (Viewer->DisplayMode() > dmFitHeight) std::abort();
}

void CheckGridSettings(TDIniFile& Ini, std::int32_t Columns) {
  TViewSettings current;
  current.Widths.assign(std::size_t(Columns), 64);
  current.ColumnOrder.resize(std::size_t(Columns));
  std::iota(current.ColumnOrder.begin(), current.ColumnOrder.end(), 0);
  const TViewSettings read = ReadViewSettings(Ini, "Viewer", current);
  if (read.SortColumns.size() != read.SortDescending.size()) std::abort();
  std::vector<bool> seen(std::size_t(Columns), false);
  for (const std::int32_t column : read.SortColumns) {
    if (column < 0 || column >= Columns || seen[std::size_t(column)]) std::abort();
    seen[std::size_t(column)] = true;
  }
  if (read.Widths.size() != std::size_t(Columns)) std::abort();
  for (const std::int32_t width : read.Widths)
    if (width < 0 || width > 32767) std::abort();
  std::vector<std::int32_t> order = read.ColumnOrder;
  std::sort(order.begin(), order.end());
  if (order != current.ColumnOrder) std::abort();

  TMemoryIni written;
  WriteViewSettings(written, "Viewer", read);
  const TViewSettings again = ReadViewSettings(written, "Viewer", current);
  if (again.SortColumns != read.SortColumns || again.SortDescending != read.SortDescending ||
      again.Widths != read.Widths || again.ColumnOrder != read.ColumnOrder)
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(*argc, *argv);
  Picture = new TDBitmap;
  Picture->SetSize(300, 200, clRed);
  Viewer = new TDImage("Viewer", nullptr);
  Viewer->resize(64, 48);
  Viewer->SetEnableZoom(true);
  Viewer->SetPicture(Picture);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  Reset();
  TMemoryIni read;
  read.AddText(std::string_view(reinterpret_cast<const char*>(Data), Size));
  Viewer->RWOptions(read, false);
  CheckGridSettings(read, std::int32_t(Size % 12));
  Ignores.clear();
  CheckSane();
  Viewer->grab();
  CheckSane();

  const TState painted = StateOf(*Viewer);
  TMemoryIni written;
  Viewer->RWOptions(written, true);
  Reset();
  Viewer->RWOptions(written, false);
  if (!(StateOf(*Viewer) == painted)) std::abort();
  return 0;
}

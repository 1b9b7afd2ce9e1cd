// A grid's settings from a file anyone may edit: whatever it holds, the sort keys are columns
// named once each, the widths lie in 0 … 32,767 and the order is a permutation. The first byte
// chooses the number of columns.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string_view>
#include <vector>

#include "files/uDIniFile.h"
#include "ui/uDView.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return 0;
  const std::int32_t columns = Data[0] % 12;
  // A missing file loads as empty and saved, so nothing touches the disk.
  TDIniFile ini("/nonexistent/fuzz.ini");
  ini.LoadFromFile();
  ini.AddText(std::string_view(reinterpret_cast<const char*>(Data) + 1, Size - 1));

  TViewSettings current;
  current.Widths.assign(std::size_t(columns), 64);
  current.ColumnOrder.resize(std::size_t(columns));
  std::iota(current.ColumnOrder.begin(), current.ColumnOrder.end(), 0);
  const TViewSettings read = ReadViewSettings(ini, "fMain.Grid", current);

  if (read.SortColumns.size() != read.SortDescending.size()) std::abort();
  std::vector<bool> seen(std::size_t(columns), false);
  for (const std::int32_t column : read.SortColumns) {
    if (column < 0 || column >= columns || seen[std::size_t(column)]) std::abort();
    seen[std::size_t(column)] = true;
  }
  if (read.Widths.size() != std::size_t(columns)) std::abort();
  for (const std::int32_t width : read.Widths)
    if (width < 0 || width > 32767) std::abort();
  std::vector<std::int32_t> order = read.ColumnOrder;
  std::sort(order.begin(), order.end());
  if (order != current.ColumnOrder) std::abort();

  // What is written reads back unchanged.
  TDIniFile again("/nonexistent/fuzz.ini");
  again.LoadFromFile();
  WriteViewSettings(again, "fMain.Grid", read);
  const TViewSettings reread = ReadViewSettings(again, "fMain.Grid", current);
  if (reread.SortColumns != read.SortColumns || reread.SortDescending != read.SortDescending ||
      reread.Widths != read.Widths || reread.ColumnOrder != read.ColumnOrder)
    std::abort();
  return 0;
}

// Pictures of the options dialog for ./do screenshot: the Global Options, and a group of every
// kind with changed values, one of them out of range: options_shots global.png kinds.png
#include <QLineEdit>
#include <cstdio>
#include <limits>
#include <vector>

#include "Photograph.h"
#include "files/uFiles.h"
#include "shellui/uCommon.h"
#include "shellui/uOptionRow.h"
#include "shellui/ufOptions.h"
#include "ui/uDApplication.h"

namespace {
// Returns one option per kind in a fixed order; main edits params by index (1 TreeDepth, 6
// TreeFile, 7 SampleDir, 8 Notes), so reordering this list changes which option each edit hits.
std::vector<TOption> EveryKind() {
  // The colour option takes the whole int32 range as its bounds.
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
  return {{"ShowGrid", vsCheck, 1, 0, 0, "", ""},
          {"TreeDepth", vsSpin, 12, 1, 24, "", ""},
          {"ZoomFactor", vsFloat, 1, 0, 16, "", ""},
          {"SampleKind", vsCombo, 0, 0, 2, "Full\tThinned\tSingle path", ""},
          {"ClearHistory", vsButton, 0, 0, 0, "", ""},
          {"Author", vsString, 0, 0, 0, "Anonymous", ""},
          {"TreeFile", vsFilename, 0, 0, 0, "", ""},
          {"SampleDir", vsDirectory, 0, 0, 0, "", ""},
          {"Notes", vsStrings, 0, 0, 0, "", ""},
          {"AutoSavePeriod", vsTime, 300000, 0, 86400000, "", ""},
          {"GridColor", vsColor, 0xC0C0C0, lowest, highest, "", ""}};
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s global.png kinds.png\n", argv[0]);
    return 2;
  }
  TDApplication application(argc, argv);
  LoadLanguage();
  TDForm owner("fShotOwner");
  TfOptions global(&owner, "Global Options", GlobalOptions, GlobalParams, GlobalOptionChanged, {});
  // A failed first picture ends the run with 1 before the second dialog is built.
  if (Photograph(global, argv[1]) != 0) return 1;
  global.hide();

  const std::vector<TOption> options = EveryKind();
  // One parameter per option, in the same order as options.
  std::vector<TParam> params(options.size());
  DefaultOptions(options, params);
  // 16 lies inside TreeDepth's range of 1 to 24, so this row shows a changed value without error.
  params[1].Num = 16;
  params[6].Str = ProgramDir + "Data/TreeO.txt";
  params[7].Str = TempDir;
  params[8].Str = "First line\r\nSecond line";
  TfOptions kinds(&owner, "Options of Every Kind", options, params, {}, {});
  // An out-of-range value shows the error state.
  static_cast<QLineEdit*>(kinds.Row(2).Editor)->setText("40");
  // Photograph's result becomes the exit code, zero when the picture was saved.
  return Photograph(kinds, argv[2]);
}

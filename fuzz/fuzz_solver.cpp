// Arbitrary bytes as tree descriptions: every answer must be one of the three kinds; on odd sizes
// the reports are gathered too and written in both forms: each must lie inside the text, and a
// tree answering "not complete" or "duplicate node" must have been given its reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "solver/uTreeReports.h"
#include "solver/uTreeSolver.h"

namespace {
bool IsLevelOrderLine(const std::string& Answer) {
  if (Answer.empty() || Answer.back() != ' ') return false;
  for (const char c : Answer)
    if (c != ' ' && (c < '0' || c > '9')) return false;
  return true;
}

bool InsideText(const TTextPlace& Place, std::size_t TextSize) {
  return Place.Line >= 0 && Place.StartColumn >= 0 && Place.StartColumn <= Place.EndColumn &&
         std::size_t(Place.EndColumn) <= TextSize;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  // Two files, so that a report may be placed in either.
  TTreeReportTexts reportTexts(text, {{"a", 0}, {"b", Size / 2}});
  std::uint32_t trees = 0;
  std::string lastAnswer;
  bool missingNamed = false, duplicateNamed = false;
  // The reports of a tree follow its answer: its reasons are checked at the next answer or the end.
  const auto checkReasons = [&] {
    if (Size % 2 && trees > 0 &&
        ((lastAnswer == "not complete" && !missingNamed) || (lastAnswer == "duplicate node" && !duplicateNamed)))
      __builtin_trap();
  };
  TTreeReported onReport;
  if (Size % 2)
    onReport = [&](const TTreeReport& Report) {
      if (Report.Tree != trees || !InsideText(Report.Place, Size) ||
          (Report.FirstGiven && !InsideText(*Report.FirstGiven, Size)) || Report.Text.empty() ||
          reportTexts.MemoLine(Report).empty() || reportTexts.GnuLines(Report).empty())
        __builtin_trap();
      duplicateNamed |= Report.FirstGiven.has_value();
      missingNamed |= Report.Text.find("has no value") != std::string::npos;
    };
  SolveTrees(
      text,
      [&](const std::string& Answer, std::uint64_t) {
        checkReasons();
        ++trees;
        lastAnswer = Answer;
        missingNamed = duplicateNamed = false;
        if (Answer != "not complete" && Answer != "duplicate node" && !IsLevelOrderLine(Answer)) __builtin_trap();
      },
      onReport);
  checkReasons();
  FreeTree(Root);
  return 0;
}

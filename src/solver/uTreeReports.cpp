/*
 * Turns tree reports, whose places count lines and columns in the whole joined text, into memo
 * lines and GNU-style lines. These name the file each place lies in and count from that file's
 * start. Find maps a place to its part, its line within that part and its offset; the line starts
 * are built on the first call and kept. DisplayColumn keeps a cursor on the last position it
 * counted, so reports met in order along one line count on from there. The object holds only a
 * view of the text, which must outlive it.
 */
#include "solver/uTreeReports.h"

#include <algorithm>

#include "core/uStrings.h"
#include "core/uTranslate.h"
#include "parser/uParserMsg.h"

namespace {
std::string TreeText(const TTreeReport& Report) {
  std::string text = Translate("Tree %1: %2");
  Replace(text, "%1", std::to_string(Report.Tree));
  Replace(text, "%2", Report.Text);
  return text;
}

std::string_view GnuKind(TMessageLevel Level) { return Level >= mlError ? "error" : "warning"; }
}  // namespace

TTreeReportTexts::TTreeReportTexts(std::string_view Text, std::vector<TTextPart> Parts)
    : FText(Text), FParts(std::move(Parts)) {
  // Without parts, one unnamed part starts at 0, so the upper_bound in Find minus one never falls
  // below the first part.
  if (FParts.empty()) FParts.push_back({"", 0});
}

std::size_t TTreeReportTexts::LineIndexOf(std::size_t Offset) const {
  // Gives the last line start not after Offset; FLineStarts[0] is 0, so the result is never below
  // 0.
  return std::size_t(std::upper_bound(FLineStarts.begin(), FLineStarts.end(), Offset) - FLineStarts.begin()) - 1;
}

TTreeReportTexts::TFound TTreeReportTexts::Find(const TTextPlace& Place) {
  if (FLineStarts.empty()) {
    // The tokenizer's line ends: LF, CR, and CR LF as one.
    FLineStarts.push_back(0);
    for (std::size_t i = 0; i < FText.size(); ++i) {
      // For CR LF, i moves on to the LF, so the pair adds one line start. Example: "a\r\nb" gives
      // starts 0 and 3.
      if (FText[i] == '\r' && i + 1 < FText.size() && FText[i + 1] == '\n') ++i;
      if (FText[i] == '\r' || FText[i] == '\n') FLineStarts.push_back(i + 1);
    }
  }
  // A negative line or column counts as 0, a line past the end as the last line, and the offset
  // stops at the text's end.
  const std::size_t line = std::min(std::size_t(std::max(Place.Line, 0)), FLineStarts.size() - 1);
  const std::size_t offset = std::min(FLineStarts[line] + std::size_t(std::max(Place.StartColumn, 0)), FText.size());
  const auto part = std::size_t(std::upper_bound(FParts.begin(), FParts.end(), offset,
                                                 [](std::size_t At, const TTextPart& P) { return At < P.Start; }) -
                                FParts.begin()) -
                    1;
  const std::size_t partStart = FParts[part].Start;
  // A part can begin inside a line when the file before it had no final line break; the column
  // then counts from the part's start.
  const std::size_t lineStart = std::max(FLineStarts[line], partStart);
  const auto column = std::int32_t(offset - lineStart);
  // The line in the part is the text's line minus the line the part's start lies on; the end
  // column keeps the place's width.
  return {part,
          {std::int32_t(line - LineIndexOf(partStart)), column, column + (Place.EndColumn - Place.StartColumn)},
          offset,
          lineStart};
}

std::size_t TTreeReportTexts::PartOf(const TTreeReport& Report) { return Find(Report.Place).Part; }

std::string TTreeReportTexts::MemoLine(const TTreeReport& Report) {
  const TFound found = Find(Report.Place);
  std::string text = TreeText(Report);
  if (Report.FirstGiven) {
    const TTextPlace first = Find(*Report.FirstGiven).Place;
    std::string given = Translate("%1; first given at (%2, %3..%4)");
    Replace(given, "%2", std::to_string(first.Line + 1));
    Replace(given, "%3", std::to_string(first.StartColumn + 1));
    Replace(given, "%4", std::to_string(first.EndColumn + 1));
    // %1 is replaced last, so a %2, %3 or %4 inside the report's text stays as it is.
    Replace(given, "%1", text);
    text = std::move(given);
  }
  return TParserMessages::MessageToText(
      {0, found.Place.Line, found.Place.StartColumn, found.Place.EndColumn, std::move(text), Report.Level});
}

std::int32_t TTreeReportTexts::DisplayColumn(const TFound& Found) {
  // A later place on the cursor's line counts on from the cursor; a place on another line, or
  // behind the cursor, restarts at its line's start with column 0.
  if (Found.LineStart != FCursorLineStart || Found.Offset < FCursorOffset) {
    FCursorLineStart = FCursorOffset = Found.LineStart;
    FCursorColumn = 0;
  }
  for (; FCursorOffset < Found.Offset; ++FCursorOffset) {
    const auto c = static_cast<unsigned char>(FText[FCursorOffset]);
    // Example: column 3 followed by a tab gives column 8. UTF-8 continuation bytes (10xxxxxx) add
    // nothing, so each character counts once.
    if (c == '\t') FCursorColumn += 8 - FCursorColumn % 8;
    else if ((c & 0xC0) != 0x80) ++FCursorColumn;
  }
  return FCursorColumn;
}

std::string TTreeReportTexts::GnuLine(const TFound& Found, std::string_view Kind, std::string_view Text) {
  std::string line = FParts[Found.Part].Name;
  // Line and column are written 1-based.
  line.append(":").append(std::to_string(Found.Place.Line + 1));
  line.append(":").append(std::to_string(DisplayColumn(Found) + 1));
  line.append(": ").append(Kind).append(": ").append(Text).push_back('\n');
  return line;
}

std::string TTreeReportTexts::GnuLines(const TTreeReport& Report) {
  std::string lines = GnuLine(Find(Report.Place), GnuKind(Report.Level), TreeText(Report));
  if (Report.FirstGiven) lines += GnuLine(Find(*Report.FirstGiven), "note", Translate("first given here"));
  return lines;
}

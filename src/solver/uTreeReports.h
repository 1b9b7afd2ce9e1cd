// The reports about trees as the window's memo and the command line show them, in the file they
// come from when several files were read as one text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "solver/uTreeSolver.h"

// One file of a text solved: its name, and where its text starts in the whole.
struct TTextPart {
  std::string Name;
  std::size_t Start = 0;
};

class TTreeReportTexts {
 public:
  // Text is the text solved, which must stay alive; Parts in the order of the text, the first
  // starting at 0.
  TTreeReportTexts(std::string_view Text, std::vector<TTextPart> Parts);

  const std::vector<TTextPart>& Parts() const { return FParts; }
  // The index in Parts of the file the report's place lies in.
  std::size_t PartOf(const TTreeReport& Report);
  // "[Error] (3, 7..14): Tree 2: text", the place counted in its own file; a path given twice
  // also names where it was given first.
  std::string MemoLine(const TTreeReport& Report);
  // "FILE:3:7: error: Tree 2: text\n" (warning for a report that did not change the answer), a
  // path given twice followed by "FILE:1:2: note: ...\n" at its first place. Columns count a
  // tab to the next multiple of eight and a UTF-8 character as one, as editors do.
  std::string GnuLines(const TTreeReport& Report);

 private:
  struct TFound {
    std::size_t Part;
    TTextPlace Place;       // in the part
    std::size_t Offset;     // of the place's start in the text
    std::size_t LineStart;  // of its line in the part, in the text
  };
  TFound Find(const TTextPlace& Place);
  std::size_t LineIndexOf(std::size_t Offset) const;
  std::int32_t DisplayColumn(const TFound& Found);
  std::string GnuLine(const TFound& Found, std::string_view Kind, std::string_view Text);

  std::string_view FText;
  std::vector<TTextPart> FParts;
  std::vector<std::size_t> FLineStarts;  // built when the first report is placed
  // The last display column found, from which a later place on the same line counts on.
  std::size_t FCursorOffset = 0, FCursorLineStart = SIZE_MAX;
  std::int32_t FCursorColumn = 0;
};

// Small tree files and the reports expected about them, shared by the window's test (the memo)
// and the command line's (--explain). In Gnu, FILE stands for the file's name.
#pragma once

#include <string>
#include <vector>

// Each case pairs one input with the reports both front ends must give for it, in order; empty
// Memo and Gnu lists mean the input must draw no report at all.
struct TTreeReportCase {
  // Name labels the case in the messages of a failing check.
  const char* Name;
  // Input is the whole file's bytes. Trees are counted across lines, so in "(1,) ()\n  ()" the
  // second "()" is Tree 2, and one tree may span several lines.
  std::string Input;
  // Memo positions read (line, first..end), with end one past the last character: "300" in "(1,)
  // (300,L) ()" fills columns 7 to 9, hence 7..10, and an empty range such as 8..8 marks a point.
  // A tab counts as one column, the UTF-8 mark and a CR as none, and a duplicate names its first
  // position in the same line.
  std::vector<std::string> Memo;
  // Gnu gives only the first column and puts a duplicate's first position on a note line of its
  // own. Its columns expand tabs to every eighth: two tabs move "(2,LL)" from column 1 to 9 to 17,
  // where Memo says 3. As the cases show, a duplicate is a warning when the same tree also has an
  // error.
  std::vector<std::string> Gnu;
};

// The cases are built once, on the first call, and every caller gets the same vector by reference.
inline const std::vector<TTreeReportCase>& TreeReportCases() {
  static const std::vector<TTreeReportCase> cases = {
      {"no value",
       "(x,) ()",
       {"[Error] (1, 2..3): Tree 1: 'Integer' expected but 'x' found"},
       {"FILE:1:2: error: Tree 1: 'Integer' expected but 'x' found"}},
      {"no comma",
       "(5 L) (1,) ()",
       {"[Error] (1, 4..5): Tree 1: ',' expected but 'L' found"},
       {"FILE:1:4: error: Tree 1: ',' expected but 'L' found"}},
      {"no closing bracket",
       "(1,) (2,L (3,R) ()",
       {"[Error] (1, 11..12): Tree 1: Identifier expected but '(' found"},
       {"FILE:1:11: error: Tree 1: Identifier expected but '(' found"}},
      {"no opening bracket",
       "5,) ()",
       {"[Error] (1, 1..2): Tree 1: '(' expected but '5' found"},
       {"FILE:1:1: error: Tree 1: '(' expected but '5' found"}},
      {"value out of range",
       "(1,) (300,L) ()",
       {"[Error] (1, 7..10): Tree 1: Value 300 out of range 0..255"},
       {"FILE:1:7: error: Tree 1: Value 300 out of range 0..255"}},
      {"exponent out of range",
       "(1E9999,) ()",
       {"[Error] (1, 2..8): Tree 1: Value 2147483647 out of range 0..255",
        "[Error] (1, 8..8): Tree 1: Exponent out of range."},
       {"FILE:1:2: error: Tree 1: Value 2147483647 out of range 0..255",
        "FILE:1:8: error: Tree 1: Exponent out of range."}},
      {"not complete at the root",
       "(3,L) (4,R) ()",
       {"[Error] (1, 1..6): Tree 1: the root has no value; '(3,L)' hangs below it"},
       {"FILE:1:1: error: Tree 1: the root has no value; '(3,L)' hangs below it"}},
      {"an empty tree",
       "(1,) ()\n  ()",
       {"[Error] (2, 3..4): Tree 2: the root has no value"},
       {"FILE:2:3: error: Tree 2: the root has no value"}},
      {"not complete in the middle",
       "(1,) (2,LL) (3,R) ()",
       {"[Error] (1, 6..12): Tree 1: node 'L' has no value; '(2,LL)' hangs below it"},
       {"FILE:1:6: error: Tree 1: node 'L' has no value; '(2,LL)' hangs below it"}},
      {"not complete under a deep path",
       "(1,) ()\n(1,) (2,L) (3,LL) (4,LLLRRRL) ()",
       {"[Error] (2, 19..30): Tree 2: node 'LLL' has no value; '(4,LLLRRRL)' hangs below it"},
       {"FILE:2:19: error: Tree 2: node 'LLL' has no value; '(4,LLLRRRL)' hangs below it"}},
      {"duplicate root",
       "(1,) (2,) ()",
       {"[Error] (1, 6..10): Tree 1: the root is given twice; first given at (1, 1..5)"},
       {"FILE:1:6: error: Tree 1: the root is given twice", "FILE:1:1: note: first given here"}},
      {"duplicate deep node",
       "(1,) (2,L)\n(3,LR) (4,R)\n  (5,LR) ()",
       {"[Error] (3, 3..9): Tree 1: node 'LR' is given twice; first given at (2, 1..7)"},
       {"FILE:3:3: error: Tree 1: node 'LR' is given twice", "FILE:2:1: note: first given here"}},
      {"both not complete and duplicate",
       "(1,) (1,) (2,LL) ()",
       {"[Warning] (1, 6..10): Tree 1: the root is given twice; first given at (1, 1..5)",
        "[Error] (1, 11..17): Tree 1: node 'L' has no value; '(2,LL)' hangs below it"},
       {"FILE:1:6: warning: Tree 1: the root is given twice", "FILE:1:1: note: first given here",
        "FILE:1:11: error: Tree 1: node 'L' has no value; '(2,LL)' hangs below it"}},
      {"CR LF line ends",
       "(1,)\r\n(2,L)\r\n(3,LRR)\r\n()",
       {"[Error] (3, 1..8): Tree 1: node 'LR' has no value; '(3,LRR)' hangs below it"},
       {"FILE:3:1: error: Tree 1: node 'LR' has no value; '(3,LRR)' hangs below it"}},
      {"LF line ends",
       "(1,)\n(2,L)\n(3,LRR)\n()",
       {"[Error] (3, 1..8): Tree 1: node 'LR' has no value; '(3,LRR)' hangs below it"},
       {"FILE:3:1: error: Tree 1: node 'LR' has no value; '(3,LRR)' hangs below it"}},
      {"UTF-8 mark",
       "\xEF\xBB\xBF(1,) (5,LR) ()",
       {"[Error] (1, 6..12): Tree 1: node 'L' has no value; '(5,LR)' hangs below it"},
       {"FILE:1:6: error: Tree 1: node 'L' has no value; '(5,LR)' hangs below it"}},
      {"tabs before a token",
       "(1,)\n\t\t(2,LL) ()",
       {"[Error] (2, 3..9): Tree 1: node 'L' has no value; '(2,LL)' hangs below it"},
       {"FILE:2:17: error: Tree 1: node 'L' has no value; '(2,LL)' hangs below it"}},
      {"well formed", "(1,)\n \t(2,R) ()\n(7,) ()", {}, {}},
  };
  return cases;
}

// Shows a window of labels in their styles, with segment displays and an edit, and saves a
// picture of it to the file named by the first argument.
#include <functional>

#include "Photograph.h"
#include "ui/uDApplication.h"
#include "ui/uDEdit.h"
#include "ui/uDForm.h"
#include "ui/uDLabel.h"

namespace {
// Labels fill rows of Columns cells from left to right; the 12 samples over 4 columns make 3 rows.
constexpr int Columns = 4, CellWidth = 150, CellHeight = 64, Gap = 10;

struct TSample {
  const char* Caption;
  std::function<void(TDLabel&)> Style;
};

// Shared by the three segment-display samples: Face becomes the label's colour, Size goes to its
// display, which is then enabled.
void Digits(TDLabel& Label, std::uint8_t Size, TColor Face) {
  Label.SetColor(Face);
  Label.SetAlignment(taCenter);
  Label.Displ().SetSize(Size);
  Label.Displ().SetEnabled(true);
}

const TSample Samples[] = {
    {"&Default", [](TDLabel&) {}},
    {"Sunken, single border",
     [](TDLabel& l) {
       l.SetBevelOuter(bvLowered);
       l.SetBorderStyle(bsSingle);
     }},
    {"Framed in colour",
     [](TDLabel& l) {
       l.SetColor(RGBColor(90, 140, 220));
       l.SetBorderWidth(3);
       l.SetBevelInner(bvLowered);
       l.SetBevelWidth(2);
     }},
    {"No colour",
     [](TDLabel& l) {
       l.SetColor(clNone);
       l.SetBevelInner(bvRaised);
       QPalette palette = l.palette();
       palette.setColor(QPalette::WindowText, Qt::white);
       l.setPalette(palette);
     }},
    {"Shadow 2",
     [](TDLabel& l) {
       QFont font = l.font();
       font.setPixelSize(22);
       font.setBold(true);
       l.setFont(font);
       l.SetFontShadow(2);
       l.SetAlignment(taCenter);
     }},
    {"Blended at 50 %",
     [](TDLabel& l) {
       l.SetFontEffect(ef08);
       l.SetAlignment(taCenter);
     }},
    {"Rotated",
     [](TDLabel& l) {
       l.SetFontAngle(64);
       l.SetAlignment(taCenter);
       l.SetColor(RGBColor(230, 200, 120));
     }},
    {"A longer caption that wraps at blanks, centred",
     [](TDLabel& l) {
       l.SetWordWrap(true);
       l.SetAlignment(taCenter);
     }},
    {"Right, top", [](TDLabel& l) {
       l.SetAlignment(taRightJustify);
       l.SetLayout(tlTop);
     }},
    {"12:34", [](TDLabel& l) {
       Digits(l, 4, clBlack);
       l.Displ().SetColorD(RGBColor(70, 0, 0));
     }},
    {"-0.5", [](TDLabel& l) {
       Digits(l, 2, RGBColor(20, 40, 20));
       l.Displ().SetColorA(clLime);
       l.Displ().SetColorD(RGBColor(0, 70, 0));
       l.Displ().SetFormat("88888");
     }},
    {"0123456789", [](TDLabel& l) { Digits(l, 2, clBlack); }},
};
}  // namespace

int main(int argc, char** argv) {
  TDApplication application(argc, argv);
  const char* fileName = PictureFileArgument(argc, argv);
  // Usage has already been printed; 2 keeps this case apart from a failed save, which returns 1.
  if (!fileName) return 2;
  TDForm form("fLabels");
  form.SetCaption("Labels");
  // Rounds up: 12 samples give (12+3)/4 = 3 rows, 13 would give 4.
  const int rows = int(std::size(Samples) + Columns - 1) / Columns;
  // The extra Gap and 24 pixels hold the caption and edit row under the grid: 3 rows give
  // 3*74+20+24 = 266, with the row at 232 and one Gap below it.
  form.SetClientSize(Columns * (CellWidth + Gap) + Gap, rows * (CellHeight + Gap) + 2 * Gap + 24);
  int index = 0;
  for (const TSample& sample : Samples) {
    auto* label = new TDLabel("Label" + std::to_string(index), form.Client());
    // Index 5 lands in column 1 of row 1: left 10+160 = 170, top 10+74 = 84.
    label->setGeometry(Gap + index % Columns * (CellWidth + Gap), Gap + index / Columns * (CellHeight + Gap),
                       CellWidth, CellHeight);
    label->SetCaption(sample.Caption);
    // Each sample's style runs after its geometry and caption are set.
    sample.Style(*label);
    ++index;
  }
  const int editTop = Gap + rows * (CellHeight + Gap);
  auto* caption = new TDLabel("LabelName", form.Client());
  caption->setGeometry(Gap, editTop, CellWidth, 24);
  caption->SetCaption("&Name (Alt+N):");
  auto* edit = new TDEdit("EditName", form.Client());
  edit->setGeometry(2 * Gap + CellWidth, editTop, 2 * CellWidth, 24);
  edit->SetText("an edit box");
  // Alt+N, as the caption's ampersand marks it, is meant to move focus to this edit.
  caption->SetFocusControl(edit);
  // Photograph shows the form, lets it paint for 300 ms, and returns 0 if the picture was saved, 1
  // if not.
  return Photograph(form, fileName);
}

// Shows a grid of sound events with the find dialog over it, filtering by an abbreviation, and
// saves a picture of the two to the file named by the first argument.
#include <QComboBox>
#include <QScreen>
#include <array>
#include <cstdio>

#include "Photograph.h"
#include "ui/fFind.h"
#include "ui/uDApplication.h"
#include "ui/uDView.h"

namespace {
struct TEvent {
  const char* Name;
  const char* File;
  const char* Length;
};

constexpr std::array<TEvent, 14> Events = {{
    {"Button down", "BDown.wav", "0.08 s"},      {"Button up", "BUp.wav", "0.07 s"},
    {"Message error", "Error.wav", "0.61 s"},    {"Message warning", "Warning.wav", "0.52 s"},
    {"Message information", "Info.wav", "0.40 s"}, {"Window open", "Open.wav", "0.30 s"},
    {"Window close", "Close.wav", "0.28 s"},     {"Tree solved", "Solved.wav", "0.95 s"},
    {"Samples generated", "Samples.wav", "1.20 s"}, {"Update found", "Found.wav", "0.66 s"},
    {"Update failed", "Failed.wav", "0.74 s"},   {"Update not needed", "Same.wav", "0.33 s"},
    {"Incomplete tree", "Warning.wav", "0.52 s"}, {"Duplicate node", "Error.wav", "0.61 s"},
}};
}  // namespace

int main(int argc, char** argv) {
  TDApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  LoadLanguage();
  TDForm form("fSounds");
  form.SetCaption("Sounds");
  form.SetClientSize(520, 300);
  form.move(40, 40);
  auto* grid = new TDView("ViewSounds", form.Client());
  grid->setGeometry(8, 8, 504, 284);
  grid->AddColumn("Event", 200, false, true, taLeftJustify);
  grid->AddColumn("Sound file", 150, false, true, taLeftJustify);
  grid->AddColumn("Length", 80, false, true, taRightJustify);
  grid->OnGetData = [](TDView&, std::string& Data, std::int32_t Column, std::int32_t Row, const TDRect&) {
    const TEvent& event = Events[std::size_t(Row)];
    Data = Column == 0 ? event.Name : Column == 1 ? event.File : event.Length;
  };
  grid->SortColumns = {0};
  grid->SortDescending = {false};
  grid->SetRowCount(std::int32_t(Events.size()));
  form.show();
  grid->setFocus();
  grid->Select(0, 1, Qt::NoModifier);

  TfFindDialog dialog;
  dialog.SetFilter(&grid->Filter());
  dialog.move(300, 200);
  dialog.show();
  dialog.cbPattern->setEditText("u f");
  LetPaint(400);
  // Both windows in one picture, as the screen shows the dialog over the grid.
  const QRect area = form.frameGeometry().united(dialog.frameGeometry());
  return form.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(argv[1]) ? 0 : 1;
}

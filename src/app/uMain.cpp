#include "app/uMain.h"
#include "shell/uCommon.h"

#include <QMenuBar>

#include "app/uTreeBatch.h"
#include "app/uTreeSolver.h"
#include "core/uOutputFormat.h"
#include "files/uDIniFile.h"
#include "platform/LargeBuffer.h"
#include "shell/uDictionary.h"
#include "shell/uMsg.h"
#include "shell/uParams.h"
#include "ui/uBusyCursor.h"
#include "ui/uDIniFileUi.h"
#include "ui/uOpenDialog.h"

TfMain* fMain = nullptr;

void CreateMainForm() {
  CommonCreate();
  fMain = new TfMain();
  // Tree files on the command line, this start's or a later one's, are solved as Read Tree does.
  RegisterParam("--file", "", [](std::string_view Token) {
    if (fMain) fMain->SolveFile(ExpandDir(std::string(Token)));
  });
  CommonForm(*fMain);
}

namespace {
TDButton* NewButton(const char* Name, QWidget* Parent, QRect Place, const char* Caption) {
  auto* button = new TDButton(Name, Parent, Caption);
  button->setGeometry(Place);
  return button;
}

TDMemo* NewMemo(const char* Name, QWidget* Parent, QRect Place) {
  auto* memo = new TDMemo(Name, Parent);
  memo->setGeometry(Place);
  return memo;
}

QMenu* NewMenu(QMenuBar* Bar, const char* Name, const char* Caption) {
  QMenu* menu = Bar->addMenu(QString::fromStdString(Translate(Caption)));
  menu->setObjectName(Name);
  return menu;
}
}  // namespace

TfMain::TfMain() : TDForm("fMain") {
  QWidget* client = Client();
  ButtonTree = NewButton("ButtonTree", client, {8, 8, 75, 25}, "&Read Tree...");
  MemoOutput = NewMemo("MemoOutput", client, {8, 56, 305, 209});
  MemoParser = NewMemo("MemoParser", client, {8, 272, 305, 225});
  OpenDialog1 = std::make_unique<TOpenDialog>(this, Translate("Tree format file"));
  ButtonGenerateSamples = NewButton("ButtonGenerateSamples", client, {208, 8, 105, 25}, "&Generate Samples");
  ButtonSamples = NewButton("ButtonSamples", client, {88, 8, 81, 25}, "&Read Samples");
  ButtonSamples->Tag = 1;
  ButtonOutput = NewButton("ButtonOutput", client, {8, 40, 65, 17}, "&Output");
  ButtonTime = NewButton("ButtonTime", client, {72, 40, 65, 17}, "&Time");
  for (TDButton* toggle : {ButtonOutput, ButtonTime}) {
    toggle->AutoChange = true;
    toggle->SetDown(true);
  }
  QMenuBar* menu = MainMenu();
  File1 = NewMenu(menu, "File1", "File");
  Options1 = NewMenu(menu, "Options1", "Options");
  Help1 = NewMenu(menu, "Help1", "Help");

  connect(ButtonTree, &QPushButton::clicked, this, [this] { ButtonTreeClick(*ButtonTree); });
  connect(ButtonSamples, &QPushButton::clicked, this, [this] { ButtonTreeClick(*ButtonSamples); });
  connect(ButtonGenerateSamples, &QPushButton::clicked, this, [this] { ButtonGenerateSamplesClick(); });

  move(245, 132);
  resize(334, 559);
  setMinimumSize(330, 192);
  SetCaption(TL_PRODUCT_NAME);
  FormCreate();
}

TfMain::~TfMain() {
  FreeTree(Root);
  if (fMain == this) fMain = nullptr;
}

void TfMain::FormCreate() {
  OpenDialog1->Filter = TextFilter;
  if (IniFile) RWFormPos(*IniFile, *this, false);
}

bool TfMain::CloseQuery() {
  if (IniFile) RWFormPos(*IniFile, *this, true);
  return true;
}

void TfMain::Resized() { FormResize(); }

void TfMain::FormResize() {
  const int left = MemoOutput->x(), top = MemoOutput->y();
  const int width = ClientWidth() - 2 * left, height = (ClientHeight() - top - 16) / 2;
  MemoOutput->setGeometry(left, top, width, height);
  MemoParser->setGeometry(MemoParser->x(), top + height + 8, width, height);
}

bool TfMain::ChooseTreeFile(std::string& FileName) {
  FileName = DataDir + "TreeO.txt";
  return ExecuteDialog(*OpenDialog1, FileName);
}

void TfMain::ButtonTreeClick(TDButton& Sender) {
  std::string fileName;
  if (Sender.Tag != 0)
    Solve(UserDir, true);
  else if (ChooseTreeFile(fileName))
    Solve(fileName, false);
}

void TfMain::SolveFile(const std::string& FileName) { Solve(FileName, false); }

void TfMain::Solve(const std::string& Source, bool Samples) {
  std::string text;
  std::size_t refused = 0;
  bool solved;
  {
    const TBusyCursor busy;
    if (Samples)
      ReadSamples(Source, text);
    else
      ReadStringFromFile(Source, text);
    solved = SolveAndShow(text, refused);
  }
  // The solver has freed its tree, so the window goes on as after any run.
  if (!solved) ErrorMessage("Not enough memory to solve %1: %2 bytes were asked for.", {Source, std::to_string(refused)});
}

bool TfMain::SolveAndShow(const std::string& Text, std::size_t& Refused) {
  TTimeBlock times;
  const bool showAnswers = ButtonOutput->Down(), showTimes = ButtonTime->Down();
  const std::string timeCaption = Translate("Time:") + " ";
  std::string lines;
  bool solved = true;
  try {
    SolveTrees(Text, [&](const std::string& Answer, std::uint64_t Ticks) {
      const std::string seconds = ElapsedSeconds(Ticks, ofRegional);
      if (showAnswers) lines.append(Answer).push_back('\n');
      times.Add(seconds);
      if (showTimes) lines.append(timeCaption).append(seconds).push_back('\n');
    });
  } catch (const TOutOfMemory& Failure) {
    Refused = Failure.Size;
    solved = false;
  }
  if (!lines.empty()) {
    lines.pop_back();
    MemoOutput->AddLines(lines);
  }
  times.AppendTo(UserDir + "Time.txt");
  return solved;
}

void TfMain::ButtonGenerateSamplesClick() {
  const TBusyCursor busy;
  WriteSamples(UserDir);
}

#include "app/uMain.h"
#include "shellui/uCommon.h"

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMouseEvent>
#include <functional>

#include "core/uLogger.h"
#include "core/uMsg.h"
#include "core/uStrings.h"
#include "core/uOutputFormat.h"
#include "core/uTranslate.h"
#include "files/uDIniFile.h"
#include "platform/LargeBuffer.h"
#include "solver/uTreeBatch.h"
#include "solver/uTreeSolver.h"
#include "ui/uBusyCursor.h"
#include "ui/uDApplication.h"
#include "ui/uDIniFileUi.h"
#include "ui/uOpenDialog.h"

TfMain* fMain = nullptr;

void CreateMainForm() {
  CommonCreate();
  fMain = new TfMain();
  CommonForm(*fMain);
}

void RunMainWindow() {
  CreateMainForm();
  // -Exit or a signal during start-up ends the program here, before the main form shows.
  if (!TDApplication::Terminated()) fMain->show();
  static_cast<TDApplication*>(qApp)->Run();
  CommonFree();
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

// Calls Action with the place of each double click on Widget, which then handles it no further.
class TDoubleClicks : public QObject {
 public:
  TDoubleClicks(QWidget* Widget, std::function<void(QPoint)> Action) : QObject(Widget), FAction(std::move(Action)) {
    Widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() != QEvent::MouseButtonDblClick) return false;
    FAction(static_cast<QMouseEvent*>(Event)->position().toPoint());
    return true;
  }

 private:
  std::function<void(QPoint)> FAction;
};

// MemoParser's text: the first MaxShown reports, under their file's name when the run read
// several files, then how many were left out.
class TReportLines {
 public:
  static constexpr std::size_t MaxShown = 10000;

  explicit TReportLines(TTreeReportTexts& Texts) : FTexts(Texts) {}

  void Add(const TTreeReport& Report) {
    if (++FCount > MaxShown) return;
    if (FTexts.Parts().size() > 1) {
      const std::size_t part = FTexts.PartOf(Report);
      if (part != FPart) {
        FPart = part;
        FLines.append(FTexts.Parts()[part].Name).push_back('\n');
      }
    }
    FLines.append(FTexts.MemoLine(Report)).push_back('\n');
  }

  std::size_t Count() const { return FCount; }

  std::string Text() const {
    if (FCount <= MaxShown) return FLines.empty() ? FLines : FLines.substr(0, FLines.size() - 1);
    return FLines + ReplaceF(Translate("%1 more reports left out"), "%1", NumberToText(std::int64_t(FCount - MaxShown), 0, ofRegional));
  }

 private:
  TTreeReportTexts& FTexts;
  std::size_t FCount = 0;
  std::size_t FPart = SIZE_MAX;
  std::string FLines;
};

QMenu* NewMenu(QMenuBar* Bar, const char* Name, const char* Caption) {
  QMenu* menu = Bar->addMenu(QString::fromStdString(Translate(Caption)));
  menu->setObjectName(Name);
  return menu;
}
}  // namespace

TfMain::TfMain() : TDForm("fMain") {
  MainForm = this;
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
  new TDoubleClicks(MemoParser->viewport(), [this](QPoint At) { SelectParserLine(At); });
  MemoParser->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(MemoParser, &QWidget::customContextMenuRequested, this, [this](QPoint At) {
    QMenu* menu = CreateParserMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(MemoParser->viewport()->mapToGlobal(At));
  });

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
  std::string fileName, text;
  if (Sender.Tag == 0 && !ChooseTreeFile(fileName)) return;
  std::size_t refused = 0;
  bool solved;
  {
    const TBusyCursor busy;
    std::vector<TTextPart> parts;
    if (Sender.Tag != 0) {
      ReadSamples(UserDir, text, &parts);
    } else {
      ReadStringFromFile(fileName, text);
      parts.push_back({fileName, 0});
    }
    solved = SolveAndShow(text, parts, refused);
  }
  // The solver has freed its tree, so the window goes on as after any run.
  if (!solved)
    ErrorMessage("Not enough memory to solve %1: %2 bytes were asked for.",
                 {Sender.Tag != 0 ? UserDir : fileName, std::to_string(refused)});
}

bool TfMain::SolveAndShow(const std::string& Text, const std::vector<TTextPart>& Parts, std::size_t& Refused) {
  TTimeBlock times;
  const bool showAnswers = ButtonOutput->Down(), showTimes = ButtonTime->Down();
  const std::string timeCaption = Translate("Time:") + " ";
  std::string lines;
  TTreeReportTexts reportTexts(Text, Parts);
  TReportLines reports(reportTexts);
  bool solved = true;
  try {
    SolveTrees(
        Text,
        [&](const std::string& Answer, std::uint64_t Ticks) {
          const std::string seconds = ElapsedSeconds(Ticks, ofRegional);
          if (showAnswers) lines.append(Answer).push_back('\n');
          times.Add(seconds);
          if (showTimes) lines.append(timeCaption).append(seconds).push_back('\n');
        },
        [&](const TTreeReport& Report) { reports.Add(Report); });
  } catch (const TOutOfMemory& Failure) {
    Refused = Failure.Size;
    solved = false;
  }
  if (!lines.empty()) {
    lines.pop_back();
    MemoOutput->AddLines(lines);
  }
  MemoParser->setPlainText(QString::fromStdString(reports.Text()));
  if (reports.Count() > 0)
    MainLogAdd(ReplaceF(Translate("Reports about the trees: %1"), "%1", NumberToText(std::int64_t(reports.Count()), 0, ofRegional)),
               mlInformation);
  times.AppendTo(UserDir + "Time.txt");
  return solved;
}

void TfMain::SelectParserLine(QPoint At) {
  QTextCursor line = MemoParser->cursorForPosition(At);
  line.movePosition(QTextCursor::StartOfBlock);
  line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  MemoParser->setTextCursor(line);
}

QMenu* TfMain::CreateParserMenu() {
  QMenu* menu = MemoParser->createStandardContextMenu();
  menu->addSeparator();
  QAction* copyAll = menu->addAction(QString::fromStdString(Translate("Copy All")));
  copyAll->setObjectName("CopyAll");
  connect(copyAll, &QAction::triggered, this,
          [this] { QApplication::clipboard()->setText(MemoParser->toPlainText()); });
  return menu;
}

void TfMain::ButtonGenerateSamplesClick() {
  const TBusyCursor busy;
  WriteSamples(UserDir);
}

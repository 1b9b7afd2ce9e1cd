#include "app/uMain.h"
#include "shellui/uCommon.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <limits>

#include "core/uLogger.h"
#include "core/uMath.h"
#include "core/uMsg.h"
#include "core/uStrings.h"
#include "core/uOutputFormat.h"
#include "core/uTranslate.h"
#include "files/uDIniFile.h"
#include "shell/uParams.h"
#include "solver/uTreeBatch.h"
#include "solver/uTreeReports.h"
#include "solver/uTreeRun.h"
#include "solver/uTreeSolver.h"
#include "ui/uBusyCursor.h"
#include "ui/uDApplication.h"
#include "ui/uDIniFileUi.h"
#include "ui/uDLabel.h"
#include "ui/uOpenDialog.h"
#include "ui/ufTreePicture.h"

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

void RunMainWindow() {
  CreateMainForm();
  // -Exit or a signal during start-up ends the program here, before the main form shows.
  if (!TDApplication::Terminated()) fMain->show();
  static_cast<TDApplication*>(qApp)->Run();
  CommonFree();
}

namespace {
// How often a run's answers and progress are taken in: often enough to look live, seldom enough
// that the window keeps nearly all of its time.
constexpr int RunPollMs = 50;
// The memo's share of the main thread while answers wait, and the answers added in one step.
constexpr std::uint64_t SliceMs = 15;
constexpr std::size_t AnswersPerSlice = 512;

TDButton* NewButton(const char* Name, QWidget* Parent, QRect Place, const char* Caption) {
  auto* button = new TDButton(Name, Parent, Caption);
  button->setGeometry(Place);
  return button;
}

// The program writes the memos; the user reads, selects and copies, and Tab moves on.
TDMemo* NewMemo(const char* Name, QWidget* Parent, QRect Place) {
  auto* memo = new TDMemo(Name, Parent);
  memo->setGeometry(Place);
  memo->setReadOnly(true);
  memo->setUndoRedoEnabled(false);
  memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  memo->setTabChangesFocus(true);
  return memo;
}

// The translated Text with "%1", "%2", ... replaced by Values as they are.
std::string Filled(const char* Text, std::initializer_list<std::string> Values) {
  std::string text = Translate(Text);
  int number = 0;
  for (const std::string& value : Values) Replace(text, "%" + std::to_string(++number), value);
  return text;
}

std::string CountText(std::uint64_t Value) { return NumberToText(std::int64_t(Value), 0, ofRegional); }

std::string ProgressText(const TTreeRun& Run) {
  return Filled("%1 of %2 read; %3 trees solved", {BytesToText(std::int64_t(Run.BytesRead()), ofRegional),
                                                     BytesToText(std::int64_t(Run.BytesTotal()), ofRegional),
                                                     CountText(Run.TreesSolved())});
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
    return FLines + Filled("%1 more reports left out", {CountText(FCount - MaxShown)});
  }

 private:
  TTreeReportTexts& FTexts;
  std::size_t FCount = 0;
  std::size_t FPart = SIZE_MAX;
  std::string FLines;
};

QMenu* NewMenu(QMenuBar* Bar, const char* Name, const char* Caption) {
  // Translated with the form, which keeps the accelerator.
  QMenu* menu = Bar->addMenu(Caption);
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
  ButtonSamples = NewButton("ButtonSamples", client, {88, 8, 81, 25}, "Read &Samples");
  ButtonSamples->Tag = 1;
  ButtonOutput = NewButton("ButtonOutput", client, {8, 40, 65, 17}, "O&utput");
  ButtonTime = NewButton("ButtonTime", client, {72, 40, 65, 17}, "&Time");
  for (TDButton* toggle : {ButtonOutput, ButtonTime}) {
    toggle->AutoChange = true;
    toggle->SetDown(true);
  }
  QMenuBar* menu = MainMenu();
  File1 = NewMenu(menu, "File1", "&File");
  View1 = NewMenu(menu, "View1", "&View");
  QAction* treePicture = View1->addAction("Tree &Picture...");
  treePicture->setObjectName("TreePicture1");
  treePicture->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  // The window's own too, so that the key works wherever the focus is in it.
  addAction(treePicture);
  connect(treePicture, &QAction::triggered, this, [this] { ShowTreePicture(this, LastTrees); });
  Options1 = NewMenu(menu, "Options1", "&Options");
  Help1 = NewMenu(menu, "Help1", "&Help");

  LabelProgress = new TDLabel("LabelProgress", client);
  LabelProgress->setGeometry(144, 40, 169, 17);
  // In the place of Generate Samples, which waits while a run lasts.
  ButtonStop = NewButton("ButtonStop", client, {208, 8, 105, 25}, "Sto&p");
  LabelProgress->hide();
  ButtonStop->hide();
  RunTimer = new QTimer(this);
  RunTimer->setInterval(RunPollMs);
  connect(RunTimer, &QTimer::timeout, this, [this] { PollRun(); });
  connect(ButtonStop, &QPushButton::clicked, this, [this] { StopRun(); });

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
  // The workers use the solver's tree: they end first.
  Run.reset();
  Stopping.reset();
  FreeTree(Root);
  if (fMain == this) fMain = nullptr;
}

void TfMain::FormCreate() {
  OpenDialog1->Filter = TextFilter;
  if (IniFile) RWFormPos(*IniFile, *this, false);
}

bool TfMain::CloseQuery() {
  FinishRun();
  if (IniFile) RWFormPos(*IniFile, *this, true);
  return true;
}

void TfMain::Resized() { FormResize(); }

void TfMain::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier && Running())
    StopRun();
  else
    TDForm::keyPressEvent(Event);
}

void TfMain::FormResize() {
  const int left = MemoOutput->x(), top = MemoOutput->y();
  const int width = ClientWidth() - 2 * left, height = (ClientHeight() - top - 16) / 2;
  MemoOutput->setGeometry(left, top, width, height);
  MemoParser->setGeometry(MemoParser->x(), top + height + 8, width, height);
  LabelProgress->resize(std::max(0, ClientWidth() - left - LabelProgress->x()), LabelProgress->height());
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
  Pending.push_back({Source, Samples});
  StartNext();
}

void TfMain::StartNext() {
  // The solver is one per process: a stopped run's worker ends its tree first.
  if (Stopping && Stopping->Finished()) {
    KeepTrees(*Stopping);
    Stopping.reset();
  }
  if (Run || Stopping || Pending.empty()) return;
  const TRunRequest request = Pending.front();
  Pending.pop_front();
  Times = TTimeBlock();
  RunStarted = ReadTimer();
  Run = std::make_unique<TTreeRun>(request.Source, request.Samples);
  for (TDButton* button : {ButtonTree, ButtonSamples, ButtonGenerateSamples}) button->SetEnabled(false);
  RunTimer->start();
}

// Answers wait in Backlog until the memo takes them, a slice at a time: a click between two
// slices is answered at once, however many answers the worker finds meanwhile.
void TfMain::ShowAnswers(std::uint64_t Budget) {
  const bool showAnswers = ButtonOutput->Down(), showTimes = ButtonTime->Down();
  const std::string timeCaption = Translate("Time:") + " ";
  const std::uint64_t start = ReadTimer();
  std::string lines;
  while (ReadTimer() - start < Budget) {
    if (Shown == Backlog.size()) {
      Backlog.clear();
      Shown = 0;
      Run->TakeAnswers(Backlog);
      if (Backlog.empty()) return;
    }
    lines.clear();
    for (const std::size_t end = std::min(Backlog.size(), Shown + AnswersPerSlice); Shown < end; ++Shown) {
      const TTreeAnswer& answer = Backlog[Shown];
      const std::string seconds = ElapsedSeconds(answer.Ticks, ofRegional);
      if (showAnswers) lines.append(answer.Answer).push_back('\n');
      Times.Add(seconds);
      if (showTimes) lines.append(timeCaption).append(seconds).push_back('\n');
    }
    if (lines.empty()) continue;
    lines.pop_back();
    MemoOutput->AddLines(lines);
  }
}

void TfMain::ShowProgress() {
  // Short runs end before anything shows.
  if (!LabelProgress->isVisible() && ReadTimer() - RunStarted < TimerFrequency / 2) return;
  LabelProgress->SetCaption(ProgressText(*Run));
  LabelProgress->show();
  ButtonGenerateSamples->hide();
  ButtonStop->show();
}

void TfMain::PollRun() {
  if (!Run) {
    StartNext();
    if (!Run && !Stopping) RunTimer->stop();
    return;
  }
  // Read first: once it is finished, the answers taken below are its last.
  const bool finished = Run->Finished();
  ShowAnswers(TimerFrequency * SliceMs / 1000);
  const bool caughtUp = Shown == Backlog.size();
  if (finished && caughtUp) {
    EndRun();
    return;
  }
  ShowProgress();
  RunTimer->setInterval(caughtUp ? RunPollMs : 0);
}

void TfMain::StopRun() {
  if (!Run) return;
  Run->Stop();
  EndRun();
}

void TfMain::EndRun() {
  // What the worker found is shown, however long that takes: it holds few answers unshown.
  ShowAnswers(std::numeric_limits<std::uint64_t>::max());
  std::unique_ptr<TTreeRun> run = std::move(Run);
  RunTimer->setInterval(RunPollMs);
  Times.AppendTo(UserDir + "Time.txt");
  LabelProgress->hide();
  ButtonStop->hide();
  ButtonGenerateSamples->show();
  for (TDButton* button : {ButtonTree, ButtonSamples, ButtonGenerateSamples}) button->SetEnabled(true);
  const std::string source = ExpandDir(run->Source());
  const std::size_t refused = run->Finished() ? run->Refused() : 0;
  ShowReports(*run);
  KeepTrees(*run);
  if (run->Finished() && run->Empty()) MemoParser->AddLines(Filled("No tree in %1.", {source}));
  // A stopped worker may still be inside a tree: it is let go once that ends.
  if (!run->Finished()) Stopping = std::move(run);
  if (refused) ErrorMessage("Not enough memory to solve %1: %2 bytes were asked for.", {source, std::to_string(refused)});
  StartNext();
}

// The reports of the trees solved, in place of the last run's.
void TfMain::ShowReports(TTreeRun& Finished) {
  std::vector<TTreeReport> found;
  Finished.TakeReports(found);
  MemoParser->clear();
  // Without a report, a stopped run may still be reading its text.
  if (found.empty()) return;
  TTreeReportTexts texts(Finished.Text(), Finished.Parts());
  TReportLines lines(texts);
  for (const TTreeReport& report : found) lines.Add(report);
  MemoParser->setPlainText(QString::fromStdString(lines.Text()));
  MainLogAdd(Filled("Reports about the trees: %1", {CountText(lines.Count())}), mlInformation);
}

void TfMain::KeepTrees(TTreeRun& Ended) {
  // A stopped worker may still be reading its text: its trees come when it has ended.
  LastTrees = Ended.Finished() ? Ended.TakeTrees() : TSolvedTrees();
  if (fTreePicture) fTreePicture->SetTrees(&LastTrees);
}

// Closing lets the run end: its answers are no longer shown, but their times are kept.
void TfMain::FinishRun() {
  if (!Run) return;
  for (; Shown < Backlog.size(); ++Shown) Times.Add(ElapsedSeconds(Backlog[Shown].Ticks, ofRegional));
  for (bool finished = false; !finished;) {
    finished = Run->Finished();
    Backlog.clear();
    Run->TakeAnswers(Backlog);
    for (const TTreeAnswer& answer : Backlog) Times.Add(ElapsedSeconds(answer.Ticks, ofRegional));
  }
  Backlog.clear();
  Shown = 0;
  Run.reset();
  Times.AppendTo(UserDir + "Time.txt");
  RunTimer->stop();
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
  const unsigned written = WriteSamples(UserDir);
  MemoParser->AddLines(Filled("%1 of %2 sample files written to %3.", {CountText(written), CountText(SampleFileCount), UserDir}));
}

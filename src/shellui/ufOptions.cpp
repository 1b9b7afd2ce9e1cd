/*
 * Builds the options dialog: a template chooser, one TOptionRow per option laid out in a grid of
 * columns, and OK, Cancel and Apply. Params holds the committed values and the editors hold
 * pending ones. After each edit ReevaluateApply reads every row into a copy, enabling Apply and
 * showing the "<<" buttons. Apply reads the rows into Params and calls OnChange with each changed
 * index. The grid is chosen to fit the monitor's work area in designed pixels, and again when the
 * form is shown or rescaled, which moves the rows and lays the form out anew.
 */
#include "shellui/ufOptions.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>
#include <array>

#include "core/uTranslate.h"
#include "files/uDIniFile.h"
#include "shellui/uOptionRow.h"
#include "ui/uButtonRow.h"
#include "ui/uDButton.h"
#include "ui/uDIniFileUi.h"
#include "ui/uDictionaryUi.h"

namespace {
constexpr int Margin = 8;
// Rows begin below Bevel1.
constexpr int Bevel1Top = 34;
constexpr int BevelHeight = 8;
// Rows start 42 designed pixels down.
constexpr int RowsTop = Bevel1Top + BevelHeight;
// The OK button's height as designed; the button row then places it 24 high.
constexpr int ButtonOkHeight = 25;
constexpr int ButtonWidth = 75;
constexpr int BottomGap = 24;
constexpr int OptionsPerColumn = 16;

// A ceiling division: 17 options in 2 columns need 9 rows.
int RowsFor(int Count, int Columns) { return (Count + Columns - 1) / Columns; }

QFrame* CreateBevel(QWidget* Parent, const char* Name) {
  auto* bevel = new QFrame(Parent);
  bevel->setObjectName(Name);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  return bevel;
}
}  // namespace

// Counts in designed pixels how many columns fit across the work area and how many rows fit
// between RowsTop and the buttons, then starts from one column for every 16 options plus one.
TOptionGrid ChooseOptionGrid(QSize WorkArea, QSize Frame, int RowsTop, int ButtonHeight, int Count) {
  const int maxColumns = (WorkArea.width() - Margin - Frame.width()) / OptionColumnWidth;
  const int maxRows = (WorkArea.height() - Frame.height() - BottomGap - ButtonHeight - RowsTop) / OptionRowHeight;
  TOptionGrid grid;
  // One column up to 15 options, two from 16 to 31.
  grid.Columns = std::max(1, Count / OptionsPerColumn + 1);
  grid.Rows = RowsFor(Count, grid.Columns);
  while (maxColumns > grid.Columns && grid.Rows >= maxRows) grid.Rows = RowsFor(Count, ++grid.Columns);
  return grid;
}

TfOptions::TfOptions(QWidget* Owner, const std::string& Title, std::span<const TOption> Options,
                     std::span<TParam> Params, TOptionChanged OnChange, std::span<const TOptionTemplate> Templates)
    : TDForm("fOptions", Owner),
      Options(Options),
      Params(Params),
      OnChange(std::move(OnChange)),
      Templates(Templates) {
  // Each row reads and writes Params at its own index, so Params must cover every option.
  if (Params.size() < Options.size()) throw EOptionError("Invalid option type.");
  SetCaption(Title);
  SetBorderStyle(bsToolWindow);
  CreateTemplateRow();
  CreateRows();
  CreateButtons();
  // LayOut measures the rows' controls and places the buttons, so both must already exist.
  LayOut();
  TranslateForm(*this);
  // ReevaluateApply then sets Apply, the hints and the "<<" buttons from what the editors show.
  FillEditors(Params);
  ReevaluateApply();
  // The form's position is read and saved through the ini file while the form lives; the
  // destructor unregisters it.
  if (IniFile) IniFile->RegisterRW(RWMethod<&TfOptions::RWPosition>(*this));
}

TfOptions::~TfOptions() {
  if (IniFile) IniFile->UnregisterRW(RWMethod<&TfOptions::RWPosition>(*this));
}

void TfOptions::CreateTemplateRow() {
  QWidget* client = Client();
  LabelTemplate = new QLabel("&Template", client);
  LabelTemplate->setObjectName("LabelTemplate");
  LabelTemplate->move(Margin, 12);
  ComboBoxTemplate = new QComboBox(client);
  ComboBoxTemplate->setObjectName("ComboBoxTemplate");
  ComboBoxTemplate->setGeometry(64, Margin, 217, 21);
  // Two fixed items come first, so template i is item i + 2, as LoadTemplate counts them.
  ComboBoxTemplate->addItems({"Previous", "Default"});
  for (const TOptionTemplate& t : Templates) ComboBoxTemplate->addItem(QString::fromStdString(t.Name));
  LabelTemplate->setBuddy(ComboBoxTemplate);
  LabelTemplate->installEventFilter(this);
  // activated comes only from the user's choice, not from setting the index in code.
  connect(ComboBoxTemplate, &QComboBox::activated, this, [this](int Item) { LoadTemplate(Item); });
  // Never used: kept hidden and disabled.
  DButton1 = new TDButton("DButton1", client, "&Add");
  DButton2 = new TDButton("DButton2", client, "&Delete");
  DButton1->move(288, Margin);
  DButton2->move(336, Margin);
  for (TDButton* button : {DButton1, DButton2}) {
    button->hide();
    button->SetEnabled(false);
  }
  Bevel1 = CreateBevel(client, "Bevel1");
}

// The frame is known once the window is shown, and the monitor is the one it is shown on.
// The grid is counted in designed pixels, so the work area and frame are too.
TOptionGrid TfOptions::FittingGrid() const {
  const QScreen* monitor = screen();
  // Without a screen the grid is fitted to 1024×768.
  const QSize workArea = monitor ? monitor->availableGeometry().size() : QSize(1024, 768);
  // The frame is the window's frame size minus its client size; before the window is shown it may
  // be empty, hence FitGrid again in showEvent.
  const QSize frame = frameGeometry().size() - geometry().size();
  const QSizeF scale = LayoutScale();
  const auto designed = [&](QSize Size) {
    // At a scale of 1.25 a 1920-pixel width counts as 1536 designed pixels.
    return QSize(int(Size.width() / scale.width()), int(Size.height() / scale.height()));
  };
  return ChooseOptionGrid(designed(workArea), designed(frame), RowsTop, ButtonOkHeight, int(Options.size()));
}

QPoint TfOptions::RowPlace(std::size_t Index) const {
  // Rows fill a column top to bottom before the next one: with 10 rows, index 13 is column 1, row
  // 3, at (326, 138) designed.
  const int column = FGrid.Rows > 0 ? int(Index) / FGrid.Rows : 0;
  const int row = FGrid.Rows > 0 ? int(Index) % FGrid.Rows : 0;
  const QPoint designed(Margin + column * OptionColumnWidth, RowsTop + row * OptionRowHeight);
  return ScaleRect(QRect(designed, QSize(1, 1)), LayoutScale()).topLeft();
}

void TfOptions::CreateRows() {
  FGrid = FittingGrid();
  const std::string defaultPrefix = Translate("Default:") + " ";
  Rows.reserve(Options.size());
  for (std::size_t i = 0; i < Options.size(); ++i) {
    const QPoint place = RowPlace(i);
    // Each row keeps a reference to Options[i]; unique_ptr keeps each row at one address while
    // Rows grows.
    Rows.push_back(std::make_unique<TOptionRow>(Options[i], i, *Client(), place.x(), place.y(), defaultPrefix));
    ConnectRow(*Rows.back());
  }
}

void TfOptions::ConnectRow(TOptionRow& Row) {
  const std::size_t index = Row.Index;
  // Any edit reads all the rows again.
  Row.OnEdited = [this] { ReevaluateApply(); };
  Row.OnClick = [this, index] {
    if (OnChange) OnChange(index);
  };
  if (Row.Label) Row.Label->installEventFilter(this);
  if (Row.DialogButton)
    connect(Row.DialogButton, &QPushButton::clicked, this, [this, index] {
      // The committed value serves where the editor's text cannot be read.
      if (Rows[index]->EditInDialog(Params[index])) ReevaluateApply();
    });
  if (Row.DefaultButton)
    connect(Row.DefaultButton, &QPushButton::clicked, this, [this, index] { LoadDefault(index); });
}

void TfOptions::CreateButtons() {
  QWidget* client = Client();
  Bevel2 = CreateBevel(client, "Bevel2");
  ButtonOk = new TDButton("ButtonOk", client, "&OK");
  ButtonOk->setDefault(true);
  ButtonCancel = new TDButton("ButtonCancel", client, "&Cancel");
  ButtonCancel->Cancel = true;
  ButtonApply = new TDButton("ButtonApply", client, "&Apply");
  connect(ButtonOk, &QPushButton::clicked, this, [this] {
    // OK commits only while Apply is enabled, that is while some row differs from Params.
    if (ButtonApply->isEnabled()) Apply();
    SetModalResult(mrOk);
  });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  connect(ButtonApply, &QPushButton::clicked, this, [this] { Apply(); });
}

void TfOptions::LayOut() {
  const QSizeF scale = LayoutScale();
  // Three columns give 954 pixels; the buttons need 3 * 75 + 4 * 8 = 257, so the form is never
  // narrower. Ten rows give 320 + 25 + 42 + 24 = 411 high.
  const QRect designed(0, 0, std::max(FGrid.Columns * OptionColumnWidth, 3 * ButtonWidth + 4 * Margin),
                       FGrid.Rows * OptionRowHeight + ButtonOkHeight + RowsTop + BottomGap);
  const QRect margin = ScaleRect(QRect(0, 0, Margin, Margin), scale);
  int width = ScaleRect(designed, scale).width();
  // A caption widened to fit its text pushed its row's editor right: the rows decide the width.
  for (const auto& row : Rows)
    for (const QWidget* control : std::initializer_list<const QWidget*>{row->Label, row->Editor, row->DialogButton, row->DefaultButton})
      if (control) width = std::max(width, control->geometry().right() + 1 + margin.width());
  const int height = ScaleRect(designed, scale).height();
  SetClientSize(width, height);
  const std::array<QWidget*, 3> buttons = {ButtonOk, ButtonCancel, ButtonApply};
  PlaceButtonRow(buttons, width, height, scale);
  const QRect bevel = ScaleRect(QRect(Margin, Bevel1Top, 1, BevelHeight), scale);
  Bevel1->setGeometry(margin.width(), bevel.y(), width - 2 * margin.width(), bevel.height());
  // Bevel2 sits a margin above the OK button, which PlaceButtonRow has just placed.
  Bevel2->setGeometry(margin.width(), ButtonOk->y() - margin.height() - bevel.height(), width - 2 * margin.width(),
                      bevel.height());
  StretchComboBox(*ComboBoxTemplate);
}

void TfOptions::FillEditors(std::span<const TParam> Values) {
  // Stops at the shorter of the two, so a short template leaves the later rows as they were.
  for (std::size_t i = 0; i < Rows.size() && i < Values.size(); ++i) Rows[i]->Fill(Values[i]);
}

void TfOptions::ReevaluateApply() {
  bool differs = false;
  for (std::size_t i = 0; i < Rows.size(); ++i) {
    // A copy, so reading never touches the committed values.
    TParam value = Params[i];
    if (Rows[i]->Read(value)) differs = true;
    Rows[i]->ShowDefaultButton(value);
  }
  ButtonApply->SetEnabled(differs);
}

void TfOptions::Apply() {
  for (std::size_t i = 0; i < Rows.size(); ++i)
    if (Options[i].Typ != vsButton && Rows[i]->Read(Params[i]) && OnChange) OnChange(i);
  ReevaluateApply();
}

void TfOptions::LoadTemplate(int Item) {
  // 0 refills the committed values, 1 the defaults, and 2 on the templates.
  if (Item == 0) {
    FillEditors(Params);
  } else if (Item == 1) {
    std::vector<TParam> defaults(Options.size());
    DefaultOptions(Options, defaults);
    FillEditors(defaults);
  } else if (Item >= 2 && std::size_t(Item - 2) < Templates.size()) {
    FillEditors(Templates[std::size_t(Item - 2)].Params);
  }
  ReevaluateApply();
}

void TfOptions::LoadDefault(std::size_t Index) {
  TParam value;
  DefaultParam(Options[Index], value);
  // After the fill, ReevaluateApply hides the row's "<<" and updates Apply.
  Rows[Index]->Fill(value);
  ReevaluateApply();
}

// The rows stand where the design drawn at the form's scale put them.
void TfOptions::Fitted() {
  // Rescale first, so FitGrid's MoveTo works from the rescaled places.
  for (const auto& row : Rows) row->Rescale(LayoutScale());
  FitGrid();
}

void TfOptions::showEvent(QShowEvent* Event) {
  TDForm::showEvent(Event);
  // Now the frame and the monitor are known, so the grid can be fitted to them.
  FitGrid();
  ReevaluateApply();
}

void TfOptions::FitGrid() {
  const TOptionGrid grid = FittingGrid();
  // An unchanged grid leaves the layout alone.
  if (grid == FGrid) return;
  FGrid = grid;
  for (std::size_t i = 0; i < Rows.size(); ++i) Rows[i]->MoveTo(RowPlace(i).x(), RowPlace(i).y());
  LayOut();
  // A larger form may reach past the monitor's edge after the new layout.
  KeepOnScreen();
}

// A click on a caption focuses its editor, as its accelerator does.
bool TfOptions::eventFilter(QObject* Watched, QEvent* Event) {
  // A click on a label that has a buddy focuses that buddy.
  if (Event->type() == QEvent::MouseButtonPress)
    if (auto* label = qobject_cast<QLabel*>(Watched); label && label->buddy()) label->buddy()->setFocus(Qt::MouseFocusReason);
  return TDForm::eventFilter(Watched, Event);
}

void TfOptions::RWPosition(bool Save) {
  if (IniFile) RWFormPos(*IniFile, *this, Save);
}

bool ShowOptions(const std::string& Title, std::span<const TOption> Options, std::span<TParam> Params,
                 const TOptionChanged& OnChange, std::span<const TOptionTemplate> Templates) {
  // The dialog lives on the stack and is destroyed on return; the result is true only for OK.
  TfOptions dialog(MainForm, Title, Options, Params, OnChange, Templates);
  return dialog.ShowModal() == mrOk;
}

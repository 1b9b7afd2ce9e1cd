/*
 * Builds the message dialog together with the pure helpers that compute what it shows.
 * RenderMessageText, LayoutMessageView with PlaceAnswerRows, and TimeLeftText turn one history
 * entry and a TMsgDlgMeasure into text, sizes and a countdown, without touching widgets. TfMsgDlg
 * keeps FIndex into the global Ignores; ShowEntry rebuilds every control for one entry. Answer and
 * an expired timer both call ShowNextWaiting, which moves to the first entry still waiting or sets
 * the modal result when none remains. NowTick and LastActivity drive the countdown, and mouse
 * movement restarts it. TMsgDlgPresenter creates one dialog per Show and marks it in OpenDialog.
 */
#include "shellui/uMsgDlg.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <algorithm>
#include <cstdlib>

#include "core/uOutputFormat.h"
#include "core/uStrings.h"
#include "core/uTranslate.h"
#include "gfx/uColor.h"
#include "gfx/uGraph.h"
#include "parser/uInputFormat.h"
#include "platform/Clock.h"
#include "ui/uDButton.h"
#include "ui/uDEdit.h"
#include "ui/uDLabel.h"
#include "ui/uDTimer.h"
#include "ui/uDictionaryUi.h"

namespace {
// These are designed pixels; the layout multiplies them by Measure.Scale before use.
constexpr int MemoLeft = 160, MemoTop = 48;
constexpr int MinAnswerWidth = 81, AnswerHeight = 23;
// A longer line is measured in part first: a width past the work area needs no exact figure.
constexpr std::size_t MeasuredPrefix = 4096;

// Lines wider than MaxWidth count as MaxWidth.
int LineWidth(const TMsgDlgMeasure& Measure, const std::string& Line, int MaxWidth) {
  if (Line.size() > MeasuredPrefix) {
    const int prefix = Measure.TextWidth(Line.substr(0, MeasuredPrefix));
    // When the first 4096 bytes already reach MaxWidth, the whole line is never measured.
    if (prefix >= MaxWidth) return MaxWidth;
  }
  return Measure.TextWidth(Line);
}

QIcon LevelIcon(TMessageLevel Level) {
  QStyle* style = QApplication::style();
  switch (Level) {
    case mlConfirmation: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case mlDebug: return style->standardIcon(QStyle::SP_ComputerIcon);
    case mlInformation: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case mlWarning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case mlError: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    // A fatal error shows the program's icon, taken from the main form when one exists.
    case mlFatalError: return MainForm ? MainForm->windowIcon() : QApplication::windowIcon();
    case mlNone: break;
  }
  // mlNone, and any value the switch does not list, give an empty icon.
  return {};
}

TDLabel* NewLabel(const char* Name, QWidget* Parent, QRect Place, const char* Caption, TAlignment Alignment) {
  auto* label = new TDLabel(Name, Parent);
  label->setGeometry(Place);
  label->SetCaption(Caption);
  label->SetAlignment(Alignment);
  return label;
}

TDButton* NewButton(const char* Name, QWidget* Parent, QRect Place, const char* Caption, std::int32_t Tag) {
  auto* button = new TDButton(Name, Parent, Caption);
  button->setGeometry(Place);
  button->Tag = Tag;
  return button;
}

TDEdit* NewEdit(const char* Name, QWidget* Parent, QRect Place) {
  auto* edit = new TDEdit(Name, Parent);
  edit->setGeometry(Place);
  return edit;
}

// UTF-16 position in Qt's copy of Text of the byte position Bytes.
int QtPosition(const std::string& Text, std::size_t Bytes) {
  // Qt positions count UTF-16 units, so the byte prefix is decoded and its length taken. For
  // example, after "é" (2 bytes), byte 2 becomes position 1.
  return int(QString::fromUtf8(Text.data(), qsizetype(Bytes)).size());
}

TfMsgDlg* OpenDialog = nullptr;

class TMsgDlgPresenter : public TMessagePresenter {
 public:
  // True only while some Show call's dialog exists.
  bool Showing() const override { return OpenDialog != nullptr; }
  void Show(std::size_t Index) override {
    // The dialog lives on the stack for the whole modal Open; OpenDialog points to it only during
    // that call.
    TfMsgDlg dialog;
    OpenDialog = &dialog;
    dialog.Open(Index);
    OpenDialog = nullptr;
  }
};
}  // namespace

TMessageText RenderMessageText(std::string_view Msg, const TArrayOfString& Params) {
  // Texts that start with "Error Code" are used exactly as given; all others go through Translate.
  const std::string msg = Msg.starts_with("Error Code") ? std::string(Msg) : Translate(Msg);
  TMessageText result;
  // One slot per parameter; a Start of npos means the parameter was never inserted.
  std::vector<TParamRange> last(Params.size(), TParamRange{0, std::string::npos, 0});
  std::size_t p = 0;
  while (p < msg.size()) {
    const std::size_t percent = msg.find('%', p);
    result.Text.append(msg, p, percent == std::string::npos ? std::string::npos : percent - p);
    if (percent == std::string::npos) break;
    // ReadNumAt works with 1-based positions, so percent + 2 is the character after "%". Setting p
    // to pos - 1 turns the position it leaves back into a 0-based index.
    std::size_t pos = percent + 2;  // 1-based, after the "%"
    const std::int32_t n = ReadNumAt(msg, pos);
    p = pos - 1;
    // A number of 0, or one above the parameter count, leaves a bare "%". With two parameters,
    // "%3" gives "%".
    if (n >= 1 && std::size_t(n) <= Params.size()) {
      const std::string& param = Params[n - 1];
      result.Text += '\'';
      // Start is recorded after the opening quote, so the range covers only the parameter. A later
      // "%n" with the same n overwrites it.
      last[n - 1] = {std::size_t(n - 1), result.Text.size(), param.size()};
      result.Text += param;
      result.Text += '\'';
    } else {
      result.Text += '%';
    }
  }
  for (const TParamRange& range : last)
    if (range.Start != std::string::npos) result.Params.push_back(range);
  return result;
}

namespace {
// Answers go right to left beside each other while they fit in RowWidth, then on a further row;
// each row ends at the right edge. Lefts are counted from the right edge, Tops in rows.
int PlaceAnswerRows(std::vector<TAnswerPlace>& Answers, int RowWidth, int Gap) {
  int widest = 0, row = 0, used = 0;
  std::size_t rowStart = 0;
  const auto endRow = [&](std::size_t End) {
    for (std::size_t k = rowStart; k < End; ++k) Answers[k].Left -= used;
    widest = std::max(widest, used);
  };
  for (std::size_t k = 0; k < Answers.size(); ++k) {
    // The used > 0 test gives every row at least one answer, even an answer wider than RowWidth.
    if (used > 0 && used + Answers[k].Width + Gap > RowWidth) {
      endRow(k);
      rowStart = k;
      used = 0;
      ++row;
    }
    // While a row is open, Left is the offset from the row's start; endRow subtracts the row's
    // total. With RowWidth 300, gap 8 and widths 81 and 100, the Lefts become -197 and -108, and
    // 197 is returned, trailing gap included.
    Answers[k].Left = used;
    Answers[k].Top = row;
    used += Answers[k].Width + Gap;
  }
  endRow(Answers.size());
  return widest;
}
}  // namespace

TMsgDlgLayout LayoutMessageView(const TIgnore& Entry, const TMsgDlgMeasure& Measure) {
  // These helpers scale designed pixels to the form's current drawing scale.
  const auto x = [&](int Value) { return qRound(Value * Measure.Scale.width()); };
  const auto y = [&](int Value) { return qRound(Value * Measure.Scale.height()); };
  const int maxWidth = Measure.WorkArea.width() - 2 * Measure.Frame.width();
  const int memoLeft = x(MemoLeft);
  // The starting width reaches the designed right edge of the Created panel (280 + 153) plus an
  // 8-pixel margin.
  int r = x(280 + 153 + 8);
  const std::string text = ReplaceParam(Entry.Msg, Entry.Params);
  int lines = 0;
  // The loop also runs once for p equal to the size, so empty text counts 1 line and "a\n" counts
  // 2.
  for (std::size_t p = 0; p <= text.size(); ++lines) {
    const std::size_t end = std::min(text.find('\n', p), text.size());
    // Once r reaches maxWidth, no further lines are measured, since the width is capped there
    // anyway.
    if (r < maxWidth) r = std::max(r, LineWidth(Measure, text.substr(p, end - p), maxWidth) + memoLeft + x(12));
    p = end + 1;
  }
  // The memo gets one line more than the text, and never fewer than 3.
  const int n = std::max(lines + 1, 3);

  TMsgDlgLayout layout;
  layout.AnswerHeight = y(AnswerHeight);
  for (const std::string& caption : Entry.Buttons)
    layout.Answers.push_back({0, std::max(x(MinAnswerWidth), Measure.TextWidth(caption) + x(10))});
  // Answers may fill only the width to the right of the memo's left edge.
  const int w = PlaceAnswerRows(layout.Answers, maxWidth - memoLeft, x(8));
  // The last answer's Top is still its row index here, so it counts the rows beyond the first.
  const int extraRows = layout.Answers.empty() ? 0 : layout.Answers.back().Top;
  const int rowPitch = layout.AnswerHeight + y(8);
  r = std::max(r, memoLeft + w);

  const int lineHeight = std::max(1, Measure.LineHeight);
  // At least one line, however small the work area.
  const int maxLines = std::max(
      1, (Measure.WorkArea.height() - 2 * Measure.Frame.height() - y(128) - extraRows * rowPitch) / lineHeight);
  // The extra 6 is the memo's border. With a line height of 16 and n = 3, h = 54.
  int h = n * lineHeight + 6;
  const int maxHeight = lineHeight * maxLines + 6;
  layout.ScrollBar = h > maxHeight;
  if (layout.ScrollBar) {
    h = maxHeight;
    // Room for the always-on scroll bar; it is added before the width is capped.
    r += 20;
  }
  r = std::min(r, maxWidth);

  layout.MemoWidth = r - memoLeft - 2;
  layout.MemoHeight = h;
  layout.ButtonsTop = y(MemoTop) + h + y(8);
  layout.ClientWidth = r;
  layout.ClientHeight = layout.ButtonsTop + extraRows * rowPitch + y(31);
  for (TAnswerPlace& place : layout.Answers) {
    // Lefts were offsets from the right edge, so adding the final width r makes them absolute. Row
    // indexes become pixel tops below ButtonsTop.
    place.Left += r;
    place.Top = layout.ButtonsTop + place.Top * rowPitch;
  }
  return layout;
}

std::string TimeLeftText(std::uint16_t TimeLeft, std::int64_t NowMs, std::int64_t LastActivityMs) {
  if (TimeLeft == 0) return {};
  // Take a TimeLeft of 15: right after activity, left is 14999; 1 ms later, 14998. Both are
  // floored to 14000. When more than the limit has passed, the result is clamped to 0.
  const std::int64_t left = std::int64_t(TimeLeft) * 1000 - (NowMs - LastActivityMs) - 1;
  return MsToText(std::max<std::int64_t>(0, left) / 1000 * 1000, 1, 0, false, ofRegional);
}

TfMsgDlg::TfMsgDlg() : TDForm("fMsgDlg") {
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // Controls are created before the findChildren loop, so every one is tracked. Answer buttons
  // made later are tracked in AnswerButton.
  CreateComponents();
  SetClientSize(439, 135);
  Track(this);
  for (QWidget* child : findChildren<QWidget*>()) Track(child);
}

TfMsgDlg::~TfMsgDlg() = default;

// All places here are the design; ShowEntry later resizes the memo and the client area and moves
// ButtonAll.
void TfMsgDlg::CreateComponents() {
  QWidget* client = Client();
  Bevel1 = new QFrame(client);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setGeometry(8, 4, 145, 93);
  LabelMessage = NewLabel("LabelMessage", client, {16, 7, 129, 19}, "Message", taLeftJustify);
  ButtonLeft = NewButton("ButtonLeft", client, {16, 32, 19, 19}, "Left", 0);
  EditIndex = NewEdit("EditIndex", client, {40, 32, 37, 21});
  ButtonRight = NewButton("ButtonRight", client, {80, 32, 19, 19}, "Right", 1);
  LabelX = new QLabel("/", client);
  LabelX->setObjectName("LabelX");
  LabelX->move(102, 35);
  PanelCount = NewEdit("PanelCount", client, {112, 32, 33, 21});
  PanelCount->setReadOnly(true);
  ButtonExit = NewButton("ButtonExit", client, {16, 64, 129, 23}, "Close &Program", 0);
  ButtonAll = NewButton("ButtonAll", client, {8, 103, 145, 23}, "&Use Answer for All", 0);
  ButtonAll->AutoChange = true;
  Image = new QLabel(client);
  Image->setObjectName("Image");
  Image->setGeometry(160, 8, 32, 32);
  LabelTimeLeft = NewLabel("LabelTimeLeft", client, {200, 8, 73, 17}, "Time to Close:", taLeftJustify);
  PanelTimeLeft = NewLabel("PanelTimeLeft", client, {200, 24, 73, 17}, "", taRightJustify);
  LabelCreated = NewLabel("LabelCreated", client, {280, 8, 153, 17}, "Created:", taLeftJustify);
  PanelCreated = NewLabel("PanelCreated", client, {280, 24, 153, 17}, "", taRightJustify);
  MemoMsg = new QPlainTextEdit(client);
  MemoMsg->setObjectName("MemoMsg");
  MemoMsg->setGeometry(MemoLeft, MemoTop, 273, 45);
  MemoMsg->setReadOnly(true);
  MemoMsg->setTabChangesFocus(true);
  QPalette palette = MemoMsg->palette();
  palette.setColor(QPalette::Base, ToQColor(clBtnFace));
  MemoMsg->setPalette(palette);
  // The once-a-second countdown stays off until Open and is switched off again by hideEvent.
  Timer1 = new TDTimer("Timer1", this);
  Timer1->SetEnabled(false);
  Timer1->SetInterval(1000);
  Timer1->OnTimer = [this](TDTimer*) { TimerTick(); };
  Timer1->Loaded();

  connect(ButtonLeft, &QPushButton::clicked, this, [this] {
    // Both arrows stop at the ends of the history.
    if (FIndex > 0) ShowEntry(FIndex - 1);
  });
  connect(ButtonRight, &QPushButton::clicked, this, [this] {
    if (FIndex + 1 < Ignores.size()) ShowEntry(FIndex + 1);
  });
  connect(EditIndex, &QLineEdit::textEdited, this, [this] { IndexTyped(); });
  connect(ButtonExit, &QPushButton::clicked, this, [this] { CloseProgram(); });
}

// Every control reports mouse movement (activity) and keys (Shift mode, Enter, Escape).
void TfMsgDlg::Track(QWidget* Control) {
  Control->setMouseTracking(true);
  Control->installEventFilter(this);
}

TMsgDlgMeasure TfMsgDlg::Measure() const {
  const QFontMetrics metrics(MemoMsg->font());
  const QScreen* monitor = screen();
  return {[metrics](const std::string& Text) { return metrics.horizontalAdvance(QString::fromStdString(Text)); },
          metrics.lineSpacing(), monitor ? monitor->availableGeometry().size() : QSize(1024, 768),
          frameGeometry().size() - size(), LayoutScale()};
}

void TfMsgDlg::Open(std::size_t Index) {
  PanelCount->SetText(NumberToText(std::int64_t(Ignores.size()), 0, ofRegional));
  // Both start at the same moment, so the countdown begins full.
  NowTick = LastActivity = ClockMilliseconds();
  // A form not yet shown lays the entry out once, when its design is fitted.
  if (DesignFitted())
    ShowEntry(Index);
  else
    FIndex = Index;
  Center();
  SetModalResult(mrNone);
  setWindowFlag(Qt::WindowStaysOnTopHint, false);
  Timer1->SetEnabled(true);
  ShowModal();
}

void TfMsgDlg::ShowEntry(std::size_t Index) {
  // An index past the end is ignored, and the shown entry stays.
  if (Index >= Ignores.size()) return;
  FIndex = Index;
  const TIgnore& entry = Ignores[Index];
  PanelCount->SetText(NumberToText(std::int64_t(Ignores.size()), 0, ofRegional));
  EditIndex->SetText(NumberToText(std::int64_t(Index) + 1, 0, ofPlain));
  PanelCreated->SetCaption(DateTimeToText(entry.DateTime, 0, ofRegional));
  SetCaption(MessageLevelStr[entry.MsgType]);
  Image->setPixmap(LevelIcon(entry.MsgType).pixmap(32, 32));

  // Kept so that showEvent can tell whether this layout is stale.
  FLaidOutFor = Measure();
  const TMsgDlgLayout layout = LayoutMessageView(entry, FLaidOutFor);
  MemoMsg->resize(layout.MemoWidth, layout.MemoHeight);
  MemoMsg->setVerticalScrollBarPolicy(layout.ScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  // The text is set after the memo has its final size.
  ShowText(entry);
  SetClientSize(layout.ClientWidth, layout.ClientHeight);
  // Pressed when the entry's answer was already used for all; usable only while the entry still
  // waits.
  ButtonAll->SetDown(entry.Ignore != 0);
  ButtonAll->SetEnabled(entry.Waiting());
  ButtonAll->move(ButtonAll->x(), layout.ButtonsTop);
  PlaceAnswers(entry, layout);
  RefreshTimeLeft();
  TranslateForm(*this);
}

void TfMsgDlg::ShowText(const TIgnore& Entry) {
  const TMessageText text = RenderMessageText(Entry.Msg, Entry.Params);
  MemoMsg->setPlainText(QString::fromStdString(text.Text));
  QTextCursor cursor(MemoMsg->document());
  for (const TParamRange& range : text.Params) {
    // Byte ranges are converted to Qt positions, then merged so that only the parameter's
    // characters change format.
    cursor.setPosition(QtPosition(text.Text, range.Start));
    cursor.setPosition(QtPosition(text.Text, range.Start + range.Length), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    // Each parameter gets its own hue, 128 * index mod 1530: parameter 1 gives 128, and parameter
    // 12 gives 6. The hue is then mixed with the window-text colour.
    format.setForeground(ToQColor(MixColors(clWindowText, SpectrumColor(std::int32_t(128 * range.Param % 1530)))));
    cursor.mergeCharFormat(format);
  }
}

TDButton* TfMsgDlg::AnswerButton(std::size_t K) {
  // Buttons are made on demand up to K and reused for later entries. Tag is the index Answer
  // receives, and the tab order follows creation order.
  while (AnswerButtons.size() <= K) {
    const int tag = int(AnswerButtons.size());
    auto* button = new TDButton("Button" + std::to_string(tag), Client());
    button->Tag = tag;
    connect(button, &QPushButton::clicked, this, [this, tag] { Answer(tag); });
    if (!AnswerButtons.empty()) setTabOrder(AnswerButtons.back(), button);
    Track(button);
    AnswerButtons.push_back(button);
  }
  return AnswerButtons[K];
}

void TfMsgDlg::PlaceAnswers(const TIgnore& Entry, const TMsgDlgLayout& Layout) {
  const std::size_t count = Entry.Buttons.size();
  for (std::size_t k = 0; k < count; ++k) {
    TDButton* button = AnswerButton(k);
    button->SetCaption(Entry.Buttons[k]);
    button->setGeometry(Layout.Answers[k].Left, Layout.Answers[k].Top, Layout.Answers[k].Width, Layout.AnswerHeight);
    // The first answer is the default button; the last is marked Cancel. A single answer is both.
    button->setDefault(k == 0);
    button->Cancel = k + 1 == count;
    // An entry answered earlier shows its chosen answer pressed.
    button->SetDown(int(k) == Entry.Result);
    button->SetEnabled(Entry.Waiting());
    button->show();
  }
  // Surplus buttons are hidden, not deleted, so a later entry with more answers reuses them.
  for (std::size_t k = count; k < AnswerButtons.size(); ++k) AnswerButtons[k]->hide();
  FocusFirstAnswer();
}

void TfMsgDlg::FocusFirstAnswer() {
  // A hidden form, or the disabled buttons of an answered entry, cannot take the focus.
  if (!AnswerButtons.empty() && AnswerButtons[0]->isVisible() && AnswerButtons[0]->isEnabled())
    AnswerButtons[0]->setFocus();
}

void TfMsgDlg::RefreshTimeLeft() {
  PanelTimeLeft->SetCaption(TimeLeftText(Ignores[FIndex].TimeLeft, NowTick, LastActivity));
}

void TfMsgDlg::TimerTick() {
  NowTick = ClockMilliseconds();
  RefreshTimeLeft();
  TIgnore& entry = Ignores[FIndex];
  // The entry expires only past its full time since the last activity. With TimeLeft 10 and
  // LastActivity 1000, a tick at 11001 closes it; a tick at 11000 does not.
  if (entry.TimeLeft == 0 || LastActivity + std::int64_t(entry.TimeLeft) * 1000 >= NowTick) return;
  // Its caller takes the answer for none; the messages queued behind it still get their turn.
  entry.Closed = true;
  // With no limit left, the entry stops counting down and TimeLeftText gives empty text.
  entry.TimeLeft = 0;
  ShowNextWaiting();
}

void TfMsgDlg::Answer(int K) {
  TIgnore& entry = Ignores[FIndex];
  entry.Result = K;
  // Shift held gives 2 (the "Never Show" caption), plain gives 1, and ButtonAll not pressed gives
  // 0; a nonzero value is also copied to IgnoreAll.
  entry.Ignore = ButtonAll->Down() ? (FShiftMode ? 2 : 1) : 0;
  if (entry.Ignore != 0) IgnoreAll = entry.Ignore;
  entry.TimeLeft = 0;
  ShowNextWaiting();
}

void TfMsgDlg::ShowNextWaiting() {
  // Counts as activity, so that a queued message gets its full time.
  NowTick = LastActivity = ClockMilliseconds();
  // The search starts from the beginning of the history, not from after FIndex.
  const auto waiting = std::find_if(Ignores.begin(), Ignores.end(), [](const TIgnore& e) { return e.Waiting(); });
  if (waiting != Ignores.end())
    ShowEntry(std::size_t(waiting - Ignores.begin()));
  else
    SetModalResult(mrOk);
}

// Typing goes on until the text is a number of a message: what is not yet one is passed over.
void TfMsgDlg::IndexTyped() {
  try {
    const std::int32_t number = TextToInt(EditIndex->Text(), true, 1, std::int32_t(FIndex) + 1,
                                          std::int32_t(Ignores.size()), 1, nullptr);
    ShowEntry(std::size_t(number) - 1);
  } catch (const EConversionError&) {
  }
}

void TfMsgDlg::SetShiftMode(bool Value) {
  if (Value == FShiftMode) return;
  FShiftMode = Value;
  // Both captions follow the Shift key while it is held.
  ButtonAll->SetCaption(Translate(Value ? "Never Show" : "&Use Answer for All"));
  ButtonExit->SetCaption(Translate(Value ? "Terminate" : "Close &Program"));
}

void TfMsgDlg::CloseProgram() {
  // In Shift mode, or without a main form, std::_Exit ends the process at once with code 1,
  // running no destructors or atexit handlers.
  if (FShiftMode || !MainForm) std::_Exit(1);
  MainForm->close();
  close();
}

bool TfMsgDlg::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(Event)->key();
      // DialogKey's result decides whether the key press is consumed.
      if (key == Qt::Key_Shift) SetShiftMode(true);
      return DialogKey(key);
    }
    case QEvent::KeyRelease:
      if (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Shift) SetShiftMode(false);
      return false;
    case QEvent::MouseMove:
      // Activity is stamped with the last tick, not the clock, so it is only as fine as the
      // one-second timer.
      LastActivity = NowTick;
      RefreshTimeLeft();
      return false;
    case QEvent::MouseButtonPress:
      // A click on the time labels stops the countdown for this dialog; a click on the bare client
      // area drops this entry's time limit.
      if (Watched == LabelTimeLeft || Watched == PanelTimeLeft) {
        Timer1->SetEnabled(false);
      } else if (Watched == Client()) {
        Ignores[FIndex].TimeLeft = 0;
        RefreshTimeLeft();
      }
      // Mouse events are never consumed, so the controls still get them.
      return false;
    default:
      return false;
  }
}

// Laid out at the scale the form now draws at, while still hidden; with its window made, so that
// a frame the platform knows at once is known to the layout.
void TfMsgDlg::Fitted() {
  // The native window is made first, so frameGeometry already includes the frame when Measure
  // runs.
  create();
  ShowEntry(FIndex);
}

void TfMsgDlg::showEvent(QShowEvent* Event) {
  TDForm::showEvent(Event);
  // Laid out again only for a screen with another work area or a frame of another size: a long
  // text's layout is the costly part of showing it.
  const TMsgDlgMeasure now = Measure();
  if (now.WorkArea != FLaidOutFor.WorkArea || now.Frame != FLaidOutFor.Frame || now.Scale != FLaidOutFor.Scale)
    ShowEntry(FIndex);
  // Laid out while hidden, the answers could not take the focus yet.
  FocusFirstAnswer();
  Center();
}

void TfMsgDlg::hideEvent(QHideEvent* Event) {
  // Hidden, the dialog cannot let an entry expire unseen.
  Timer1->SetEnabled(false);
  TDForm::hideEvent(Event);
}

void InstallMessageDialog() {
  // One presenter lives for the rest of the program; each Show creates a fresh dialog.
  static TMsgDlgPresenter presenter;
  MessagePresenter = &presenter;
}

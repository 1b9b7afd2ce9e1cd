/*
 * Builds and runs one option's row: a caption, an editor chosen by the option's kind, and the
 * optional "..." and "<<" buttons, placed at a column's left and a row's top. Fill writes a stored
 * value into the editor with Filling set, so the editor's change signals reach OnEdited only for
 * the user's own edits. Read goes the other way: it parses the editor back into a TParam and
 * reports whether that changed it. Number, colour, file and directory kinds also set the error
 * colour and the tooltip hint while they read. EditInDialog reads first, so its dialog starts from
 * what the editor holds, and fills an accepted value back in.
 */
#include "shellui/uOptionRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "core/uOutputFormat.h"
#include "core/uStrings.h"
#include "core/uTranslate.h"
#include "files/uFiles.h"
#include "parser/uInputFormat.h"
#include "parser/uParserMsg.h"
#include "ui/uDButton.h"
#include "ui/uDEdit.h"
#include "ui/uDForm.h"
#include "ui/uDMemo.h"
#include "ui/uDictionaryUi.h"
#include "ui/uGColor.h"
#include "ui/uGetInt.h"
#include "ui/uGetStr.h"
#include "ui/uGetTime.h"
#include "ui/uOpenDialog.h"

namespace {
// Designed pixels from the row's left. An editor ends at EditorRight, or at DialogButtonLeft when
// a "..." button stands there; that button's 20 pixels then end exactly at EditorRight, and "<<"
// stands 8 pixels further on.
constexpr int EditorRight = 274;
constexpr int DialogButtonLeft = 254;
constexpr int DefaultButtonLeft = 282;
constexpr int SmallButtonSize = 20;
constexpr int SmallButtonTop = 6;
constexpr int SmallButtonFontSize = 8;
constexpr int LabelGap = 8;
// The base colour of an editor whose text cannot be read; SetErrorState puts it in and takes it
// out.
const QColor ErrorColor(255, 208, 208);

// The kinds that get a "..." button, and with it an editor 20 pixels shorter.
bool HasDialog(TVisualStyle Typ) {
  switch (Typ) {
    case vsSpin:
    case vsFloat:
    case vsString:
    case vsFilename:
    case vsDirectory:
    case vsStrings:
    case vsTime:
    case vsColor:
      return true;
    default:
      return false;
  }
}

// The height of each kind's editor, which is centred in its row.
int EditorHeight(TVisualStyle Typ) {
  switch (Typ) {
    case vsCheck: return 17;
    case vsButton: return 25;
    case vsStrings: return OptionRowHeight;
    default: return 21;
  }
}

// Assigns only on a difference and reports it, so Read's callers can tell whether anything
// changed; these results decide whether Apply is enabled.
template <class T>
bool Store(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

// The shortest text that reads back as the same double, with the regional decimal separator
// when the reader can take it.
std::string FloatText(double X) {
  // to_chars without a format gives the shortest text that reads back as the same double, at most
  // 24 characters, so 40 always suffice.
  char buffer[40];
  std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, X).ptr);
  // Only a one-character separator replaces the point; 1.5 becomes "1,5" where the separator is a
  // comma.
  if (RegionalSettings.DecimalSeparator.size() == 1) Replace(text, ".", RegionalSettings.DecimalSeparator);
  return text;
}

// The form used both for the editor's text and for the default and range in a time hint.
std::string DurationText(std::int32_t Ms) { return MsToText(Ms, 0, -3, false, ofRegional); }

// The caption of the default item: the option's default value turned into text by the options
// model.
std::string ComboItemText(const TOption& Option) {
  TParam value;
  DefaultParam(Option, value);
  return OptionToStr(Option, value, false);
}

// A 20-pixel square set 6 pixels below the row's top, which centres it in the 32-pixel row: (32 -
// 20) / 2 = 6.
TDButton* CreateSmallButton(QWidget& Parent, const std::string& Name, const char* Caption, int Left, int Top) {
  auto* button = new TDButton(Name, &Parent, Caption);
  // Every row has them.
  button->AutoKey = false;
  button->setGeometry(Left, Top + SmallButtonTop, SmallButtonSize, SmallButtonSize);
  // "<<" fits the 20-pixel face only in a smaller font than the form's.
  QFont font = button->font();
  font.setPixelSize(SmallButtonFontSize);
  button->setFont(font);
  return button;
}
}  // namespace

// The editor is made before the label so that the label can take it as buddy; its geometry is set
// only once the label's width is known.
TOptionRow::TOptionRow(const TOption& Option, std::size_t Index, QWidget& Parent, int Left, int Top,
                       const std::string& DefaultPrefix)
    : Option(Option), Index(Index), DefaultPrefix(DefaultPrefix), FLeft(Left), FTop(Top) {
  CreateEditor(Parent);
  // x runs from the column's left: past the label and an 8-pixel gap when there is one, else a
  // vsButton starts at Left.
  int x = Left;
  if (Option.Typ != vsButton) {
    Label = new QLabel(QString::fromStdString(AddSpace(Option.Name)), &Parent);
    // Translated now, since its width places the editor.
    TranslateComponent(*Label);
    // The buddy before the size: setting it drops the label's measured size, which the form
    // asks for again when it fits its controls.
    Label->setBuddy(Editor);
    Label->adjustSize();
    Label->move(x, Top + (OptionRowHeight - Label->height()) / 2);
    x += Label->width() + LabelGap;
  }
  const bool hasDialog = HasDialog(Option.Typ);
  // right is where the editor ends: Left + 254 with a "..." button, Left + 274 without.
  const int height = EditorHeight(Option.Typ), right = Left + (hasDialog ? DialogButtonLeft : EditorRight);
  // A string row at Left 8 with a 60-pixel label starts its editor at 76 and ends it at 262, 186
  // wide; its height of 21 sits 5 pixels down: (32 - 21) / 2. A label too wide gives a zero width,
  // never a negative one.
  Editor->setGeometry(x, Top + (OptionRowHeight - height) / 2, std::max(0, right - x), height);
  // The index suffix keeps button names distinct among the rows of one form.
  const std::string number = std::to_string(Index);
  if (hasDialog) DialogButton = CreateSmallButton(Parent, "Dialog" + number, "...", Left + DialogButtonLeft, Top);
  if (Option.Typ != vsButton) {
    DefaultButton = CreateSmallButton(Parent, "Default" + number, "<<", Left + DefaultButtonLeft, Top);
    // Hidden until ShowDefaultButton finds the value off its default.
    DefaultButton->hide();
  }
  // Kinds whose DefaultText is empty get their hint later from ReadNumber or ReadColor, which add
  // the range or the default colour.
  if (const std::string text = DefaultText(); !text.empty()) SetHint(DefaultPrefix + text);
  // Connected only after the editor is filled with its items, so that setting it up sends nothing
  // to OnEdited.
  ConnectEditor();
  // Replaces the default hint and disables every control of the row.
  if (!Option.Unavailable.empty()) ShowUnavailable();
}

void TOptionRow::ShowUnavailable() {
  SetHint(Translate(Option.Unavailable));
  for (QWidget* control : {static_cast<QWidget*>(Label), Editor, static_cast<QWidget*>(DialogButton),
                           static_cast<QWidget*>(DefaultButton)})
    if (control) control->setEnabled(false);
}

// Moves FLeft and FTop along with controls the form has already scaled, so that MoveTo's offsets
// start from where the controls now stand.
void TOptionRow::Rescale(QSizeF Scale) {
  const QPoint place = TDForm::ScaleRect(QRect(FLeft, FTop, 1, 1), Scale).topLeft();
  FLeft = place.x();
  FTop = place.y();
}

void TOptionRow::MoveTo(int Left, int Top) {
  // Each control keeps its offset within the row: moving from (8, 42) to (326, 42) shifts every
  // control 318 pixels right.
  const QPoint by(Left - FLeft, Top - FTop);
  for (QWidget* control : std::initializer_list<QWidget*>{Label, Editor, DialogButton, DefaultButton})
    if (control) control->move(control->pos() + by);
  FLeft = Left;
  FTop = Top;
}

// Editor is set on every path except vsUnknown, which throws before anything is made.
void TOptionRow::CreateEditor(QWidget& Parent) {
  const std::string name = ToIdentifier(Option.Name);
  switch (Option.Typ) {
    case vsCheck:
      Editor = new QCheckBox(" ", &Parent);
      break;
    case vsCombo: {
      auto* box = new QComboBox(&Parent);
      box->setMaxVisibleItems(16);
      // The items come from DefaultStr separated by TABs: "a\tb\t" gives two items.
      QStringList items = QString::fromStdString(Option.DefaultStr).split('\t');
      // As the options model counts them: no item after a last TAB.
      if (items.back().isEmpty()) items.pop_back();
      box->addItems(items);
      Editor = box;
      break;
    }
    case vsButton: {
      auto* button = new TDButton(name, &Parent, AddSpace(Option.Name));
      Editor = button;
      break;
    }
    case vsStrings: {
      auto* memo = new TDMemo(name, &Parent);
      memo->setLineWrapMode(QPlainTextEdit::NoWrap);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      // Enter is a line break there; Tab goes on to the next control.
      memo->setTabChangesFocus(true);
      Editor = memo;
      break;
    }
    case vsUnknown:
      throw EOptionError("Invalid option type.");
    default: {
      auto* edit = new TDEdit(name, &Parent);
      // Qt's default limit would cut a longer stored text.
      edit->setMaxLength(std::numeric_limits<int>::max());
      Editor = edit;
      break;
    }
  }
  // The object name is the option's name made an identifier, for every kind.
  Editor->setObjectName(QString::fromStdString(name));
}

// Each editor kind's own change signal leads to Edited; a vsButton's click goes to OnClick
// instead. The editor is each connection's context object, so the connections go with it.
void TOptionRow::ConnectEditor() {
  QWidget* editor = Editor;
  if (auto* box = qobject_cast<QCheckBox*>(editor))
    QObject::connect(box, &QCheckBox::toggled, box, [this] { Edited(); });
  else if (auto* combo = qobject_cast<QComboBox*>(editor))
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this] { Edited(); });
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [this] { Edited(); });
  else if (auto* edit = qobject_cast<QLineEdit*>(editor))
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { Edited(); });
  else if (auto* button = qobject_cast<QPushButton*>(editor))
    QObject::connect(button, &QPushButton::clicked, button, [this] {
      if (OnClick) OnClick();
    });
}

void TOptionRow::Edited() {
  if (!Filling && OnEdited) OnEdited();
}

// Only the memo and the line edit have a text; checks and combos give an empty one.
std::string TOptionRow::Text() const {
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(Editor)) return memo->toPlainText().toStdString();
  if (const auto* edit = qobject_cast<const QLineEdit*>(Editor)) return edit->text().toStdString();
  return {};
}

void TOptionRow::SetText(const std::string& Text) {
  if (auto* memo = qobject_cast<QPlainTextEdit*>(Editor))
    memo->setPlainText(QString::fromStdString(Text));
  else if (auto* edit = qobject_cast<QLineEdit*>(Editor))
    edit->setText(QString::fromStdString(Text));
}

// Numbers, times and colours give none here: ReadNumber and ReadColor build their own hints with
// the range or colour.
std::string TOptionRow::DefaultText() const {
  switch (Option.Typ) {
    case vsCheck: return Option.Default != 0 ? "true" : "false";
    case vsCombo: return ComboItemText(Option);
    case vsString:
    case vsFilename:
    case vsDirectory:
    case vsStrings: return Option.DefaultStr;
    default: return {};
  }
}

void TOptionRow::Fill(const TParam& Value) {
  // Keeps the editor's change signals from reaching OnEdited while the value is put in.
  Filling = true;
  switch (Option.Typ) {
    case vsCheck: static_cast<QCheckBox*>(Editor)->setChecked(Value.Bool()); break;
    case vsCombo: {
      // A stored value past the items shows the nearest one, which is then what Apply commits.
      auto* box = static_cast<QComboBox*>(Editor);
      // Item 0 stands for Minimum. With Minimum 1 and three items, Num 5 gives 5 - 1 = 4, clamped
      // to index 2; Num 0 gives -1, clamped to 0.
      box->setCurrentIndex(int(std::clamp<std::int64_t>(std::int64_t(Value.Num) - Option.Minimum, 0, std::max(0, box->count() - 1))));
      break;
    }
    case vsSpin: SetText(NumberToText(Value.Num, 0, ofRegional)); break;
    case vsFloat: SetText(FloatText(Value.Float)); break;
    case vsTime: SetText(DurationText(Value.Num)); break;
    case vsColor: SetText(ColorToString(Value.Num)); break;
    case vsButton: break;
    default: SetText(Value.Str); break;
  }
  Filling = false;
}

bool TOptionRow::Read(TParam& Value) {
  switch (Option.Typ) {
    case vsCheck: {
      // Truth values: a check stored as 1 is the same as a tick.
      const bool ticked = static_cast<QCheckBox*>(Editor)->isChecked();
      // Ticked stores -1 and unticked 0, and only a change in truth stores, so a stored 1 that is
      // still ticked reports no change.
      return ticked != Value.Bool() && Store(Value.Num, ticked ? -1 : 0);
    }
    case vsCombo: {
      // A box without items has no value to give.
      const int index = static_cast<QComboBox*>(Editor)->currentIndex();
      // With Minimum 1 the second item, index 1, stores 2.
      return index >= 0 && Store(Value.Num, index + Option.Minimum);
    }
    case vsButton: return false;
    case vsSpin:
    case vsFloat:
    case vsTime: return ReadNumber(Value);
    case vsColor: return ReadColor(Value);
    default: break;
  }
  // String, file, directory and memo kinds read their text here.
  std::string text = Text();
  // The memo gives line feeds; a text stored with CR LF keeps them.
  if (Option.Typ == vsStrings && Value.Str.find("\r\n") != std::string::npos) Replace(text, "\n", "\r\n");
  // A missing path only colours the editor; the text is still stored.
  if (Option.Typ == vsFilename) SetErrorState(!FileExistsEx(text));
  if (Option.Typ == vsDirectory) SetErrorState(!DirectoryExistsEx(text));
  return Store(Value.Str, text);
}

// Any complaint from the parse colours the editor and replaces the range hint with the complaints'
// text.
bool TOptionRow::ReadNumber(TParam& Value) {
  TParserMessages messages;
  const std::string text = Text();
  bool changed;
  std::string range;
  if (Option.Typ == vsTime) {
    // The duration parser takes its bounds as unsigned milliseconds.
    changed = Store(Value.Num, TextToDuration(text, std::uint32_t(Option.Minimum), std::uint32_t(Option.Maximum),
                                              true, &messages));
    range = DurationText(Option.Default) + " [" + DurationText(Option.Minimum) + ".." +
            DurationText(Option.Maximum) + "]";
  } else {
    if (Option.Typ == vsFloat)
      changed = Store(Value.Float, double(TextToFloat(text, true, Option.Minimum, Option.Default, Option.Maximum,
                                                      &messages)));
    else
      changed = Store(Value.Num, TextToInt(text, true, Option.Minimum, Option.Default, Option.Maximum, 1, &messages));
    // For Default 10, Minimum 0 and Maximum 100 the hint reads "Default: 10 [0..100]", with the
    // translated prefix and regional digits.
    range = IntToText(Option.Default, ofRegional) + " [" + IntToText(Option.Minimum, ofRegional) + ".." +
            IntToText(Option.Maximum, ofRegional) + "]";
  }
  SetErrorState(messages.Count() > 0);
  std::string complaints;
  messages.ToText(complaints);
  SetHint(complaints.empty() ? DefaultPrefix + range : complaints);
  return changed;
}

bool TOptionRow::ReadColor(TParam& Value) {
  // color starts as the stored value, so text that cannot be read leaves it, and Store then
  // reports no change.
  TColor color = Value.Num;
  std::string error;
  const bool valid = StringToColor(Text(), color, &error);
  SetErrorState(!valid);
  SetHint(valid ? DefaultPrefix + ColorToString(Option.Default) : error);
  return Store(Value.Num, color);
}

void TOptionRow::SetHint(const std::string& Value) {
  // ReevaluateApply reads every row on each edit, so tooltips are set only when the text really
  // differs.
  if (Value == Hint) return;
  Hint = Value;
  const QString hint = QString::fromStdString(Value);
  for (QWidget* control : {static_cast<QWidget*>(Label), Editor, static_cast<QWidget*>(DialogButton),
                           static_cast<QWidget*>(DefaultButton)})
    if (control) control->setToolTip(hint);
}

void TOptionRow::SetErrorState(bool Value) {
  if (Value == ErrorState) return;
  ErrorState = Value;
  QPalette palette;
  if (Value) {
    // The editor's own palette as the base keeps its other colours; only the base colour turns
    // red.
    palette = Editor->palette();
    palette.setColor(QPalette::Base, ErrorColor);
  }
  // An empty palette gives the inherited one back.
  Editor->setPalette(palette);
}

void TOptionRow::ShowDefaultButton(const TParam& Value) {
  // vsButton rows have no "<<" button, so nothing shows there.
  if (DefaultButton) DefaultButton->setVisible(!SameParam(Option, Value));
}

bool TOptionRow::EditInDialog(const TParam& Stored) {
  // Read works on a copy, so Stored stays as it was whether or not the dialog is accepted.
  TParam value = Stored;
  Read(value);
  const std::string title = AddSpace(Option.Name);
  // The editor's top-level window owns the file and folder dialogs.
  QWidget* owner = Editor->window();
  bool accepted = false;
  switch (Option.Typ) {
    case vsFilename: {
      TOpenDialog dialog(owner, title);
      dialog.Filter = AllFilesFilter;
      accepted = ExecuteDialog(dialog, value.Str);
      break;
    }
    case vsDirectory:
      accepted = BrowseForFolder(owner, title, value.Str);
      break;
    case vsSpin:
      accepted = GetInt(title, value.Num, Option.Minimum, Option.Maximum, Option.Default);
      break;
    case vsTime:
      accepted = GetTime(title, value.Num, Option.Minimum, Option.Default, Option.Maximum);
      break;
    case vsString:
    case vsStrings:
      accepted = GetStr(title, value.Str, Option.DefaultStr);
      break;
    case vsColor:
      accepted = GetColor(title, value.Num, Option.Default);
      break;
    case vsFloat:
      break;
    default:
      if (Option.Typ > vsColor) throw EOptionError("Invalid option type.");
      break;
  }
  // Fill sets Filling, so the accepted value goes in without OnEdited; the caller reevaluates
  // Apply itself when true comes back.
  if (accepted) Fill(value);
  return accepted;
}

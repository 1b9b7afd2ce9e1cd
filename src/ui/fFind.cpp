/*
 * Builds the Find Text dialog, loads the saved pattern, check boxes and placement, and passes
 * every change of the pattern or a box to the attached text filter as it happens. The constructor
 * reads the settings before ConnectFilter, so loading goes through no handler, and the filter is
 * attached only afterwards by SetFilter. Showing pushes the whole state to the filter, and hiding
 * writes the settings and resets the filter. ShowFindDialog runs one dialog modally on a filter
 * that outlives it.
 */
#include "ui/fFind.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include "files/uDIniFile.h"
#include "ui/uDButton.h"
#include "ui/uDIniFileUi.h"
#include "ui/uDictionaryUi.h"
#include "ui/uTextFilter.h"

namespace {
constexpr std::string_view OptionsSection = "Options";

QCheckBox* CreateCheckBox(QWidget* Parent, const char* Name, const char* Caption, int Top, bool Checked) {
  auto* box = new QCheckBox(Caption, Parent);
  box->setObjectName(Name);
  box->setGeometry(8, Top, 228, 20);
  box->setChecked(Checked);
  return box;
}

TDButton* CreateButton(QWidget* Parent, const char* Name, const char* Caption, int Left) {
  auto* button = new TDButton(Name, Parent, Caption);
  button->setGeometry(Left, 162, 75, 25);
  return button;
}
}  // namespace

TfFindDialog::TfFindDialog(QWidget* Parent) : TDForm("fFindDialog", Parent) {
  SetCaption("Find Text");
  SetBorderStyle(bsSizeToolWindow);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  CreateComponents();
  SetClientSize(244, 196);
  RWOptions(false);
  ConnectFilter();
  TranslateForm(*this);
}

void TfFindDialog::CreateComponents() {
  QWidget* client = Client();
  LabelText = new QLabel("&Text to find:", client);
  LabelText->setObjectName("LabelText");
  LabelText->setToolTip("Pattern");
  LabelText->setGeometry(8, 8, 228, 16);
  cbPattern = new QComboBox(client);
  cbPattern->setObjectName("cbPattern");
  cbPattern->setEditable(true);
  // Typing a pattern and pressing Enter adds no entry to the list.
  cbPattern->setInsertPolicy(QComboBox::NoInsert);
  cbPattern->setGeometry(8, 26, 228, 22);
  LabelText->setBuddy(cbPattern);
  cbIgnoreCaseSensitive = CreateCheckBox(client, "cbIgnoreCaseSensitive", "Ignore Case &Sensitive", 56, true);
  cbIgnoreDiacriticMarks = CreateCheckBox(client, "cbIgnoreDiacriticMarks", "Ignore &Diacritic Marks", 78, true);
  cbWholeWordsOnly = CreateCheckBox(client, "cbWholeWordsOnly", "&Whole Words Only", 100, false);
  // The box is disabled, yet its state is still read, saved and passed to the filter like the
  // others.
  cbWholeWordsOnly->setEnabled(false);
  cbInteligentMode = CreateCheckBox(client, "cbInteligentMode", "&Intelligent Mode", 122, true);
  cbInteligentMode->setToolTip("\"this is my pen\" can be found with pattern \"t i m p\"");
  ButtonOk = CreateButton(client, "ButtonOk", "&OK", 40);
  ButtonOk->setDefault(true);
  ButtonCancel = CreateButton(client, "ButtonCancel", "&Cancel", 129);
  // Marks the button for TDButton's cancel frame.
  ButtonCancel->Cancel = true;
  // Both buttons only set the modal result, and hideEvent saves the settings and resets the filter
  // whichever one was pressed.
  QObject::connect(ButtonOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  QObject::connect(ButtonCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

// Every change reaches the filter at once; the filter tells the grid.
void TfFindDialog::ConnectFilter() {
  QObject::connect(cbPattern, &QComboBox::editTextChanged, this, [this](const QString& Text) {
    if (FFilter) FFilter->SetPattern(Text.toStdString());
  });
  // Each box sends all four states again, not just its own.
  for (QCheckBox* box : {cbIgnoreCaseSensitive, cbIgnoreDiacriticMarks, cbWholeWordsOnly, cbInteligentMode})
    QObject::connect(box, &QCheckBox::toggled, this, [this] { ApplyBoxesToFilter(); });
}

void TfFindDialog::ApplyBoxesToFilter() {
  if (!FFilter) return;
  FFilter->SetIgnoreCase(cbIgnoreCaseSensitive->isChecked());
  FFilter->SetIgnoreDiacriticMarks(cbIgnoreDiacriticMarks->isChecked());
  FFilter->SetWholeWordsOnly(cbWholeWordsOnly->isChecked());
  FFilter->SetIntelligentMode(cbInteligentMode->isChecked());
}

void TfFindDialog::ApplyToFilter() {
  if (!FFilter) return;
  ApplyBoxesToFilter();
  FFilter->SetPattern(cbPattern->currentText().toStdString());
}

// One list serves both directions, so reading and writing use the same controls in the same
// section. Without a settings file nothing happens.
void TfFindDialog::RWOptions(bool Save) {
  if (!IniFile) return;
  RWComboBox(*IniFile, OptionsSection, *cbPattern, Save);
  for (QCheckBox* box : {cbIgnoreCaseSensitive, cbIgnoreDiacriticMarks, cbWholeWordsOnly, cbInteligentMode})
    RWCheckBox(*IniFile, OptionsSection, *box, Save);
  RWFormPos(*IniFile, *this, Save);
}

void TfFindDialog::Resized() { StretchComboBox(*cbPattern); }

void TfFindDialog::showEvent(QShowEvent* Event) {
  TDForm::showEvent(Event);
  // A spontaneous show comes from the window system, as when the window is restored, and leaves
  // the filter and the selection as they are.
  if (Event->spontaneous()) return;
  ApplyToFilter();
  cbPattern->setFocus();
  cbPattern->lineEdit()->selectAll();
}

void TfFindDialog::hideEvent(QHideEvent* Event) {
  TDForm::hideEvent(Event);
  // Minimising gives a spontaneous hide, which neither saves nor resets.
  if (Event->spontaneous()) return;
  RWOptions(true);
  if (FFilter) FFilter->Reset();
}

void ShowFindDialog(TTextFilter& Filter) {
  TfFindDialog dialog;
  dialog.SetFilter(&Filter);
  dialog.ShowModal();
}

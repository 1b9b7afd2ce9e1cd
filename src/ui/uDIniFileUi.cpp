/*
 * Reads or writes a form's placement and the state of combo and check boxes in an ini file, with
 * one function per kind serving both directions through its Save flag. RWFormPos handles the
 * window state first, then the size and position as far as the form's Position allows, and places
 * the form through PlaceForm before it restores the window state. Control keys come from each
 * widget's object name.
 */
#include "ui/uDIniFileUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

#include "core/uStrings.h"
#include "files/uDIniFile.h"
#include "ui/uDForm.h"

namespace {
std::string KeyOf(const QWidget& Control) { return ComponentNameToKey(Control.objectName().toStdString()); }

// A size the settings do not give stays the design's: that of the client area, which the frame
// then goes around rather than being taken out of it.
void PlaceForm(TDIniFile& IniFile, TDForm& Form, QRect Bounds) {
  const std::string section = Form.Name();
  if (Form.Sizeable() && IniFile.ValueExists(section, "Width") && IniFile.ValueExists(section, "Height")) {
    Form.SetOuterBounds(Bounds);
    return;
  }
  Form.SetOuterPosition(Bounds.topLeft());
}
}  // namespace

void RWFormPos(TDIniFile& IniFile, TDForm& Form, bool Save) {
  const std::string section = Form.Name();
  // Stored coordinates are used as they stand.
  if (!Save) Form.Position = poDesigned;
  TWindowState state = Form.WindowState();
  if (Form.Sizeable()) {
    // A minimized window is stored as normal, so the form does not open minimized the next time it
    // is read.
    if (Save && state == wsMinimized) state = wsNormal;
    IniFile.RWEnum(section, "TWindowState", WindowStateIds, state, Save);
  }
  // Saving a maximized form writes no bounds, so the entries left from its last normal state stay
  // in the file.
  if (!Save || Form.WindowState() != wsMaximized) {
    const QRect bounds = Form.OuterBounds();
    std::int32_t left = bounds.left(), top = bounds.top(), width = bounds.width(), height = bounds.height();
    if (Form.Position != poDefault && Form.Position != poDefaultSizeOnly && Form.Sizeable()) {
      IniFile.RWNum(section, "Width", width, Save);
      IniFile.RWNum(section, "Height", height, Save);
    }
    if (Form.Position == poDesigned || Form.Position == poDefaultSizeOnly) {
      // On reading, the centred position is what goes to RWNum as the current left and top.
      if (!Save) {
        const QPoint centre = Form.CenterPosition();
        left = centre.x();
        top = centre.y();
      }
      IniFile.RWNum(section, "Left", left, Save);
      IniFile.RWNum(section, "Top", top, Save);
    }
    if (!Save) PlaceForm(IniFile, Form, QRect(left, top, width, height));
  }
  // Applied after the bounds, so a maximized state goes over the normal rectangle just placed.
  if (!Save && Form.Sizeable()) Form.SetWindowState(state);
}

void RWComboBox(TDIniFile& IniFile, std::string_view Section, QComboBox& ComboBox, bool Save) {
  const QSignalBlocker blocker(ComboBox);
  const std::string key = KeyOf(ComboBox);
  if (!ComboBox.isEditable()) {
    const int current = ComboBox.currentIndex();
    const int index = IniFile.RWNumValue(Section, key, Save, current, current);
    // An index the list does not have would leave no item chosen.
    if (index >= -1 && index < ComboBox.count()) ComboBox.setCurrentIndex(index);
    return;
  }
  const std::string current = ComboBox.currentText().toStdString();
  std::string text;
  IniFile.RWText(Section, key, text, Save, current, current);
  ComboBox.setEditText(QString::fromStdString(text));
}

void RWCheckBox(TDIniFile& IniFile, std::string_view Section, QCheckBox& CheckBox, bool Save) {
  const bool checked = CheckBox.isChecked();
  CheckBox.setChecked(IniFile.RWBoolValue(Section, KeyOf(CheckBox), Save, checked, checked));
}

// Settings of windows and controls: a form's placement, a combo box's choice, a check box's tick.
#pragma once

#include <string_view>

class QCheckBox;
class QComboBox;
class TDForm;
class TDIniFile;

// In the form's own section: WindowState (sizeable forms), Width, Height, Left, Top of the outer
// frame. A maximized window keeps the bounds of its normal state.
void RWFormPos(TDIniFile& IniFile, TDForm& Form, bool Save);
// A drop-down list keeps its item index, an editable box its text; no change signal is sent.
void RWComboBox(TDIniFile& IniFile, std::string_view Section, QComboBox& ComboBox, bool Save);
void RWCheckBox(TDIniFile& IniFile, std::string_view Section, QCheckBox& CheckBox, bool Save);

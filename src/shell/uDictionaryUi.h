// Translation of windows and their controls through the dictionary.
#pragma once

class QWidget;

// Translates the texts of Form and of the controls on it; nothing while no dictionary is loaded.
void TranslateForm(QWidget& Form);

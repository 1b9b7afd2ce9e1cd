// Translation of windows, their controls and menus through the dictionary.
#pragma once

class QMenu;
class QObject;
class QWidget;

// All of these do nothing while there is no dictionary or English is chosen. A text that is
// still what the last translation made of it is translated again from its English, so a window
// may be translated again, also into another language.

// The form's caption (not the main window's) and every control on it; other windows that it
// owns translate themselves.
void TranslateForm(QWidget& Form);
// Every open window into the language now chosen, English too (the language menu's switch).
void RetranslateWindows();
// One control by its kind, and its tool tip.
void TranslateComponent(QObject& Component);
// The captions of every item below Menu, a menu or a menu bar, recursively.
void TranslateMenu(QWidget& Menu);
// Appends the "Language" submenu to Parent when there are dictionary files.
void CreateLanguageMenu(QMenu& Parent);
// Qt's own texts (the file dialog's, the standard buttons') in the chosen language, from the
// system's Qt translations; English, or a language Qt has none for, leaves them English. Called
// again after the language changed.
void LoadToolkitTranslation();
// Takes Qt's translation away again.
void FreeToolkitTranslation();

#include "shell/uDictionaryUi.h"

// The dictionary's window translation comes with the dictionary files; until then texts stay English.
void TranslateForm(QWidget&) {}

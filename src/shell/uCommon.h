// The shell's start, form set-up and end, the common menu items and the global options.
#pragma once

#include "gfx/uColor.h"

class TDForm;

// The window background options; their defaults until the options are stored.
bool BackgroundTexture();
TColor BackgroundColor();
void SetBackgroundTexture(bool Value);

// Before the main form: directories, the log, the settings file, the dictionary.
void CommonCreate();
// After the main form: the common menu items, then the form's translation.
void CommonForm(TDForm& Form);
// After the message loop: frees the main form, the dictionary, the settings file and last the log.
void CommonFree();

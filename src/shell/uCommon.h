// The shell's start, form set-up and end, the common menu items and the global options.
#pragma once

#include <string>

#include "gfx/uColor.h"

class TDForm;

// The window background options; their defaults until the options are stored.
bool BackgroundTexture();
TColor BackgroundColor();
void SetBackgroundTexture(bool Value);

// The update check that start-up runs when it is due; tests put a recorder here.
using TUpdateCheck = void (*)(bool ShowLatest);
extern TUpdateCheck StartUpdateCheck;
// Reads a command line whose first token is the program.
using TCommandLineReader = void (*)(const std::string& Text);
extern TCommandLineReader CommandLineReader;

// The arguments Qt left, as one text that the command-line reader splits back into them.
std::string ProcessCommandLine();

// Before the main form: the single instance (a later start hands its command line over and
// ends with exit code 1), the log, the settings file, the dictionary, the splash screen and the
// update check when due.
void CommonCreate();
// After the main form: this start's command line and from then on those handed over, the common
// menu items, the form's translation, and the splash screen let go.
void CommonForm(TDForm& Form);
// After the message loop: saves the options, frees the main form, the dictionary, the settings
// file and last the log.
void CommonFree();
// The shell's settings procedure.
void CommonRWOptions(bool Save);

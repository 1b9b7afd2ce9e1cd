// The shell's start, form set-up and end, and what a change of a global option does at once.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "shell/uGlobalOptions.h"

class TDForm;

// The options dialog's change procedure: applies the option that changed at once.
void GlobalOptionChanged(std::size_t Option);
// Switching the splash screen off hides a visible one at once through this; the splash fills it.
void SetSplashHider(std::function<void()> HideNow);
// On the first run creates the Start-menu entry; then the four launcher options take the state
// found on disk, whatever was stored.
void ReadDesktopState(bool FirstRun);
// The "Global Options" dialog; true when closed with OK.
bool ShowGlobalOptions();

// The update check that start-up starts when it is due, once the main window is shown; tests put
// a recorder here.
using TUpdateCheck = void (*)(bool ShowLatest);
extern TUpdateCheck StartUpdateCheck;

// The arguments Qt left, as one text that the command-line reader splits back into them; those
// that name an existing file or folder from the current directory made absolute, so that a
// running instance finds them.
std::string ProcessCommandLine();

// The answer to "--help" or "-h" (the parameters) or "--version" among Arguments (the first is the
// program), for the terminal; empty when none is asked for. Needs no display and no instance.
std::string CommandLineAnswer(std::span<const std::string> Arguments);
// Help, Minimized and Exit.
void RegisterShellParams();

// Before the main form: the single instance (a later start hands its command line over and
// ends with exit code 1, as it does when the running one does not answer and the user, or an
// unattended start, cancels), the log, the settings file, the dictionary and the splash screen.
void CommonCreate();
// After the main form: this start's command line and from then on those handed over, the common
// menu items, the form's translation, the splash screen let go, and the update check when due
// once the message loop runs with the form shown.
void CommonForm(TDForm& Form);
// After the message loop: saves the options, frees the main form, the dictionary, the settings
// file and last the log.
void CommonFree();
// The shell's settings procedure.
void CommonRWOptions(bool Save);

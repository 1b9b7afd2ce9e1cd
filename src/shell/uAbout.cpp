/*
 * Each of the three functions returns at once without doing anything.
 */
#include "shell/uAbout.h"

void ShowAbout(TDForm& /*Owner*/, bool /*Modal*/) {}
void OpenWebHomepage() {}
void OpenLocalHomepage() {}

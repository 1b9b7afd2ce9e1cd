/*
 * Gives ShowSoundsDialog an empty body, so calling it has no effect.
 */
#include "shell/ufSounds.h"

void ShowSoundsDialog() {}

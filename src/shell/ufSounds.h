// The sounds dialog.
#pragma once

// Inert until the sounds dialog is built: shows nothing.
void ShowSoundsDialog();

// The About window and the project's home pages.
#pragma once

class TDForm;

// Inert until the About window is built: shows nothing.
void ShowAbout(TDForm& Owner, bool Modal);
// Inert until the About window is built: open nothing.
void OpenWebHomepage();
void OpenLocalHomepage();

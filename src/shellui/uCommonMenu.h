// The File, Options and Help items that every program of the framework gets.
#pragma once

#include <string>

#include "shell/uShellExecute.h"

class QAction;
class QMenu;
class TDForm;

struct TCommonMenu {
  // Disabled while an update check on demand runs.
  QAction* CheckForUpdateItem = nullptr;
  QMenu* LoggingLevelItem = nullptr;
};
extern TCommonMenu CommonMenu;

// Appends the common items to the form's menus named File1, Options1 and Help1 (a missing one
// is skipped), then gives the whole menu our drawing and images by name, and fills the form's
// "PanelTool" with tool buttons.
void AddCommonMenu(TDForm& Form);

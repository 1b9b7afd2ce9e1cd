/*
 * Appends the framework's shared items to a form's main menu and wires each item to its action.
 * AddCommonMenu looks up the top-level File1, Options1 and Help1 menus by object name, fills each
 * one through small helpers that give every action an object name, and then hands the whole menu
 * to PrepareMenu and AddToolButtons. Two of the created items stay reachable through the global
 * CommonMenu: the logging-level submenu and the update-check item. The update code enables or
 * disables that item through a callback registered here.
 */
#include "shellui/uCommonMenu.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "core/uMsg.h"
#include "core/uStrings.h"
#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "shell/uLog.h"
#include "shell/uParams.h"
#include "shell/uWebUpdate.h"
#include "shellui/uAbout.h"
#include "shellui/uCommon.h"
#include "shellui/ufSounds.h"
#include "ui/uDForm.h"
#include "ui/uDictionaryUi.h"
#include "ui/uMenus.h"

// Filled while AddCommonMenu runs; both pointers stay null until then.
TCommonMenu CommonMenu;

namespace {
// Only the main menu's own actions are searched, each matched by its submenu's object name. A
// nullptr result makes AddCommonMenu skip that menu.
QMenu* FindMenu(TDForm& Form, const char* Name) {
  for (QAction* item : Form.MainMenu()->actions()) {
    if (item->menu() && item->menu()->objectName() == Name) return item->menu();
  }
  return nullptr;
}

template <typename Handler>
QAction* AddItem(QMenu& Parent, const char* Name, const char* Caption, Handler OnClick) {
  QAction* item = Parent.addAction(QString::fromUtf8(Caption));
  // PrepareMenu later finds items by this object name.
  item->setObjectName(Name);
  // The item is the connection's context object, so the handler is disconnected when the item is
  // destroyed.
  QObject::connect(item, &QAction::triggered, item, OnClick);
  return item;
}

QMenu* AddSubmenu(QMenu& Parent, const char* Name, const char* Caption) {
  QMenu* menu = Parent.addMenu(QString::fromUtf8(Caption));
  menu->setObjectName(Name);
  // Both the submenu and its menu action carry the name, so code that walks actions and code that
  // walks menus both find it.
  menu->menuAction()->setObjectName(Name);
  return menu;
}

void AddSeparator(QMenu& Parent) { Parent.addSeparator(); }

std::string LogFileInUse() {
  // Only a TLog is asked for its own file name; any other log, or none, falls back to the
  // configured MainLogFile path.
  if (auto* log = dynamic_cast<TLog*>(MainLog)) return log->FileName();
  return MainLogFile;
}

void CheckLoggingLevel(QMenu& Levels) {
  for (QAction* item : Levels.actions()) {
    // Each item's data holds its level number. Without a log, no item is ticked.
    item->setChecked(MainLog && item->data().toInt() == MainLog->LoggingLevel);
  }
}

void AddLoggingLevels(QMenu& Levels) {
  // Parented to the menu, so it is deleted with it; the group makes the level items exclusive.
  auto* group = new QActionGroup(&Levels);
  // The bound is inclusive, so mlNone gets an item of its own too.
  for (int level = 0; level <= mlNone; ++level) {
    const std::string& caption = MessageLevelStr[static_cast<std::size_t>(level)];
    QAction* item = Levels.addAction(QString::fromStdString(caption));
    item->setObjectName(QString::fromStdString(ToIdentifier(caption) + "21"));
    item->setData(level);
    item->setCheckable(true);
    group->addAction(item);
    QObject::connect(item, &QAction::triggered, item, [level] {
      if (MainLog) MainLog->LoggingLevel = static_cast<TMessageLevel>(level);
    });
  }
  // The level may change elsewhere (the command line), so the ticks follow it when shown.
  QObject::connect(&Levels, &QMenu::aboutToShow, &Levels, [&Levels] { CheckLoggingLevel(Levels); });
  // Ticks are also set once at creation, before the menu is first shown.
  CheckLoggingLevel(Levels);
}

void AddFileItems(TDForm& Form, QMenu& File) {
  // Closing goes through the form, so its usual close handling runs.
  QAction* exit = AddItem(File, "Exit1", "Exit", [&Form] { Form.close(); });
  exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
}

void AddOptionsItems(QMenu& Options) {
  CreateLanguageMenu(Options);
  AddItem(Options, "GlobalOptions1", "Global Options...", [] { ShowGlobalOptions(); });
  AddItem(Options, "Sounds1", "Sounds...", [] { ShowSoundsDialog(); });
  AddItem(Options, "ViewIniFile1", "View Options File", [] {
    // What is shown is what is set now, and there is a file before the first save at exit.
    if (IniFile) IniFile->RW(true);
    ShellExecuteOpen(MainIniFile);
  });
  QMenu* log = AddSubmenu(Options, "Log1", "Log");
  AddItem(*log, "ViewLogFile1", "View Log File", [] { ShellExecuteOpen(LogFileInUse()); });
  // This opens the folder of the configured log path, not the folder of LogFileInUse.
  AddItem(*log, "ViewAllLogFiles1", "View All Log Files", [] { ShellExecuteOpen(DirectoryPart(MainLogFile)); });
  CommonMenu.LoggingLevelItem = AddSubmenu(*log, "LoggingLevel1", "Logging Level");
  AddLoggingLevels(*CommonMenu.LoggingLevelItem);
}

void AddHelpItems(TDForm& Form, QMenu& Help) {
  // A separator is added only when Help already has items, so an empty Help menu does not start
  // with one.
  if (!Help.actions().isEmpty()) AddSeparator(Help);
  AddItem(Help, "WebHomepage1", "Web Homepage", [] { OpenWebHomepage(); });
  // The file is checked once, when the menu is built; a ReadMe added later gives no item until the
  // next start.
  if (FileExistsEx(ProgramDir + "ReadMe/index.html"))
    AddItem(Help, "LocalHomepage1", "Local Homepage", [] { OpenLocalHomepage(); });
  AddItem(Help, "Messages1", "View Messages...", [] { ShowMessages(); });
  AddItem(Help, "Parameters1", "View Parameters...", [] { HelpParams(); });
  AddSeparator(Help);
  QAction* check = AddItem(Help, "CheckForUpdate1", "Check For Update...", [] { CheckForUpdateInBackground(true); });
  CommonMenu.CheckForUpdateItem = check;
  // The enabler is held by the update code, so a QPointer makes it do nothing once the action has
  // been deleted.
  SetUpdateItemEnabler([check = QPointer<QAction>(check)](bool Enabled) {
    if (check) check->setEnabled(Enabled);
  });
  AddItem(Help, "About", "About...", [&Form] { ShowAbout(Form, false); });
}
}  // namespace

void AddCommonMenu(TDForm& Form) {
  if (QMenu* file = FindMenu(Form, "File1")) AddFileItems(Form, *file);
  if (QMenu* options = FindMenu(Form, "Options1")) AddOptionsItems(*options);
  if (QMenu* help = FindMenu(Form, "Help1")) AddHelpItems(Form, *help);
  // Runs after every common item has been added, so PrepareMenu and the tool buttons cover them as
  // well.
  PrepareMenu(*Form.MainMenu());
  AddToolButtons(Form, *Form.MainMenu());
}

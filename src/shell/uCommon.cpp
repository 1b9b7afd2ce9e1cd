#include "shell/uCommon.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <cstdlib>
#include <string>
#include <utility>

#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "shell/uDictionary.h"
#include "shell/uDictionaryUi.h"
#include "shell/uLog.h"
#include "shell/uMsgDlg.h"
#include "shell/uMultiIns.h"
#include "shell/uSplash.h"
#include "ui/uDForm.h"

namespace {
bool WindowBackgroundTexture = true;
TColor WindowBackgroundColor = clBtnFace;

QMenu* FindMenu(TDForm& Form, const char* Name) { return Form.MainMenu()->findChild<QMenu*>(Name); }

void AddExitItem(TDForm& Form) {
  QMenu* file = FindMenu(Form, "File1");
  if (!file) return;
  QAction* exit = file->addAction(QString::fromStdString(Translate("Exit")));
  exit->setObjectName("Exit1");
  exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  QObject::connect(exit, &QAction::triggered, &Form, &QWidget::close);
}
}  // namespace

bool BackgroundTexture() { return WindowBackgroundTexture; }
TColor BackgroundColor() { return WindowBackgroundColor; }
void SetBackgroundTexture(bool Value) { WindowBackgroundTexture = Value; }

TUpdateCheck StartUpdateCheck = nullptr;
TCommandLineReader CommandLineReader = nullptr;

namespace {
// Until the global options exist: their defaults.
bool ShowSplashAtStart() { return true; }
bool UpdateCheckDue() { return false; }
void UpdateChecked() {}
}  // namespace

std::string ProcessCommandLine() {
  std::string text;
  for (const QString& argument : QCoreApplication::arguments()) {
    const std::string item = argument.toStdString();
    if (!text.empty()) text += ' ';
    // Quoted so that the reader splits it back into the arguments as given.
    if (item.empty() || (item.find(' ') != std::string::npos && item.find('"') == std::string::npos))
      text += '"' + item + '"';
    else
      text += item;
  }
  return text;
}

void CommonCreate() {
  InstallMessageDialog();
  InitPaths();
  const std::string commandLine = ProcessCommandLine();
  // Nothing of this start may be written: the running instance owns the log and the settings.
  if (!InitInstance(commandLine)) std::_Exit(1);
  InitializeLog();
  FormTextureFileName = GraphDir + "Form.png";
  // Copies of rewrites that ended with their process are never needed again.
  if (!AppTempDir.empty()) RemoveAbandonedCopies(AppTempDir, "");
  IniFile = new TDIniFile(MainIniFile);
  IniFile->RegisterRW(RWFunction<&CommonRWOptions>());
  Dictionary = new TDictionary();
  if (ShowSplashAtStart() && commandLine.find("-Minimized") == std::string::npos) ShowSplashScreen();
  if (UpdateCheckDue() && StartUpdateCheck) {
    StartUpdateCheck(false);
    UpdateChecked();
  }
}

void CommonForm(TDForm& Form) {
  // Hand-overs that came meanwhile are read after this start's own command line.
  if (CommandLineReader) CommandLineReader(ProcessCommandLine());
  AcceptHandovers([](const std::string& Text) {
    if (MainForm && !MainForm->isMinimized()) BringForward(*MainForm);
    if (CommandLineReader) CommandLineReader(Text);
  });
  AddExitItem(Form);
  TranslateForm(Form);
  HideSplashScreen(false);
}

void CommonFree() {
  // A later start now waits for the lock, which ends with this process.
  FreeInstance();
  if (IniFile) IniFile->UnregisterRW(RWFunction<&CommonRWOptions>());
  // Writes the chosen language while both still exist.
  if (IniFile && Dictionary) IniFile->UnregisterRW(RWMethod<&TDictionary::RWOptions>(*Dictionary));
  delete fSplash;
  TDForm* main = MainForm;
  delete main;
  delete std::exchange(Dictionary, nullptr);
  delete std::exchange(IniFile, nullptr);
  FreeMainLog();
}

void CommonRWOptions(bool Save) {
  (void)Save;
}

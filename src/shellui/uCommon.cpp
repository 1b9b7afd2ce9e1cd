#include "shellui/uCommon.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "shell/uDesktopEntries.h"
#include "shell/uDictionary.h"
#include "shell/uLog.h"
#include "shell/uParams.h"
#include "shell/uProjectInfo.h"
#include "shell/uSounds.h"
#include "shell/uWebUpdate.h"
#include "shellui/uCommonMenu.h"
#include "shellui/uMsgDlg.h"
#include "shellui/uMultiIns.h"
#include "shellui/uSplash.h"
#include "shellui/ufOptions.h"
#include "ui/uDApplication.h"
#include "ui/uDForm.h"
#include "ui/uDictionaryUi.h"

namespace {
std::function<void()> SplashHider;

constexpr TDesktopPlace PlaceOf(std::size_t Option) {
  switch (Option) {
    case goStartMenuIcon: return dpStartMenu;
    case goDesktopIcon: return dpDesktop;
    case goQuickLaunchIcon: return dpQuickLaunch;
    default: return dpAutostart;
  }
}

// An entry where no desktop reads it would only be litter.
void ApplyDesktopEntry(std::size_t Option) {
  if (GlobalParams[Option].Bool() && GlobalOptions[Option].Unavailable.empty())
    CreateDesktopEntry(PlaceOf(Option));
  else
    DeleteDesktopEntry(PlaceOf(Option));
}

// Windows without an owner are the application's; the others are owned by another window.
void RecolourForms(bool OwnedOnly) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* form = dynamic_cast<TDForm*>(window);
    if (!form) continue;
    if (!OwnedOnly || form->parentWidget()) form->SetColor(BackgroundColor());
    form->update();
  }
}

// A background keeps its bitmap until its size or colour changes: the texture's is drawn anew.
void RedrawBackgrounds() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* form = dynamic_cast<TDForm*>(window)) {
      form->UpdateBackBitmap(true);
      form->Client()->update();
    }
}
}  // namespace

void GlobalOptionChanged(std::size_t Option) {
  switch (Option) {
    case goStartMenuIcon:
    case goDesktopIcon:
    case goQuickLaunchIcon:
    case goRunAfterStartUp:
      ApplyDesktopEntry(Option);
      break;
    case goShowSplashScreenWhenApplicationStarts:
      if (!GlobalParams[Option].Bool() && SplashHider) SplashHider();
      break;
    case goWindowBackgroundTexture:
      RecolourForms(true);
      RedrawBackgrounds();
      break;
    case goWindowBackgroundColor:
      RecolourForms(false);
      break;
    default:  // read at the next start
      break;
  }
}

void SetSplashHider(std::function<void()> HideNow) { SplashHider = std::move(HideNow); }

void ReadDesktopState(bool FirstRun) {
  if (FirstRun) CreateDesktopEntry(dpStartMenu);
  for (std::size_t option : {goStartMenuIcon, goDesktopIcon, goQuickLaunchIcon, goRunAfterStartUp})
    GlobalParams[option].Num = DesktopEntryExists(PlaceOf(option)) ? -1 : 0;
}

bool ShowGlobalOptions() { return ShowOptions("Global Options", GlobalOptions, GlobalParams, GlobalOptionChanged); }

TUpdateCheck StartUpdateCheck = CheckForUpdateInBackground;

namespace {
std::string AbsoluteIfExisting(std::string Argument) {
  std::error_code error;
  if (Argument.empty() || !std::filesystem::exists(Argument, error)) return Argument;
  return std::filesystem::absolute(Argument, error).lexically_normal().string();
}

bool Asked(std::span<const std::string> Arguments, std::initializer_list<std::string_view> Names) {
  for (const std::string& argument : Arguments.subspan(1))
    for (const std::string_view name : Names)
      if (argument == name && !std::filesystem::exists(argument)) return true;
  return false;
}

std::string UsageText() {
  // Translated like the window's texts, in the language the window would take.
  InitPaths();
  Dictionary = new TDictionary();
  RegisterLogParam();
  RegisterShellParams();
  const std::string text =
      Translate("Usage:") + " " + GetProjectInfo(piInternalName) + " [-PARAMETER]... [FILE]...\n" +
      Translate("Opens the window and solves the tree files given as Read Tree does.") +
      "\n" + Translate("A window already running gets the command line instead.") + "\n\n" +
      ParamsUsage({{"--help, -h", "Prints this help and ends"}, {"--version", "Prints the version and ends"}});
  FreeParams();
  FreeToolkitTranslation();
  delete std::exchange(Dictionary, nullptr);
  return text;
}
}  // namespace

std::string ProcessCommandLine() {
  std::vector<std::string> arguments;
  for (const QString& argument : QCoreApplication::arguments()) {
    const bool program = arguments.empty();
    arguments.push_back(program ? argument.toStdString() : AbsoluteIfExisting(argument.toStdString()));
  }
  return CommandLineText(arguments);
}

namespace {
// Nobody may be there to answer a question: the start after log-in, which the autostart entry
// makes minimized; and a start that only asks the running instance to end must not start another.
bool UnattendedStart() {
  const QStringList arguments = QCoreApplication::arguments();
  return std::any_of(arguments.begin() + std::min<qsizetype>(1, arguments.size()), arguments.end(), [](const QString& A) {
    const std::string token = A.toStdString();
    return TokenNames(token, "Exit") || TokenNames(token, "Minimized");
  });
}
}  // namespace

std::string CommandLineAnswer(std::span<const std::string> Arguments) {
  if (Arguments.empty()) return {};
  if (Asked(Arguments, {"--help", "-h"})) return UsageText();
  if (Asked(Arguments, {"--version"})) return std::string(TL_PRODUCT_NAME) + " " + GetProjectInfo(piFileVersion) + "\n";
  return {};
}

void RegisterShellParams() {
  RegisterParam("Help", "Displays this help dialog", [](std::string_view) { HelpParams(); });
  RegisterParam("Minimized", "Minimizes application", [](std::string_view) {
    if (MainForm) MainForm->SetWindowState(wsMinimized);
  });
  RegisterParam("Exit", "Exits program", [](std::string_view) { TDApplication::Terminate(); });
}

void CommonCreate() {
  InstallMessageDialog();
  InitPaths();
  const std::string commandLine = ProcessCommandLine();
  // Nothing of this start may be written: the running instance owns the log and the settings.
  if (!InitInstance(commandLine, UnattendedStart())) std::_Exit(1);
  InitializeLog();
  FormTextureFileName = GraphDir + "Form.png";
  // Copies of rewrites that ended with their process are never needed again.
  if (!AppTempDir.empty()) RemoveAbandonedCopies(AppTempDir, "");
  IniFile = new TDIniFile(MainIniFile);
  IniFile->RegisterRW(RWFunction<&CommonRWOptions>());
  // Once a run each way: the timed saves and a reload after an outside edit leave them alone.
  RWStatistics(*IniFile, false);
  Dictionary = new TDictionary();
  LoadToolkitTranslation();
  SetSplashHider([] { HideSplashScreen(true); });
  if (GlobalParams[goShowSplashScreenWhenApplicationStarts].Bool() &&
      commandLine.find("-Minimized") == std::string::npos)
    ShowSplashScreen();
}

void CommonForm(TDForm& Form) {
  RegisterShellParams();
  // Hand-overs that came meanwhile are read after this start's own command line.
  ReadCommandLine(ProcessCommandLine());
  AcceptHandovers([](const std::string& Text) {
    if (MainForm && !MainForm->isMinimized()) BringForward(*MainForm);
    ReadCommandLine(Text);
  });
  AddCommonMenu(Form);
  ReadDesktopState(!UserDirExisted);
  TranslateForm(Form);
  if (!UserDirExisted) ShowGlobalOptions();
  HideSplashScreen(false);
  // From the loop, so after the main window is shown; not at all when the run ends before.
  QTimer::singleShot(0, qApp, [] {
    if (MainForm && MainForm->isVisible())
      StartUpUpdateCheck(GlobalParams[goAutomaticallyCheckForUpdate].Bool(),
                         GlobalParams[goCheckForUpdateDaysPeriod].Num, StartUpdateCheck);
  });
}

void CommonFree() {
  // The loop has ended: the worker's hand-overs are served here until it is done.
  EndUpdateCheck([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); });
  // A later start now waits for the lock, which ends with this process.
  FreeInstance();
  if (IniFile) IniFile->UnregisterRW(RWFunction<&CommonRWOptions>());
  FreeSounds();
  // Writes the chosen language while both still exist.
  if (IniFile && Dictionary) IniFile->UnregisterRW(RWMethod<&TDictionary::RWOptions>(*Dictionary));
  delete fSplash;
  TDForm* main = MainForm;
  delete main;
  delete std::exchange(Dictionary, nullptr);
  if (IniFile) RWStatistics(*IniFile, true);
  delete std::exchange(IniFile, nullptr);
  FreeMainLog();
  // A later start of the shell in this process registers them again.
  FreeParams();
}

void CommonRWOptions(bool Save) {
  // Keys of older versions give the defaults once and are then removed.
  const std::pair<const char*, TGlobalOption> legacy[] = {
      {"ViewSplashScreen", goShowSplashScreenWhenApplicationStarts},
      {"AutomaticallyCheckForUpdate", goAutomaticallyCheckForUpdate}};
  for (const auto& [key, option] : legacy) {
    if (Save)
      IniFile->DeleteValue("Options", key);
    else if (IniFile->ValueExists("Options", key))
      GlobalOptions[option].Default = IniFile->ReadBool("Options", key, true) ? 1 : 0;
  }
  RWGlobalOptions(*IniFile, Save);
  IniFile->RWDateTime("Options", "LastUpdate", LastUpdate, Save);
}

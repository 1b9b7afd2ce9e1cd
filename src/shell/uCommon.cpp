/*
 * Holds the window background options and runs the shell's start and end. CommonCreate sets up the
 * message dialog, paths, log, settings file and dictionary; CommonForm adds the common menu to a
 * form and translates it; CommonFree takes everything down.
 */
#include "shell/uCommon.h"

#include <utility>

#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "shell/uCommonMenu.h"
#include "shell/uDictionary.h"
#include "shell/uDictionaryUi.h"
#include "shell/uLog.h"
#include "shell/uMsgDlg.h"
#include "ui/uDForm.h"

namespace {
bool WindowBackgroundTexture = true;
TColor WindowBackgroundColor = clBtnFace;

}  // namespace

bool BackgroundTexture() { return WindowBackgroundTexture; }
TColor BackgroundColor() { return WindowBackgroundColor; }
void SetBackgroundTexture(bool Value) { WindowBackgroundTexture = Value; }

void CommonCreate() {
  InstallMessageDialog();
  InitPaths();
  InitializeLog();
  FormTextureFileName = GraphDir + "Form.png";
  // Copies of rewrites that ended with their process are never needed again.
  if (!AppTempDir.empty()) RemoveAbandonedCopies(AppTempDir, "");
  // The settings file is created before the dictionary, because the dictionary's constructor
  // registers its options with IniFile when one exists.
  IniFile = new TDIniFile(MainIniFile);
  Dictionary = new TDictionary();
}

void CommonForm(TDForm& Form) {
  AddCommonMenu(Form);
  TranslateForm(Form);
}

void CommonFree() {
  // Writes the chosen language while both still exist.
  if (IniFile && Dictionary) IniFile->UnregisterRW(RWMethod<&TDictionary::RWOptions>(*Dictionary));
  TDForm* main = MainForm;
  delete main;
  // Setting the globals to null lets code that checks them, such as the dictionary's translator,
  // see that they are gone.
  delete std::exchange(Dictionary, nullptr);
  delete std::exchange(IniFile, nullptr);
  FreeMainLog();
}

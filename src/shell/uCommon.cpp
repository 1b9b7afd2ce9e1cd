#include "shell/uCommon.h"

#include <QMenu>
#include <QMenuBar>
#include <utility>

#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "shell/uDictionary.h"
#include "shell/uDictionaryUi.h"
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

void CommonCreate() {
  InitPaths();
  FormTextureFileName = GraphDir + "Form.png";
  // Copies of rewrites that ended with their process are never needed again.
  if (!AppTempDir.empty()) RemoveAbandonedCopies(AppTempDir, "");
  IniFile = new TDIniFile(MainIniFile);
  Dictionary = new TDictionary();
}

void CommonForm(TDForm& Form) {
  AddExitItem(Form);
  TranslateForm(Form);
}

void CommonFree() {
  TDForm* main = MainForm;
  delete main;
  delete std::exchange(Dictionary, nullptr);
  delete std::exchange(IniFile, nullptr);
}

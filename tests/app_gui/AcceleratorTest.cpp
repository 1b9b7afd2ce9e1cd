// Every window's Alt keys, in English and in our Czech: no two controls of a window, nor a control
// and a title of its menu bar, share one, or Alt+key runs neither.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "MsgDlgDriver.h"
#include "SystemLanguage.h"
#include "app/uMain.h"
#include "files/uFiles.h"
#include "shellui/uAbout.h"
#include "shellui/uCommon.h"
#include "shell/uDictionary.h"
#include "core/uMsg.h"
#include "shellui/uMsgDlg.h"
#include "shell/uParams.h"
#include "shellui/ufOptions.h"
#include "shellui/ufSounds.h"
#include "shell/uGlobalOptions.h"
#include "ui/fFind.h"
#include "ui/uDLabel.h"
#include "ui/uGColor.h"
#include "ui/uGetInt.h"
#include "ui/uGetStr.h"
#include "ui/uGetTime.h"
#include "ui/uSysInfo.h"

namespace {
// The character after a single "&", in lower case; empty when the text marks none.
QString Accelerator(const QString& Text) {
  for (qsizetype i = 0; i + 1 < Text.size(); ++i) {
    if (Text[i] != '&') continue;
    if (Text[i + 1] != '&') return Text.mid(i + 1, 1).toLower();
    ++i;
  }
  return {};
}

using TAccelerators = std::multimap<QString, QString>;

void Add(TAccelerators& Found, const QString& Text) {
  if (const QString key = Accelerator(Text); !key.isEmpty()) Found.emplace(key, Text);
}

// What is shown of Window: its controls and its menu bar's titles.
TAccelerators AcceleratorsOf(QWidget& Window) {
  TAccelerators found;
  for (QWidget* widget : Window.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&Window) || widget->window() != &Window) continue;
    if (const auto* label = dynamic_cast<const TDLabel*>(widget))
      Add(found, QString::fromStdString(label->Caption()));
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
      Add(found, button->text());
    else if (const auto* plain = qobject_cast<const QLabel*>(widget); plain && plain->buddy())
      Add(found, plain->text());
    else if (const auto* bar = qobject_cast<const QMenuBar*>(widget))
      for (const QAction* title : bar->actions()) Add(found, title->text());
  }
  return found;
}

void ExpectUnique(const char* Window, const TAccelerators& Found) {
  for (auto at = Found.begin(); at != Found.end(); at = Found.upper_bound(at->first)) {
    if (Found.count(at->first) < 2) continue;
    std::string sharing;
    for (auto [first, last] = Found.equal_range(at->first); first != last; ++first)
      sharing += " \"" + first->second.toStdString() + "\"";
    ADD_FAILURE() << Window << ": Alt+" << at->first.toStdString() << " is shared by" << sharing;
  }
}

// Shown, so that every caption is as the user sees it.
template <class TWindow>
void ExpectUniqueIn(const char* Name, TWindow& Window) {
  Window.show();
  QCoreApplication::processEvents();
  ExpectUnique(Name, AcceleratorsOf(Window));
}

// English with no dictionary, Czech with ours, read where the program finds it.
class Accelerators : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (std::string(GetParam()) == "Czech") {
      Language.emplace("cs_CZ.UTF-8");
      Dictionary = new TDictionary();
      ASSERT_EQ(Dictionary->LanguageName(Dictionary->LanguageIndex), "Czech");
    }
  }
  void TearDown() override {
    delete Dictionary;
    Dictionary = nullptr;
    Language.reset();
  }

 private:
  std::optional<TSystemLanguage> Language;
};

TEST_P(Accelerators, AreUniqueInTheMainWindowAndItsMenuBar) {
  TfMain form;
  CommonForm(form);
  ExpectUniqueIn("main window", form);
  FreeParams();
}

// Alt and a title's key open that menu, not a control of the window.
TEST_P(Accelerators, TheMenuBarsKeysOpenTheirMenus) {
  TfMain form;
  CommonForm(form);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  const bool outputShown = form.ButtonOutput->Down();
  for (QMenu* menu : {form.File1, form.Options1, form.Help1}) {
    const QString key = Accelerator(menu->menuAction()->text());
    ASSERT_FALSE(key.isEmpty()) << menu->objectName().toStdString();
    QTest::keyClick(&form, key.at(0).toLatin1(), Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000)) << key.toStdString();
    menu->close();
    form.MainMenu()->setActiveAction(nullptr);
  }
  EXPECT_EQ(form.ButtonOutput->Down(), outputShown);
  FreeParams();
}

// Every dialog a user can open, as it is first shown.
std::vector<std::pair<const char*, std::function<std::unique_ptr<TDForm>()>>> Dialogs() {
  return {
      {"Sounds", [] { return std::make_unique<TfSounds>(); }},
      {"System Info", [] { return std::make_unique<TfSysInfo>(nullptr); }},
      {"About", [] { return std::make_unique<TfAbout>(nullptr); }},
      {"Global Options",
       [] {
         return std::make_unique<TfOptions>(nullptr, "Global Options", GlobalOptions, GlobalParams, nullptr,
                                            std::span<const TOptionTemplate>());
       }},
      {"number", [] { return std::make_unique<TfGetInt>(); }},
      {"text", [] { return std::make_unique<TfGetStr>(); }},
      {"time", [] { return std::make_unique<TfGetTime>(); }},
      {"colour", [] { return std::make_unique<TfGColor>(nullptr); }},
      {"find", [] { return std::make_unique<TfFindDialog>(); }},
  };
}

TEST_P(Accelerators, AreUniqueInEveryDialog) {
  for (const auto& [name, create] : Dialogs()) {
    const std::unique_ptr<TDForm> dialog = create();
    ExpectUniqueIn(name, *dialog);
  }
}

// Shown modally, as they are used, with Escape pressed on the control that has the focus; a
// dialog that stays open is closed by a watchdog and fails.
TEST_P(Accelerators, EscapeClosesEveryDialogWithCancelOrClose) {
  for (const auto& [name, create] : Dialogs()) {
    const std::unique_ptr<TDForm> dialog = create();
    bool stayedOpen = false;
    QTimer::singleShot(0, [&dialog] {
      dialog->activateWindow();
      // The key goes to the focused control either way; activation only makes it like a user's.
      (void)QTest::qWaitForWindowActive(dialog.get());
      QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.get(), Qt::Key_Escape);
    });
    QTimer::singleShot(2000, [&dialog, &stayedOpen] {
      if (!dialog->isVisible()) return;
      stayedOpen = true;
      dialog->close();
    });
    dialog->ShowModal();
    EXPECT_FALSE(stayedOpen) << name;
  }
}

// With every answer it can offer, and again while Shift renames two of its buttons.
TEST_P(Accelerators, AreUniqueInTheMessageDialog) {
  TMessagePresenter* saved = MessagePresenter;
  InstallMessageDialog();
  Ignores.clear();
  TMsgDlgDriver driver({[](TfMsgDlg& Dialog) {
    ExpectUnique("message dialog", AcceleratorsOf(Dialog));
    QTest::keyPress(&Dialog, Qt::Key_Shift);
    ExpectUnique("message dialog with Shift", AcceleratorsOf(Dialog));
    QTest::keyRelease(&Dialog, Qt::Key_Shift);
    QTest::mouseClick(Dialog.AnswerButtons.at(0), Qt::LeftButton);
  }});
  DoMessage("Unknown error.", {}, 15, TArrayOfString(DlgButtonCaptions.begin(), DlgButtonCaptions.end()), mlError,
            true);
  EXPECT_TRUE(driver.Finished());
  MessagePresenter = saved;
  Ignores.clear();
}

INSTANTIATE_TEST_SUITE_P(InEnglishAndCzech, Accelerators, ::testing::Values("English", "Czech"));
}  // namespace

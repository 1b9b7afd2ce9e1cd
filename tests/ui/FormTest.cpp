#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "core/uMsg.h"
#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "shell/uGlobalOptions.h"
#include "ui/uDButton.h"
#include "ui/uDForm.h"

namespace {
bool Uniform(const TDBitmap& Bitmap) {
  const TPixel first = *Bitmap.GetPixAddr(0, 0) & 0xFFFFFF;
  for (std::int32_t y = 0; y < Bitmap.Height(); ++y)
    for (std::int32_t x = 0; x < Bitmap.Width(); ++x)
      if ((*Bitmap.GetPixAddr(x, y) & 0xFFFFFF) != first) return false;
  return true;
}

// Texture option restored after each test.
class FormBackground : public ::testing::Test {
 protected:
  void TearDown() override { SetBackgroundTexture(true); }
};
}  // namespace

TEST_F(FormBackground, GradientWithoutTextureIsThePlainColour) {
  SetBackgroundTexture(false);
  TDForm form("fPlain");
  form.SetClientSize(120, 80);
  form.show();
  form.UpdateBackBitmap(true);
  // The designed size, scaled to the font once shown.
  ASSERT_EQ(form.BackBitmap.Width(), form.ClientWidth());
  ASSERT_EQ(form.BackBitmap.Height(), form.ClientHeight());
  ASSERT_GE(form.ClientWidth(), 120);
  EXPECT_TRUE(Uniform(form.BackBitmap));
  EXPECT_EQ(form.BackBitmap.PixelToColor(*form.BackBitmap.GetPixAddr(5, 5)), ColorToRGB(form.Color()));
}

TEST_F(FormBackground, GradientWithTextureShadesFromLightToDark) {
  TDForm form("fShaded");
  form.SetClientSize(120, 80);
  form.show();
  form.UpdateBackBitmap(true);
  EXPECT_FALSE(Uniform(form.BackBitmap));
}

TEST_F(FormBackground, NoneEmptiesTheBitmapAndStandardFollowsTheClientSize) {
  TDForm form("fModes");
  form.SetClientSize(60, 40);
  form.show();
  form.SetBackground(baNone);
  EXPECT_TRUE(form.BackBitmap.Empty());
  form.SetBackground(baStandard);
  EXPECT_EQ(form.BackBitmap.Width(), form.ClientWidth());
  EXPECT_GE(form.ClientWidth(), 60);
  EXPECT_TRUE(Uniform(form.BackBitmap));
  form.SetClientSize(90, 30);
  EXPECT_EQ(form.BackBitmap.Width(), 90);
  EXPECT_EQ(form.BackBitmap.Height(), 30);
}

TEST_F(FormBackground, OpenGLBackgroundsPaintTheBitmap) {
  SetBackgroundTexture(false);
  const TColor green = RGBColor(20, 160, 60);
  for (const TBackground mode : {baOpenGL, baOpenGLBitmap}) {
    TDForm form("fSurface");
    form.SetColor(green);
    form.SetClientSize(50, 30);
    form.show();
    form.SetBackground(mode);
    EXPECT_EQ(form.BackBitmap.Width(), form.ClientWidth()) << int(mode);
    EXPECT_GE(form.ClientWidth(), 50) << int(mode);
    const QImage shown = form.Client()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(25, 15), QColor(20, 160, 60)) << int(mode);
  }
}

TEST(FormLayout, ClientAreaLiesBelowTheMenuBar) {
  TDForm form("fMenu");
  QMenuBar* menu = form.MainMenu();
  menu->addMenu("File");
  form.SetClientSize(400, 600);
  EXPECT_EQ(form.ClientWidth(), 400);
  EXPECT_EQ(form.ClientHeight(), 600);
  EXPECT_EQ(form.Client()->y(), menu->height());
  EXPECT_EQ(form.height(), 600 + menu->height());
}

// Fitted at its first showing: a button too narrow for its caption grows, with room left beside
// the text, and pushes its neighbour on the row along; one whose caption fits keeps its width.
TEST(FormLayout, AButtonTooNarrowForItsCaptionGrowsAndPushesItsNeighbour) {
  TDForm form("fWiden");
  form.SetClientSize(300, 60);
  auto* narrow = new TDButton("ButtonNarrow", form.Client(), "A caption far too long for it");
  narrow->setGeometry(8, 8, 40, 25);
  auto* fitting = new TDButton("ButtonFitting", form.Client(), "OK");
  fitting->setGeometry(56, 8, 75, 25);
  const QSizeF scale = TDForm::DesignScale(form.font());
  const int fittingWidth = TDForm::ScaleRect(fitting->geometry(), scale).width();
  const int pushedFrom = TDForm::ScaleRect(fitting->geometry(), scale).x();
  const int narrowWidth = TDForm::ScaleRect(narrow->geometry(), scale).width();
  form.show();
  const int grown = narrow->width() - narrowWidth;
  EXPECT_GE(narrow->width(), narrow->CaptionWidth() + 8);
  EXPECT_EQ(fitting->x(), pushedFrom + grown);
  EXPECT_EQ(fitting->width(), fittingWidth);
  EXPECT_GE(form.ClientWidth(), fitting->geometry().right() + 1);
}

TEST(FormIcon, NamedAfterTheFormWithoutItsF) {
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(Qt::blue);
  ASSERT_TRUE(icon.save(QString::fromStdString(GraphDir + "Options.ico"), "ICO"));
  ASSERT_TRUE(FileExistsEx(GraphDir + "Options.ico"));

  TDForm options("fOptions");
  EXPECT_FALSE(options.windowIcon().isNull());
  TDForm other("fOther");
  EXPECT_TRUE(other.windowIcon().isNull());
}

TEST(FormPlacement, KeepOnScreenPullsTheFormIntoTheWorkArea) {
  TDForm form("fPlaced");
  form.resize(200, 100);
  form.show();
  const QRect area = form.screen()->availableGeometry();
  form.move(area.right() + 50, area.bottom() + 50);
  form.KeepOnScreen();
  EXPECT_TRUE(area.contains(form.frameGeometry())) << form.frameGeometry().x() << "," << form.frameGeometry().y();
  form.move(area.left() - 500, area.top() - 500);
  form.KeepOnScreen();
  EXPECT_EQ(form.frameGeometry().topLeft(), area.topLeft());
}

TEST(FormPlacement, CenterPositionCentresOnTheMainForm) {
  ASSERT_EQ(MainForm, nullptr);
  TDForm main("fMainOne");
  MainForm = &main;
  main.setGeometry(100, 100, 400, 300);
  main.show();
  TDForm dialog("fDialog");
  dialog.resize(100, 50);
  const QPoint p = dialog.CenterPosition();
  const QRect over = main.frameGeometry();
  EXPECT_EQ(p.x() + dialog.frameGeometry().width() / 2, over.x() + over.width() / 2);
  EXPECT_EQ(p.y() + dialog.frameGeometry().height() / 2, over.y() + over.height() / 2);
}

TEST(FormModal, ResultEndsTheLoopAndClosingGivesCancel) {
  TDForm dialog("fAsk");
  QTimer::singleShot(0, &dialog, [&] { dialog.SetModalResult(mrOk); });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_FALSE(dialog.isVisible());
  QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

TEST(FormLifetime, CloseAndFreeClearsTheReference) {
  TDForm* form = new TDForm("fGone");
  form->show();
  CloseAndFree(form);
  EXPECT_EQ(form, nullptr);
  CloseAndFree(form);
  TDForm hidden("fHidden");
  BringForward(hidden);
  EXPECT_TRUE(hidden.isVisible());
}

TEST(FormCaption, EqualTextChangesNothing) {
  TDForm form("fCaption");
  form.SetCaption("Title");
  EXPECT_EQ(form.Caption(), "Title");
  EXPECT_EQ(form.windowTitle(), "Title");
}

namespace {
class TThrowing : public QObject {
 protected:
  bool event(QEvent*) override { throw std::runtime_error("handler failed"); }
};
}  // namespace

TEST(Application, ErrorsFromHandlersReachTheMessageService) {
  TThrowing target;
  const std::size_t before = Ignores.size();
  QEvent event(QEvent::User);
  EXPECT_NO_THROW(QCoreApplication::sendEvent(&target, &event));
  ASSERT_EQ(Ignores.size(), before + 1);
  EXPECT_EQ(Ignores.back().Msg, "handler failed");
  EXPECT_EQ(Ignores.back().MsgType, mlError);
}

TEST(FormFullScreen, CoversTheMonitorAndComesBack) {
  TDForm form("fWide");
  form.setGeometry(50, 60, 200, 100);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QRect before = form.geometry();
  form.SetFullScreen(true);
  EXPECT_TRUE(form.FullScreen());
  EXPECT_TRUE(form.isFullScreen());
  form.SetFullScreen(false);
  EXPECT_FALSE(form.isFullScreen());
  EXPECT_EQ(form.geometry(), before);
}

namespace {
// A form with an edit, a hidden default button, the shown default button and a cancel button.
struct TKeyForm {
  TDForm Form{"fKeys"};
  QLineEdit* Edit = new QLineEdit(Form.Client());
  TDButton* Hidden = new TDButton("ButtonHidden", Form.Client());
  TDButton* Ok = new TDButton("ButtonOK", Form.Client());
  TDButton* Cancel = new TDButton("ButtonCancel", Form.Client());
  int OkClicks = 0, CancelClicks = 0, HiddenClicks = 0;

  TKeyForm() {
    Hidden->setDefault(true);
    Hidden->hide();
    Ok->setDefault(true);
    Cancel->Cancel = true;
    QObject::connect(Ok, &QPushButton::clicked, [this] { ++OkClicks; });
    QObject::connect(Cancel, &QPushButton::clicked, [this] { ++CancelClicks; });
    QObject::connect(Hidden, &QPushButton::clicked, [this] { ++HiddenClicks; });
    Form.show();
    Edit->setFocus();
  }
};
}  // namespace

TEST(FormKeys, EnterClicksTheDefaultButtonAndEscapeTheCancelButton) {
  TKeyForm keys;
  for (QWidget* target : {static_cast<QWidget*>(keys.Edit), static_cast<QWidget*>(&keys.Form)}) {
    keys.OkClicks = keys.CancelClicks = 0;
    QTest::keyClick(target, Qt::Key_Return);
    QTest::keyClick(target, Qt::Key_Enter);
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_EQ(keys.OkClicks, 2);
    EXPECT_EQ(keys.CancelClicks, 1);
  }
  EXPECT_EQ(keys.HiddenClicks, 0);
  QTest::keyClick(keys.Edit, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(keys.OkClicks, 2);  // not a dialog key
  keys.Ok->setEnabled(false);
  QTest::keyClick(keys.Edit, Qt::Key_Return);
  EXPECT_EQ(keys.OkClicks, 2);
  EXPECT_TRUE(keys.Form.isVisible());
}

TEST(FormKeys, EscapeWithADisabledCancelButtonClosesLikeTheCloseBox) {
  TKeyForm keys;
  keys.Cancel->setEnabled(false);
  QTimer::singleShot(0, &keys.Form, [&] { QTest::keyClick(keys.Edit, Qt::Key_Escape); });
  // Fails instead of hanging when Escape does not end the modal loop.
  QTimer::singleShot(5000, &keys.Form, [&] { keys.Form.SetModalResult(mrAbort); });
  EXPECT_EQ(keys.Form.ShowModal(), mrCancel);
  EXPECT_EQ(keys.CancelClicks, 0);
}

TEST(FormKeys, WithoutACancelButtonEscapeDoesNothing) {
  TDForm form("fNoCancel");
  form.show();
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());
}

namespace {
// A form that keeps one option through OnRWOptions, set at the end of its creation.
class TOptionForm : public TDForm {
 public:
  explicit TOptionForm(std::vector<bool>& Calls) : TDForm("fOption") {
    SetOnRWOptions([&Calls](TDForm&, bool Save) { Calls.push_back(Save); });
  }
};
}  // namespace

TEST(FormOptions, ReadAtCreationThenThroughTheSettingsProcedure) {
  std::vector<bool> calls;
  TOptionForm form(calls);
  EXPECT_EQ(calls, std::vector<bool>{false});
  TDIniFile ini(UserDir + "missing/options.ini");
  const TRWOptions procedure = RWMethod<&TDForm::RWOptions>(static_cast<TDForm&>(form));
  ini.RegisterRW(procedure);
  ini.UnregisterRW(procedure);
  EXPECT_EQ(calls, (std::vector<bool>{false, false, true}));
}

TEST(FormBorderStyle, AnOwnedFormStaysAWindowOfItsOwnInEveryStyle) {
  struct Case {
    TFormBorderStyle Style;
    bool Tool, Frameless;
  };
  for (const Case c : {Case{bsDialog, false, false}, Case{bsToolWindow, true, false}, Case{bsNone, false, true},
                       Case{bsSizeToolWindow, true, false}, Case{bsSizeable, false, false},
                       Case{bsSingle, false, false}}) {
    TDForm owner("fOwner");
    auto* owned = new TDForm("fOwned", &owner);
    owned->setWindowFlag(Qt::WindowStaysOnTopHint);
    owned->SetBorderStyle(bsToolWindow);  // coming from a tool window is where the type got lost
    owned->SetBorderStyle(c.Style);
    EXPECT_TRUE(owned->isWindow()) << int(c.Style);
    EXPECT_EQ(owned->windowType() == Qt::Tool, c.Tool) << int(c.Style);
    EXPECT_EQ(bool(owned->windowFlags() & Qt::FramelessWindowHint), c.Frameless) << int(c.Style);
    EXPECT_TRUE(owned->windowFlags() & Qt::WindowStaysOnTopHint) << "other hints are kept";
    owned->show();
    EXPECT_TRUE(owned->isVisible()) << "shown while its owner is hidden";
  }
}

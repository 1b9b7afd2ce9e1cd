// The base of every window: a client area below the menu bar painted from a background bitmap,
// placement helpers, full screen, the icon by name and modal showing with a modal result.
//
//   TDForm form("fMyDialog");                            // the name keys its icon and placement
//   form.SetCaption(Translate("My Dialog"));
//   auto* ok = new TDButton("ButtonOK", form.Client(), "OK");
//   QObject::connect(ok, &QPushButton::clicked, &form, [&form] { form.SetModalResult(mrOk); });
//   if (form.ShowModal() == mrOk) { /* ... */ }          // the close box gives mrCancel
#pragma once

#include <QByteArray>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "gfx/uDBitmap.h"

class QComboBox;
class QEventLoop;
class QMenuBar;
class QPushButton;

enum TBackground : std::uint8_t { baNone, baUser, baStandard, baGradient, baOpenGL, baOpenGLBitmap };

// How a form finds its first place; poDesigned keeps the coordinates it is given.
enum TPosition : std::uint8_t {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
  poOwnerFormCenter
};
enum TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWindow };
enum TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };
inline constexpr std::array<const char*, wsMaximized + 1> WindowStateIds = {"wsNormal", "wsMinimized", "wsMaximized"};

using TModalResult = int;
enum : TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

class TDForm;
using TRWOptionsEvent = std::function<void(TDForm& Sender, bool Save)>;

class TDForm : public QWidget {
 public:
  // Name is the component name; it also names the form's icon.
  explicit TDForm(const std::string& Name, QWidget* Parent = nullptr);
  ~TDForm() override;

  std::string Name() const { return objectName().toStdString(); }
  std::string Caption() const { return windowTitle().toStdString(); }
  void SetCaption(const std::string& Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);

  TDBitmap BackBitmap;
  TBackground Background() const { return FBackground; }
  void SetBackground(TBackground Value);
  void UpdateBackBitmap(bool Force);

  bool FullScreen() const { return FFullScreen; }
  void SetFullScreen(bool Value);
  // Full screen would switch the display mode; the switch keeps the current mode.
  bool ChangeMode = false;

  // The area below the menu bar, parent of the form's controls.
  QWidget* Client() const { return FClient; }
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int Width, int Height);
  // The non-native menu bar above the client area, created on first use.
  QMenuBar* MainMenu();

  TPosition Position = poDesigned;
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  // bsNone has no frame; the tool window styles make a tool window.
  void SetBorderStyle(TFormBorderStyle Value);
  bool Sizeable() const { return FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWindow; }
  TWindowState WindowState() const;
  void SetWindowState(TWindowState Value);

  // The place and size of the window with its frame; a maximized or minimized window gives those
  // of its normal state.
  QRect OuterBounds() const;
  // Kept within the size limits and the monitor's work area. Before the frame is known (a
  // window not yet shown) the size is corrected once the frame appears.
  void SetOuterBounds(QRect Bounds);
  // The frame's top-left point, within the work area; the size stays.
  void SetOuterPosition(QPoint TopLeft);

  // How much larger than designed the layout is drawn for Font (see the .cpp for the metrics).
  static QSizeF DesignScale(const QFont& Font);
  // A designed place drawn at Scale: edges are scaled, so that neighbours stay neighbours.
  static QRect ScaleRect(QRect Designed, QSizeF Scale);
  // The scale the designed places now stand at: 1 before the first showing, then DesignScale.
  QSizeF LayoutScale() const { return FDesignFitted ? DesignScale(font()) : QSizeF(1, 1); }
  bool DesignFitted() const { return FDesignFitted; }
  // The controls whose places the form's design gives: the client area's own children.
  QList<QWidget*> DesignedControls() const;

  // Widens ComboBox to 8 pixels from the client area's right edge.
  void StretchComboBox(QComboBox& ComboBox) const;

  void KeepOnScreen();
  // Top-left point that centres the form over the active form, else on its monitor.
  QPoint CenterPosition() const;
  void Center();

  TModalResult ModalResult() const { return FModalResult; }
  // A result other than mrNone ends ShowModal.
  void SetModalResult(TModalResult Value);
  TModalResult ShowModal();
  // The first showing fits the design to the font first.
  void setVisible(bool Visible) override;

  // Set at the end of the derived form's creation, where it reads the form's options at once.
  void SetOnRWOptions(TRWOptionsEvent Handler);
  // The form's settings procedure: calls OnRWOptions when it is set.
  void RWOptions(bool Save);

 protected:
  // The form's own painting of the client area: before the background with baUser and
  // baOpenGLBitmap, after it otherwise.
  virtual void Paint(QPainter& /*Canvas*/) {}
  // The client area got a new size.
  virtual void Resized() {}
  // The design was just fitted to the font, before the first showing: a form that lays itself
  // out at the fitted scale does so here, while its controls are still hidden.
  virtual void Fitted() {}
  // False keeps the form open.
  virtual bool CloseQuery() { return true; }
  // Enter clicks the default button, Escape the cancel button or, when that is disabled, closes
  // the form like its close box. True when Key was one of them.
  bool DialogKey(int Key);

  void closeEvent(QCloseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  class TClient;
  QWidget* FClient;
  QMenuBar* FMenu = nullptr;
  TColor FColor;
  TColor LastColor;
  TBackground FBackground = baGradient;
  bool FFullScreen = false;
  QByteArray SavedGeometry;
  TFormBorderStyle FBorderStyle = bsSizeable;
  // Outer bounds set while the frame was unknown.
  std::optional<QRect> FPendingOuterBounds;
  QEventLoop* ModalLoop = nullptr;
  TModalResult FModalResult = mrNone;
  TRWOptionsEvent OnRWOptions;

  void LayoutClient();
  void PaintClient(QPainter& Canvas);
  void ClientResized();
  void LoadIcon();
  QMargins FrameMargins() const;
  void ApplyOuterBounds(QRect Bounds);
  void ApplyPendingOuterBounds();
  QPushButton* ShownButton(bool Cancel) const;
  // Once, before the first showing: the design scaled to the font, then widened where a text
  // still does not fit, and the client area grown to hold it all.
  bool FDesignFitted = false;
  // The size came from the settings or the owner: the design does not set it.
  bool FSizeGiven = false;
  bool FCenterWhenFitted = false;
  // The room the design leaves right of and below its controls, at the form's scale.
  QSize FFitMargin;
  void FitDesign();
  void ScaleDesign(QSizeF Scale);
  void WidenForTexts();
  void GrowToHoldControls(QSize Designed, QSize Margin);
};

// The form the program names as its main window, null until it does: only closing it ends the
// run, so that a message or dialog shown before it cannot.
extern TDForm* MainForm;

void CloseAndFree(TDForm*& Form);
// Shows a hidden form, or brings a visible one to the front.
void BringForward(TDForm& Form);

#include "ui/uDForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QEventLoop>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QCheckBox>
#include <QLabel>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/uLogger.h"
#include "files/uFiles.h"
#include "shell/uGlobalOptions.h"
#include "ui/uDApplication.h"
#include "ui/uDButton.h"
#include "ui/uDWinControl.h"
#include "ui/uDLabel.h"
#include "ui/uDView.h"

TDForm* MainForm = nullptr;

class TDForm::TClient : public QWidget {
 public:
  explicit TClient(TDForm& Form) : QWidget(&Form), Form(Form) {
    // The paint covers everything: no erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter canvas(this);
    Form.PaintClient(canvas);
  }

 private:
  TDForm& Form;
};

TDForm::TDForm(const std::string& Name, QWidget* Parent)
    : QWidget(Parent, Qt::Window), FClient(new TClient(*this)), FColor(BackgroundColor()), LastColor(FColor) {
  setObjectName(QString::fromStdString(Name));
  QFont font = QApplication::font();
  font.setPixelSize(11);
  setFont(font);
  KeepOnScreen();
  LoadIcon();
  LayoutClient();
}

TDForm::~TDForm() {
  if (FFullScreen) SetFullScreen(false);
  if (MainForm == this) MainForm = nullptr;
}

void TDForm::LoadIcon() {
  std::string name = Name();
  if (!name.empty() && name[0] == 'f') name.erase(0, 1);
  if (name == "Main") name = TL_INTERNAL_NAME;
  const std::string fileName = GraphDir + name + ".ico";
  if (!GraphDir.empty() && FileExistsEx(fileName)) setWindowIcon(QIcon(QString::fromStdString(fileName)));
}

void TDForm::SetCaption(const std::string& Value) {
  if (Value != Caption()) setWindowTitle(QString::fromStdString(Value));
}

void TDForm::SetColor(TColor Value) {
  FColor = Value;
  FClient->update();
}

int TDForm::ClientWidth() const { return FClient->width(); }
int TDForm::ClientHeight() const { return FClient->height(); }

void TDForm::SetClientSize(int Width, int Height) {
  resize(Width, Height + (FMenu ? FMenu->sizeHint().height() : 0));
  LayoutClient();
}

QMenuBar* TDForm::MainMenu() {
  if (!FMenu) {
    FMenu = new QMenuBar(this);
    FMenu->setNativeMenuBar(false);
    LayoutClient();
  }
  return FMenu;
}

void TDForm::LayoutClient() {
  const int menuHeight = FMenu ? FMenu->sizeHint().height() : 0;
  if (FMenu) FMenu->setGeometry(0, 0, width(), menuHeight);
  const QRect area(0, menuHeight, width(), std::max(0, height() - menuHeight));
  if (area == FClient->geometry()) return;
  FClient->setGeometry(area);
  ClientResized();
}

void TDForm::resizeEvent(QResizeEvent*) {
  LayoutClient();
  ApplyPendingOuterBounds();
}

void TDForm::moveEvent(QMoveEvent* Event) {
  QWidget::moveEvent(Event);
  ApplyPendingOuterBounds();
}

void TDForm::SetBorderStyle(TFormBorderStyle Value) {
  FBorderStyle = Value;
  // The window type is replaced whole: clearing Qt::Tool bit by bit would also clear Qt::Window
  // and turn an owned form into a child widget of its owner.
  Qt::WindowFlags flags = windowFlags() & ~Qt::WindowType_Mask;
  flags |= Value == bsToolWindow || Value == bsSizeToolWindow ? Qt::Tool : Qt::Window;
  flags.setFlag(Qt::FramelessWindowHint, Value == bsNone);
  setWindowFlags(flags);
}

TWindowState TDForm::WindowState() const {
  if (isMinimized()) return wsMinimized;
  return isMaximized() ? wsMaximized : wsNormal;
}

void TDForm::SetWindowState(TWindowState Value) {
  const Qt::WindowStates kept = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  const Qt::WindowStates added[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
  setWindowState(kept | added[Value]);
}

QMargins TDForm::FrameMargins() const {
  const QRect frame = frameGeometry(), inner = geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

QRect TDForm::OuterBounds() const {
  const bool notNormal = isMaximized() || isMinimized() || FFullScreen;
  // Bounds asked for before the frame was known wait for the first normal shown state.
  if (FPendingOuterBounds && (!isVisible() || notNormal)) return *FPendingOuterBounds;
  const QRect normal = notNormal ? normalGeometry() : QRect();
  const QRect inner = normal.isValid() ? normal : geometry();
  return inner.marginsAdded(FrameMargins());
}

void TDForm::SetOuterBounds(QRect Bounds) {
  FSizeGiven = true;
  const QScreen* monitor = QGuiApplication::screenAt(Bounds.center());
  if (!monitor) monitor = screen();
  const QRect area = monitor ? monitor->availableGeometry() : Bounds;
  const QMargins margins = FrameMargins();
  const int extraWidth = margins.left() + margins.right(), extraHeight = margins.top() + margins.bottom();
  // A hand-written size must not reach the background bitmap unbounded.
  Bounds.setWidth(std::clamp(Bounds.width(), minimumWidth() + extraWidth,
                             std::max(minimumWidth() + extraWidth, std::min(maximumWidth() + extraWidth, area.width()))));
  Bounds.setHeight(std::clamp(
      Bounds.height(), minimumHeight() + extraHeight,
      std::max(minimumHeight() + extraHeight, std::min(maximumHeight() + extraHeight, area.height()))));
  Bounds.moveLeft(std::max(area.left(), std::min(Bounds.left(), area.right() + 1 - Bounds.width())));
  Bounds.moveTop(std::max(area.top(), std::min(Bounds.top(), area.bottom() + 1 - Bounds.height())));
  if (margins.isNull())
    FPendingOuterBounds = Bounds;
  else
    FPendingOuterBounds.reset();
  ApplyOuterBounds(Bounds);
}

void TDForm::SetOuterPosition(QPoint TopLeft) {
  if (FPendingOuterBounds) FPendingOuterBounds->moveTopLeft(TopLeft);
  move(TopLeft);
  KeepOnScreen();
}

void TDForm::ApplyOuterBounds(QRect Bounds) {
  const QMargins margins = FrameMargins();
  // A window's position is that of its frame; its size that of its inside.
  move(Bounds.topLeft());
  resize(Bounds.width() - margins.left() - margins.right(), Bounds.height() - margins.top() - margins.bottom());
}

void TDForm::ApplyPendingOuterBounds() {
  if (!FPendingOuterBounds || FrameMargins().isNull() || isMaximized() || isMinimized() || FFullScreen) return;
  const QRect bounds = *FPendingOuterBounds;
  FPendingOuterBounds.reset();
  // A fixed-size form's size is its client area's, taken before any frame was known: the frame
  // goes around it instead of being cut out of it, and the whole stays on the screen.
  if (!Sizeable()) {
    move(bounds.topLeft());
    KeepOnScreen();
    return;
  }
  ApplyOuterBounds(bounds);
  // Bounds stored with a frame of another size may leave the client area short of the fitted
  // design: it grows back to hold the controls.
  if (FDesignFitted) GrowToHoldControls(FClient->size(), FFitMargin);
}

void TDForm::ClientResized() {
  if (isVisible() && ClientWidth() > 0 && ClientHeight() > 0) UpdateBackBitmap(false);
  Resized();
}

void TDForm::UpdateBackBitmap(bool Force) {
  // No OpenGL surface here: both OpenGL backgrounds show the bitmap, or the opaque client
  // area would keep whatever was on screen.
  if (FBackground == baNone) {
    BackBitmap.Clear();
    return;
  }
  const std::int32_t scale = BitmapScale(*FClient);
  if (!Force && BackBitmap.Width() == ClientWidth() && BackBitmap.Height() == ClientHeight() &&
      BackBitmap.Scale() == scale && FColor == LastColor)
    return;
  BackBitmap.Clear();
  BackBitmap.SetSize(ClientWidth(), ClientHeight(), FColor, scale);
  LastColor = FColor;
  if (FBackground == baGradient && BackgroundTexture() && !BackBitmap.Empty()) BackBitmap.FormBitmap(FColor);
}

void TDForm::PaintClient(QPainter& Canvas) {
  const bool ownPaintFirst = FBackground == baUser || FBackground == baOpenGLBitmap;
  if (ownPaintFirst) Paint(Canvas);
  if (FBackground != baNone) {
    UpdateBackBitmap(false);
    BackBitmap.DrawTo(Canvas, 0, 0);
  }
  if (!ownPaintFirst) Paint(Canvas);
}

void TDForm::SetBackground(TBackground Value) {
  if (Value == FBackground) return;
  FBackground = Value;
  UpdateBackBitmap(true);
  FClient->update();
}

void TDForm::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::PaletteChange && FBackground != baUser && FBackground != baOpenGLBitmap)
    UpdateBackBitmap(true);
  QWidget::changeEvent(Event);
}

void TDForm::setVisible(bool Visible) {
  // Fitted while still hidden, the controls take their places without a resize event each, and
  // the background is drawn once, at the fitted size.
  if (Visible && !std::exchange(FDesignFitted, true)) {
    ensurePolished();
    FitDesign();
    Fitted();
    if (FCenterWhenFitted) Center();
  }
  QWidget::setVisible(Visible);
}

void TDForm::showEvent(QShowEvent* Event) {
  KeepOnScreen();
  QWidget::showEvent(Event);
  ClientResized();
}

QPushButton* TDForm::ShownButton(bool Cancel) const {
  for (QPushButton* button : findChildren<QPushButton*>()) {
    if (!button->isVisibleTo(this)) continue;
    const auto* own = dynamic_cast<const TDButton*>(button);
    if (Cancel ? own && own->Cancel : button->isDefault()) return button;
  }
  return nullptr;
}

bool TDForm::DialogKey(int Key) {
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    QPushButton* button = ShownButton(false);
    if (button && button->isEnabled()) button->click();
    return button != nullptr;
  }
  if (Key != Qt::Key_Escape) return false;
  QPushButton* button = ShownButton(true);
  if (!button) return false;
  if (button->isEnabled())
    button->click();
  else
    close();
  return true;
}

void TDForm::keyPressEvent(QKeyEvent* Event) {
  if (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier) || !DialogKey(Event->key()))
    QWidget::keyPressEvent(Event);
}

void TDForm::SetFullScreen(bool Value) {
  if (Value == FFullScreen) return;
  FFullScreen = Value;
  if (const QScreen* monitor = screen(); monitor && monitor->geometry() != monitor->availableGeometry())
    MainLogAdd(Value ? "HideTaskBar" : "ShowTaskBar", mlInformation);
  if (Value) {
    SavedGeometry = saveGeometry();
    showFullScreen();
  } else {
    showNormal();
    restoreGeometry(SavedGeometry);
  }
  UpdateBackBitmap(true);
}

void TDForm::KeepOnScreen() {
  const QScreen* monitor = screen();
  if (!monitor) return;
  const QRect area = monitor->availableGeometry();
  const QRect frame = frameGeometry();
  QPoint p = frame.topLeft();
  if (p.x() + frame.width() > area.x() + area.width()) p.rx() = area.x() + area.width() - frame.width();
  if (p.y() + frame.height() > area.y() + area.height()) p.ry() = area.y() + area.height() - frame.height();
  p.rx() = std::max(p.x(), area.x());
  p.ry() = std::max(p.y(), area.y());
  if (p != frame.topLeft()) move(p);
}

QPoint TDForm::CenterPosition() const {
  const QWidget* active = QApplication::activeWindow();
  const TDForm* over = dynamic_cast<const TDForm*>(active);
  if (!over) over = MainForm;
  const QSize size = frameGeometry().size();
  QRect target;
  if (over && over != this)
    target = over->frameGeometry();
  else if (const QScreen* monitor = screen())
    target = monitor->availableGeometry();
  return {target.x() + (target.width() - size.width()) / 2, target.y() + (target.height() - size.height()) / 2};
}

void TDForm::StretchComboBox(QComboBox& ComboBox) const {
  ComboBox.resize(ClientWidth() - ComboBox.x() - 8, ComboBox.height());
}

void TDForm::Center() {
  move(CenterPosition());
  // The first showing may still grow the form: it centres again then.
  FCenterWhenFitted = !FDesignFitted;
}

void TDForm::SetModalResult(TModalResult Value) {
  FModalResult = Value;
  if (Value != mrNone && ModalLoop) ModalLoop->quit();
}

TModalResult TDForm::ShowModal() {
  FModalResult = mrNone;
  setWindowModality(Qt::ApplicationModal);
  show();
  QEventLoop loop;
  ModalLoop = &loop;
  if (FModalResult == mrNone) loop.exec();
  ModalLoop = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
  return FModalResult;
}

void TDForm::closeEvent(QCloseEvent* Event) {
  if (!CloseQuery()) {
    Event->ignore();
    return;
  }
  if (ModalLoop) {
    if (FModalResult == mrNone) FModalResult = mrCancel;
    ModalLoop->quit();
  }
  Event->accept();
  // Other windows left open do not keep the program running.
  if (this == MainForm) TDApplication::Terminate();
}

void TDForm::SetOnRWOptions(TRWOptionsEvent Handler) {
  OnRWOptions = std::move(Handler);
  RWOptions(false);
}

void TDForm::RWOptions(bool Save) {
  if (OnRWOptions) OnRWOptions(*this, Save);
}

void CloseAndFree(TDForm*& Form) {
  if (!Form) return;
  Form->close();
  delete Form;
  Form = nullptr;
}

void BringForward(TDForm& Form) {
  if (Form.isHidden()) {
    Form.show();
    return;
  }
  Form.raise();
  Form.activateWindow();
}

// The layouts were drawn for an 8-point sans at 96 dots per inch, the way dialog units count: its
// letters average 6 pixels across and its lines are 13 pixels high. The width is the average
// advance of the 52 letters A-Z and a-z rather than the font's own average character width, which
// counts digits and blanks and says little about the words of captions; the height is the line
// spacing (ascent, descent and leading), which sets how close rows may stand.
QSizeF TDForm::DesignScale(const QFont& Font) {
  constexpr double DesignWidth = 6, DesignHeight = 13;
  static const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // Measured once per font: every layout pass of every form asks (on the GUI thread only).
  static std::optional<std::pair<QFont, QSizeF>> last;
  if (last && last->first == Font) return last->second;
  const QFontMetricsF metrics(Font);
  const QSizeF scale(std::max(1.0, metrics.horizontalAdvance(letters) / 52 / DesignWidth),
                     std::max(1.0, metrics.lineSpacing() / DesignHeight));
  last.emplace(Font, scale);
  return scale;
}

QList<QWidget*> TDForm::DesignedControls() const { return FClient->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); }

namespace {
QRect ControlsExtent(const QList<QWidget*>& Controls) {
  QRect extent;
  for (const QWidget* control : Controls)
    if (!control->isHidden()) extent = extent.united(control->geometry());
  return extent;
}

// The width a control's text needs on one line; 0 when it has none or wraps.
int TextWidthNeeded(QWidget& Control) {
  // A caption kept clear of the button's rounded ends, as the designed buttons keep theirs.
  constexpr int ButtonPadding = 4;
  if (auto* button = dynamic_cast<TDButton*>(&Control))
    return button->CaptionWidth() > 0 ? button->CaptionWidth() + 2 * ButtonPadding : 0;
  if (const auto* label = dynamic_cast<const TDLabel*>(&Control)) return label->CaptionWidth();
  if (const auto* label = qobject_cast<const QLabel*>(&Control))
    return label->wordWrap() || label->text().isEmpty() ? 0 : label->sizeHint().width();
  if (const auto* box = qobject_cast<const QCheckBox*>(&Control)) return box->sizeHint().width();
  return 0;
}
}  // namespace

void TDForm::FitDesign() {
  const QList<QWidget*> controls = DesignedControls();
  // Without controls there is no layout to scale: the size is the content's (a splash picture).
  if (controls.isEmpty()) return;
  const QSize designed = FClient->size();
  const QRect extent = ControlsExtent(controls);
  // The room the design leaves right of and below its controls; none without controls.
  const QSize margin = extent.isEmpty() ? QSize(0, 0) : QSize(std::max(0, designed.width() - extent.right() - 1),
                                                          std::max(0, designed.height() - extent.bottom() - 1));
  const QSizeF scale = DesignScale(font());
  ScaleDesign(scale);
  // The grids have no meta-object of their own: qobject_cast would take any widget for one.
  for (QWidget* control : FClient->findChildren<QWidget*>())
    if (auto* view = dynamic_cast<TDView*>(control)) view->FitColumnsToCaptions();
  WidenForTexts();
  // A form that lays its controls out by its size does so before its extent is measured.
  Resized();
  FFitMargin = QSize(qRound(margin.width() * scale.width()), qRound(margin.height() * scale.height()));
  GrowToHoldControls(FSizeGiven ? designed : QSize(qRound(designed.width() * scale.width()),
                                                      qRound(designed.height() * scale.height())),
                     FFitMargin);
}

QRect TDForm::ScaleRect(QRect Designed, QSizeF Scale) {
  const auto x = [&](int Value) { return qRound(Value * Scale.width()); };
  const auto y = [&](int Value) { return qRound(Value * Scale.height()); };
  return {x(Designed.x()), y(Designed.y()), x(Designed.right() + 1) - x(Designed.x()),
          y(Designed.bottom() + 1) - y(Designed.y())};
}

void TDForm::ScaleDesign(QSizeF Scale) {
  if (Scale == QSizeF(1, 1)) return;
  for (QWidget* control : DesignedControls()) control->setGeometry(ScaleRect(control->geometry(), Scale));
  if (minimumSize() == QSize(0, 0)) return;
  const QSize least = ScaleRect(QRect(QPoint(), minimumSize()), Scale).size();
  // A form of fixed size stays fixed, at its scaled size.
  if (minimumSize() == maximumSize())
    setFixedSize(least);
  else
    setMinimumSize(least);
}

// A wider control pushes the controls right of it on its rows along, so that none is covered.
void TDForm::WidenForTexts() {
  const QList<QWidget*> controls = DesignedControls();
  for (QWidget* control : controls) {
    const int missing = TextWidthNeeded(*control) - control->width();
    if (missing <= 0) continue;
    const QRect place = control->geometry();
    for (QWidget* other : controls) {
      const QRect at = other->geometry();
      if (other != control && at.left() >= place.right() && at.top() <= place.bottom() && at.bottom() >= place.top())
        other->move(at.x() + missing, at.y());
    }
    control->resize(place.width() + missing, place.height());
  }
}

void TDForm::GrowToHoldControls(QSize Designed, QSize Margin) {
  const QRect extent = ControlsExtent(DesignedControls());
  QSize wanted = Designed.expandedTo(QSize(extent.right() + 1 + Margin.width(), extent.bottom() + 1 + Margin.height()));
  if (const QScreen* monitor = screen()) {
    const QMargins frame = FrameMargins();
    const int menuHeight = FMenu ? FMenu->sizeHint().height() : 0;
    const QSize area = monitor->availableGeometry().size() -
                       QSize(frame.left() + frame.right(), frame.top() + frame.bottom() + menuHeight);
    wanted = wanted.boundedTo(area);
  }
  wanted = wanted.expandedTo(FClient->size());
  if (wanted == FClient->size()) return;
  // A form of fixed size keeps it fixed, at the size that holds its controls.
  const bool fixed = minimumSize() == maximumSize();
  if (fixed) setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  SetClientSize(wanted.width(), wanted.height());
  if (fixed) setFixedSize(size());
}

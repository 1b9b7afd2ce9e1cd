/*
 * Shows the start-up splash and fades it away. ShowSplashScreen creates the single TfSplash kept
 * in fSplash, sets the wait cursor and runs the event loop until the window is exposed or half a
 * second has passed. HideSplash, a click, a mouse move of SplashMouseDistance, or a modal window
 * being shown, all call FadeFrom. FadeFrom keeps the earliest start asked for and enables a
 * 25-per-second timer. FadeStep lowers the opacity linearly and closes the form at zero, and
 * WA_DeleteOnClose then destroys it, which clears fSplash and restores the cursor.
 */
#include "shellui/uSplash.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <array>

#include "core/uTranslate.h"
#include "files/uFiles.h"
#include "platform/Clock.h"
#include "ui/uDTimer.h"

// Set by ShowSplashScreen, cleared by the destructor.
TfSplash* fSplash = nullptr;

namespace {
// Tried in this order; the first Logo file that exists ends the search, even when it cannot be
// read.
constexpr std::array<const char*, 10> LogoExtensions = {"tiff", "tif", "tga", "ppm", "png",
                                                        "gif", "jfif", "jpeg", "jpg", "bmp"};
// Frames of the fade per second.
constexpr std::uint32_t FadeRate = 25;
// How long showing may wait for the window system to put the splash on the screen.
constexpr int ExposeWaitMs = 500;
// Tracks the override cursor, so it is restored exactly once, whichever of HideSplash,
// HideSplashScreen or the destructor comes first.
bool CursorSet = false;

// Platforms without windows on a screen only complain about opacity.
void SetOpacity(QWidget& Window, int Alpha) {
  const QString platform = QGuiApplication::platformName();
  // SplashMaxAlpha 240 gives an opacity of 240 / 255, about 0.94.
  if (platform != "offscreen" && platform != "minimal") Window.setWindowOpacity(Alpha / 255.0);
}

void RestoreCursor() {
  if (std::exchange(CursorSet, false)) QApplication::restoreOverrideCursor();
}
}  // namespace

TfSplash::TfSplash() : TDForm("fSplash"), OpenedMs(ClockMilliseconds()), FadeTimer(new TDTimer("FadeTimer", this)) {
  // Shown before the main form, which must still become the first form.
  if (MainForm == this) MainForm = nullptr;
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  SetBorderStyle(bsNone);
  SetBackground(baNone);
  setAttribute(Qt::WA_DeleteOnClose);
  LoadPicture();
  // The window takes the picture's size, so LoadPicture has to run first.
  SetClientSize(Picture.Width(), Picture.Height());
  setFixedSize(size());
  Center();
  SetOpacity(*this, SplashMaxAlpha);
  FadeTimer->SetEventStep(esFrequency);
  FadeTimer->SetInterval(FadeRate);
  FadeTimer->SetEnabled(false);
  FadeTimer->OnTimer = [this](TDTimer*) { FadeStep(); };
  FadeTimer->Loaded();
  Client()->setMouseTracking(true);
  Client()->installEventFilter(this);
  // A modal window opening over the splash would be hidden behind it.
  qApp->installEventFilter(this);
}

TfSplash::~TfSplash() {
  qApp->removeEventFilter(this);
  RestoreCursor();
  if (fSplash == this) fSplash = nullptr;
}

void TfSplash::LoadPicture() {
  for (const char* extension : LogoExtensions) {
    const std::string name = GraphDir + "Logo." + extension;
    if (!FileExistsEx(name)) continue;
    // A logo that cannot be read leaves the generated picture.
    if (Picture.LoadFromFile(name)) FLogoFile = name;
    break;
  }
  // No logo file, or one that loaded empty: the generated picture.
  if (FLogoFile.empty() || Picture.Empty()) return GeneratePicture();
  const QScreen* monitor = screen();
  if (!monitor) return;
  const QRect area = monitor->availableGeometry();
  // On a 1920×1080 work area a 2000×1000 logo scales by min(1, 0.72, 0.81) = 0.72 to 1440×720;
  // logos are only shrunk, never enlarged.
  const double scale = std::min({1.0, 0.75 * area.width() / Picture.Width(), 0.75 * area.height() / Picture.Height()});
  if (scale < 1.0)
    Picture.Resize(std::max(1, int(Picture.Width() * scale)), std::max(1, int(Picture.Height() * scale)));
}

void TfSplash::GeneratePicture() {
  FLogoFile.clear();
  Picture.SetSize(GeneratedSplashWidth, GeneratedSplashHeight, clBlack);
  // Top, left, bottom and right halves that add up to a calm blue, darker at the top left; the
  // random walk of style 8 looked like a badly tuned television.
  const TColor dark = 0x00371910, light = 0x00553714;
  const TColor colours[4] = {dark, dark, light, light};
  Picture.GenerateRGB(15, colours, ef16);
  QImage image = Picture.Image();
  {
    QPainter canvas(&image);
    canvas.setRenderHint(QPainter::Antialiasing);
    QFont font = canvas.font();
    font.setPixelSize(48);
    font.setBold(true);
    canvas.setFont(font);
    const QRect title(0, GeneratedSplashHeight / 2 - 60, GeneratedSplashWidth, 70);
    // A translucent black copy 3 pixels down and right is the title's shadow.
    canvas.setPen(QColor(0, 0, 0, 120));
    canvas.drawText(title.translated(3, 3), Qt::AlignCenter, TL_PRODUCT_NAME);
    canvas.setPen(Qt::white);
    canvas.drawText(title, Qt::AlignCenter, TL_PRODUCT_NAME);
    font.setPixelSize(18);
    font.setBold(false);
    canvas.setFont(font);
    canvas.drawText(QRect(0, GeneratedSplashHeight / 2 + 20, GeneratedSplashWidth, 30), Qt::AlignCenter,
                    QString::fromStdString(Translate("Version") + " " + TL_VERSION));
  }
  // The painter's scope has ended before the image is copied back.
  Picture.CopyFromBitmap(image);
}

void TfSplash::Paint(QPainter& Canvas) { Picture.DrawTo(Canvas, 0, 0); }

// True only once a start was set and has been reached; a fade scheduled for later does not count
// yet.
bool TfSplash::Fading() const { return FadeStartMs >= 0 && ClockMilliseconds() >= FadeStartMs; }

void TfSplash::FadeFrom(std::int64_t StartMs) {
  // Only an earlier start replaces the one set. Opened at 0, HideSplash(false) at 500 sets 2000; a
  // click at 800 then moves it to 800, while a later request cannot delay it.
  if (FadeStartMs < 0 || StartMs < FadeStartMs) FadeStartMs = StartMs;
  // The timer runs from now on; FadeStep ignores ticks before the start.
  FadeTimer->SetEnabled(true);
}

void TfSplash::HideSplash(bool Immediately) {
  RestoreCursor();
  const std::int64_t now = ClockMilliseconds();
  FadeFrom(Immediately ? now : std::max(now, OpenedMs + SplashStayMs));
}

void TfSplash::FadeStep() {
  const std::int64_t now = ClockMilliseconds();
  if (FadeStartMs < 0 || now < FadeStartMs) return;
  const std::int64_t left = SplashFadeMs - (now - FadeStartMs);
  // 500 ms into the 1500 ms fade leaves 1000, so the alpha is 240 * 1000 / 1500 = 160.
  FAlpha = left <= 0 ? 0 : int(SplashMaxAlpha * left / SplashFadeMs);
  if (FAlpha == 0) {
    FadeTimer->SetEnabled(false);
    // close deletes the form through WA_DeleteOnClose.
    close();
    return;
  }
  SetOpacity(*this, FAlpha);
}

bool TfSplash::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Client()) {
    if (Event->type() == QEvent::MouseButtonPress) {
      FadeFrom(ClockMilliseconds());
    } else if (Event->type() == QEvent::MouseMove) {
      const QPoint at = static_cast<QMouseEvent*>(Event)->position().toPoint();
      // The first move only records where the mouse is; later moves are measured from that point.
      if (!std::exchange(MouseSeen, true)) FirstMouse = at;
      const QPoint moved = at - FirstMouse;
      if (std::abs(moved.x()) >= SplashMouseDistance || std::abs(moved.y()) >= SplashMouseDistance)
        FadeFrom(ClockMilliseconds());
    }
  } else if (Event->type() == QEvent::Show && Watched != this && Watched->isWidgetType()) {
    const auto* window = static_cast<QWidget*>(Watched);
    // Another modal top-level window starts the fade, since the splash stays on top of it.
    if (window->isWindow() && window->windowModality() != Qt::NonModal) FadeFrom(ClockMilliseconds());
  }
  return TDForm::eventFilter(Watched, Event);
}

void ShowSplashScreen() {
  if (fSplash) return;
  // The cursor is set before the form exists, and CursorSet lets RestoreCursor undo it once.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CursorSet = true;
  fSplash = new TfSplash();
  fSplash->show();
  // On the screen before start-up goes on to work that may block; user input waits.
  QElapsedTimer waited;
  waited.start();
  // Ends early when there is no native window, and after ExposeWaitMs at most.
  while (fSplash->windowHandle() && !fSplash->windowHandle()->isExposed() && waited.elapsed() < ExposeWaitMs)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  fSplash->repaint();
  // One more round lets the repaint reach the screen.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HideSplashScreen(bool Immediately) {
  // Without a splash only the cursor is restored; RestoreCursor does nothing when none was set.
  if (fSplash)
    fSplash->HideSplash(Immediately);
  else
    RestoreCursor();
}

// Loaded into the real program through QT_QPA_GENERIC_PLUGINS on an X server with a window
// manager: waits for the dialog that holds OK, Cancel and Apply to stand framed and still, then
// writes to the file named by TL_PROBE_REPORT which of its controls a user cannot see whole, and
// the places it found, and ends with the line "done".
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {
constexpr int PollMs = 50;
// The window manager may still move the window shortly after framing it.
constexpr int StillPolls = 10;

QString Text(const QRect& Rect) {
  return QString("%1,%2 %3x%4").arg(Rect.x()).arg(Rect.y()).arg(Rect.width()).arg(Rect.height());
}

QWidget* ButtonDialog() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->findChild<QAbstractButton*>("ButtonApply")) return window;
  return nullptr;
}

class TProbe : public QObject {
 public:
  TProbe() {
    connect(&FPoll, &QTimer::timeout, this, &TProbe::Poll);
    FPoll.start(PollMs);
  }

 private:
  void Poll() {
    QWidget* dialog = ButtonDialog();
    // A frame is known once the manager has reparented the window.
    if (!dialog || dialog->frameGeometry() == dialog->geometry()) return;
    if (dialog->frameGeometry() != FLastFrame) {
      FLastFrame = dialog->frameGeometry();
      FStill = 0;
      return;
    }
    if (++FStill < StillPolls) return;
    FPoll.stop();
    Report(*dialog);
  }

  // The client area a user sees: the window's inside, as far as it lies on the screen.
  static void Report(QWidget& Dialog) {
    const QRect screen = Dialog.screen()->geometry();
    const QRect visible = Dialog.geometry() & screen;
    Write("screen=" + Text(screen));
    Write("frame=" + Text(Dialog.frameGeometry()));
    Write("client=" + Text(Dialog.geometry()));
    const QWidget* client = Dialog.findChild<QAbstractButton*>("ButtonApply")->parentWidget();
    for (const QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!control->isVisible()) continue;
      const QRect place(control->mapToGlobal(QPoint()), control->size());
      if (control->objectName().startsWith("Button")) Write(control->objectName() + "=" + Text(place));
      if (!visible.contains(place)) Write("hidden=" + control->objectName() + " " + Text(place));
    }
    Write("done");
  }

  static void Write(const QString& Line) {
    QFile report(qEnvironmentVariable("TL_PROBE_REPORT"));
    if (report.open(QIODevice::Append)) report.write(Line.toUtf8() + '\n');
  }

  QTimer FPoll;
  QRect FLastFrame;
  int FStill = 0;
};
}  // namespace

class TOptionsProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "options_probe.json")
 public:
  QObject* create(const QString&, const QString&) override { return new TProbe; }
};

#include "OptionsProbe.moc"

// Loaded into an installed treelevels through QT_QPA_GENERIC_PLUGINS, so that the installation's
// test sees what the real program finds beside itself: it presses "Read Tree...", writes down
// the open dialog's file and the window icon to the file named by TL_PROBE_REPORT, accepts the
// dialog and closes the window. The test's time limit stands in for a probe that never gets on.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>

namespace {
QWidget* MainWindow() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == "fMain" && window->isVisible()) return window;
  return nullptr;
}

class TProbe : public QObject {
 public:
  TProbe() {
    connect(&FPress, &QTimer::timeout, this, &TProbe::Press);
    // Qt does not fire a timer again while its own handler runs, so the dialog needs another.
    connect(&FAnswer, &QTimer::timeout, this, &TProbe::Answer);
    FPress.start(50);
  }

 private:
  void Press() {
    QWidget* main = MainWindow();
    if (!main || QApplication::activeModalWidget()) return;
    auto* button = main->findChild<QAbstractButton*>("ButtonTree");
    if (!button) return;
    FPress.stop();
    Write("icon=" + QByteArray(main->windowIcon().isNull() ? "none" : "set"));
    FAnswer.start(50);
    // Runs the dialog and then the solver.
    button->click();
    main->close();
  }

  void Answer() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    FAnswer.stop();
    const QString file = dialog->selectedFiles().value(0);
    Write("dialog=" + file.toUtf8());
    if (QFileInfo(file).isFile())
      static_cast<QDialog*>(dialog)->accept();  // checks the file as an Open click would
    else
      dialog->reject();
  }

  static void Write(const QByteArray& Line) {
    QFile report(qEnvironmentVariable("TL_PROBE_REPORT"));
    if (report.open(QIODevice::Append)) report.write(Line + '\n');
  }

  QTimer FPress, FAnswer;
};
}  // namespace

class TProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")
 public:
  QObject* create(const QString&, const QString&) override { return new TProbe; }
};

#include "TreeLevelsProbe.moc"

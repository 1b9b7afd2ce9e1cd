// Pictures of the About window, both pages, after its animation has run long enough for the
// logo to show: PREFIX-version.png and PREFIX-statistics.png.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "Photograph.h"
#include "shellui/uAbout.h"
#include "shellui/uCommon.h"
#include "ui/uDApplication.h"
#include "ui/uDTimer.h"

namespace {
// The animation's logo is fully in after a second and a half.
constexpr int AnimationMs = 1500;

bool Save(const std::string& FileName) {
  const bool saved = fAbout && FramedPicture(*fAbout).save(QString::fromStdString(FileName));
  std::printf("%s\n", FileName.c_str());
  return saved;
}

// Shows the window over an owner as the Help menu does, then photographs both pages.
bool PhotographBothPages(const std::string& Prefix) {
  auto* owner = new TDForm("fMain");
  ShowAbout(*owner, false);
  fAbout->activateWindow();
  // Without a window manager nothing tells the program it is active; the animation runs only then.
  TDIdleTimer::ApplicationActivation(true);
  bool saved = true;
  QTimer::singleShot(AnimationMs, qApp, [&] {
    saved = Save(Prefix + "-version.png");
    fAbout->SetPage(1);
  });
  QTimer::singleShot(AnimationMs + 300, qApp, [&] {
    saved = Save(Prefix + "-statistics.png") && saved;
    QApplication::quit();
  });
  QApplication::exec();
  return saved;
}
}  // namespace

int main(int argc, char** argv) {
  TDApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PREFIX\n", argv[0]);
    return 2;
  }
  // As the program starts: paths, settings with the run statistics, the dictionary.
  CommonCreate();
  CloseSplash();
  const bool saved = PhotographBothPages(argv[1]);
  CommonFree();
  return saved ? 0 : 1;
}

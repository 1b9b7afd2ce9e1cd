// Pictures of the value dialogs as a user meets them: the number dialog after a typed value out
// of its range, the duration dialog and the masked text dialog, saved as PREFIX-number.png and so on.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>
#include <string>

#include "Photograph.h"
#include "shellui/uCommon.h"
#include "ui/uDApplication.h"
#include "ui/uDLabeledEdit.h"
#include "ui/uGetInt.h"
#include "ui/uGetStr.h"
#include "ui/uGetTime.h"

namespace {
bool Saved = true;

void Save(QWidget& Window, const std::string& FileName) {
  if (!FramedPicture(Window).save(QString::fromStdString(FileName))) Saved = false;
  std::printf("%s\n", FileName.c_str());
}

// A non-modal dialog, once painted.
void PhotographShown(QWidget& Window, const std::string& FileName) {
  if (Photograph(Window, FileName.c_str()) != 0) Saved = false;
  std::printf("%s\n", FileName.c_str());
  Window.close();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PREFIX\n", argv[0]);
    return 2;
  }
  TDApplication application(argc, argv);
  CommonCreate();
  CloseSplash();
  // Owns the dialogs; CommonFree frees it.
  new TDForm("fMain");
  const std::string prefix = argv[1];

  std::int64_t number = 25;
  GetNumber("Spin Count", number, 0, 10, 100, [](std::int64_t) {});
  fGetInt->EditInput->selectAll();
  fGetInt->EditInput->insert("3*50");
  PhotographShown(*fGetInt, prefix + "-number.png");

  std::int64_t period = 5400500;
  GetTime("Reading Period", period, 0, 60000, 36000000, [](std::int64_t) {});
  PhotographShown(*fGetTime, prefix + "-time.png");

  QTimer::singleShot(500, qApp, [&prefix] {
    if (!fGetStr) return;
    Save(*fGetStr, prefix + "-text.png");
    fGetStr->close();
  });
  std::string password = "secret";
  GetStr("Proxy Password", password, "", true);
  if (!fGetStr) Saved = false;
  CommonFree();
  return Saved ? 0 : 1;
}

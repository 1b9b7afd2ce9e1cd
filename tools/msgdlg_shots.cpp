// Pictures of the message dialog as a user meets it: a short information, a confirmation with
// parameters, a warning of the file layer (a text the dictionaries know), an error of 200 lines,
// the update check's messages and the question of a later start that gets no answer, saved as
// PREFIX-information.png and so on.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>

#include "Photograph.h"
#include "shell/uProjectInfo.h"
#include "shell/uWebUpdate.h"
#include "shellui/uCommon.h"
#include "shellui/uMsgDlg.h"
#include "shellui/uMultiIns.h"
#include "ui/uDApplication.h"

namespace {
bool Saved = true;

// Shows one message; once the dialog has painted, saves its picture and closes it.
void Photograph(const std::string& FileName, const std::function<void()>& Show) {
  QTimer::singleShot(500, qApp, [FileName] {
    auto* dialog = dynamic_cast<TfMsgDlg*>(QApplication::activeModalWidget());
    if (!dialog) {
      Saved = false;
      return;
    }
    if (!FramedPicture(*dialog).save(QString::fromStdString(FileName))) Saved = false;
    std::printf("%s\n", FileName.c_str());
    dialog->close();
  });
  Show();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PREFIX\n", argv[0]);
    return 2;
  }
  TDApplication application(argc, argv);
  // As the program starts: paths, the form texture and the dialog as the message presenter.
  CommonCreate();
  CloseSplash();
  const std::string prefix = argv[1];
  Photograph(prefix + "-information.png", [] { Information("The samples were generated."); });
  Photograph(prefix + "-confirmation.png", [] {
    MessageDEx("Replace %1 with %2?\nThe old file is kept as %1.bak.", {"Tree0-3.txt", "Tree0-4.txt"},
               mlConfirmation, ButtonSet({mbYes, mbYesToAll, mbNo, mbCancel}));
  });
  Photograph(prefix + "-warning.png", [] { Warning("Forcing close of file %1.", {"Tree0-3.txt"}); });
  std::string report;
  for (int i = 1; i <= 200; ++i) report += "Tree " + std::to_string(i) + ": duplicate node at path LRL\n";
  Photograph(prefix + "-error.png", [&] { ErrorMessage(report + "Reading stopped."); });
  Photograph(prefix + "-update-newer.png", [] { ReportVersion("2.0.0.0\r\n", false); });
  Photograph(prefix + "-update-older.png", [] { ReportVersion("0.9.1\n", false); });
  Photograph(prefix + "-update-latest.png", [] { ReportVersion(GetProjectInfo(piProductVersion), true); });
  Photograph(prefix + "-update-not-a-version.png",
             [] { ReportVersion("<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head></html>\n", true); });
  // This build has no web address.
  Photograph(prefix + "-update-no-address.png", [] { CheckForUpdate(true); });
  Photograph(prefix + "-no-answer.png", [] { AskNoAnswer(); });
  CommonFree();
  return Saved ? 0 : 1;
}

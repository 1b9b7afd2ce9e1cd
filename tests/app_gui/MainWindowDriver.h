// Stand-ins for what a user does around the main window: the file chosen in its open dialog, and
// waiting for the run a click started.
#pragma once

#include <QDeadlineTimer>
#include <QTest>
#include <string>

#include "app/uMain.h"
#include "ui/uOpenDialog.h"

class TChosenFile : public TFileDialog {
 public:
  bool Accept = true;
  std::string Choice;
  int Calls = 0;
  std::string OfferedName, OfferedDir, OfferedFilter;
  bool Execute() override {
    ++Calls;
    OfferedName = FileName;
    OfferedDir = InitialDir;
    OfferedFilter = Filter;
    if (Accept) FileName = Choice;
    return Accept;
  }
};

// Whether the run in progress, if any, ended within a minute.
inline bool RunEnds(const TfMain& Form) {
  const QDeadlineTimer deadline(60000);
  while (Form.Running() && !deadline.hasExpired()) QTest::qWait(5);
  return !Form.Running();
}

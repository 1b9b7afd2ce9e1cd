// Stand-ins for what a user does around the main window: the file chosen in its open dialog, and
// waiting for the run a click started.
#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "app/uMain.h"
#include "files/uFiles.h"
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

// A main window shown over an empty user folder; its open dialog answers Dialog->Choice.
class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(UserDir);
    std::filesystem::create_directories(UserDir);
    Form = std::make_unique<TfMain>();
    auto dialog = std::make_unique<TChosenFile>();
    dialog->Filter = Form->OpenDialog1->Filter;
    Dialog = dialog.get();
    Form->OpenDialog1 = std::move(dialog);
    Form->show();
  }

  std::unique_ptr<TfMain> Form;
  TChosenFile* Dialog = nullptr;
};

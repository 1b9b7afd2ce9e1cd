// An open dialog that answers with one file at once, so that a picture can show a run of it.
#pragma once

#include <string>
#include <utility>

#include "ui/uOpenDialog.h"

class TChosenFile : public TFileDialog {
 public:
  explicit TChosenFile(std::string Choice) : FChoice(std::move(Choice)) {}
  bool Execute() override {
    FileName = FChoice;
    return true;
  }

 private:
  std::string FChoice;
};

// The text dialog: one line of text, optionally masked, with buttons that put back the current
// and the default text; always modal.
#pragma once

#include <cstdint>
#include <string>

#include "ui/uDForm.h"

class TDButton;
class TDEdit;

class TfGetStr : public TDForm {
 public:
  explicit TfGetStr(QWidget* Parent = nullptr);
  ~TfGetStr() override;

  TDEdit* EditInput;
  TDButton* ButtonOK;
  TDButton* ButtonCancel;
  TDButton* ButtonCur;
  TDButton* ButtonDef;

  std::string CurText, DefText;

  bool Execute(const std::string& Caption, std::string& Text, const std::string& DefaultText, bool Password,
               std::int32_t MaxLength);

 protected:
  void Resized() override;

 private:
  void CreateComponents();
  void UpdateButtons();
};

extern TfGetStr* fGetStr;

// MaxLength 0 sets no limit; Password shows every character as "*". An unedited text comes
// back byte for byte.
bool GetStr(const std::string& Caption, std::string& Text, const std::string& DefaultText, bool Password = false,
            std::int32_t MaxLength = 0);

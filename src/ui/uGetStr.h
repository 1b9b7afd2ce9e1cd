// The text dialog: one line of text, optionally masked, with buttons that put back the current
// and the default text; always modal.
#pragma once

#include <cstdint>
#include <optional>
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

  // True and Text replaced when the dialog ended with OK.
  bool Execute(const std::string& Caption, std::string& Text, const std::string& DefaultText, bool Password,
               std::int32_t MaxLength);

 protected:
  void Resized() override;
  // Showing selects the edit's text and focuses it.
  void showEvent(QShowEvent* Event) override;

 private:
  // The text whose display the edit holds untouched: what OK gives back byte for byte, even
  // where the edit cannot keep the bytes (a line break, text that is not UTF-8).
  std::optional<std::string> Shown;

  void CreateComponents();
  void ConnectComponents();
  void ShowText(const std::string& Text);
  void UpdateButtons();
  std::string Result() const;
};

// The dialog while it exists; created on first use with the main window as owner.
extern TfGetStr* fGetStr;

// MaxLength 0 sets no limit; Password shows every character as "*".
bool GetStr(const std::string& Caption, std::string& Text, const std::string& DefaultText, bool Password = false,
            std::int32_t MaxLength = 0);

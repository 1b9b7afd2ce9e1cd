// Spin buttons: an up and a down arrow button above each other that repeat while held.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class TDButton;

class TDSpinButton : public QWidget {
 public:
  TDSpinButton(const std::string& Name, QWidget* Parent);

  TDButton* UpButton;
  TDButton* DownButton;
  // The dialogs keep a spin button's step here.
  std::int64_t Tag = 0;

  // Called once per press and once per repetition while the button is held.
  std::function<void(TDSpinButton& Sender)> OnUpClick;
  std::function<void(TDSpinButton& Sender)> OnDownClick;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
};

// The multi-line text box; Ctrl+A selects the whole text.
#pragma once

#include <QPlainTextEdit>
#include <string>
#include <string_view>

class TDMemo : public QPlainTextEdit {
 public:
  TDMemo(const std::string& Name, QWidget* Parent);

  // Lines is one or more lines separated by "\n"; they go below the present text in one step.
  void AddLines(std::string_view Lines);
  std::string Text() const { return toPlainText().toStdString(); }

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
};

// The one-line edit box; Ctrl+A selects the whole text.
#pragma once

#include <QLineEdit>
#include <string>

class TDEdit : public QLineEdit {
 public:
  TDEdit(const std::string& Name, QWidget* Parent);

  std::string Text() const { return text().toStdString(); }
  void SetText(const std::string& Value) { setText(QString::fromStdString(Value)); }

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
};

// One option's row in the options dialog: its caption, the editor for its kind, the "..." button
// of the kinds that have a value dialog and the "<<" button that loads the default.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <QSizeF>

#include "shell/uOptions.h"

class QLabel;
class QWidget;
class TDButton;

// Pixels of one row and one column of rows.
inline constexpr int OptionRowHeight = 32;
inline constexpr int OptionColumnWidth = 318;

class TOptionRow {
 public:
  // Builds the controls on Parent in the row at Top of the column that starts at Left. Hints
  // begin with DefaultPrefix ("Default: " translated).
  TOptionRow(const TOption& Option, std::size_t Index, QWidget& Parent, int Left, int Top,
             const std::string& DefaultPrefix);

  const TOption& Option;
  const std::size_t Index;
  // None for vsButton.
  QLabel* Label = nullptr;
  QWidget* Editor = nullptr;
  // "...": only the kinds that have a value dialog.
  TDButton* DialogButton = nullptr;
  // "<<": none for vsButton.
  TDButton* DefaultButton = nullptr;

  // The user changed the editor; filling it does not count.
  std::function<void()> OnEdited;
  // vsButton: the button was clicked.
  std::function<void()> OnClick;

  // Puts the row's controls at Top of the column that starts at Left.
  void MoveTo(int Left, int Top);
  // The form drew its design at Scale: the row's place goes along with its controls.
  void Rescale(QSizeF Scale);
  void Fill(const TParam& Value);
  // Reads the editor into Value and tells whether that changed it. A text that cannot be read
  // shows the error state and gives the default (numbers) or keeps Value (colours).
  bool Read(TParam& Value);
  // Shows "<<" while Value is not the default.
  void ShowDefaultButton(const TParam& Value);
  // "...": the kind's value dialog on what the editor holds, Stored where it cannot be read;
  // an accepted value goes into the editor. False when nothing was accepted.
  bool EditInDialog(const TParam& Stored);
  bool InErrorState() const { return ErrorState; }

 private:
  const std::string DefaultPrefix;
  int FLeft, FTop;
  bool Filling = false;
  bool ErrorState = false;
  std::string Hint;

  void CreateEditor(QWidget& Parent);
  void ConnectEditor();
  void Edited();
  std::string Text() const;
  void SetText(const std::string& Text);
  // The text the hint names as the default, empty for none.
  std::string DefaultText() const;
  bool ReadNumber(TParam& Value);
  bool ReadColor(TParam& Value);
  void SetHint(const std::string& Value);
  void ShowUnavailable();
  void SetErrorState(bool Value);
};

// The open-file dialog of the toolkit behind the file layer's dialog interface.
#pragma once

#include <QStringList>
#include <string>
#include <string_view>

#include "files/uFiles.h"

class QFileDialog;
class QWidget;

// "Text file (*.txt)|*.txt|All Files (*)|*" gives "Text file (*.txt)", "All Files (*)", the
// descriptions translated; "*.*" becomes "*", since on Linux it would hide names without a dot.
QStringList DialogFilters(std::string_view Filter);

// The toolkit's own dialog sizes its detail columns for short English texts: sizes, types and
// dates in other words or formats were cut. They follow their contents; the name takes the rest.
void FitFileColumns(QFileDialog& Dialog);

class TOpenDialog : public TFileDialog {
 public:
  TOpenDialog(QWidget* Owner, std::string Title) : Owner(Owner), Title(std::move(Title)) {}
  bool Execute() override;
  // Asks for a name to save under: the file need not exist, and replacing one is confirmed.
  bool Save = false;

 private:
  QWidget* Owner;
  std::string Title;
};

// The toolkit's folder browser, opened at Dir; an accepted folder goes into Dir with a
// trailing "/", shortened to a variable where one applies.
bool BrowseForFolder(QWidget* Owner, const std::string& Title, std::string& Dir);

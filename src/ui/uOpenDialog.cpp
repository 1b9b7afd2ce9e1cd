/*
 * Turns the file layer's filter strings and dialog settings into a toolkit QFileDialog and copies
 * the chosen path back. DialogFilters splits the "description|patterns|..." pairs, BareDescription
 * and Patterns rebuild each entry, and FitFileColumns sets the column sizing before either dialog
 * is executed.
 */
#include "ui/uOpenDialog.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include "core/uStrings.h"
#include "core/uTranslate.h"

namespace {
// The description without a trailing parenthesised pattern list.
std::string_view BareDescription(std::string_view Description) {
  // Only a trailing " (" group is cut: "All files (*.*)" gives "All files", while "Size(kB)" has
  // no blank before its parenthesis and stays whole.
  if (Description.ends_with(')'))
    if (const std::size_t open = Description.rfind(" ("); open != std::string_view::npos)
      return Description.substr(0, open);
  return Description;
}

QString Patterns(std::string_view List) {
  QStringList patterns;
  // Lists are split on ';' and each pattern is trimmed, then joined with blanks as the toolkit
  // expects: "*.txt; *.*" gives "*.txt *".
  for (const QString& p : QString::fromUtf8(List.data(), qsizetype(List.size())).split(';', Qt::SkipEmptyParts))
    patterns << (p.trimmed() == "*.*" ? QStringLiteral("*") : p.trimmed());
  return patterns.join(' ');
}
}  // namespace

QStringList DialogFilters(std::string_view Filter) {
  QStringList filters;
  // Each pass takes one description and the pattern list after it; a description with no following
  // '|' ends the string and gets empty parentheses.
  while (!Filter.empty()) {
    const std::size_t bar = Filter.find('|');
    const std::string_view description = Filter.substr(0, bar);
    std::string_view list;
    if (bar == std::string_view::npos) {
      Filter = {};
    } else {
      Filter.remove_prefix(bar + 1);
      const std::size_t next = Filter.find('|');
      list = Filter.substr(0, next);
      Filter = next == std::string_view::npos ? std::string_view() : Filter.substr(next + 1);
    }
    filters << QString::fromStdString(Translate(BareDescription(description))) + " (" + Patterns(list) + ")";
  }
  return filters;
}

void FitFileColumns(QFileDialog& Dialog) {
  // Only the toolkit's own dialog has the view; a desktop's native one sizes its columns itself.
  for (QTreeView* view : Dialog.findChildren<QTreeView*>()) {
    QHeaderView* header = view->header();
    // Without this the last column would stretch too and share the extra width with the name.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

bool TOpenDialog::Execute() {
  QFileDialog dialog(Owner, QString::fromStdString(Title), QString::fromStdString(InitialDir));
  dialog.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setNameFilters(DialogFilters(Filter));
  dialog.selectFile(QString::fromStdString(FileName));
  FitFileColumns(dialog);
  // Cancelling, or accepting without a selection, leaves FileName unchanged; otherwise only the
  // first selected path is kept.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FileName = dialog.selectedFiles().front().toStdString();
  return true;
}

bool BrowseForFolder(QWidget* Owner, const std::string& Title, std::string& Dir) {
  QFileDialog dialog(Owner, QString::fromStdString(Title), QString::fromStdString(ExistingDir(Dir)));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  FitFileColumns(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  std::string dir = dialog.selectedFiles().front().toStdString();
  CorrectDir(dir);
  Dir = ShortDir(dir);
  return true;
}

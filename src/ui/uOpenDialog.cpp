#include "ui/uOpenDialog.h"

#include <QFileDialog>

#include "core/uStrings.h"

namespace {
// The description without a trailing parenthesised pattern list.
std::string_view BareDescription(std::string_view Description) {
  if (Description.ends_with(')'))
    if (const std::size_t open = Description.rfind(" ("); open != std::string_view::npos)
      return Description.substr(0, open);
  return Description;
}

QString Patterns(std::string_view List) {
  QStringList patterns;
  for (const QString& p : QString::fromUtf8(List.data(), qsizetype(List.size())).split(';', Qt::SkipEmptyParts))
    patterns << (p.trimmed() == "*.*" ? QStringLiteral("*") : p.trimmed());
  return patterns.join(' ');
}
}  // namespace

QStringList DialogFilters(std::string_view Filter) {
  QStringList filters;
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
    const std::string_view bare = BareDescription(description);
    filters << QString::fromUtf8(bare.data(), qsizetype(bare.size())) + " (" + Patterns(list) + ")";
  }
  return filters;
}

bool TOpenDialog::Execute() {
  QFileDialog dialog(Owner, QString::fromStdString(Title), QString::fromStdString(InitialDir));
  dialog.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setNameFilters(DialogFilters(Filter));
  dialog.selectFile(QString::fromStdString(FileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FileName = dialog.selectedFiles().front().toStdString();
  return true;
}

bool BrowseForFolder(QWidget* Owner, const std::string& Title, std::string& Dir) {
  const QString chosen = QFileDialog::getExistingDirectory(Owner, QString::fromStdString(Title),
                                                           QString::fromStdString(ExistingDir(Dir)));
  if (chosen.isEmpty()) return false;
  std::string dir = chosen.toStdString();
  CorrectDir(dir);
  Dir = ShortDir(dir);
  return true;
}

/*
 * Checks DialogFilters, which turns a string of description|patterns pairs into Qt name filters
 * with translated descriptions. Also checks FitFileColumns, which sizes the detail columns of a
 * non-native QFileDialog to their contents.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "core/uTranslate.h"
#include "files/uFiles.h"
#include "ui/uOpenDialog.h"

TEST(DialogFilters, WindowsFilterBecomesQtFilters) {
  struct Case {
    std::string Filter;
    QStringList Expected;
  };
  // Semicolons between patterns become blanks and *.* becomes *. A description lacking its
  // patterns gets them appended in parentheses, and an empty string gives no filters.
  for (const Case& c : {Case{TextFilter, {"Text file (*.txt)", "All Files (*)"}},
                        Case{"All (*.*)|*.*", {"All (*)"}},
                        Case{"Pictures (*.png;*.jpg)|*.png;*.jpg", {"Pictures (*.png *.jpg)"}},
                        Case{"Plain|*.csv", {"Plain (*.csv)"}}, Case{"", {}}})
    EXPECT_EQ(DialogFilters(c.Filter), c.Expected) << c.Filter;
}

TEST(DialogFilters, DescriptionsAreTranslatedAndPatternsKept) {
  // Only the description passes through the translator; the patterns come out untouched. The
  // translator is reset before the check, so it is gone for later tests whatever the result.
  SetTranslator([](std::string_view Text) { return Text == "Text file" ? std::string("Textový soubor") : std::string(Text); });
  const QStringList filters = DialogFilters(TextFilter);
  SetTranslator(nullptr);
  EXPECT_EQ(filters, (QStringList{"Textový soubor (*.txt)", "All Files (*)"}));
}

// Sizes, types and dates show whole, whatever their language or format: the detail columns
// follow their contents once the folder is read.
TEST(FileColumns, ShowTheirTextsWhole) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile file(folder.filePath("a tree.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(1234, 'x'));
  file.close();
  QFileDialog dialog(nullptr, "Open", folder.path());
  // The non-native dialog is needed so that findChild below can find its QTreeView.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  FitFileColumns(dialog);
  dialog.show();
  auto* tree = dialog.findChild<QTreeView*>();
  ASSERT_NE(tree, nullptr);
  QAbstractItemView* view = tree;
  // Rows appear only after the folder is read in the background, so this waits up to 5 s for the
  // written file.
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }, 5000));
  const auto fits = [&](int Column) { return tree->columnWidth(Column) >= view->sizeHintForColumn(Column); };
  const int columns = tree->header()->count();
  // The view lays its columns out again a moment after the rows come.
  QTest::qWaitFor(
      [&] {
        // Column 0, the file name, is not checked.
        for (int column = 1; column < columns; ++column)
          if (!fits(column)) return false;
        return true;
      },
      2000);
  // The wait's own result is ignored; these checks name each column that stayed narrower than its
  // size hint.
  for (int column = 1; column < columns; ++column)
    EXPECT_TRUE(fits(column)) << view->model()->headerData(column, Qt::Horizontal).toString().toStdString() << ": "
                              << tree->columnWidth(column) << " < " << view->sizeHintForColumn(column);
  dialog.reject();
}

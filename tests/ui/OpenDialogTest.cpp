#include <gtest/gtest.h>

#include "files/uFiles.h"
#include "ui/uOpenDialog.h"

TEST(DialogFilters, WindowsFilterBecomesQtFilters) {
  struct Case {
    std::string Filter;
    QStringList Expected;
  };
  for (const Case& c : {Case{TextFilter, {"Text file (*.txt)", "All Files (*)"}},
                        Case{"All (*.*)|*.*", {"All (*)"}},
                        Case{"Pictures (*.png;*.jpg)|*.png;*.jpg", {"Pictures (*.png *.jpg)"}},
                        Case{"Plain|*.csv", {"Plain (*.csv)"}}, Case{"", {}}})
    EXPECT_EQ(DialogFilters(c.Filter), c.Expected) << c.Filter;
}

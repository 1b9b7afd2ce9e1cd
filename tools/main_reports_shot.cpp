// The main window after reading a file of malformed trees, its reports in the lower box, saved to
// the file named by the first argument.
#include <QTest>
#include <filesystem>
#include <fstream>

#include "ChosenFile.h"
#include "Photograph.h"
#include "app/uMain.h"
#include "shellui/uCommon.h"
#include "ui/uDApplication.h"

int main(int argc, char** argv) {
  const char* picture = PictureFileArgument(argc, argv);
  if (!picture) return 2;
  MakeUserFolder();
  int programArgc = 1;
  TDApplication application(programArgc, argv);
  CreateMainForm();
  CloseSplash();
  const std::filesystem::path trees = std::filesystem::temp_directory_path() / "treelevels-reports-shot.txt";
  std::ofstream(trees, std::ios::binary) << "(2,L) (9,) (4,R) (7,LR) (6,RR) ()\n"
                                            "(3,L) (4,R) ()\n"
                                            "(1,) (2,L)\n(3,LR) (300,R)\n  (5,LR) ()\n"
                                            "(1,) (1,) (2,LL) ()\n"
                                            "(1,) (x,R) (4 RL) ()\n";
  fMain->OpenDialog1 = std::make_unique<TChosenFile>(trees.string());
  fMain->resize(620, 560);
  fMain->show();
  QTest::mouseClick(fMain->ButtonTree, Qt::LeftButton);
  // The run reads and solves on its worker; the reports show at its end.
  while (fMain->Running()) QTest::qWait(10);
  std::filesystem::remove(trees);
  const int result = Photograph(*fMain, picture);
  CommonFree();
  return result;
}

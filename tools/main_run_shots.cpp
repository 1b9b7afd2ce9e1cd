// The main window as a run gives feedback, saved as PREFIX-progress.png (a long run half done, with
// its progress and Stop), PREFIX-feedback.png (the lower box after an empty file, a file of blank
// lines and Generate Samples) and PREFIX-open.png (the open dialog, in the language of the run).
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Photograph.h"
#include "ChosenFile.h"
#include "app/uMain.h"
#include "shellui/uCommon.h"
#include "ui/uDApplication.h"

namespace {
bool Save(QWidget& Window, const std::string& FileName) {
  const bool saved = FramedPicture(Window).save(QString::fromStdString(FileName));
  if (saved) std::printf("%s\n", FileName.c_str());
  return saved;
}

void WaitForTheRunToEnd() {
  while (fMain->Running()) LetPaint(50);
  LetPaint(100);
}

void ReadTree(const std::filesystem::path& File) {
  fMain->OpenDialog1 = std::make_unique<TChosenFile>(File.string());
  QTest::mouseClick(fMain->ButtonTree, Qt::LeftButton);
}

bool ShootProgress(const std::filesystem::path& Folder, const std::string& Picture) {
  const std::filesystem::path big = Folder / "big.txt";
  {
    std::ofstream out(big, std::ios::binary);
    const std::string tree = "(2,L) (9,) (4,R) (7,LR) (6,RR) (8,LL) (1,RL) (3,LRL) ()\n";
    for (int i = 0; i < 800000; ++i) out << tree;
  }
  ReadTree(big);
  // The progress line comes after half a second.
  LetPaint(900);
  const bool saved = Save(*fMain, Picture);
  QTest::mouseClick(fMain->ButtonStop, Qt::LeftButton);
  WaitForTheRunToEnd();
  return saved;
}

bool ShootFeedback(const std::filesystem::path& Folder, const std::string& Picture) {
  fMain->MemoOutput->clear();
  fMain->MemoParser->clear();
  const std::filesystem::path empty = Folder / "empty.txt", noTree = Folder / "blank lines.txt";
  std::ofstream(empty, std::ios::binary).flush();
  std::ofstream(noTree, std::ios::binary) << "\n   \n\n";
  for (const auto& file : {empty, noTree}) {
    ReadTree(file);
    WaitForTheRunToEnd();
  }
  QTest::mouseClick(fMain->ButtonGenerateSamples, Qt::LeftButton);
  WaitForTheRunToEnd();
  return Save(*fMain, Picture);
}

// The real open dialog, photographed once it is up and then dismissed.
bool ShootOpenDialog(std::unique_ptr<TFileDialog> Dialog, const std::string& Picture) {
  fMain->OpenDialog1 = std::move(Dialog);
  bool saved = false;
  QTimer::singleShot(800, [&] {
    if (QWidget* shown = QApplication::activeModalWidget()) {
      saved = Save(*shown, Picture);
      shown->close();
    }
  });
  QTest::mouseClick(fMain->ButtonTree, Qt::LeftButton);
  return saved;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PREFIX\n", argv[0]);
    return 2;
  }
  const std::string prefix = argv[1];
  MakeUserFolder();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "treelevels-run-shots";
  std::filesystem::create_directories(folder);
  int programArgc = 1;
  TDApplication application(programArgc, argv);
  CreateMainForm();
  CloseSplash();
  std::unique_ptr<TFileDialog> openDialog = std::move(fMain->OpenDialog1);
  fMain->resize(620, 480);
  fMain->show();
  LetPaint(300);
  const bool saved = ShootProgress(folder, prefix + "-progress.png") &&
                     ShootFeedback(folder, prefix + "-feedback.png") &&
                     ShootOpenDialog(std::move(openDialog), prefix + "-open.png");
  std::filesystem::remove_all(folder);
  CommonFree();
  return saved ? 0 : 1;
}

// The main window's tests run the program's application object with a scratch user directory;
// the program directory is the build directory, which holds the resources. Messages are
// answered at once and remembered, so no test waits on a dialog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "MessageLog.h"
#include "files/uFiles.h"
#include "ui/uDApplication.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("tl-main-test-" + std::to_string(::getpid()));
  qputenv("XDG_DATA_HOME", root.c_str());
  qputenv("HOME", (root / "home").c_str());
  qputenv("XDG_CONFIG_HOME", (root / "config").c_str());
  qputenv("TMPDIR", (root / "tmp").c_str());
  qputenv("XDG_RUNTIME_DIR", (root / "run").c_str());
  for (const char* dir : {"home", "tmp", "run"}) std::filesystem::create_directories(root / dir);
  // An existing per-user directory: no start-up is a first run unless its test makes it one.
  std::filesystem::create_directories(root / "Morvek" / "treelevels");
  std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
  InitPaths(TL_TEST_BINARY_DIR "/treelevels");
  // Not a first start: that opens the Global Options dialog, which would wait for an answer.
  UserDirExisted = true;
  TAnsweringPresenter presenter;
  MessagePresenter = &presenter;
  TDApplication application(argc, argv);
  const int result = RUN_ALL_TESTS();
  MessagePresenter = nullptr;
  std::filesystem::remove_all(root);
  return result;
}

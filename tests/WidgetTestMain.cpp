// Widgets need the application object before the first test; the program's own one, so that
// errors thrown by handlers are caught as in the program. Paths point into a scratch directory
// whose Graphics folder the tests fill.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "files/uFiles.h"
#include "ui/uDApplication.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("tl-ui-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Graphics" / "Images");
  qputenv("XDG_DATA_HOME", (root / "user").c_str());
  qputenv("HOME", (root / "home").c_str());
  qputenv("XDG_CONFIG_HOME", (root / "config").c_str());
  qputenv("TMPDIR", (root / "tmp").c_str());
  qputenv("XDG_RUNTIME_DIR", (root / "run").c_str());
  for (const char* dir : {"home", "tmp", "run"}) std::filesystem::create_directories(root / dir);
  std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
  InitPaths((root / "treelevels").string());
  TDApplication application(argc, argv);
  const int result = RUN_ALL_TESTS();
  std::filesystem::remove_all(root);
  return result;
}

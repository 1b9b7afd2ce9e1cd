// A run of the window program from start-up to shut-down, without the message loop.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/uMain.h"
#include "core/uLogger.h"
#include "core/uMsg.h"
#include "files/uFiles.h"
#include "shellui/uCommon.h"

namespace {
TEST(NormalRun, TheLogBeginsWithStartedAndEndsWithFinished) {
  // Start-up installs the program's own ways of showing; the tests' answering one comes back.
  TMessagePresenter* answering = MessagePresenter;
  CreateMainForm();
  MessagePresenter = answering;
  ASSERT_NE(MainLog, nullptr);
  const std::string name = MainLogFile;
  MainLogAdd("while running", mlWarning);
  CommonFree();
  MessagePresenter = answering;
  EXPECT_EQ(MainLog, nullptr);

  std::ifstream in(name, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  const std::string header = "\xEF\xBB\xBF;Local Date Time\tType\tMessage\r\n";
  ASSERT_TRUE(text.starts_with(header)) << text;
  const std::string firstEntry = text.substr(header.size(), text.find("\r\n", header.size()) + 2 - header.size());
  EXPECT_TRUE(firstEntry.ends_with("\tI\tStarted Version 1.0.0.0\r\n")) << text;
  EXPECT_NE(text.find("\tW\twhile running\r\n"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("\tI\tFinished\r\n")) << text;
}
}  // namespace

/*
 * Tests that the main window's place and size, set while shown, are written under [fMain] in the
 * settings file and come back on later runs, a maximized window keeping its normal bounds.
 * MainPlacement::Run makes one run: a new TDIniFile, a shown TfMain, the test's action, the outer
 * bounds taken, then the form closed and destroyed before IniFile is deleted and cleared.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include "app/uMain.h"
#include "files/uDIniFile.h"
#include "files/uFiles.h"

namespace fs = std::filesystem;

namespace {
// Binary mode keeps the "\r\n" line ends that the expected texts contain.
std::string FileText(const std::string& Name) {
  std::ifstream in(Name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One run of the program as far as placement goes: the settings file, the main window shown,
// Action on it, the window closed and the settings written.
class MainPlacement : public ::testing::Test {
 protected:
  // An empty UserDir means no earlier settings file decides the first run's placement.
  void SetUp() override {
    fs::remove_all(UserDir);
    fs::create_directories(UserDir);
  }
  template <class F>
  QRect Run(F Action) {
    IniFile = new TDIniFile(MainIniFile);
    auto form = std::make_unique<TfMain>();
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    Action(*form);
    const QRect shown = form->OuterBounds();
    form->close();
    // The form goes before IniFile, and the next Run reads the file this one left.
    form.reset();
    delete std::exchange(IniFile, nullptr);
    return shown;
  }
};
}  // namespace

TEST_F(MainPlacement, SurvivesTwoRuns) {
  const QRect first = Run([](TfMain& Form) { Form.SetOuterBounds({61, 72, 420, 380}); });
  EXPECT_EQ(first, QRect(61, 72, 420, 380));
  const std::string settings = FileText(MainIniFile);
  EXPECT_NE(settings.find("[fMain]\r\nWindowState=wsNormal\r\nWidth=420\r\nHeight=380\r\nLeft=61\r\nTop=72\r\n"),
            std::string::npos)
      << settings;
  EXPECT_EQ(Run([](TfMain&) {}), first);
  // A third run finds what the second left: the same place again.
  EXPECT_EQ(Run([](TfMain&) {}), first);
}

TEST_F(MainPlacement, AMaximizedWindowComesBackMaximizedOverItsNormalPlace) {
  Run([](TfMain& Form) { Form.SetOuterBounds({50, 60, 400, 350}); });
  Run([](TfMain& Form) {
    Form.SetWindowState(wsMaximized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form.isMaximized(); }));
  });
  // Only WindowState changes: the saved bounds stay those of the normal run before.
  EXPECT_NE(FileText(MainIniFile).find("[fMain]\r\nWindowState=wsMaximized\r\nWidth=400\r\nHeight=350\r\n"
                                       "Left=50\r\nTop=60\r\n"),
            std::string::npos);
  Run([](TfMain& Form) {
    EXPECT_TRUE(Form.isMaximized());
    // Shown maximized, OuterBounds still reports the normal place 50, 60, 400, 350.
    EXPECT_EQ(Form.OuterBounds(), QRect(50, 60, 400, 350));
  });
}

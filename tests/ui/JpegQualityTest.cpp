/*
 * Checks that saving a TDBitmap as JPEG with a positive quality first asks for a value through a
 * TfGetInt dialog, while a negative quality or zero is used without asking. SetUp draws a small
 * picture and makes a scratch folder, and TearDown removes that folder. Direct encodes the same
 * picture with the quality negated to get reference bytes. WhileModal, from ValueDialogTest, runs
 * the save while a callback drives the modal dialog. The tests compare the written file with those
 * reference bytes.
 */
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ValueDialogFixture.h"
#include "files/uFiles.h"
#include "gfx/uDBitmap.h"
#include "ui/uDButton.h"
#include "ui/uDLabeledEdit.h"
#include "ui/uGetInt.h"

namespace {
class JpegQuality : public ValueDialogTest {
 protected:
  void SetUp() override {
    ValueDialogTest::SetUp();
    // SaveToFile writes into this folder, so it must exist before any test saves.
    std::filesystem::create_directories(Folder);
    Picture.SetSize(32, 24, clWhite);
    Picture.Bar(4, 4, 20, 16, clRed, ef16);
    Picture.Line(0, 23, 31, 0, clBlue, ef16);
  }
  void TearDown() override {
    std::filesystem::remove_all(Folder);
    ValueDialogTest::TearDown();
  }

  // The encoding at Quality without asking.
  std::string Direct(int Quality) const {
    std::string bytes;
    // Negating the quality skips the dialog; the last test shows -75 writes the same bytes as
    // Direct(75).
    EXPECT_TRUE(Picture.SaveToStream(bytes, "jpg", -Quality));
    return bytes;
  }

  static std::string FileBytes(const std::string& Name) {
    std::ifstream file(Name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  const std::string Folder = TempDir + "jpeg-quality/";
  const std::string Name = Folder + "picture.jpg";
  TDBitmap Picture;
};
}  // namespace

// The dialog shows the passed 75 as its current value, 90 as the default and a range of 1 to 100.
// If nothing is typed, 75 is kept. "60" is used as it is, and "250" is clamped to the maximum,
// 100.
TEST_F(JpegQuality, APositiveQualityIsAskedForAndTheAnswerEncodes) {
  struct Case {
    const char* Typed;
    int Quality;
  };
  for (const Case& c : {Case{"", 75}, Case{"60", 60}, Case{"250", 100}}) {
    bool saved = false;
    WhileModal(
        [&](QWidget& Dialog) {
          auto& dialog = dynamic_cast<TfGetInt&>(Dialog);
          EXPECT_EQ(dialog.windowTitle(), "JPEG Quality");
          EXPECT_EQ(dialog.NowValue, 75);
          EXPECT_EQ(dialog.DefValue, 90);
          EXPECT_EQ(dialog.MinValue, 1);
          EXPECT_EQ(dialog.MaxValue, 100);
          if (*c.Typed) {
            // Selecting everything first makes the insert replace the 75 instead of adding to it.
            dialog.EditInput->selectAll();
            dialog.EditInput->insert(c.Typed);
          }
          QTest::mouseClick(dialog.ButtonOk, Qt::LeftButton);
        },
        [&] { saved = Picture.SaveToFile(Name, 75); });
    EXPECT_TRUE(saved) << c.Typed;
    EXPECT_EQ(FileBytes(Name), Direct(c.Quality)) << c.Typed;
  }
}

// Escape cancels the dialog. SaveToFile then returns false, no file is created, and a file that
// already exists keeps its bytes.
TEST_F(JpegQuality, CancelWritesNothingAndLeavesAnExistingFileAlone) {
  for (const bool existing : {false, true}) {
    std::filesystem::remove(Name);
    if (existing) std::ofstream(Name, std::ios::binary) << "earlier picture";
    // Starts as true so that a false can only come from the save call.
    bool saved = true;
    WhileModal([](QWidget& Dialog) { QTest::keyClick(&Dialog, Qt::Key_Escape); },
               [&] { saved = Picture.SaveToFile(Name, 80); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(std::filesystem::exists(Name), existing);
    if (existing) EXPECT_EQ(FileBytes(Name), "earlier picture");
  }
}

// -75 encodes at 75, and 0 encodes at 90, the same value the dialog offers as its default. fGetInt
// stays null, so no dialog was made. The query hook is set, so the missing dialog comes from the
// quality argument.
TEST_F(JpegQuality, NegativeAndZeroQualitiesAreNotAskedFor) {
  ASSERT_NE(JpegQualityQuery, nullptr);
  ASSERT_TRUE(Picture.SaveToFile(Name, -75));
  EXPECT_EQ(FileBytes(Name), Direct(75));
  ASSERT_TRUE(Picture.SaveToFile(Name, 0));
  EXPECT_EQ(FileBytes(Name), Direct(90));
  EXPECT_EQ(fGetInt, nullptr);
}

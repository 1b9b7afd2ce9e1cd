// The About window: its elements, both grid pages, the logo it finds or makes, the animation's
// phases on the timer's clock, the sparks of the mouse, and moving the window by its picture.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "PlainRegionalSettings.h"
#include "core/uMath.h"
#include "core/uOutputFormat.h"
#include "files/FilesFixture.h"
#include "files/ScriptedPresenter.h"
#include "files/uDIniFile.h"
#include "files/uFile.h"
#include "files/uFiles.h"
#include "shellui/uAbout.h"
#include "ui/uDButton.h"
#include "ui/uDImage.h"
#include "ui/uDTimer.h"
#include "ui/uDView.h"
#include "ui/uSysInfo.h"

namespace {
// Each test gets a fresh About window through the global fAbout and an empty graphics folder.
// Tests that change program-wide counters or project values restore them themselves, except
// RunCount, which TearDown resets.
class About : public ::testing::Test {
 protected:
  // The window is deleted so that the next test's ShowAbout builds a new one. Only regular files
  // in GraphDir are removed, which clears the logos and settings files that the tests save there.
  void TearDown() override {
    delete fAbout;
    for (const auto& entry : std::filesystem::directory_iterator(GraphDir))
      if (entry.is_regular_file()) std::filesystem::remove(entry.path());
    RunCount = 0;
  }

  // The shown texts of the grid, a row a line, cells separated by tabs.
  static std::string GridText() {
    // Selecting all rows and reading the selection gives whichever page is current, with rows
    // ending in "\r\n". The selection is left in place afterwards.
    fAbout->DViewAbout->SelectAll();
    return fAbout->DViewAbout->SelectedText();
  }

  // A picture of Width × Height saved as Name in the graphics folder.
  static void SavePicture(const std::string& Name, std::int32_t Width, std::int32_t Height) {
    // The picture is filled with one colour because the logo tests only compare sizes. An ASSERT
    // in this void helper ends only the helper, so the calling test goes on after a failed save.
    TDBitmap picture;
    picture.SetSize(Width, Height, clRed);
    ASSERT_TRUE(picture.SaveToFile(GraphDir + Name));
  }

  // Repaints the picture with Timer1's clock at Phase of the animation's 128-step cycle.
  static void PaintAtPhase(std::int64_t Cycle, std::int64_t Phase) {
    // Clock counts ClockFrequency ticks a second and one phase lasts 1/32 s, so a 128-phase cycle
    // takes 4 s. For example, cycle 1, phase 64 is 192 phases, which is 6 × ClockFrequency.
    // Multiplying by ClockFrequency / 32, rather than by 32 and then dividing, keeps cycle
    // 80000000 inside 64 bits.
    fAbout->Timer1->Clock = (Cycle * 128 + Phase) * (ClockFrequency / 32);
    // repaint paints before it returns, so the values computed while painting (intensity, style,
    // switch flag) can be checked right after. This needs the window exposed, as Show does.
    fAbout->ImageAbout->Invalidate();
    fAbout->ImageAbout->repaint();
  }

  // Shown and on the screen, so that a repaint paints at once.
  void Show() {
    // The window is shown non-modally, so ShowAbout returns and the test keeps control.
    ShowAbout(Owner, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fAbout));
  }

  TFakeClock Clock;
  TDForm Owner{"fOwner"};
  TPlainRegionalSettings Regional;
};

// Shows the window without modality and checks its buttons, timer and layout, both at the designed
// size and after a resize. It then checks that closing only hides the window.
TEST_F(About, ShowsItsElementsAndKeepsTheWindowWhenClosed) {
  ShowAbout(Owner, false);
  ASSERT_NE(fAbout, nullptr);
  TfAbout& about = *fAbout;
  EXPECT_TRUE(about.isVisible());
  EXPECT_EQ(about.Caption(), "About");
  EXPECT_TRUE(about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // The designed least size, drawn at the form's scale.
  EXPECT_EQ(about.minimumSize(), TDForm::ScaleRect(QRect(0, 0, 344, 451), about.LayoutScale()).size());
  EXPECT_EQ(about.Background(), baGradient);

  // ButtonMemoryStatus exists but stays hidden.
  const struct {
    TDButton* Button;
    const char *Name, *Caption;
    bool Visible;
  } buttons[] = {
      {about.ButtonOk, "ButtonOk", "&OK", true},
      {about.ButtonSysInfo, "ButtonSysInfo", "System &Info...", true},
      {about.ButtonMemoryStatus, "ButtonMemoryStatus", "&Memory Status...", false},
      {about.ButtonVersionInfo, "ButtonVersionInfo", "&Version Info", true},
      {about.ButtonStatistics, "ButtonStatistics", "&Statistics", true},
  };
  for (const auto& b : buttons) {
    EXPECT_EQ(b.Button->Name(), b.Name);
    EXPECT_EQ(b.Button->Caption(), b.Caption) << b.Name;
    EXPECT_EQ(b.Button->isVisible(), b.Visible) << b.Name;
  }
  // Being default and Cancel lets Enter and Escape work the OK button; the modal test closes the
  // window with Escape.
  EXPECT_TRUE(about.ButtonOk->isDefault());
  EXPECT_TRUE(about.ButtonOk->Cancel);
  // The tags match the PageMode each button selects (0 for the version page, 1 for statistics),
  // and the version page is down first.
  EXPECT_EQ(about.ButtonVersionInfo->Tag, 0);
  EXPECT_EQ(about.ButtonStatistics->Tag, 1);
  EXPECT_TRUE(about.ButtonVersionInfo->Down());
  EXPECT_FALSE(about.ButtonStatistics->Down());

  EXPECT_TRUE(about.Timer1->ActiveOnly());
  EXPECT_EQ(about.Timer1->Interval(), 25u);
  EXPECT_EQ(about.Timer1->EventStep(), esFrequency);
  EXPECT_TRUE(about.Timer1->Enabled());

  // Buttons 8 pixels from the bottom corners, the grid above them at its natural height, the
  // page buttons on the grid, the picture in the rest.
  const int width = about.ClientWidth(), height = about.ClientHeight();
  // QRect's bottomRight is one pixel inside the edge, so width - 9 leaves an 8-pixel margin.
  EXPECT_EQ(about.ButtonOk->geometry().bottomRight(), QPoint(width - 9, height - 9));
  EXPECT_EQ(about.ButtonSysInfo->geometry().bottomLeft(), QPoint(8, height - 9));
  EXPECT_EQ(about.DViewAbout->height(), about.DViewAbout->PreferredHeight());
  // Bottom is inclusive, so the grid ends 8 pixels above OK, while the page buttons touch the
  // grid's top with no gap.
  EXPECT_EQ(about.DViewAbout->geometry().bottom(), about.ButtonOk->y() - 9);
  EXPECT_EQ(about.ButtonVersionInfo->geometry().bottom(), about.DViewAbout->y() - 1);
  EXPECT_EQ(about.ImageAbout->geometry(), QRect(8, 8, width - 16, about.ButtonVersionInfo->y() - 16));

  // processEvents delivers the resize, so the layout is redone before the checks.
  about.resize(500, 700);
  QApplication::processEvents();
  EXPECT_EQ(about.ButtonOk->geometry().bottomRight(), QPoint(about.ClientWidth() - 9, about.ClientHeight() - 9));
  EXPECT_EQ(about.ImageAbout->width(), about.ClientWidth() - 16);

  // Closing stops the timer but keeps the object. The next ShowAbout reuses the same instance
  // rather than building another.
  QTest::mouseClick(about.ButtonOk, Qt::LeftButton);
  EXPECT_FALSE(about.isVisible());
  EXPECT_FALSE(about.Timer1->Enabled());
  EXPECT_EQ(fAbout, &about);
  ShowAbout(Owner, false);
  EXPECT_EQ(fAbout, &about);
  EXPECT_TRUE(about.isVisible());
}

// The modal ShowAbout runs its own loop, so the checks must run from a zero-delay timer inside
// that loop. Escape then ends the loop.
TEST_F(About, ModalShowingUsesTheNormalStyleAndFreesTheWindow) {
  bool checked = false;
  QTimer::singleShot(0, &Owner, [&] {
    ASSERT_NE(fAbout, nullptr);
    EXPECT_TRUE(fAbout->isVisible());
    EXPECT_EQ(fAbout->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(fAbout->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    checked = true;
    QTest::keyClick(fAbout, Qt::Key_Escape);
  });
  // Five seconds later the window is closed anyway, so a failure cannot hang the run. Owner is the
  // context, so this callback is dropped once the fixture's Owner is destroyed.
  QTimer::singleShot(5000, &Owner, [] {
    ADD_FAILURE() << "the modal About window stayed open";
    if (fAbout) fAbout->close();
  });
  ShowAbout(Owner, true);
  EXPECT_TRUE(checked);
  // After a modal showing, the window is freed and the global is cleared.
  EXPECT_EQ(fAbout, nullptr);
}

TEST_F(About, VersionPageListsTheValuesThatAreNotEmpty) {
  ShowAbout(Owner, false);
  // The expected rows follow the order of the names and skip every empty value, each row being
  // display name, tab, value.
  std::vector<TProjectInfoName> expected;
  std::string text;
  for (std::size_t i = 0; i < ProjectInfoCount; ++i) {
    const auto name = TProjectInfoName(i);
    if (GetProjectInfo(name).empty()) continue;
    expected.push_back(name);
    text += ProjectInfoDisplayNames[name] + "\t" + GetProjectInfo(name) + "\r\n";
  }
  EXPECT_EQ(fAbout->InfoRows, expected);
  EXPECT_EQ(GridText(), text);
  EXPECT_NE(text.find("File Version\t1.0.0.0\r\n"), std::string::npos);
  EXPECT_NE(text.find("Company Name\tMorvek\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Legal Trademarks"), std::string::npos);
  EXPECT_EQ(fAbout->DViewAbout->Columns[0].Caption, "Item Name");
  EXPECT_EQ(fAbout->DViewAbout->Columns[1].Caption, "Value");
  // The names take at least a third of the grid, the values the rest but the scroll bar's room,
  // and every value is shown whole.
  const TDView& grid = *fAbout->DViewAbout;
  // One pixel is allowed for rounding below a third of the grid's width.
  EXPECT_GE(grid.Columns[0].Width, grid.width() / 3 - 1);
  // Within the pixel that rounding the scaled layout may add.
  EXPECT_NEAR(grid.Columns[0].Width + grid.Columns[1].Width + 24, grid.width(), 1);
  // Every value's text, measured in the grid's font, must fit in the value column.
  const QFontMetrics metrics(grid.font());
  for (std::size_t row = 0; row < expected.size(); ++row)
    EXPECT_GE(grid.Columns[1].Width, metrics.horizontalAdvance(QString::fromStdString(GetProjectInfo(expected[row]))))
        << ProjectInfoDisplayNames[expected[row]];
}

// Version information with only a description: the two defaults add the company word and the
// program's name, so the page has three rows in the order of the names.
TEST_F(About, AProgramWithOnlyADescriptionListsThreeRows) {
  // The built-in values are saved so they can be restored at the end. Only EXPECT checks come
  // between, so the restore always runs.
  TProjectInfoValues built;
  for (std::size_t name = 0; name < ProjectInfoCount; ++name) built[name] = GetProjectInfo(TProjectInfoName(name));
  TProjectInfoValues resource;
  resource[piFileDescription] = "Level order of trees";
  // The version resource has a description only; the constructor's defaults supply the other two
  // rows.
  const TProjectInfo onlyDescription(ExeFileName, resource);
  for (std::size_t name = 0; name < ProjectInfoCount; ++name)
    SetProjectInfo(TProjectInfoName(name), onlyDescription.Values[name]);

  ShowAbout(Owner, false);
  // The rows keep the order of the names, not the order in which the values were filled.
  EXPECT_EQ(fAbout->InfoRows, (std::vector<TProjectInfoName>{piFileDescription, piCompanyName, piInternalName}));
  EXPECT_EQ(fAbout->DViewAbout->RowCount, 3);
  EXPECT_EQ(GridText(),
            "File Description\tLevel order of trees\r\nCompany Name\tMorvek\r\nInternal Name\ttreelevels\r\n");

  for (std::size_t name = 0; name < ProjectInfoCount; ++name) SetProjectInfo(TProjectInfoName(name), built[name]);
}

// 90061001 ms is 86400000 (one day) plus 3661001, which shows as 1 day, 1:01:01.001. 1536 bytes is
// 1.5 × 1024, shown as 1.5 KiB, and 3 × 1024 × 1024 is shown as 3 MiB.
TEST_F(About, StatisticsPageShowsTheCountersAndRunTimes) {
  const struct {
    std::uint32_t Runs;
    std::int64_t Total;
    std::uint32_t Reads;
    std::uint64_t ReadTotal;
    std::uint32_t Writes;
    std::uint64_t WriteTotal;
    const char* Text;
  } cases[] = {
      {3, 90061001, 1234567, 1536, 4321, 3 * 1024 * 1024,
       "Run Count\t3\r\nNow Run Time\t0:01:02\r\nTotal Run Time\t1 day, 1:01:01.001\r\nI/O Read Count\t1,234,567\r\n"
       "I/O Read Bytes\t1.5 KiB\r\nI/O Write Count\t4,321\r\nI/O Write Bytes\t3 MiB\r\n"},
  };
  Show();
  // A real click goes through the button's handler, which switches PageMode and the down states.
  QTest::mouseClick(fAbout->ButtonStatistics, Qt::LeftButton);
  EXPECT_EQ(fAbout->PageMode, 1);
  EXPECT_TRUE(fAbout->ButtonStatistics->Down());
  EXPECT_FALSE(fAbout->ButtonVersionInfo->Down());
  EXPECT_EQ(fAbout->DViewAbout->RowCount, StatisticsRowCount);
  // The I/O counters are program-wide, so they are saved here and put back after the cases.
  const std::uint32_t savedReads = ReadCount, savedWrites = WriteCount;
  const std::uint64_t savedReadBytes = ReadBytes, savedWriteBytes = WriteBytes;
  for (const auto& c : cases) {
    RunCount = c.Runs;
    RunTime = c.Total;
    ReadCount = c.Reads;
    ReadBytes = c.ReadTotal;
    WriteCount = c.Writes;
    WriteBytes = c.WriteTotal;
    // 61.6 s rounds to 62.
    StartTick = ClockMilliseconds() - 61600;
    // The grid text is read right after the globals are set, so the page shows their current
    // values.
    EXPECT_EQ(GridText(), c.Text);
  }
  ReadCount = savedReads;
  WriteCount = savedWrites;
  ReadBytes = savedReadBytes;
  WriteBytes = savedWriteBytes;
  // Going back to the version page brings the row count back to the number of listed names.
  QTest::mouseClick(fAbout->ButtonVersionInfo, Qt::LeftButton);
  EXPECT_EQ(fAbout->PageMode, 0);
  EXPECT_EQ(fAbout->DViewAbout->RowCount, std::int32_t(fAbout->InfoRows.size()));
}
// Stored statistics that are negative, non-numeric, beyond any 64-bit integer or at the signed
// 64-bit limits must still load and show every row label.
TEST_F(About, HandEditedStatisticsShowWithoutCrashing) {
  const char* stored[] = {"-5", "99999999999999999999999", "letters", "-9223372036854775808", "9223372036854775807"};
  Show();
  fAbout->SetPage(1);
  const std::uint32_t savedReads = ReadCount, savedWrites = WriteCount;
  const std::uint64_t savedReadBytes = ReadBytes, savedWriteBytes = WriteBytes;
  for (const char* value : stored) {
    // The file lies in GraphDir, so TearDown removes it. Each value gets its own settings object.
    TDIniFile settings(GraphDir + "settings.ini");
    std::string text = "[Statistics]\n";
    for (const char* key : {"RunCount", "RunTime", "ReadCount", "ReadBytes", "WriteCount", "WriteBytes"})
      text += std::string(key) + "=" + value + "\n";
    settings.AddText(text);
    // The -5 check below shows that this call loads the stored values into the counters the page
    // displays.
    RWStatistics(settings, false);
    fAbout->DViewAbout->Invalidate();
    fAbout->DViewAbout->repaint();
    const std::string shown = GridText();
    EXPECT_TRUE(shown.starts_with("Run Count\t")) << value << "\n" << shown;
    EXPECT_NE(shown.find("Total Run Time\t"), std::string::npos) << value;
    EXPECT_NE(shown.find("I/O Write Bytes\t"), std::string::npos) << value;
    if (std::string(value) == "-5") {
      // A negative byte count is shown as it stands, with the bytes unit, rather than as a scaled
      // size.
      EXPECT_NE(shown.find("I/O Read Bytes\t-5 bytes\r\n"), std::string::npos) << shown;
    }
  }
  ReadCount = savedReads;
  WriteCount = savedWrites;
  ReadBytes = savedReadBytes;
  WriteBytes = savedWriteBytes;
}

// By these cases, a logo under half the area in either direction is doubled, one wider or taller
// than the area is halved, and any other is kept. The 3×1 case shows the halved size keeps at
// least one pixel each way.
TEST_F(About, LogoSizeForThePictureArea) {
  const struct {
    QSize Logo, Area, Result;
  } cases[] = {
      {{100, 50}, {320, 180}, {200, 100}},
      {{400, 400}, {320, 180}, {200, 200}},
      {{160, 90}, {320, 180}, {160, 90}},
      {{320, 180}, {320, 180}, {320, 180}},
      // Small in one direction is enough to double, large in one to halve.
      {{300, 60}, {320, 180}, {600, 120}},
      {{330, 100}, {320, 180}, {165, 50}},
      {{1, 1}, {1, 1}, {1, 1}},
      {{3, 1}, {1, 1}, {1, 1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AboutLogoSize(c.Logo, c.Area), c.Result) << c.Logo.width() << "x" << c.Logo.height();
}

// Each case lists the files saved to the graphics folder and the one LoadLogo must choose. An
// empty choice means none qualifies and the 64×64 generated logo is used.
TEST_F(About, TheFirstLogoFileFoundElseAGeneratedOne) {
  const std::string internal = GetProjectInfo(piInternalName);
  const struct {
    std::vector<std::string> Files;
    std::string Found;
  } cases[] = {
      {{}, ""},
      {{internal + ".gif"}, internal + ".gif"},
      {{internal + ".png", "Logo.jpg"}, "Logo.jpg"},
      {{"Logo.ico", "Logo.png"}, "Logo.png"},
      {{"Logo.jpeg", "Logo.gif"}, "Logo.gif"},
      {{"Logo.bmp"}, ""},
  };
  ShowAbout(Owner, false);
  for (const auto& c : cases) {
    for (const std::string& file : c.Files) {
      // The icon file is written as junk rather than as a picture.
      if (file.ends_with(".ico"))
        std::ofstream(GraphDir + file, std::ios::binary) << "not an icon";
      else
        SavePicture(file, 90, 40);
    }
    fAbout->LoadLogo();
    EXPECT_EQ(fAbout->LogoFile, c.Found.empty() ? "" : GraphDir + c.Found) << c.Found;
    // A found logo is scaled to the picture area by the same rule as in the size test.
    const QSize expected = c.Found.empty() ? QSize(64, 64) : AboutLogoSize({90, 40}, fAbout->ImageAbout->size());
    EXPECT_EQ(QSize(fAbout->Logo.Width(), fAbout->Logo.Height()), expected) << c.Found;
    // Removing the case's files makes each case start from an empty folder.
    for (const std::string& file : c.Files) std::filesystem::remove(GraphDir + file);
  }
}

// A file with a logo's name that cannot be read as a picture is dropped: no file is recorded, and
// the generated logo is used.
TEST_F(About, AnUnreadableLogoGivesTheGeneratedOne) {
  std::ofstream(GraphDir + "Logo.png", std::ios::binary) << "no picture here";
  ShowAbout(Owner, false);
  EXPECT_EQ(QSize(fAbout->Logo.Width(), fAbout->Logo.Height()), QSize(64, 64));
  EXPECT_EQ(fAbout->LogoFile, "");
}

TEST_F(About, TheGeneratedLogoStyleFollowsTheRunCount) {
  ShowAbout(Owner, false);
  // The styles expected for run counts 0 to 6 repeat after five runs, so runs 5 and 6 match runs 0
  // and 1.
  const TColor colours[4] = {clBtnFace, clBlack, clBtnFace, clWhite};
  const std::uint8_t styles[] = {0, 2, 4, 12, 15, 0, 2};
  for (std::uint32_t runs = 0; runs < std::size(styles); ++runs) {
    RunCount = runs;
    // The fades round at random: both draw from the same state of the generator.
    const std::uint32_t seed = RandSeed;
    fAbout->LoadLogo();
    RandSeed = seed;
    TDBitmap expected;
    expected.SetSize(64, 64, clBtnFace);
    expected.GenerateRGB(styles[runs], colours, ef16);
    ASSERT_EQ(fAbout->Logo.Width(), 64);
    EXPECT_FALSE(fAbout->Logo.Transparent);
    // Four bytes per pixel are compared over all 64 × 64 pixels.
    EXPECT_EQ(std::memcmp(fAbout->Logo.Data(), expected.Data(), 64 * 64 * 4), 0) << "run count " << runs;
  }
}

// By the table, intensity rises as half the phase up to 16 at phase 32 (phase 10 gives 5) and
// holds through phase 93. It then falls as half the phases left until 124, so phase 100 gives (124
// - 100) / 2 = 12. The style steps once at phase 125 or later, and StyleSwitched stays set until
// an early phase of the next cycle clears it.
TEST_F(About, TheLogoFadesInAndOutAndTheStyleChangesOncePerCycle) {
  Show();
  const struct {
    std::int64_t Cycle, Phase;
    std::uint8_t Intensity, Style;
    bool Switched;
  } steps[] = {
      {0, 0, 0, 0, false},   {0, 1, 0, 0, false},    {0, 10, 5, 0, false},   {0, 32, 16, 0, false},
      {0, 33, 16, 0, false}, {0, 92, 16, 0, false},  {0, 93, 16, 0, false},  {0, 100, 12, 0, false},
      {0, 124, 0, 0, false}, {0, 125, 0, 1, true},   {0, 127, 0, 1, true},   {1, 0, 0, 1, false},
      {1, 64, 16, 1, false}, {1, 126, 0, 2, true},
      // Ten years of nanoseconds, where the clock times 32 would pass the 64-bit range.
      {80000000, 20, 10, 2, false}, {80000000, 125, 0, 3, true},
  };
  for (const auto& s : steps) {
    PaintAtPhase(s.Cycle, s.Phase);
    EXPECT_EQ(fAbout->LogoIntensity, s.Intensity) << s.Cycle << ":" << s.Phase;
    EXPECT_EQ(fAbout->AboutStyle, s.Style) << s.Cycle << ":" << s.Phase;
    EXPECT_EQ(fAbout->StyleSwitched, s.Switched) << s.Cycle << ":" << s.Phase;
  }
  // Phase 30 clears the switch flag, so phase 126 can step again; style 14 then wraps to 0.
  fAbout->AboutStyle = 14;
  PaintAtPhase(80000001, 30);
  PaintAtPhase(80000001, 126);
  EXPECT_EQ(fAbout->AboutStyle, 0);
}

// TimerEvent is called directly, so the spark is added without waiting for the real timer.
TEST_F(About, TheMouseLeavesSparksThatFallAndFade) {
  Show();
  TDImage& picture = *fAbout->ImageAbout;
  QTest::mouseMove(&picture, {40, 30});
  fAbout->TimerEvent();
  ASSERT_EQ(fAbout->Particles.Count(), 1);
  const TParticle first = *static_cast<const TParticle*>(fAbout->Particles.Get(0));
  EXPECT_EQ(first.X, 40);
  EXPECT_EQ(first.Y, 30);
  // A spark's life is drawn at random between 160 and 270.
  EXPECT_GE(first.Life, 160);
  EXPECT_LE(first.Life, 270);
  // Each paint moves a spark 2 pixels down, takes 10 from its life and lets it drift at most 2
  // pixels sideways.
  picture.repaint();
  const TParticle moved = *static_cast<const TParticle*>(fAbout->Particles.Get(0));
  EXPECT_EQ(moved.Y, 32);
  EXPECT_EQ(moved.Life, first.Life - 10);
  EXPECT_LE(std::abs(moved.X - 40), 2);
  // The longest life is 270, so at most 27 paints of 10 each end every spark.
  for (int frame = 0; frame < 27 && fAbout->Particles.Count() > 0; ++frame) {
    picture.Invalidate();
    picture.repaint();
  }
  EXPECT_EQ(fAbout->Particles.Count(), 0);

  // One near the bottom falls out of the picture before its life ends.
  QTest::mouseMove(&picture, {40, picture.height() - 2});
  fAbout->TimerEvent();
  picture.Invalidate();
  picture.repaint();
  EXPECT_EQ(fAbout->Particles.Count(), 0);
}

// Pressing on the picture drags the window and steps the style: left adds one with 14 wrapping to
// 0, right takes one with 0 wrapping to 14, and middle keeps it.
TEST_F(About, ThePictureMovesTheWindowAndStepsTheStyle) {
  Show();
  TfAbout& about = *fAbout;
  about.move(100, 100);
  QApplication::processEvents();
  const QPoint start = about.pos();
  const struct {
    Qt::MouseButton Button;
    std::uint8_t StyleBefore, StyleAfter;
  } presses[] = {
      {Qt::LeftButton, 0, 1}, {Qt::LeftButton, 14, 0}, {Qt::RightButton, 0, 14}, {Qt::RightButton, 5, 4},
      {Qt::MiddleButton, 7, 7},
  };
  for (const auto& p : presses) {
    about.AboutStyle = p.StyleBefore;
    // The window goes back to the start before each press, so every drag is measured from the same
    // place.
    about.move(start);
    QTest::mousePress(about.ImageAbout, p.Button, {}, {20, 20});
    EXPECT_EQ(about.AboutStyle, p.StyleAfter);
    QTest::mouseMove(about.ImageAbout, {50, 35});
    // The window follows, so the pointer stays over the same point of the picture.
    EXPECT_EQ(about.pos(), start + QPoint(30, 15));
    QTest::mouseRelease(about.ImageAbout, p.Button, {}, {20, 20});
    const QPoint released = about.pos();
    // After release, moving the mouse no longer moves the window.
    QTest::mouseMove(about.ImageAbout, {60, 60});
    EXPECT_EQ(about.pos(), released);
  }
}

TEST_F(About, ItsPlaceAndGridSettingsGoToTheSettingsFileAndComeBack) {
  const std::string name = GraphDir + "about.ini";
  TDIniFile settings(name);
  // Pointing the global IniFile at a local file makes the window save to and load from it.
  IniFile = &settings;
  ShowAbout(Owner, false);
  fAbout->DViewAbout->Columns[0].Width = 77;
  // Deleting the window writes its position and column widths.
  delete fAbout;
  EXPECT_TRUE(settings.ValueExists("fAbout", "Left"));
  EXPECT_TRUE(settings.ValueExists("fAbout", "Top"));
  EXPECT_EQ(settings.ReadNum("fAbout.DViewAbout", "Width0", 0), 77);
  // Width1 is written by hand to show that loading also reads values the window did not write
  // itself.
  settings.WriteNum("fAbout.DViewAbout", "Width1", 55);
  ShowAbout(Owner, false);
  EXPECT_EQ(fAbout->DViewAbout->Columns[0].Width, 77);
  EXPECT_EQ(fAbout->DViewAbout->Columns[1].Width, 55);
  // The window is deleted before IniFile is reset, so its settings are written while the local
  // file still exists.
  delete fAbout;
  IniFile = nullptr;
}
// By these cases, the open system information window is refreshed when at least a second has
// passed since the last refresh. At 1040 and 1960 less than a second has passed since 1000, while
// 2000 and 5100 each come a second or more after the previous refresh. A hidden window is never
// refreshed.
TEST_F(About, AnOpenSystemInformationWindowIsRefreshedOnceASecond) {
  Show();
  fSysInfo = new TfSysInfo(fAbout);
  fSysInfo->show();
  const struct {
    std::int64_t ClockMs;
    bool Refreshed;
  } events[] = {{1000, true}, {1040, false}, {1960, false}, {2000, true}, {5100, true}};
  for (const auto& e : events) {
    // The stale text shows whether this timer event rewrote the counter.
    fSysInfo->EditCounter->SetText("stale");
    fAbout->Timer1->Clock = e.ClockMs * (ClockFrequency / 1000);
    fAbout->TimerEvent();
    EXPECT_EQ(fSysInfo->EditCounter->Text() != "stale", e.Refreshed) << e.ClockMs;
  }
  fSysInfo->hide();
  fSysInfo->EditCounter->SetText("stale");
  fAbout->Timer1->Clock = 7 * ClockFrequency;
  fAbout->TimerEvent();
  EXPECT_EQ(fSysInfo->EditCounter->Text(), "stale");
}

TEST_F(About, SystemInfoOpensTheSystemInformationWindowModally) {
  Show();
  bool shown = false;
  // The button opens the window modally, so the check runs from a timer inside that loop, and OK
  // ends it.
  QTimer::singleShot(0, fAbout, [&] {
    shown = fSysInfo && fSysInfo->isVisible() && fSysInfo->windowModality() == Qt::ApplicationModal;
    if (fSysInfo) fSysInfo->ButtonOk->click();
  });
  // Closing after five seconds keeps a failure from hanging the run.
  QTimer::singleShot(5000, fAbout, [] {
    ADD_FAILURE() << "the system information window stayed open";
    if (fSysInfo) fSysInfo->close();
  });
  QTest::mouseClick(fAbout->ButtonSysInfo, Qt::LeftButton);
  EXPECT_TRUE(shown);
  ASSERT_NE(fSysInfo, nullptr);
  // Closing hides the system information window but keeps it, with its fields filled.
  EXPECT_FALSE(fSysInfo->isVisible());
  EXPECT_FALSE(fSysInfo->EditCPU->Text().empty());
}
}  // namespace

namespace {
// The web home page: what the message service and the log get.
class WebHomepage : public testing::Test {
 protected:
  // The test's log and message presenter are installed. The size of Ignores is recorded so that
  // only entries added by the test are counted.
  void SetUp() override {
    MainLog = &Log;
    MessagePresenter = &Presenter;
    Before = Ignores.size();
  }
  // The web value captured when the fixture was built is put back. The globals are cleared because
  // the log and presenter die with the fixture.
  void TearDown() override {
    SetProjectInfo(piWeb, Built);
    MessagePresenter = nullptr;
    MainLog = nullptr;
  }

  TRecordingLog Log;
  TScriptedPresenter Presenter;
  // This is initialised before SetUp and before the test changes the web value.
  const std::string Built = GetProjectInfo(piWeb);
  std::size_t Before = 0;
};

// Without a web address there is nothing for the shell to open: the user is told instead.
TEST_F(WebHomepage, WithoutAWebAddressTheUserIsToldAndNothingIsOpened) {
  // An empty web value is the case OpenWebHomepage reports instead of opening.
  SetProjectInfo(piWeb, "");
  OpenWebHomepage();
  EXPECT_EQ(Presenter.Texts, std::vector<std::string>{"This program has no web address."});
  // Exactly one new Ignores entry is made, with the warning type.
  ASSERT_EQ(Ignores.size(), Before + 1);
  EXPECT_EQ(Ignores.back().MsgType, mlWarning);
  EXPECT_TRUE(Log.Has("This program has no web address.", mlWarning));
  // Every hand-over to the shell is logged before it starts.
  for (const auto& entry : Log.Entries) EXPECT_FALSE(entry.first.starts_with("ShellExecute")) << entry.first;
}
}  // namespace

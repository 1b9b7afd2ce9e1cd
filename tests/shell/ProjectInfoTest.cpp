/*
 * Tests the table of project-information keys and display names, and how TProjectInfo fills its
 * values from a resource table and a program path: it normalises versions and fills an empty
 * company or internal name. It also checks the program's own values. It then tests the run
 * statistics that RWStatistics reads from and writes to a settings file's Statistics section. The
 * Statistics fixture saves the file layer's global read and write counters and puts them back
 * afterwards. Its Run helper stores text, reads the statistics, advances a fake clock, runs
 * optional work, writes the statistics and returns the saved file text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "../files/FilesFixture.h"
#include "FakeClock.h"
#include "files/uDIniFile.h"
#include "files/uFile.h"
#include "shell/uProjectInfo.h"

namespace {
TEST(ProjectInfo, KeysAndDisplayNames) {
  const struct {
    TProjectInfoName Name;
    const char *Key, *Display;
  } cases[] = {
      {piFileVersion, "FileVersion", "File Version"},
      {piFileDescription, "FileDescription", "File Description"},
      {piLegalCopyright, "LegalCopyright", "Legal Copyright"},
      {piCompanyName, "CompanyName", "Company Name"},
      {piInternalName, "InternalName", "Internal Name"},
      {piLegalTrademarks, "LegalTrademarks", "Legal Trademarks"},
      {piOriginalFilename, "OriginalFilename", "Original Filename"},
      {piProductName, "ProductName", "Product Name"},
      {piProductVersion, "ProductVersion", "Product Version"},
      {piAuthor, "Author", "Author"},
      {piEMail, "EMail", "EMail"},
      {piRelease, "Release", "Release"},
      {piWeb, "Web", "Web"},
  };
  // Thirteen entries each, so every name in the cases below indexes inside both tables.
  ASSERT_EQ(ProjectInfoKeys.size(), 13u);
  ASSERT_EQ(ProjectInfoDisplayNames.size(), 13u);
  for (const auto& c : cases) {
    EXPECT_EQ(ProjectInfoKeys[c.Name], c.Key);
    EXPECT_EQ(ProjectInfoDisplayNames[c.Name], c.Display);
  }
}

TEST(ProjectInfo, VersionsAreNormalised) {
  const struct {
    const char *File, *Product, *Result;
  } cases[] = {
      {"123", "1.2.3", "1.2.3.123"},
      {"1, 0, 0, 4", "", "1.0.0.4"},
      {"7", "", "7"},
      {"1.0", "2.0", "1.0"},
  };
  for (const auto& c : cases) {
    TProjectInfoValues resource;
    resource[piFileVersion] = c.File;
    resource[piProductVersion] = c.Product;
    EXPECT_EQ(TProjectInfo("/p/prog", resource).Values[piFileVersion], c.Result) << c.File << " " << c.Product;
  }
}

TEST(ProjectInfo, AnEmptyCompanyAndInternalNameTakeTheirDefaults) {
  TProjectInfoValues resource;
  resource[piFileDescription] = "Only a description";
  const TProjectInfo info("/opt/tools/prog.bin", resource);
  EXPECT_EQ(info.Values[piCompanyName], "Morvek");
  // The internal name is the program's file name without directory or extension:
  // "/opt/tools/prog.bin" gives "prog".
  EXPECT_EQ(info.Values[piInternalName], "prog");
  EXPECT_EQ(info.Values[piProductVersion], "");
  // Non-empty resource values replace both defaults.
  resource[piCompanyName] = "Other";
  resource[piInternalName] = "inner";
  const TProjectInfo named("/opt/tools/prog.bin", resource);
  EXPECT_EQ(named.Values[piCompanyName], "Other");
  EXPECT_EQ(named.Values[piInternalName], "inner");
}

TEST(ProjectInfo, TheProgramsOwnValues) {
  EXPECT_EQ(GetProjectInfo(piFileVersion), "1.0.0.0");
  EXPECT_EQ(GetProjectInfo(piProductVersion), "1.0.0.0");
  EXPECT_EQ(GetProjectInfo(piProductName), "Tree Levels");
  EXPECT_EQ(GetProjectInfo(piCompanyName), "Morvek");
  EXPECT_FALSE(GetProjectInfo(piInternalName).empty());
  EXPECT_EQ(GetProjectInfo(piWeb), TL_WEB);  // empty until we publish
  EXPECT_EQ(GetProjectInfo(piLegalTrademarks), "");
  EXPECT_EQ(GetProjectInfo(piOriginalFilename), "");
}
// The statistics of one run over a settings file on disk; the file layer's counters are the
// test's own and put back afterwards.
class Statistics : public FilesFixture {
 protected:
  void SetUp() override {
    FilesFixture::SetUp();
    // The four file-layer counters are globals, so they are copied here and restored in TearDown
    // to keep one test's traffic out of the next.
    Saved = {ReadCount, ReadBytes, WriteCount, WriteBytes};
    Name = Work + "settings.ini";
  }
  void TearDown() override {
    ReadCount = Saved.Reads;
    ReadBytes = Saved.ReadTotal;
    WriteCount = Saved.Writes;
    WriteBytes = Saved.WriteTotal;
    FilesFixture::TearDown();
  }

  // Starts over the file's content, runs for RunMs doing Work and ends: the file as written.
  std::string Run(const std::string& Stored, std::int64_t RunMs, const std::function<void()>& Work = {}) {
    {
      // The temporary stream truncates the file, writes Stored and closes at the end of this
      // statement, before the settings object loads it.
      std::ofstream(Name, std::ios::binary) << Stored;
      TDIniFile settings(Name);
      // Reading is where the run is counted, as RunCount is already 1 after reading an empty file.
      RWStatistics(settings, false);
      // StartTick comes from the fake clock, so the run time written below is exactly RunMs.
      StartTick = ClockMilliseconds();
      Clock.Advance(RunMs);
      if (Work) Work();
      RWStatistics(settings, true);
    }
    // The settings object has gone out of scope and saved itself, so this reload sees what was
    // written.
    TDIniFile written(Name);
    return written.Text();
  }

  // Field widths match the counters: 32-bit counts and 64-bit byte totals.
  struct {
    std::uint32_t Reads;
    std::uint64_t ReadTotal;
    std::uint32_t Writes;
    std::uint64_t WriteTotal;
  } Saved;
  std::string Name;
  TFakeClock Clock;
};

TEST_F(Statistics, AnEmptyFileGivesTheFirstRunAndTheRunTime) {
  // 90000 ms of fake time on an empty file gives one run of 90000 ms.
  const std::string text = Run("", 90000);
  EXPECT_EQ(RunCount, 1u);
  EXPECT_EQ(RunTime, 90000);
  TDIniFile written(Name);
  EXPECT_EQ(written.ReadString("Statistics", "Version", ""), "1.0.0.0") << text;
  EXPECT_EQ(written.ReadNum("Statistics", "RunCount", 0), 1) << text;
  EXPECT_EQ(written.ReadNum64("Statistics", "RunTime", 0), 90000) << text;
  for (const char* key : {"ReadCount", "ReadBytes", "WriteCount", "WriteBytes"})
    EXPECT_TRUE(written.ValueExists("Statistics", key)) << key;
}

TEST_F(Statistics, RunsAndTrafficAccumulateOverRuns) {
  // ReadBytes starts above 32 bits, so the total must be held in 64 bits.
  Run("[Statistics]\nVersion=0.9\nRunCount=41\nRunTime=1000\nReadCount=7\nReadBytes=5000000000\n"
      "WriteCount=3\nWriteBytes=12\n",
      2500, [this] {
        // std::ofstream bypasses the file layer, so only the read below is counted, and the write
        // counters stay at the stored 3 and 12.
        std::ofstream(Work + "ten.txt", std::ios::binary) << "0123456789";
        std::string text;
        ASSERT_TRUE(ReadStringFromFile(Work + "ten.txt", text));
      });
  EXPECT_EQ(StatisticsVersion, "1.0.0.0");
  TDIniFile written(Name);
  EXPECT_EQ(written.ReadNum("Statistics", "RunCount", 0), 42);
  // 1000 stored plus 2500 run gives 3500.
  EXPECT_EQ(written.ReadNum64("Statistics", "RunTime", 0), 3500);
  // The file layer counts on from the stored values.
  // The file layer reads in pieces, a probe for a byte-order mark first.
  EXPECT_GT(written.ReadNum64("Statistics", "ReadCount", 0), 7);
  EXPECT_GE(written.ReadNum64("Statistics", "ReadBytes", 0), 5000000010);
  EXPECT_EQ(written.ReadNum64("Statistics", "WriteCount", 0), 3);
  EXPECT_EQ(written.ReadNum64("Statistics", "WriteBytes", 0), 12);
}

// Without Statistics keys a second read still leaves RunCount at 1, and with no Version key
// StatisticsVersion stays empty.
TEST_F(Statistics, AReloadDoesNotCountTheRunTwiceOverMissingKeys) {
  std::ofstream(Name, std::ios::binary) << "";
  TDIniFile settings(Name);
  RWStatistics(settings, false);
  RWStatistics(settings, false);
  EXPECT_EQ(RunCount, 1u);
  EXPECT_EQ(StatisticsVersion, "");
}

TEST_F(Statistics, HandEditedValuesAreReadAndWrittenWithoutOverflow) {
  constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
  // Runs wrap in 32 bits while the run time saturates: "-5" becomes 4294967291 and then 4294967292
  // after the run. 4294967295 plus one wraps to 0. 99999999999 is 1215752191 mod 2^32, giving
  // 1215752192. 9223372036854775000 plus 90000 stops at the int64 maximum, and the minimum minus
  // 10 stops at the minimum.
  const struct {
    const char *RunCount, *RunTime;
    std::int64_t RunMs;
    std::uint32_t Runs;
    std::int64_t Total;
  } cases[] = {
      {"-5", "-5000", 1000, 4294967292u, -4000},
      {"letters", "letters", 1000, 1, 1000},
      {"4294967295", "9223372036854775807", 1000, 0, Max},
      {"99999999999", "9223372036854775000", 90000, 1215752192u, Max},
      {"1", "-9223372036854775808", -10, 2, Min},
  };
  for (const auto& c : cases) {
    Run(std::string("[Statistics]\nRunCount=") + c.RunCount + "\nRunTime=" + c.RunTime + "\n", c.RunMs);
    EXPECT_EQ(RunCount, c.Runs) << c.RunCount;
    EXPECT_EQ(RunTime, c.Total) << c.RunTime;
  }
}
}  // namespace

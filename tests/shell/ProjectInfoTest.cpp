#include <gtest/gtest.h>

#include <string>

#include "shell/uProjectInfo.h"

namespace {
TEST(ProjectInfo, KeysAndDisplayNames) {
  const struct {
    TProjectInfoName Name;
    const char *Key, *Display;
  } cases[] = {
      {piFileVersion, "FileVersion", "File Version"},
      {piLegalCopyright, "LegalCopyright", "Legal Copyright"},
      {piOriginalFilename, "OriginalFilename", "Original Filename"},
      {piEMail, "EMail", "EMail"},
      {piWeb, "Web", "Web"},
  };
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
  EXPECT_EQ(info.Values[piInternalName], "prog");
  EXPECT_EQ(info.Values[piProductVersion], "");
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
}  // namespace

#include "shell/uProjectInfo.h"

#include "core/uStrings.h"
#include "files/uFiles.h"

const TArrayOfString ProjectInfoKeys = EnumNamesRaw(ProjectInfoIds);
const TArrayOfString ProjectInfoDisplayNames = EnumNames(ProjectInfoIds);

namespace {
constexpr const char* CompanyWord = "Morvek";

// Version numbers may be written "1, 0, 0, 4"; a file version without a point is a build number
// of the product version.
void NormalizeVersions(TProjectInfoValues& Values) {
  for (const TProjectInfoName version : {piFileVersion, piProductVersion}) Replace(Values[version], ", ", ".");
  std::string& file = Values[piFileVersion];
  const std::string& product = Values[piProductVersion];
  if (file.find('.') == std::string::npos && product.find('.') != std::string::npos) file = product + "." + file;
}
}  // namespace

TProjectInfoValues BuiltInProjectInfo() {
  TProjectInfoValues values;
  values[piFileVersion] = TL_VERSION;
  values[piProductVersion] = TL_VERSION;
  values[piFileDescription] = TL_FILE_DESCRIPTION;
  values[piProductName] = TL_PRODUCT_NAME;
  values[piLegalCopyright] = TL_LEGAL_COPYRIGHT;
  values[piAuthor] = TL_AUTHOR;
  values[piEMail] = TL_EMAIL;
  values[piWeb] = TL_WEB;
  values[piRelease] = TL_RELEASE;
  return values;
}

TProjectInfo::TProjectInfo(std::string FileName, TProjectInfoValues Resource)
    : Values(std::move(Resource)), FileName(std::move(FileName)) {
  NormalizeVersions(Values);
  if (Values[piCompanyName].empty()) Values[piCompanyName] = CompanyWord;
  if (Values[piInternalName].empty()) Values[piInternalName] = DelFileExt(NamePart(this->FileName));
}

namespace {
TProjectInfo& ProgramInfo() {
  static TProjectInfo info(ExeFileName.empty() ? ExecutablePath() : ExeFileName, BuiltInProjectInfo());
  return info;
}
}  // namespace

const std::string& GetProjectInfo(TProjectInfoName Name) { return ProgramInfo().Values[Name]; }

void RWStatistics(TDIniFile& /*IniFile*/, bool /*Save*/) {}

void SetProjectInfo(TProjectInfoName Name, std::string Value) { ProgramInfo().Values[Name] = std::move(Value); }

/*
 * Holds the program's version information and its run statistics. ProgramInfo builds one
 * TProjectInfo from the build's values on the first call, so GetProjectInfo and SetProjectInfo
 * work on the same values. RWStatistics reads the counters from the settings file at start. When
 * saving, it writes a run time that adds this run to the total read at start.
 */
#include "shell/uProjectInfo.h"

#include <limits>

#include "core/uStrings.h"
#include "files/uDIniFile.h"
#include "files/uFile.h"
#include "files/uFiles.h"
#include "platform/Clock.h"

const TArrayOfString ProjectInfoKeys = EnumNamesRaw(ProjectInfoIds);
const TArrayOfString ProjectInfoDisplayNames = EnumNames(ProjectInfoIds);

std::uint32_t RunCount = 0;
std::int64_t RunTime = 0;
std::int64_t StoredRunTime = 0;
// Set when the statics are initialized, so run time counts from program start.
std::int64_t StartTick = ClockMilliseconds();
std::string StatisticsVersion;

namespace {
constexpr const char* CompanyWord = "Morvek";
constexpr const char* StatisticsSection = "Statistics";

// Version numbers may be written "1, 0, 0, 4"; a file version without a point is a build number
// of the product version.
void NormalizeVersions(TProjectInfoValues& Values) {
  for (const TProjectInfoName version : {piFileVersion, piProductVersion}) Replace(Values[version], ", ", ".");
  std::string& file = Values[piFileVersion];
  const std::string& product = Values[piProductVersion];
  if (file.find('.') == std::string::npos && product.find('.') != std::string::npos) file = product + "." + file;
}

// Counters are stored as 64-bit numbers; a hand-edited value out of a counter's range wraps.
template <class Counter>
void RWCounter(TDIniFile& IniFile, const char* Key, Counter& Value, bool Save) {
  if (Save)
    IniFile.WriteNum64(StatisticsSection, Key, std::int64_t(Value));
  else
    Value = IniFile.ReadNum64(StatisticsSection, Key, 0);
}

// A hand-edited total near the limit stays there instead of overflowing.
std::int64_t SaturatedSum(std::int64_t A, std::int64_t B) {
  std::int64_t sum;
  if (!__builtin_add_overflow(A, B, &sum)) return sum;
  // An overflow with a positive B can only have passed the maximum; any other overflow passed the
  // minimum.
  return B > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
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
  // this-> names the member: the parameter of the same name was moved from in the initializer
  // list.
  if (Values[piInternalName].empty()) Values[piInternalName] = DelFileExt(NamePart(this->FileName));
}

namespace {
TProjectInfo& ProgramInfo() {
  // Built once, on the first call, from the running file's name or, when that is empty, the
  // executable's path.
  static TProjectInfo info(ExeFileName.empty() ? ExecutablePath() : ExeFileName, BuiltInProjectInfo());
  return info;
}
}  // namespace

const std::string& GetProjectInfo(TProjectInfoName Name) { return ProgramInfo().Values[Name]; }

std::int64_t NowRunTime() { return ClockMilliseconds() - StartTick; }

void RWStatistics(TDIniFile& IniFile, bool Save) {
  // Based on the total read at start, not the last one saved, so saving twice in a run does not
  // count the run's first part twice.
  if (Save) RunTime = SaturatedSum(StoredRunTime, NowRunTime());
  IniFile.RWText(StatisticsSection, "Version", StatisticsVersion, Save, "", GetProjectInfo(piProductVersion));
  RWCounter(IniFile, "RunCount", RunCount, Save);
  RWCounter(IniFile, "RunTime", RunTime, Save);
  RWCounter(IniFile, "ReadCount", ReadCount, Save);
  RWCounter(IniFile, "ReadBytes", ReadBytes, Save);
  RWCounter(IniFile, "WriteCount", WriteCount, Save);
  RWCounter(IniFile, "WriteBytes", WriteBytes, Save);
  if (Save) return;
  // Only after reading: this start is counted, and the total just read becomes the base for later
  // saves.
  ++RunCount;
  StoredRunTime = RunTime;
}

void SetProjectInfo(TProjectInfoName Name, std::string Value) { ProgramInfo().Values[Name] = std::move(Value); }

// What this program is: version numbers, names and the project's addresses, by name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/uTypes.h"

class TDIniFile;

enum TProjectInfoName : std::uint8_t {
  piFileVersion,
  piFileDescription,
  piLegalCopyright,
  piCompanyName,
  piInternalName,
  piLegalTrademarks,
  piOriginalFilename,
  piProductName,
  piProductVersion,
  piAuthor,
  piEMail,
  piRelease,
  piWeb
};

inline constexpr std::size_t ProjectInfoCount = piWeb + 1;

inline constexpr std::array<const char*, ProjectInfoCount> ProjectInfoIds = {
    "piFileVersion", "piFileDescription", "piLegalCopyright", "piCompanyName", "piInternalName",
    "piLegalTrademarks", "piOriginalFilename", "piProductName", "piProductVersion", "piAuthor",
    "piEMail", "piRelease", "piWeb"};

// FileVersion, EMail, ...: how each value is keyed in the program's version information.
extern const TArrayOfString ProjectInfoKeys;
// File Version, EMail, ...: as shown to the user.
extern const TArrayOfString ProjectInfoDisplayNames;

using TProjectInfoValues = std::array<std::string, ProjectInfoCount>;

// The version information the build gave this program.
TProjectInfoValues BuiltInProjectInfo();

class TProjectInfo {
 public:
  // Takes the version information of FileName as Resource holds it, then fills the defaults of
  // an empty company (the company word) and internal name (the file's name without extension).
  TProjectInfo(std::string FileName, TProjectInfoValues Resource);

  TProjectInfoValues Values;
  const std::string FileName;
};

// The program file's information, read on the first call.
const std::string& GetProjectInfo(TProjectInfoName Name);
// What the user is told where the web address is needed and piWeb is empty.
inline constexpr const char* NoWebAddressText = "This program has no web address.";

// Run statistics, kept in section "Statistics" of the settings file across runs. Run times are
// milliseconds of the 64-bit monotonic clock, which does not wrap as a 32-bit tick count would.
extern std::uint32_t RunCount;
// All runs up to the last save.
extern std::int64_t RunTime;
// RunTime as read at start.
extern std::int64_t StoredRunTime;
// ClockMilliseconds() when the program started.
extern std::int64_t StartTick;
// The product version of the program that last saved the statistics.
extern std::string StatisticsVersion;

// Milliseconds since StartTick.
std::int64_t NowRunTime();

// Reading counts this start and takes the file traffic of earlier runs into the file layer's
// counters; writing adds this run's time to the total. Missing keys read as 0 or empty.
void RWStatistics(TDIniFile& IniFile, bool Save);

// Tests point the web address at a server of their own.
void SetProjectInfo(TProjectInfoName Name, std::string Value);

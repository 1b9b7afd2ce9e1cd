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

// Inert until the run statistics are built: reads and writes nothing.
void RWStatistics(TDIniFile& IniFile, bool Save);

// Tests point the web address at a server of their own.
void SetProjectInfo(TProjectInfoName Name, std::string Value);

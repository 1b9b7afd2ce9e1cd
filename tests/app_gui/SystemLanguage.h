// A language as the system names it, for one test: LC_ALL set and the program's folder at our
// resources, where a dictionary finds its files as it would beside the program; both put back
// when the object ends.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "files/uFiles.h"

class TSystemLanguage {
 public:
  explicit TSystemLanguage(const char* Locale) : FSavedProgramDir(ProgramDir) {
    if (const char* lcAll = std::getenv("LC_ALL")) FSavedLcAll = lcAll;
    ProgramDir = TL_SOURCE_DIR "/resources/";
    setenv("LC_ALL", Locale, 1);
  }
  ~TSystemLanguage() {
    ProgramDir = FSavedProgramDir;
    if (FSavedLcAll)
      setenv("LC_ALL", FSavedLcAll->c_str(), 1);
    else
      unsetenv("LC_ALL");
  }
  TSystemLanguage(const TSystemLanguage&) = delete;
  TSystemLanguage& operator=(const TSystemLanguage&) = delete;

 private:
  std::string FSavedProgramDir;
  std::optional<std::string> FSavedLcAll;
};

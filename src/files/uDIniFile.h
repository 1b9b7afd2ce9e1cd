// The settings file. For now only the form-placement operation exists, and it keeps nothing:
// the sections, the typed operations and the file itself come with the settings work.
#pragma once

#include <string>

class TDForm;

class TDIniFile {
 public:
  explicit TDIniFile(std::string FileName) : FileName(std::move(FileName)) {}
  // Reads (Save false) or writes the form's window state, size and position.
  void RWFormPos(TDForm& Form, bool Save);

  const std::string FileName;
};

// Exists while the program runs.
extern TDIniFile* IniFile;

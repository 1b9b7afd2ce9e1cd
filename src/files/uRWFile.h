// A file kept in memory, read and written as a whole.
#pragma once

#include <string>

class TRWFile {
 public:
  virtual ~TRWFile() = default;

  const std::string& FileName() const { return FFileName; }
  // A different name (exact comparison) is stored and read at once.
  void SetFileName(const std::string& Name);
  void Load() { RW(false); }
  // Reads the whole object from its file (Save false) or writes it.
  virtual void RW(bool Save) = 0;

 protected:
  std::string FFileName;
};

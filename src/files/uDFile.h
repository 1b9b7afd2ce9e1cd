// A file kept in memory that saves itself periodically and is reloaded when another program
// changed it.
#pragma once

#include <memory>
#include <string>

#include "files/uRWFile.h"
#include "platform/RepeatingTimer.h"

class TDFile : public TRWFile {
 public:
  // The timer starts at once; the file is read when first used.
  explicit TDFile(const std::string& FileName);
  ~TDFile() override;

  static constexpr int SaveInterval = 60000;

  // Writes the file and watches it again from the time of that write, so that the program's own
  // saves never count as outside changes. A tick during a save (a question's modal loop lets
  // the next one in) does nothing, nor one while the user is asked whether to reload the file.
  void AutoSave();

 private:
  std::unique_ptr<TRepeatingTimer> FTimer;
  bool FSaving = false;
};

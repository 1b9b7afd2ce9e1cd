// The log sink every floor writes through. The log file unit installs its log in MainLog at
// start-up; until then, and after shut-down, entries are dropped.
#pragma once

#include <atomic>
#include <string>

#include "core/uTypes.h"

class TLogger {
 public:
  virtual ~TLogger() = default;
  // Stamped with the current local date and time.
  virtual void Add(const std::string& Line, TMessageLevel Level) = 0;
  // Time is the system's day count (days since 1899-12-30, fraction = time of day).
  virtual void Add(const std::string& Line, TMessageLevel Level, double Time) = 0;

  // Entries below it are dropped. Here rather than in the file log, so that LogLevelEnabled
  // answers for any log the program is given; any thread may read it while the menu sets it.
  std::atomic<TMessageLevel> LoggingLevel{mlInformation};
};

// Null before start-up and after shut-down; entries are then dropped.
extern TLogger* MainLog;

void MainLogAdd(const std::string& Line, TMessageLevel Level);
// Whether an entry of Level would be written: lets callers skip building long debug texts.
bool LogLevelEnabled(TMessageLevel Level);

// Held while this thread writes to a log: the file layer logs its own operations, which would
// re-enter the log. Per thread, so that other threads' entries still arrive meanwhile.
class TLogWriteGuard {
 public:
  TLogWriteGuard();
  ~TLogWriteGuard();
  TLogWriteGuard(const TLogWriteGuard&) = delete;
  TLogWriteGuard& operator=(const TLogWriteGuard&) = delete;

  // This thread is inside a log's write.
  static bool Active();

 private:
  const bool FOuter;
};

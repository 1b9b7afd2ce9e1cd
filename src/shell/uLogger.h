// The interface every log implements.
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

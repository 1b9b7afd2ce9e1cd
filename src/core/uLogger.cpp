/*
 * Forwards entries to the logger installed in MainLog, and marks per thread when that thread is
 * inside a log write.
 */
#include "core/uLogger.h"

TLogger* MainLog = nullptr;

namespace {
thread_local bool WritingLog = false;
}  // namespace

TLogWriteGuard::TLogWriteGuard() : FOuter(WritingLog) { WritingLog = true; }
// Restores the outer value, so nested guards unwind correctly.
TLogWriteGuard::~TLogWriteGuard() { WritingLog = FOuter; }
bool TLogWriteGuard::Active() { return WritingLog; }

void MainLogAdd(const std::string& Line, TMessageLevel Level) {
  if (MainLog) MainLog->Add(Line, Level);
}

bool LogLevelEnabled(TMessageLevel Level) { return MainLog && !WritingLog && Level >= MainLog->LoggingLevel; }

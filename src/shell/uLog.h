// The program's one log and the entry point everybody writes through.
#pragma once

#include <string>

#include "core/uTypes.h"
#include "shell/uLogger.h"

// Null before start-up and after shut-down; entries are then dropped.
extern TLogger* MainLog;

void MainLogAdd(const std::string& Line, TMessageLevel Level);

#include "shell/uLog.h"

TLogger* MainLog = nullptr;

void MainLogAdd(const std::string& Line, TMessageLevel Level) {
  if (MainLog) MainLog->Add(Line, Level);
}

#include "files/uDIniFile.h"

TDIniFile* IniFile = nullptr;

void TDIniFile::RWFormPos(TDForm& /*Form*/, bool /*Save*/) {}

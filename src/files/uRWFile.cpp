/*
 * Changing the file name re-reads the object from the new file through RW(false).
 */
#include "files/uRWFile.h"

void TRWFile::SetFileName(const std::string& Name) {
  if (Name == FFileName) return;
  FFileName = Name;
  RW(false);
}

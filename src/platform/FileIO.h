// Whole-file access on POSIX descriptors.
#pragma once

#include <string>

#include "platform/LargeBuffer.h"

// Reads the whole file ("-" is standard input) into Bytes; returns 0 or the errno of the failure.
int ReadWholeFile(const std::string& Path, TLargeBuffer& Bytes);

// Handing a file, folder or web address to the desktop to open.
#pragma once

#include <string>

// Opens FileName (variables expanded) with the desktop's program for it, on a worker thread;
// a failure asks Retry on the main thread unless shutdown began.
void ShellExecuteOpen(const std::string& FileName);

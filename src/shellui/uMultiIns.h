// One running instance per installation: a later start hands its command line to the running
// one over a local socket and ends.
#pragma once

#include <functional>
#include <string>

// A peer that sends nothing for this long is dropped, so that it cannot hold a connection open;
// tests shorten it.
extern int HandoverStallMs;

// The internal name and 16 hexadecimal digits of a hash of the program file's path, so that
// copies in two directories run side by side.
std::string InstanceName(const std::string& ExePath);
// XDG_RUNTIME_DIR when it is ours and private, else AppTempDir; empty when neither is.
std::string InstanceDir();

// False when another instance of this installation runs and has taken CommandLine; the caller
// then ends at once. A guard that cannot be made is reported and the program runs without it.
bool InitInstance(const std::string& CommandLine);
// From now on hand-overs go to Reader in the order they came, on the main thread; those that came
// before wait until this call.
void AcceptHandovers(std::function<void(const std::string&)> Reader);
// Takes no more hand-overs; the lock stays held until the process ends, so that a later start
// waits for this one's shutdown.
void FreeInstance();

// File access on POSIX descriptors. Every call that can fail returns 0 or the errno of the failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/LargeBuffer.h"

enum TOpenAccess : std::uint8_t { oaRead, oaWrite, oaReadWrite };

// A file that is not regular (a named pipe, a device, a socket) could keep a read, a write or the
// open itself waiting without end. OpenFile refuses one with a code of these, above every errno.
enum TNotRegular : int { nrNamedPipe = 0x10000, nrCharDevice, nrBlockDevice, nrSocket, nrOther };
bool IsNotRegular(int Code);
// What the file is instead, for the user: "a named pipe".
std::string_view NotRegularKind(int Code);
// 0 when Path is a regular file or missing, EISDIR for a directory, else the TNotRegular code of
// what it is. Opens nothing, so it never waits.
int NotRegularFile(const std::string& Path);

// Reads the whole file ("-" is standard input) into Bytes; returns 0 or the errno of the failure.
// Pipes are read as they come: a tree file may be streamed.
int ReadWholeFile(const std::string& Path, TLargeBuffer& Bytes);

// Opens regular files only, never waiting on a pipe (checked on the opened descriptor). A write
// open takes an exclusive advisory lock without waiting (EWOULDBLOCK while another process writes
// the file). Create makes a missing file; a directory is refused with EISDIR.
int OpenFile(const std::string& Path, TOpenAccess Access, bool Create, int& Descriptor);
// Loops until Count bytes or the end of the file; Got says how many came, also on failure.
int ReadFull(int Descriptor, void* Into, std::size_t Count, std::size_t& Got);
int WriteFull(int Descriptor, const void* From, std::size_t Count, std::size_t& Done);
int SeekFile(int Descriptor, std::int64_t Offset);
int FileSizeOf(int Descriptor, std::int64_t& Size);
// Ends the file at the current offset.
int TruncateFile(int Descriptor);
int SyncFile(int Descriptor);
// The last-write time becomes now; the last-access time stays.
int TouchFile(int Descriptor);
// The descriptor is released also when this fails.
int CloseFile(int Descriptor);
void AdviseSequential(int Descriptor);

/*
 * Wraps a file handle with one buffer window used to read lines and write bytes. It hides a
 * charset mark from read positions, and global counters count successful block reads and writes.
 * In write modes with Protection on, the work goes to a temporary copy, which Close syncs and then
 * moves over the target; a write failure, a close error or a forced close leaves the target as it
 * was. A failed platform call goes through Retry, which repeats it only when ReportErrors is set
 * and IOErrorRetry agrees. Write and ReadLine go through the window, and FlushWindow writes its
 * dirty range before the window moves, the file is truncated or the file is closed.
 */
#include "files/uFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/uLogger.h"
#include "core/uMsg.h"
#include "core/uOutputFormat.h"
#include "files/uCharset.h"
#include "files/uFiles.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"

// Shared by all files and atomic, so reads and writes on different threads can all add to them.
std::atomic<std::uint32_t> ReadCount = 0;
std::atomic<std::uint64_t> ReadBytes = 0;
std::atomic<std::uint32_t> WriteCount = 0;
std::atomic<std::uint64_t> WriteBytes = 0;

namespace {
std::string Count(std::uint64_t N) { return NumberToText(std::int64_t(N), 0, ofPlain); }

TOpenAccess AccessOf(TFileMode Mode) {
  switch (Mode) {
    case fmReadOnly: return oaRead;
    case fmRewrite:
    case fmAppend: return oaWrite;
    case fmReadAndWrite: return oaReadWrite;
  }
  // Reached only by a value outside the enumeration.
  return oaRead;
}

// Appends Count bytes, leaving out every CR.
void AppendWithoutCR(std::string& Line, const char* From, std::size_t Count) {
  const char* end = From + Count;
  while (From < end) {
    // Every CR is removed, not only one before LF, so "a\rb" gives "ab".
    const char* cr = static_cast<const char*>(std::memchr(From, '\r', std::size_t(end - From)));
    const char* stop = cr ? cr : end;
    Line.append(From, std::size_t(stop - From));
    From = cr ? cr + 1 : end;
  }
}

const std::string UnsupportedCharset = "Unsupported charset in file %1";
}  // namespace

TFile::~TFile() {
  if (!Opened()) return;
  Warning("Forcing close of file %1.", {FTempFileName});
  // Forced, so a protected rewrite is not committed and the target is left unchanged.
  Close(true, true);
}

bool TFile::Open(const std::string& FileName, TFileMode Mode, std::uint32_t Flags) {
  if (Opened()) {
    Warning("Forcing close file %1.", {FileName});
    // Also forced: the earlier file's protected work is dropped.
    Close(true, false);
  }
  FFileName = FileName;
  FFilePos = 0;
  FMode = Mode;
  ResetWindow();
  FBuffer.reset();
  FBufferSize = WindowSize;
  FHeaderSize = 0;
  FWriteFailed = false;
  // Only the writing modes that can destroy content are protected; reading and appending work on
  // the file itself.
  FProtected = Protection && (Mode == fmRewrite || Mode == fmReadAndWrite);
  if (FProtected) {
    const std::string target = ExpandDir(FileName);
    // Without a usable AppTempDir the copy waits beside the target. The process number and a
    // running number keep apart two rewrites of one name: two instances, or two directories.
    static std::atomic<unsigned> rewrites{0};
    const std::string tempDir = AppTempDir.empty() ? DirectoryPart(target) : AppTempDir;
    // Copies left by ended processes would pile up: their names never come again.
    RemoveAbandonedCopies(tempDir, NamePart(FileName));
    RemoveAbandonedSiblings(target);
    FTempFileName = RewriteCopyName(tempDir, NamePart(FileName), ++rewrites);
    // A file left over under the new name is removed before use.
    if (FileExists(FTempFileName)) DeleteFileEx(FTempFileName);
    // The copy must start with the target's content, so that reads and partial writes see it.
    if (Mode == fmReadAndWrite && FileExists(target)) CopyFileRetry(target, FTempFileName, false);
  } else {
    FTempFileName = ExpandDir(FileName);
  }
  MainLogAdd("Opening for " + FileModeNames[Mode] + " " + FTempFileName, mlDebug);
  if (!OpenHandle()) return false;
  if (Flags & FILE_FLAG_SEQUENTIAL_SCAN) AdviseSequential(FHandle);
  FFileSize = GetFileSizeRetry(FHandle);
  // The handle is closed directly, because Close would flush and commit.
  if (FFileSize < 0) {
    CloseFile(FHandle);
    FHandle = -1;
    return false;
  }
  switch (Mode) {
    case fmRewrite:
      // At position 0 this empties the file; on failure the forced close leaves the target
      // untouched.
      if (!Truncate()) {
        Close(false, true);
        return false;
      }
      if (!(Flags & FILE_FLAG_NO_SIGNATURE)) WriteSignature();
      break;
    case fmAppend:
      // An existing file keeps its content and gets no second mark; only an empty one starts with
      // a mark.
      if (FFileSize > 0)
        SeekEnd();
      else if (!(Flags & FILE_FLAG_NO_SIGNATURE))
        WriteSignature();
      break;
    case fmReadOnly:
    case fmReadAndWrite:
      if (!(Flags & (FILE_FLAG_NO_BUFFERING | FILE_FLAG_NO_SIGNATURE))) DetectSignature();
      break;
  }
  return true;
}

bool TFile::OpenHandle() {
  for (;;) {
    const int error = OpenFile(FTempFileName, AccessOf(FMode), FMode != fmReadOnly, FHandle);
    if (error == 0) return true;
    if (!Retry(error)) return false;
  }
}

void TFile::DetectSignature() {
  char head[4] = {' ', ' ', ' ', ' '};
  Charset = DefaultCharset;
  // The space padding keeps a file shorter than four bytes from matching on unset bytes. The first
  // matching entry wins.
  if (BlockRead(head, std::size_t(std::min<std::int64_t>(4, FFileSize)))) {
    for (std::size_t c = fcUTF8; c < FileSignatures.size(); ++c) {
      const std::string_view signature = FileSignatures[c];
      if (std::string_view(head, signature.size()) != signature) continue;
      Charset = TFileCharset(c);
      // Seek adds FHeaderSize, so positions and FFileSize from here on count only the bytes after
      // the mark.
      FHeaderSize = std::int64_t(signature.size());
      FFileSize -= FHeaderSize;
      break;
    }
  }
  SeekBegin();
}

bool TFile::WriteSignature() {
  const std::string_view signature = FileSignatures[Charset < FileSignatures.size() ? Charset : fcAnsi];
  // BlockWrite moves FFilePos past the mark while FHeaderSize stays 0, so in write modes positions
  // include the mark.
  return signature.empty() || BlockWrite(signature.data(), signature.size());
}

bool TFile::Close(bool ChangeFileTime, bool Forced) {
  if (!Opened()) {
    Warning("Cannot again close file %1.", {FTempFileName});
    return false;
  }
  MainLogAdd("Closing " + FTempFileName, mlDebug);
  // Buffered bytes must reach the handle before the time is changed and before the handle is
  // closed.
  FlushWindow();
  ResetWindow();
  FBuffer.reset();
  if (ChangeFileTime && FMode != fmReadOnly)
    while (const int error = TouchFile(FHandle))
      if (!Retry(error)) break;
  // A forced close never commits, so a failure path can close without replacing the target.
  const bool commit = FProtected && !Forced;
  // The copy must be complete on disk before it can take the target's place.
  if (commit && !FWriteFailed)
    while (const int error = SyncFile(FHandle))
      if (!Retry(error)) {
        FWriteFailed = true;
        break;
      }
  const int error = CloseFile(FHandle);
  FHandle = -1;
  if (error != 0) {
    // The descriptor is gone whatever happened, so there is nothing to retry.
    FLastError = error;
    if (ReportErrors) IOError(FTempFileName, error);
    return false;
  }
  // Returns whether the target was really replaced.
  if (commit) return Commit();
  if (DeleteAfterClose) DeleteFileEx(ExpandDir(FFileName));
  return true;
}

bool TFile::Retry(int Error) {
  FLastError = Error;
  // Without ReportErrors, every failure ends the operation at once, and FLastError still records
  // it.
  return ReportErrors && IOErrorRetry(FTempFileName, Error);
}

bool TFile::Commit() {
  const std::string target = ExpandDir(FFileName);
  bool done = false;
  // A target directory that no longer exists is reported as ENOENT, and nothing is replaced.
  if (!DirectoryExists(DirectoryPart(target))) {
    IOError(FFileName, ENOENT);
  } else if (FWriteFailed) {
    MainLogAdd("Kept " + target + " unchanged after a failed write", mlError);
  } else if (DeleteAfterClose) {
    // The file would be deleted anyway, so the target is not replaced and the close counts as
    // done.
    done = true;
  } else {
    MainLogAdd("Replace file \"" + target + "\" with \"" + FTempFileName + "\"", mlDebug);
    int error;
    while ((error = ReplaceFile(FTempFileName, target)) != 0)
      if (!IOErrorRetry(target, error)) break;
    done = error == 0;
  }
  // Reached on every branch, so the copy never outlives the close.
  DeleteFileEx(FTempFileName);
  return done;
}

bool TFile::Seek(std::int64_t Pos) {
  for (;;) {
    // With a 3-byte mark, Seek(10) goes to byte 13 on disk.
    const int error = SeekFile(FHandle, Pos + FHeaderSize);
    if (error == 0) break;
    if (!Retry(error)) return false;
  }
  FFilePos = Pos;
  return true;
}

bool TFile::BlockRead(void* Buffer, std::size_t Count) {
  std::size_t got = 0;
  for (;;) {
    const int error = ReadFull(FHandle, Buffer, Count, got);
    if (error == 0) break;
    if (!Retry(error)) {
      FFilePos += std::int64_t(got);
      // Gives up after the bytes that were read, and puts the handle where FFilePos says.
      SeekFile(FHandle, FFilePos + FHeaderSize);
      return false;
    }
    // A retry starts over from the same place, so bytes from the failed attempt are read again.
    SeekFile(FHandle, FFilePos + FHeaderSize);
  }
  ++ReadCount;
  ReadBytes += got;
  FFilePos += std::int64_t(got);
  if (got == Count) {
    if (LogLevelEnabled(mlDebug)) MainLogAdd("Reading " + ::Count(Count) + " from " + FTempFileName, mlDebug);
    return true;
  }
  // A short read at the end of the file still counts in the counters and moves FFilePos, but
  // returns false.
  Warning("Reading only " + ::Count(got) + "/" + ::Count(Count) + " from " + FTempFileName);
  return false;
}

bool TFile::BlockWrite(const void* Buffer, std::size_t Count) {
  std::size_t done = 0;
  for (;;) {
    const int error = WriteFull(FHandle, Buffer, Count, done);
    if (error == 0) break;
    if (!Retry(error)) {
      // Marks the copy as incomplete, so Commit keeps the target.
      FWriteFailed = true;
      FFilePos += std::int64_t(done);
      SeekFile(FHandle, FFilePos + FHeaderSize);
      return false;
    }
    SeekFile(FHandle, FFilePos + FHeaderSize);
  }
  ++WriteCount;
  WriteBytes += done;
  FFilePos += std::int64_t(done);
  // A short write without an error is only warned about and still returns true.
  if (done != Count)
    Warning("Writing only " + ::Count(done) + "/" + ::Count(Count) + " to " + FTempFileName);
  else if (LogLevelEnabled(mlDebug))
    MainLogAdd("Writing " + ::Count(Count) + " to " + FTempFileName, mlDebug);
  return true;
}


void TFile::ResetWindow() {
  FBufferStart = FBufferEnd = FDataEnd = NoWindow;
  FDirtyStart = FDirtyEnd = 0;
}

void TFile::AllocateBuffer() {
  // The buffer is made once per Open and left uninitialised, because only bytes that were read or
  // written are ever used.
  if (!FBuffer) FBuffer = std::make_unique_for_overwrite<char[]>(std::size_t(FBufferSize));
}

bool TFile::InWriteWindow() const {
  // A write may extend the data but must not leave a gap: with data up to 100, position 100 is
  // accepted and 101 is not.
  return FBufferStart <= FFilePos && FFilePos <= FBufferEnd && FFilePos <= FDataEnd;
}

bool TFile::FlushWindow() {
  if (!Dirty()) return true;
  // Seek and BlockWrite move FFilePos, so it is restored for the caller.
  const std::int64_t pos = FFilePos;
  const bool written = Seek(FDirtyStart) &&
                       BlockWrite(FBuffer.get() + (FDirtyStart - FBufferStart), std::size_t(FDirtyEnd - FDirtyStart));
  FFilePos = pos;
  if (!written) {
    FWriteFailed = true;
    return false;
  }
  FDirtyStart = FDirtyEnd = 0;
  return true;
}

bool TFile::ReadWindow() {
  if (!FlushWindow()) return false;
  AllocateBuffer();
  const std::int64_t pos = FFilePos;
  // Windows are aligned to the buffer size: with 4096 and position 5000, the window is 4096 up to
  // the smaller of 8192 and the file size.
  const std::int64_t start = pos / FBufferSize * FBufferSize;
  const std::int64_t end = std::min(start + FBufferSize, FFileSize);
  ResetWindow();
  const bool read = Seek(start) && BlockRead(FBuffer.get(), std::size_t(end - start));
  FFilePos = pos;
  if (!read) return false;
  FBufferStart = start;
  // FBufferEnd is the last byte the window holds, while FDataEnd is one past the last valid byte.
  FBufferEnd = end - 1;
  FDataEnd = end;
  return true;
}

bool TFile::StartWriteWindow() {
  if (!FlushWindow()) return false;
  // The window starts empty at the current position, and nothing is read from disk into it.
  // FlushWindow writes only the dirty range, so bytes on disk outside it are not overwritten.
  FBufferStart = FDataEnd = FFilePos;
  FBufferEnd = FFilePos + FBufferSize - 1;
  return true;
}

bool TFile::ReadLineRaw(std::string& Line) {
  Line.clear();
  // False only at the end of the file; a last line without LF is still returned, and a failed
  // window read ends the line early.
  if (Eof()) return false;
  bool ended = false;
  while (!ended && !Eof()) {
    if (!InReadWindow() && !ReadWindow()) break;
    if (Charset == fcUTF16LE) {
      ScanUtf16Line(Line, ended);
      continue;
    }
    const char* from = FBuffer.get() + (FFilePos - FBufferStart);
    // Bounded by the file size, because a window's data may end beyond it.
    const std::size_t available = std::size_t(std::min(FDataEnd, FFileSize) - FFilePos);
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', available));
    const std::size_t taken = lf ? std::size_t(lf - from) : available;
    AppendWithoutCR(Line, from, taken);
    FFilePos += std::int64_t(taken);
    if (lf) {
      ++FFilePos;
      ended = true;
    }
  }
  return true;
}

// Line ends count only as whole UTF-16 characters: at an even position, followed by a zero byte.
void TFile::ScanUtf16Line(std::string& Line, bool& Ended) {
  const std::int64_t end = std::min(FDataEnd, FFileSize);
  const auto at = [this](std::int64_t Pos) { return FBuffer[std::size_t(Pos - FBufferStart)]; };
  for (; FFilePos < end; ++FFilePos) {
    const char byte = at(FFilePos);
    // A line break needs both its bytes in the window; an odd byte or a last lone byte is kept as
    // text.
    const bool whole = FFilePos % 2 == 0 && FFilePos + 1 < end && at(FFilePos + 1) == 0;
    if (whole && byte == '\n') {
      FFilePos += 2;
      Ended = true;
      return;
    }
    if (!(whole && byte == '\r')) Line += byte;
  }
}

bool TFile::ReadLine(std::string& Line) {
  const bool result = ReadLineRaw(Line);
  // Lines in any charset other than ANSI or UTF-8, UTF-16 included, are cleared here. The result
  // of the raw read is kept, so a cleared line still reports success.
  switch (Charset) {
    case fcAnsi: break;
    // The program's own text is UTF-8: a malformed line cannot be taken over.
    case fcUTF8:
      if (!IsValidUtf8(Line)) Line.clear();
      break;
    default:
      Line.clear();
      Warning(UnsupportedCharset, {FFileName});
  }
  return result;
}

bool TFile::Write(const void* Buffer, std::size_t Count) {
  AllocateBuffer();
  const char* from = static_cast<const char*>(Buffer);
  while (Count > 0) {
    if (!InWriteWindow() && !StartWriteWindow()) return false;
    // With a 4096 window at 0, writing 200 bytes at position 4000 copies 96 bytes. Position 4096
    // then lies outside the window, so a new window starts there for the other 104.
    const std::size_t taken = std::min(Count, std::size_t(FBufferEnd - FFilePos + 1));
    std::memcpy(FBuffer.get() + (FFilePos - FBufferStart), from, taken);
    // The dirty range only grows to cover every changed byte, so one flush writes them all.
    FDirtyStart = Dirty() ? std::min(FDirtyStart, FFilePos) : FFilePos;
    FFilePos += std::int64_t(taken);
    FDirtyEnd = std::max(FDirtyEnd, FFilePos);
    FDataEnd = std::max(FDataEnd, FFilePos);
    FFileSize = std::max(FFileSize, FFilePos);
    from += taken;
    Count -= taken;
  }
  return true;
}

bool TFile::WriteText(std::string_view S) {
  if (S.empty()) return true;
  switch (Charset) {
    case fcAnsi:
    case fcUTF8: return Write(S.data(), S.size());
    case fcUTF16LE: {
      const std::u16string wide = Utf8ToWide(S);
      std::string bytes;
      bytes.reserve(wide.size() * 2);
      for (const char16_t c : wide) {
        // Little-endian: each unit is written low byte first, so "A" becomes 41 00.
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
      }
      return Write(bytes.data(), bytes.size());
    }
    default:
      Warning(UnsupportedCharset, {FFileName});
      return false;
  }
}

bool TFile::Truncate() {
  // Dirty bytes are written before the cut. TruncateFile takes only the handle, so the handle is
  // first placed at FFilePos.
  if (!FlushWindow() || !Seek(FFilePos)) return false;
  for (;;) {
    const int error = TruncateFile(FHandle);
    if (error == 0) break;
    if (!Retry(error)) return false;
  }
  FFileSize = FFilePos;
  // The window keeps no data past the new end.
  FDataEnd = std::min(FDataEnd, FFileSize);
  return true;
}

bool TFile::Flush() {
  // The window is written before SyncFile, so the sync covers the buffered bytes too.
  if (!FlushWindow()) return false;
  for (;;) {
    const int error = SyncFile(FHandle);
    if (error == 0) return true;
    if (!Retry(error)) return false;
  }
}

// The one class through which the program reads and writes file contents.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

enum TFileMode : std::uint8_t { fmReadOnly, fmRewrite, fmAppend, fmReadAndWrite };

inline constexpr std::array<const char*, fmReadAndWrite + 1> FileModeIds = {
    "fmReadOnly", "fmRewrite", "fmAppend", "fmReadAndWrite"};

// The value indexes FileSignatures.
enum TFileCharset : std::uint8_t {
  fcAnsi, fcUTF8, fcUTF16BE, fcUTF16LE, fcUTF32BE, fcUTF32LE, fcUTF7a, fcUTF7b, fcUTF7c, fcUTF7d,
  fcUTF1, fcUTFEBCDIC, fcSCSU, fcBOCU1, fcBOCU1b, fcGB18030
};

inline constexpr std::array<std::string_view, fcGB18030 + 1> FileSignatures = {
    std::string_view(),
    std::string_view("\xEF\xBB\xBF", 3),
    std::string_view("\xFE\xFF", 2),
    std::string_view("\xFF\xFE", 2),
    std::string_view("\x00\x00\xFE\xFF", 4),
    std::string_view("\xFF\xFE\x00\x00", 4),
    std::string_view("\x2B\x2F\x76\x38", 4),
    std::string_view("\x2B\x2F\x76\x39", 4),
    std::string_view("\x2B\x2F\x76\x2B", 4),
    std::string_view("\x2B\x2F\x76\x2F", 4),
    std::string_view("\xF7\x64\x4C", 3),
    std::string_view("\xDD\x73\x66\x73", 4),
    std::string_view("\x0E\xFE\xFF", 3),
    std::string_view("\xFB\xEE\x28", 3),
    std::string_view("\xFB\xEE\x28\xFF", 4),
    std::string_view("\x84\x31\x95\x33", 4)};

// Flags of Open; the values are the program's own.
inline constexpr std::uint32_t FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000;
// Reads no signature.
inline constexpr std::uint32_t FILE_FLAG_NO_BUFFERING = 0x20000000;
// Neither reads nor writes a signature.
inline constexpr std::uint32_t FILE_FLAG_NO_SIGNATURE = 8;

// Process-wide, never reset; the update check's worker counts too.
extern std::atomic<std::uint32_t> ReadCount;
extern std::atomic<std::uint64_t> ReadBytes;
extern std::atomic<std::uint32_t> WriteCount;
extern std::atomic<std::uint64_t> WriteBytes;
// The warning for text that is not all of its character set: %1 names the file.
extern const std::string UndecodableText;

// Positions and sizes exclude a signature found on opening for reading; a signature written on
// opening for writing is counted. A rewrite goes to a temporary copy that takes the file's place
// only on a clean Close.
class TFile {
 public:
  static constexpr std::int64_t NoWindow = INT64_MAX;
  static constexpr std::int64_t WindowSize = 0x20000;

  TFile() = default;
  ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  TFileCharset Charset = fcUTF8;
  bool Protection = true;
  TFileCharset DefaultCharset = fcAnsi;
  bool DeleteAfterClose = false;
  // False: a failing operation neither asks nor reports and is not retried; LastError keeps its
  // code for a caller that reports in its own way.
  bool ReportErrors = true;

  bool Opened() const { return FHandle >= 0; }
  int Handle() const { return FHandle; }
  const std::string& FileName() const { return FFileName; }
  const std::string& TempFileName() const { return FTempFileName; }
  TFileMode Mode() const { return FMode; }
  std::int64_t BufferStart() const { return FBufferStart; }
  std::int64_t BufferEnd() const { return FBufferEnd; }
  std::int64_t BufferSize() const { return FBufferSize; }
  bool Dirty() const { return FDirtyStart < FDirtyEnd; }
  std::int64_t HeaderSize() const { return FHeaderSize; }
  std::int64_t FilePos() const { return FFilePos; }
  std::int64_t FileSize() const { return FFileSize; }
  int LastError() const { return FLastError; }

  bool Open(const std::string& FileName, TFileMode Mode, std::uint32_t Flags);
  bool Close(bool ChangeFileTime = true, bool Forced = false);
  bool Seek(std::int64_t Pos);
  bool SeekBegin() { return Seek(0); }
  bool SeekEnd() { return Seek(FFileSize); }
  bool Eof() const { return FFilePos >= FFileSize; }
  // Straight to the descriptor, at its offset.
  bool BlockRead(void* Buffer, std::size_t Count);
  bool BlockWrite(const void* Buffer, std::size_t Count);
  // CR is dropped, LF ends the line; true also for a last line without LF.
  bool ReadLineRaw(std::string& Line);
  bool ReadLine(std::string& Line);
  bool Write(const void* Buffer, std::size_t Count);
  bool WriteStr(std::string_view S) { return Write(S.data(), S.size()); }
  bool WriteText(std::string_view S);
  // Ends the file at FilePos.
  bool Truncate();
  bool Flush();

 private:
  bool OpenHandle();
  // Reports Error and asks whether to try again.
  bool Retry(int Error);
  // Reports Error once, without the question: for what no retry can mend.
  bool Refused(int Error);
  void DetectSignature();
  bool WriteSignature();
  bool Commit();
  void ResetWindow();
  void AllocateBuffer();
  bool InReadWindow() const { return FBufferStart <= FFilePos && FFilePos < FDataEnd; }
  bool InWriteWindow() const;
  bool FlushWindow();
  bool ReadWindow();
  bool StartWriteWindow();
  void ScanUtf16Line(std::string& Line, bool& Ended);
  void WarnOnce(const std::string& Text);

  int FHandle = -1;
  int FLastError = 0;
  std::string FFileName;
  std::string FTempFileName;
  TFileMode FMode = fmReadOnly;
  bool FProtected = false;
  // A write failed since Open: a protected rewrite is then not committed.
  bool FWriteFailed = false;
  bool FTextWarned = false;
  std::unique_ptr<char[]> FBuffer;
  std::int64_t FBufferStart = NoWindow;
  std::int64_t FBufferEnd = NoWindow;
  std::int64_t FBufferSize = WindowSize;
  // The window holds file data or written bytes from FBufferStart up to FDataEnd (exclusive);
  // only the written range [FDirtyStart, FDirtyEnd) is ever written back.
  std::int64_t FDataEnd = NoWindow;
  std::int64_t FDirtyStart = 0;
  std::int64_t FDirtyEnd = 0;
  std::int64_t FHeaderSize = 0;
  std::int64_t FFilePos = 0;
  std::int64_t FFileSize = 0;
};

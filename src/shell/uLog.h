// The program's one log file and the entry point everybody writes through.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "core/uLogger.h"
#include "core/uTypes.h"
#include "files/uFile.h"

// The first line of a new log; a line beginning with ';' is a comment.
inline constexpr std::string_view LogHeader = ";Local Date Time\tType\tMessage\r\n";
// A log larger than this is archived when it is opened.
inline constexpr std::int64_t MaxLogSize = 4194304;
inline constexpr int LogOpenAttempts = 9;

// A tab-separated UTF-8 log, one line per entry. Any thread may add entries.
class TLog : public TLogger {
 public:
  // Opens FileName, or the first of FileName1, FileName12, ... that can be opened; a file that
  // grew too large is archived first. Never fails: without a file every entry is dropped.
  TLog(std::string FileName, TMessageLevel LoggingLevel, bool Immediate);
  // Adds "Finished", then flushes and closes the file.
  ~TLog() override;
  TLog(const TLog&) = delete;
  TLog& operator=(const TLog&) = delete;

  void Add(const std::string& Line, TMessageLevel Level) override;
  void Add(const std::string& Line, TMessageLevel Level, double Time) override;
  // Writes what is buffered and asks the system to put the file on disk.
  void Flush();

  // The file in use, which may differ from the name asked for.
  const std::string& FileName() const { return FFileName; }
  bool Opened() const { return File.Opened(); }

 private:
  bool OpenFirstFree();
  void ArchiveIfTooLarge();
  // Immediate: one write call; else into Buffer.
  void Write(std::string_view Text);
  // The error of a failed write that begins a failing streak, else 0: a full disk is reported
  // once, not at every entry.
  int Outcome(bool Done);

  std::string Buffer;
  std::string FFileName;
  TFile File;
  const bool Immediate;
  bool FFailing = false;
  std::mutex FMutex;
};

// Moves an old log beside the program into MainLogFile's place, opens MainLog there and registers
// the "Log" command-line parameter that sets its level.
void InitializeLog();
// The "Log" command-line parameter alone, for a help text printed before the log exists.
void RegisterLogParam();
// Writes "Finished" and closes MainLog, if InitializeLog made it.
void FreeMainLog();
// Empty: Information; "0...": None (logging off); else a level's display name in any case, blanks
// optional ("FatalError"). False for any other text, with Level Information.
bool ReadMessageLevel(std::string_view Text, TMessageLevel& Level);
TMessageLevel StrToMessageLevel(std::string_view Text);

// Text as one line of a UTF-8 log: control characters escaped, malformed UTF-8 as "\ooo".
std::string LogText(std::string_view Text);
// An old log ("message TAB date-time" lines, S and F for start and finish) in today's form.
std::string ConvertOldLog(std::string_view Old);

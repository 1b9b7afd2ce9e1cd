#include "shell/uLog.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "core/uEscape.h"
#include "core/uMsg.h"
#include "core/uOutputFormat.h"
#include "core/uStrings.h"
#include "files/uCharset.h"
#include "files/uFiles.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"
#include "platform/LocalTime.h"
#include "shell/uParams.h"
#include "shell/uProjectInfo.h"

namespace {
// The log InitializeLog made; the end of the program frees it if CommonFree did not.
TLog* OwnLog = nullptr;
const struct TLogFinalization {
  ~TLogFinalization() { FreeMainLog(); }
} LogFinalization;

// The first letter of the level's display name, taken from its identifier ("mlDebug") so that it
// is at hand while the program ends.
char LevelLetter(TMessageLevel Level) { return MessageLevelIds[Level][2]; }

// A UTF-8 log with a stray byte would be read back as empty, so such bytes are written "\ooo".
std::string EscapeMalformedUtf8(std::string Text) {
  std::size_t valid = ValidUtf8Prefix(Text);
  if (valid == Text.size()) return Text;
  std::string_view rest = Text;
  std::string escaped;
  escaped.reserve(Text.size() + 8);
  for (;;) {
    escaped.append(rest.substr(0, valid));
    if (valid == rest.size()) return escaped;
    escaped += AddEscape(rest.substr(valid, 1), false);
    rest.remove_prefix(valid + 1);
    valid = ValidUtf8Prefix(rest);
  }
}

std::string ArchiveName(const std::string& FileName, TFileTime Modified) {
  return DelFileExt(FileName) + "_" + DateToText(FileTimeToDateTime(Modified), ofPlain) +
         std::string(FileExtension(FileName));
}

// The bytes after a UTF-8 mark, so that nothing a log holds is lost on the way.
bool ReadLogBytes(const std::string& Name, std::string& Bytes) {
  std::unique_ptr<char[]> buffer;
  std::int64_t size = 0;
  if (!ReadBlockFromFile(Name, buffer, size)) return false;
  Bytes.assign(buffer.get(), std::size_t(size));
  return true;
}

void DropHeader(std::string& Log) {
  if (!Log.starts_with(';')) return;
  std::size_t pos = 1;
  ReadToNewLine(Log, pos);
  Log.erase(0, pos - 1);
}

void EndLine(std::string& Text) {
  if (!Text.empty() && Text.back() != '\n' && Text.back() != '\r') Text += "\r\n";
}

// Names an old log as it is now: a copy of it that could not be deleted is recorded by this, so
// that later starts do not copy the same entries again.
std::string MigrationMark(const std::string& OldLog, std::size_t Size) {
  TFileTime modified = 0;
  ModifiedTime(OldLog, modified);
  return OldLog + "\n" + std::to_string(Size) + "\n" + std::to_string(modified);
}

// An older program kept its log beside the program file. Its entries go in front of the entries
// already at MainLogFile; it goes only once they are safely written.
void MigrateOldLog(const std::string& OldLog) {
  std::string old;
  if (!FileExists(OldLog) || !ReadLogBytes(OldLog, old)) return;
  const std::string markFile = MainLogFile + ".migrated", mark = MigrationMark(OldLog, old.size());
  std::string migrated;
  if (FileExists(markFile) && ReadStringFromFile(markFile, migrated) && migrated == mark) return;
  std::string text = old.empty() || old.front() == ';' ? std::move(old) : ConvertOldLog(old);
  EndLine(text);
  if (FileExists(MainLogFile)) {
    std::string current;
    if (!ReadLogBytes(MainLogFile, current)) return;
    DropHeader(current);
    text += current;
  }
  const bool moved = text.empty() || WriteStringToFile(MainLogFile, EscapeMalformedUtf8(std::move(text)), false,
                                                       0, fcUTF8);
  if (moved && !SameFileName(OldLog, MainLogFile) && !DeleteFileEx(OldLog))
    WriteStringToFile(markFile, mark, false, FILE_FLAG_SEQUENTIAL_SCAN, fcUTF8);
}
}  // namespace

TLog::TLog(std::string FileName, TMessageLevel LoggingLevel, bool Immediate)
    : FFileName(std::move(FileName)), Immediate(Immediate) {
  this->LoggingLevel = LoggingLevel;
  // The log asks nothing: a name it cannot have moves it on to the next.
  File.ReportErrors = false;
  if (!OpenFirstFree()) {
    IOError(FFileName, File.LastError());
    return;
  }
  ArchiveIfTooLarge();
  if (File.Opened() && File.FileSize() == 0) Write(LogHeader);
  Add("Started Version " + GetProjectInfo(piFileVersion), mlInformation);
}

TLog::~TLog() {
  Add("Finished", mlInformation);
  if (!File.Opened()) return;
  Flush();
  const TLogWriteGuard guard;
  File.Close();
}

bool TLog::OpenFirstFree() {
  std::string name = FFileName;
  for (int attempt = 1; attempt <= LogOpenAttempts; ++attempt) {
    if (File.Open(name, fmAppend, FILE_FLAG_SEQUENTIAL_SCAN)) {
      FFileName = name;
      return true;
    }
    // A held log is usual; a pipe or a device in its place is worth a word.
    if (IsNotRegular(File.LastError())) IOError(name, File.LastError());
    name = DelFileExt(name) + std::to_string(attempt) + std::string(FileExtension(name));
  }
  return false;
}

void TLog::ArchiveIfTooLarge() {
  if (File.FileSize() <= MaxLogSize) return;
  // Closed without touching it: the archive is named after the day of its last entry.
  File.Close(false);
  TFileTime modified = 0;
  // Never over an archive of that name: the log then keeps growing instead.
  if (ModifiedTime(FFileName, modified) == 0) RenameNoReplace(FFileName, ArchiveName(FFileName, modified));
  OpenFirstFree();
}

void TLog::Add(const std::string& Line, TMessageLevel Level) {
  if (Level < LoggingLevel || TLogWriteGuard::Active()) return;
  Add(Line, Level, Now());
}

void TLog::Add(const std::string& Line, TMessageLevel Level, double Time) {
  if (Level < LoggingLevel || TLogWriteGuard::Active()) return;
  std::string entry = DateTimeToText(Time, 3, ofPlain);
  const std::string text = LogText(Line);
  entry.reserve(entry.size() + text.size() + 5);
  entry += '\t';
  entry += LevelLetter(Level);
  entry += '\t';
  entry += text;
  entry += "\r\n";
  Write(entry);
}

void TLog::Write(std::string_view Text) {
  int error = 0;
  {
    const TLogWriteGuard guard;
    const std::lock_guard lock(FMutex);
    if (!File.Opened()) return;
    if (Immediate)
      error = Outcome(File.BlockWrite(Text.data(), Text.size()));
    else
      Buffer += Text;
  }
  // Outside the lock, since the report is itself logged.
  if (error) IOError(FFileName, error);
}

void TLog::Flush() {
  int error = 0;
  {
    const TLogWriteGuard guard;
    const std::lock_guard lock(FMutex);
    if (!File.Opened()) return;
    const bool written = Buffer.empty() || File.WriteStr(Buffer);
    Buffer.clear();
    error = Outcome(File.Flush() && written);
  }
  if (error) IOError(FFileName, error);
}

int TLog::Outcome(bool Done) {
  const bool streakBegins = !Done && !FFailing;
  FFailing = !Done;
  return streakBegins ? File.LastError() : 0;
}

namespace {
// The level names as they are typed: no blanks.
std::string TypedLevelName(std::string Name) {
  DelChars(Name, ' ');
  return Name;
}

std::string TypedLevelNames(std::string_view Separator) {
  std::string names;
  for (const std::string& name : MessageLevelStr) names += (names.empty() ? "" : std::string(Separator)) + TypedLevelName(name);
  return names;
}

char LowerAscii(char C) { return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C; }

bool SameNoCase(std::string_view A, std::string_view B) {
  return std::ranges::equal(A, B, {}, LowerAscii, LowerAscii);
}
}  // namespace

void RegisterLogParam() {
  RegisterParam("Log", "Logging level: " + TypedLevelNames("|"), [](std::string_view Value) {
    TMessageLevel level;
    if (!ReadMessageLevel(Value, level)) {
      Warning("Unknown logging level %1; the accepted levels are %2.", {std::string(Value), TypedLevelNames(", ")});
      return;
    }
    if (MainLog) MainLog->LoggingLevel = level;
  });
}

void InitializeLog() {
  CreateDirsEx(DirectoryPart(MainLogFile));
  MigrateOldLog(ProgramDir + GetProjectInfo(piInternalName) + ".log");
  OwnLog = new TLog(MainLogFile, mlInformation, true);
  MainLog = OwnLog;
  RegisterLogParam();
}

void FreeMainLog() {
  TLog* log = std::exchange(OwnLog, nullptr);
  if (MainLog == log) MainLog = nullptr;
  delete log;
}

bool ReadMessageLevel(std::string_view Text, TMessageLevel& Level) {
  Level = mlInformation;
  if (Text.empty()) return true;
  if (Text.front() == '0') {
    Level = mlNone;
    return true;
  }
  std::string typed(Text);
  DelChars(typed, ' ');
  for (std::size_t i = 0; i < MessageLevelStr.size(); ++i)
    if (SameNoCase(typed, TypedLevelName(MessageLevelStr[i]))) {
      Level = TMessageLevel(i);
      return true;
    }
  return false;
}

TMessageLevel StrToMessageLevel(std::string_view Text) {
  TMessageLevel level;
  ReadMessageLevel(Text, level);
  return level;
}

std::string LogText(std::string_view Text) { return EscapeMalformedUtf8(AddEscape(Text, true)); }

std::string ConvertOldLog(std::string_view Old) {
  static const std::array<std::string, 2> marks = {"S", "F"};
  static const std::array<std::string, 2> words = {"Started", "Finished"};
  std::string text(LogHeader);
  for (std::size_t pos = 1; pos <= Old.size();) {
    const std::string line = ReadToNewLine(Old, pos);
    if (line.empty()) continue;
    std::size_t at = 1;
    std::string message = ReadToChar(line, at, '\t');
    ReplaceMulti(message, marks, words);
    if (at <= line.size()) text.append(line, at - 1);
    text += "\tI\t";
    text += message;
    text += "\r\n";
  }
  return EscapeMalformedUtf8(std::move(text));
}

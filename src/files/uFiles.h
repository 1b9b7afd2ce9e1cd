// Where the program's files live, and the small file operations everybody uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/uTypes.h"
#include "files/uFile.h"
#include "platform/FileSystem.h"

// Set once by InitPaths; every directory ends with "/".
extern std::string StartDir, ProgramDir, GraphDir, SoundsDir, DataDir, SysDir, WinDir, ProgramFilesDir;
extern std::string TempDir, AppTempDir, AppDataDir, UserDir, ExeFileName, MainIniFile, MainLogFile;
extern bool UserDirExisted;
extern std::vector<TStringPair> EnvironmentPairs;

inline constexpr std::string_view ForbiddenFileNameChars = "\\/:*?\"<>|";
// Read Only, Rewrite, Append, Read And Write.
extern const TArrayOfString FileModeNames;

using TFileNames = std::vector<std::string>;

// Called by the program's entry before anything else, so that tests can point the environment
// elsewhere first. A second call does nothing until FreePaths.
void InitPaths();
// ExePath stands for the running program file.
void InitPaths(const std::string& ExePath);
void FreePaths();

TArrayOfString SplitCommandLine(std::string_view Text, std::size_t Count);

// Up to and including the last "/"; empty when there is none.
std::string DirectoryPart(std::string_view Path);
std::string NamePart(std::string_view Path);
// From the last "." of the name part, unless the name only begins with it.
std::string_view FileExtension(std::string_view Path);

std::string ExpandDir(const std::string& Path);
std::string ShortDir(const std::string& Path);
// Table null: the process environment.
std::string ExpandVariables(std::string_view Text, const std::vector<TStringPair>* Table = nullptr);
std::string DelFileExt(std::string_view Name);
bool ParentDir(std::string& Dir);
std::string CorrectFileName(const std::string& Path);
std::string ExistingDir(const std::string& Path);
bool SameFileName(const std::string& A, const std::string& B);
bool FileExistsEx(const std::string& Name);
bool DirectoryExistsEx(const std::string& Name);

bool CreateDirEx(const std::string& Dir);
bool CreateDirsEx(const std::string& Dir);
bool DeleteFileEx(const std::string& Name);
bool CopyFileRetry(const std::string& Source, const std::string& Dest, bool FailIfExists);
bool RenameFileRetry(const std::string& Source, const std::string& Dest);
// -1 when the size cannot be had.
std::int64_t GetFileSizeRetry(int Handle);
bool GetFileModified(const std::string& Name, TFileTime& Time);
// 0 on failure.
TFileTime GetFileModified(const std::string& Name);
double FileTimeToDateTime(TFileTime Time);

// Names are stored from index Count on; the array's length is a capacity.
void ReadDir(TFileNames& FileNames, std::int32_t& Count, const std::string& Path, const TArrayOfString& Extensions,
             bool Files, bool Dirs, bool SubDirs, bool Sorted);

// A UTF-16 file (either byte order) is converted to UTF-8, with one warning when some of it is
// no UTF-16; a file with the UTF-8 mark but not UTF-8 gives an empty text.
bool ReadStringFromFile(const std::string& Name, std::string& Text);
// What ReadStringFromFile does to the bytes of the file Name, read in its Charset.
void DecodeFileText(const std::string& Name, TFileCharset Charset, std::string& Text);
// The file's text as UTF-8, whatever of it can be read: every byte that is not text of its
// character set becomes U+FFFD in its place, and Damaged tells whether one did. No message.
bool ReadTextFromFile(const std::string& Name, std::string& Text, bool& Damaged);
bool ReadWideStringFromFile(const std::string& Name, std::u16string& Text);
bool ReadBlockFromFile(const std::string& Name, std::unique_ptr<char[]>& Buffer, std::int64_t& Size);
bool WriteBlockToFile(const std::string& Name, const void* Buffer, std::size_t Size);
// Charset fcAnsi or fcUTF8. An unchanged file is not rewritten.
bool WriteStringToFile(const std::string& Name, std::string_view Text, bool Append, std::uint32_t FileFlags,
                       TFileCharset Charset);
bool SameDataInFile(const std::string& Name, std::string_view Text);

std::string MakeFilter(std::string_view Description, const TArrayOfString& Extensions);
std::string MakeMultiFilter(const TArrayOfString& Extensions, const TArrayOfString& Descriptions);
std::string MakeMultiFilterWithAll(const TArrayOfString& Extensions, const TArrayOfString& Descriptions);
extern const std::string AllFilesFilter, TextFilter, SoundFilter;

// A file dialog of the toolkit.
class TFileDialog {
 public:
  virtual ~TFileDialog() = default;
  // True when the user accepted a file, which is then in FileName.
  virtual bool Execute() = 0;
  std::string FileName;
  std::string InitialDir;
  std::string Filter;
};

bool ExecuteDialog(TFileDialog& Dialog, std::string& FileName);

/*
 * Fills the program's path globals once from the executable path and the environment, and supplies
 * path helpers, directory listing, whole-file reading and writing through TFile, and dialog filter
 * strings. InitPaths sets the globals in a fixed order, because the temp folder needs TempDir, the
 * settings file needs ProgramDir and UserDir, and ShortDir later relies on the EnvironmentPairs
 * snapshot taken at its end. ExpandDir and ShortDir are inverses around ProgramDir and %NAME%
 * variables, so names stored short come back as full paths. The whole-file readers take the bytes
 * after any signature and decode them by the charset TFile detected. WriteStringToFile skips the
 * write when SameDataInFile finds the same bytes already there.
 */
#include "files/uFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/uLogger.h"
#include "core/uMath.h"
#include "core/uMsg.h"
#include "core/uOutputFormat.h"
#include "core/uSorts.h"
#include "core/uStrings.h"
#include "files/uCharset.h"
#include "platform/FileIO.h"
#include "platform/LocalTime.h"

std::string StartDir, ProgramDir, GraphDir, SoundsDir, DataDir, SysDir, WinDir, ProgramFilesDir;
std::string TempDir, AppTempDir, AppDataDir, UserDir, ExeFileName, MainIniFile, MainLogFile;
bool UserDirExisted = false;
std::vector<TStringPair> EnvironmentPairs;
const TArrayOfString FileModeNames = EnumNames(FileModeIds);

namespace {
constexpr std::string_view InternalName = TL_INTERNAL_NAME;
constexpr std::string_view CompanyName = "Morvek";
// Chunk size for SameDataInFile, so comparing a large file needs only this much memory rather than
// a copy of the whole file.
constexpr std::size_t ComparePiece = 0x20000;

bool IsUtf16(TFileCharset Charset) { return Charset == fcUTF16LE || Charset == fcUTF16BE; }

std::string EnvironmentValue(const char* Name) {
  const char* value = std::getenv(Name);
  return value ? std::string(value) : std::string();
}

std::string WithDelimiter(std::string Dir) {
  CorrectDir(Dir);
  return Dir;
}

// XDG variables hold absolute paths; anything else is to be ignored.
std::string XdgDir(const char* Name) {
  const std::string value = EnvironmentValue(Name);
  return value.starts_with('/') ? WithDelimiter(value) : std::string();
}

void SnapshotEnvironment() {
  EnvironmentPairs.clear();
  // Splits at the first '=' only, so "A=b=c" gives name "A" and value "b=c"; an entry without '='
  // is kept with an empty value.
  for (const std::string_view entry : EnvironmentBlock()) {
    const auto equals = entry.find('=');
    if (equals == std::string_view::npos)
      EnvironmentPairs.push_back({std::string(entry), std::string()});
    else
      EnvironmentPairs.push_back({std::string(entry.substr(0, equals)), std::string(entry.substr(equals + 1))});
  }
}

void CreateAppTempDir() {
  const std::string base = XdgDir("XDG_RUNTIME_DIR");
  // The user id in the name keeps users that share a temp folder apart: with no runtime dir,
  // TempDir "/tmp/" and user 1000 this gives "/tmp/_<internal name>-1000/".
  AppTempDir = (base.empty() ? TempDir : base) + "_" + std::string(InternalName) + "-" + std::to_string(UserId()) + "/";
  // A directory somebody else made or may enter must not receive our files.
  if (const int error = MakePrivateDirectory(AppTempDir)) {
    // On failure the error is reported and AppTempDir is left empty, so no later code receives a
    // folder that failed the check.
    IOError(AppTempDir, error);
    AppTempDir.clear();
  }
}

void ChooseSettingsFiles() {
  const std::string iniName = std::string(InternalName) + ".ini";
  // A settings file beside the program wins; otherwise the user folder is used, which is why
  // ProgramDir and UserDir must be set before this runs.
  const std::string dir = FileExists(ProgramDir + iniName) ? ProgramDir : UserDir;
  MainIniFile = dir + iniName;
  MainLogFile = dir + "Log/" + std::string(InternalName) + ".log";
}

// An environment value worth abbreviating: an absolute directory other than the root.
bool IsAbsoluteDirValue(std::string_view Value) {
  // Size above one excludes "/" alone, which would match every slash; a ':' marks a list of paths
  // rather than one directory.
  return Value.size() > 1 && Value.front() == '/' && Value.find(':') == std::string_view::npos;
}

std::string LookUp(const std::string& Name, const std::vector<TStringPair>* Table) {
  // A null table reads the live environment; otherwise the first pair with exactly this name wins,
  // and a missing name gives an empty value, which ExpandVariables treats as no match.
  if (!Table) return EnvironmentValue(Name.c_str());
  const auto found = std::find_if(Table->begin(), Table->end(), [&](const TStringPair& p) { return p.Name == Name; });
  return found == Table->end() ? std::string() : found->Value;
}

bool ExtensionListed(std::string_view Name, const TArrayOfString& Extensions) {
  // An empty list accepts every name; otherwise the part after the dot must equal a listed
  // extension ignoring case, so "Song.WAV" matches "wav", and a name without an extension or
  // ending in a bare "." never does.
  if (Extensions.empty()) return true;
  const std::string_view extension = FileExtension(Name);
  if (extension.size() < 2) return false;
  const auto same = [&](const std::string& e) {
    return e.size() == extension.size() - 1 &&
           std::equal(e.begin(), e.end(), extension.begin() + 1,
                      [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
  };
  return std::any_of(Extensions.begin(), Extensions.end(), same);
}

void StoreName(TFileNames& FileNames, std::int32_t& Count, std::string Name) {
  std::int32_t needed = Count + 1;
  // The array's length is only a capacity: it grows when GrowCapacity says so, to the value left
  // in needed, and Count, not size, marks the end of the stored names.
  if (GrowCapacity(std::int32_t(FileNames.size()), needed)) FileNames.resize(std::size_t(needed));
  FileNames[std::size_t(Count++)] = std::move(Name);
}

struct TDirRequest {
  TFileNames& FileNames;
  std::int32_t& Count;
  const std::string& Root;
  const TArrayOfString& Extensions;
  bool Files, Dirs, SubDirs;
};

void ReadDirUnsorted(const TDirRequest& R, const std::string& Prefix) {
  const int error = ListDirectory(R.Root + Prefix, [&](const char* Name, bool IsDir) {
    std::string name = Name;
    // The "/" is added also when only SubDirs is set, so that the Prefix passed down when
    // recursing ends with a delimiter.
    if (IsDir && (R.SubDirs || R.Dirs)) name += '/';
    const bool candidate = IsDir ? R.Dirs : R.Files;
    // A directory's name ends with "/", so it has no extension.
    if (candidate && ExtensionListed(IsDir ? std::string_view() : std::string_view(name), R.Extensions))
      StoreName(R.FileNames, R.Count, R.SubDirs ? Prefix + name : name);
    // Recursion comes after storing, so a directory's own name precedes its contents, depth first
    // in listing order.
    if (R.SubDirs && IsDir) ReadDirUnsorted(R, Prefix + name);
  });
  // A listing error is reported, but names already stored stay, and the other folders are still
  // listed.
  if (error != 0) IOError(R.Root + Prefix, error);
}

void ReadDirSorted(const TDirRequest& R) {
  TArrayOfString names;
  std::vector<bool> isDir;
  const int error = ListDirectory(R.Root, [&](const char* Name, bool IsDir) {
    // Directories are always collected, even when Dirs is false, because SubDirs needs them to
    // recurse.
    if (!IsDir && !(R.Files && ExtensionListed(Name, R.Extensions))) return;
    names.emplace_back(Name);
    isDir.push_back(IsDir);
  });
  if (error != 0) IOError(R.Root, error);
  // Only the top level is sorted, by sorting indices so isDir stays paired with each name;
  // contents of subfolders come in listing order from ReadDirUnsorted. Whatever was listed before
  // an error is still stored.
  std::vector<TIndex> order(names.size());
  FillIndices(order.data(), order.size());
  SortStrings(order.data(), names, std::int32_t(names.size()), false);
  for (const TIndex i : order) {
    const std::string& name = names[std::size_t(i)];
    if (!isDir[std::size_t(i)]) {
      StoreName(R.FileNames, R.Count, name);
      continue;
    }
    if (R.Dirs) StoreName(R.FileNames, R.Count, name + "/");
    if (R.SubDirs) ReadDirUnsorted(R, name + "/");
  }
}

// Opens for reading and takes every byte after the signature; false when the file cannot be
// opened or read.
bool ReadContents(const std::string& Name, std::string& Bytes, TFileCharset& Charset) {
  Bytes.clear();
  TFile file;
  if (!file.Open(Name, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN)) return false;
  // FileSize excludes a signature found on opening, so the buffer holds just the text after it.
  Bytes.resize(std::size_t(file.FileSize()));
  const bool read = file.BlockRead(Bytes.data(), Bytes.size());
  // Keeps only as many bytes as the position reached, so a short read leaves no unread tail in
  // Bytes.
  Bytes.resize(std::size_t(file.FilePos()));
  Charset = file.Charset;
  // Close is evaluated first, so the file is closed even when the read failed.
  return file.Close(true, false) && read;
}

std::string Joined(const TArrayOfString& Items, std::string_view Before, std::string_view Between) {
  std::string text;
  for (std::size_t i = 0; i < Items.size(); ++i) {
    if (i > 0) text += Between;
    text += Before;
    text += Items[i];
  }
  return text;
}
}  // namespace

void InitPaths() { InitPaths(ExecutablePath()); }

void InitPaths(const std::string& ExePath) {
  // Guarded by ExeFileName: a second call does nothing until FreePaths clears it.
  if (!ExeFileName.empty()) return;
  StartDir = WithDelimiter(CurrentDir());
  ExeFileName = ExePath;
  const std::string exeDir = DirectoryPart(ExePath);
  // A bare name without "/" has no directory part, so the start folder stands in.
  ProgramDir = exeDir.empty() ? StartDir : exeDir;
  GraphDir = ProgramDir + "Graphics/";
  SoundsDir = ProgramDir + "Sounds/";
  DataDir = ProgramDir + "Data/";
  SysDir = "/usr/lib/";
  WinDir = "/";
  ProgramFilesDir = "/usr/local/";
  TempDir = WithDelimiter(EnvironmentValue("TMPDIR"));
  if (TempDir.empty()) TempDir = "/tmp/";
  // Needs TempDir already set as its fallback base.
  CreateAppTempDir();
  AppDataDir = XdgDir("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored by XdgDir, giving the fallback $HOME/.local/share/.
  if (AppDataDir.empty()) AppDataDir = WithDelimiter(EnvironmentValue("HOME")) + ".local/share/";
  UserDir = AppDataDir + std::string(CompanyName) + "/" + std::string(InternalName) + "/";
  // Records whether the folder was there before this call, since the next line may create it.
  UserDirExisted = DirectoryExists(UserDir);
  if (!UserDirExisted) CreateDirsEx(UserDir);
  // ShortDir works from this snapshot, so later changes to the environment do not affect
  // abbreviation.
  SnapshotEnvironment();
  ChooseSettingsFiles();
}

void FreePaths() {
  // Clears every global InitPaths sets, which lets InitPaths run again.
  for (std::string* s : {&StartDir, &ProgramDir, &GraphDir, &SoundsDir, &DataDir, &SysDir, &WinDir, &ProgramFilesDir,
                         &TempDir, &AppTempDir, &AppDataDir, &UserDir, &ExeFileName, &MainIniFile, &MainLogFile})
    s->clear();
  UserDirExisted = false;
  EnvironmentPairs.clear();
}

TArrayOfString SplitCommandLine(std::string_view Text, std::size_t Count) {
  TArrayOfString items;
  std::size_t i = 0;
  // Stops after Count items and ignores the rest. A leading quote makes an item that runs to the
  // next quote, keeping spaces; an unclosed quote runs to the end. For `a "b c" d` with Count 2
  // the items are "a" and "b c".
  while (items.size() < Count) {
    while (i < Text.size() && Text[i] == ' ') ++i;
    if (i >= Text.size()) break;
    const bool quoted = Text[i] == '"';
    if (quoted) ++i;
    std::size_t end = Text.find(quoted ? '"' : ' ', i);
    if (end == std::string_view::npos) end = Text.size();
    items.emplace_back(Text.substr(i, end - i));
    // Steps past a closing quote; an item that ended at a space leaves i on it for the skip at the
    // loop's top.
    i = quoted && end < Text.size() ? end + 1 : end;
  }
  return items;
}

std::string DirectoryPart(std::string_view Path) {
  const auto slash = Path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(Path.substr(0, slash + 1));
}

std::string NamePart(std::string_view Path) {
  const auto slash = Path.rfind('/');
  return std::string(slash == std::string_view::npos ? Path : Path.substr(slash + 1));
}

std::string_view FileExtension(std::string_view Path) {
  const auto slash = Path.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const auto dot = Path.rfind('.');
  // A dot in a folder name ("a.b/c") or leading the name (".profile") gives no extension. The
  // result keeps its dot: "x.tar.gz" gives ".gz".
  if (dot == std::string_view::npos || dot <= nameStart) return {};
  return Path.substr(dot);
}

std::string ExpandDir(const std::string& Path) {
  if (Path.empty()) return ProgramDir;
  std::string path = ExpandVariables(Path);
  // Variables are expanded from the environment first; what is still relative then lies in the
  // program folder, and an empty path is that folder itself.
  return path.starts_with('/') ? path : ProgramDir + path;
}

std::string ShortDir(const std::string& Path) {
  std::string path = Path;
  // The inverse of ExpandDir. With ProgramDir "/opt/p/" and HOME "/home/u", "/opt/p/Data/x"
  // becomes "Data/x" and "/home/u/doc" becomes "%HOME%/doc". Only the first occurrence of each
  // value is replaced, in snapshot order.
  if (!ProgramDir.empty() && path.starts_with(ProgramDir)) path.erase(0, ProgramDir.size());
  for (const TStringPair& pair : EnvironmentPairs) {
    if (!IsAbsoluteDirValue(pair.Value)) continue;
    const auto at = path.find(pair.Value);
    if (at != std::string::npos) path.replace(at, pair.Value.size(), "%" + pair.Name + "%");
  }
  return path;
}

std::string ExpandVariables(std::string_view Text, const std::vector<TStringPair>* Table) {
  std::string text(Text);
  std::size_t from = 0;
  for (;;) {
    const auto open = text.find('%', from);
    if (open == std::string::npos) break;
    const auto close = text.find('%', open + 1);
    if (close == std::string::npos) break;
    // An unknown or empty variable stays literal and scanning resumes after its closing '%'. After
    // a replacement, scanning resumes past the inserted value, so a '%' inside it is never
    // expanded again. A lone '%' ends the loop.
    const std::string value = LookUp(text.substr(open + 1, close - open - 1), Table);
    if (value.empty()) {
      from = close + 1;
      continue;
    }
    text.replace(open, close - open + 1, value);
    from = open + value.size();
  }
  return text;
}

std::string DelFileExt(std::string_view Name) {
  // Removes the extension with its dot: "a.txt" gives "a", while ".profile" has none and stays
  // whole.
  return std::string(Name.substr(0, Name.size() - FileExtension(Name).size()));
}

bool ParentDir(std::string& Dir) {
  // Expects a trailing "/" and searches from before it: "/a/b/" becomes "/a/". "/" or "a/" have no
  // earlier slash, so Dir stays as it was and the result is false.
  if (Dir.size() < 2) return false;
  const auto slash = Dir.rfind('/', Dir.size() - 2);
  if (slash == std::string::npos) return false;
  Dir.resize(slash + 1);
  return true;
}

std::string CorrectFileName(const std::string& Path) {
  // Only existing paths are normalized, textually and without following links; a missing path is
  // returned as given, so SameFileName compares such names literally.
  if (Path.size() <= 1 || !(FileExists(Path) || DirectoryExists(Path))) return Path;
  return std::filesystem::path(Path).lexically_normal().string();
}

std::string ExistingDir(const std::string& Path) {
  std::string dir = WithDelimiter(CorrectFileName(ExpandDir(Path)));
  // Climbs until a folder exists or no parent is left: a missing "/tmp/x/y/" tries "/tmp/x/" and
  // then "/tmp/".
  while (!DirectoryExists(dir) && ParentDir(dir)) {
  }
  return dir;
}

bool SameFileName(const std::string& A, const std::string& B) { return CorrectFileName(A) == CorrectFileName(B); }

bool FileExistsEx(const std::string& Name) { return FileExists(ExpandDir(Name)); }
bool DirectoryExistsEx(const std::string& Name) { return DirectoryExists(ExpandDir(Name)); }

bool CreateDirEx(const std::string& Dir) {
  if (Dir.empty()) return false;
  // An existing folder counts as success; only a failed creation is reported.
  if (DirectoryExists(Dir)) return true;
  const int error = MakeDirectory(Dir);
  if (error == 0) return true;
  IOError(Dir, error);
  return false;
}

bool CreateDirsEx(const std::string& Dir) {
  // Creates each prefix ending in "/" and then Dir itself. For "/a/b/" that is "/", "/a/" and
  // "/a/b/"; the condition stops before the trailing slash so the full folder is not done twice.
  for (std::size_t slash = Dir.find('/'); slash != std::string::npos && slash + 1 < Dir.size();
       slash = Dir.find('/', slash + 1))
    if (!CreateDirEx(Dir.substr(0, slash + 1))) return false;
  return CreateDirEx(Dir);
}

bool DeleteFileEx(const std::string& Name) {
  MainLogAdd("Delete file \"" + Name + "\"", mlDebug);
  // The same file that FileExistsEx finds: a relative name lies in the program's folder.
  const int error = RemoveFile(ExpandDir(Name));
  if (error == 0) return true;
  IOError(Name, error);
  return false;
}

bool CopyFileRetry(const std::string& Source, const std::string& Dest, bool FailIfExists) {
  MainLogAdd("Copy file \"" + Source + "\" to \"" + Dest + "\"", mlDebug);
  for (;;) {
    // Repeats until the copy succeeds or the user declines to retry through ErrorRetry.
    const int error = CopyFileData(Source, Dest, FailIfExists);
    if (error == 0) return true;
    if (!ErrorRetry(ErrorCodeToStr(error) + "\nDuring copying file \n" + Source + "\nto\n" + Dest)) return false;
  }
}

bool RenameFileRetry(const std::string& Source, const std::string& Dest) {
  for (;;) {
    const int error = RenameFile(Source, Dest);
    if (error == 0) return true;
    if (!ErrorRetry(ErrorCodeToStr(error) + "\n" + Source + "\n" + Dest)) return false;
  }
}

std::int64_t GetFileSizeRetry(int Handle) {
  for (;;) {
    std::int64_t size = -1;
    const int error = FileSizeOf(Handle, size);
    if (error == 0) return size;
    // Declining the retry gives -1, the header's value for no size.
    if (!ErrorRetry(ErrorCodeToStr(error))) return -1;
  }
}

bool GetFileModified(const std::string& Name, TFileTime& Time) {
  const int error = ModifiedTime(Name, Time);
  if (error == 0) return true;
  IOError(Name, error);
  return false;
}

TFileTime GetFileModified(const std::string& Name) {
  TFileTime time = 0;
  // The other overload reports a failure; time then stays 0.
  GetFileModified(Name, time);
  return time;
}

double FileTimeToDateTime(TFileTime Time) {
  constexpr TFileTime PerSecond = 1000000000;
  // Floor division, so the nanosecond part stays in [0, 1e9): Time -1 gives seconds -1 and a
  // remainder of 999999999.
  const TFileTime seconds = Time / PerSecond - (Time % PerSecond < 0 ? 1 : 0);
  return UnixTimeToDateTime(seconds, Time - seconds * PerSecond);
}

void ReadDir(TFileNames& FileNames, std::int32_t& Count, const std::string& Path, const TArrayOfString& Extensions,
             bool Files, bool Dirs, bool SubDirs, bool Sorted) {
  // Count is not reset, so names are added after those the caller already holds.
  const std::string root = WithDelimiter(ExpandDir(Path));
  const TDirRequest request{FileNames, Count, root, Extensions, Files, Dirs, SubDirs};
  if (Sorted)
    ReadDirSorted(request);
  else
    ReadDirUnsorted(request, "");
  // The logged number is the total Count, including names that were there before the call.
  MainLogAdd(NumberToText(Count, 0, ofPlain) + " files found in folder " + Path + ".", mlDebug);
}

void DecodeFileText(const std::string& Name, TFileCharset Charset, std::string& Text) {
  // Other charsets, fcAnsi included, pass through unchanged.
  if (IsUtf16(Charset)) {
    bool damaged = false;
    Text = Utf16BytesToUtf8(Text, Charset == fcUTF16BE, damaged);
    if (damaged) Warning(UndecodableText, {Name});
  } else if (Charset == fcUTF8 && !IsValidUtf8(Text)) {
    // Malformed UTF-8 cannot become the program's text.
    Text.clear();
  }
}

bool ReadStringFromFile(const std::string& Name, std::string& Text) {
  TFileCharset charset = fcAnsi;
  const bool read = ReadContents(Name, Text, charset);
  DecodeFileText(Name, charset, Text);
  return read;
}

bool ReadTextFromFile(const std::string& Name, std::string& Text, bool& Damaged) {
  TFileCharset charset = fcAnsi;
  const bool read = ReadContents(Name, Text, charset);
  if (IsUtf16(charset)) {
    Text = Utf16BytesToUtf8(Text, charset == fcUTF16BE, Damaged);
    return read;
  }
  // Every non-UTF-16 charset is checked as UTF-8; invalid bytes are replaced rather than the text
  // being dropped as ReadStringFromFile does.
  Damaged = !IsValidUtf8(Text);
  if (Damaged) Text = ReplaceInvalidUtf8(std::move(Text));
  return read;
}

bool ReadWideStringFromFile(const std::string& Name, std::u16string& Text) {
  std::string text;
  const bool read = ReadStringFromFile(Name, text);
  // The program's own 8-bit text is UTF-8 too, so both kinds decode alike.
  Text = Utf8ToWide(text);
  return read;
}

bool ReadBlockFromFile(const std::string& Name, std::unique_ptr<char[]>& Buffer, std::int64_t& Size) {
  Buffer.reset();
  Size = 0;
  TFile file;
  if (!file.Open(Name, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN)) return false;
  // The buffer is left uninitialized, and the whole FileSize is requested, so a short read counts
  // as failure. On any failure Buffer stays null and Size 0.
  auto block = std::make_unique_for_overwrite<char[]>(std::size_t(file.FileSize()));
  const bool read = file.BlockRead(block.get(), std::size_t(file.FileSize()));
  if (!(file.Close(true, false) && read)) return false;
  Size = file.FileSize();
  Buffer = std::move(block);
  return true;
}

bool WriteBlockToFile(const std::string& Name, const void* Buffer, std::size_t Size) {
  TFile file;
  file.Charset = fcAnsi;
  if (!file.Open(Name, fmRewrite, FILE_FLAG_SEQUENTIAL_SCAN)) return false;
  // Truncate ends the file at FilePos, right after the block.
  const bool written = file.BlockWrite(Buffer, Size) && file.Truncate();
  return file.Close(true, false) && written;
}

bool WriteStringToFile(const std::string& Name, std::string_view Text, bool Append, std::uint32_t FileFlags,
                       TFileCharset Charset) {
  // The program's 8-bit text is UTF-8 already, so both character sets take the bytes as they are.
  if (Charset != fcAnsi && Charset != fcUTF8) {
    Warning("Unsupported charset.");
    Text = {};
  }
  // Appending always writes; a rewrite is skipped when the file already holds exactly Text. As
  // sizes exclude a signature found on reading, a file that differs only in its signature counts
  // as the same.
  if (!Append && SameDataInFile(Name, Text)) return true;
  TFile file;
  file.Charset = Charset;
  if (!file.Open(Name, Append ? fmAppend : fmRewrite, FileFlags)) return false;
  const bool written = file.Write(Text.data(), Text.size());
  return file.Close(true, false) && written;
}

bool SameDataInFile(const std::string& Name, std::string_view Text) {
  // What is not a regular file is never the same: the write that follows refuses it.
  if (!FileExistsEx(Name) || NotRegularFile(ExpandDir(Name))) return false;
  TFile file;
  if (!file.Open(Name, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN)) return false;
  // Sizes are compared first; then pieces in order, stopping at the first mismatch or failed read.
  // An empty file matches an empty Text without reading. A 300000-byte text reads 131072, 131072
  // and 37856 bytes.
  bool same = file.FileSize() == std::int64_t(Text.size());
  if (same && !Text.empty()) {
    const auto piece = std::make_unique_for_overwrite<char[]>(ComparePiece);
    for (std::size_t at = 0; same && at < Text.size(); at += ComparePiece) {
      const std::size_t size = std::min(ComparePiece, Text.size() - at);
      same = file.BlockRead(piece.get(), size) && std::memcmp(piece.get(), Text.data() + at, size) == 0;
    }
  }
  // Its result is ignored: the file was only read.
  file.Close(true, false);
  return same;
}

std::string MakeFilter(std::string_view Description, const TArrayOfString& Extensions) {
  TArrayOfString patterns;
  // An entry holding a '.' is already a pattern; others get "*.", so ("Text file", {"txt"}) gives
  // "Text file (*.txt)|*.txt" and {"*"} gives "*.*".
  for (const std::string& e : Extensions) patterns.push_back(e.find('.') != std::string::npos ? e : "*." + e);
  const std::string list = Joined(patterns, "", ";");
  return std::string(Description) + " (" + list + ")|" + list;
}

// TextFilter uses AllFilesFilter, which is defined first in this file and so is initialized before
// it.
const std::string AllFilesFilter = MakeFilter("All Files", {"*"});
const std::string TextFilter = MakeFilter("Text file", {"txt"}) + "|" + AllFilesFilter;
const std::string SoundFilter = MakeFilter("Sound Wave", {"wav"});

std::string MakeMultiFilter(const TArrayOfString& Extensions, const TArrayOfString& Descriptions) {
  std::string filter;
  // The combined entry appears only for two or more extensions: {"wav","mp3"} gives "Any (wav,
  // mp3)|*.wav;*.mp3|". Each entry ends with "|", so MakeMultiFilterWithAll can append
  // AllFilesFilter directly.
  if (Extensions.size() >= 2)
    filter = "Any (" + Joined(Extensions, "", ", ") + ")|" + Joined(Extensions, "*.", ";") + "|";
  for (std::size_t i = 0; i < Extensions.size(); ++i) {
    // A missing description falls back to the extension itself.
    const std::string& description = i < Descriptions.size() ? Descriptions[i] : Extensions[i];
    filter += description + " (*." + Extensions[i] + ")|*." + Extensions[i] + "|";
  }
  return filter;
}

std::string MakeMultiFilterWithAll(const TArrayOfString& Extensions, const TArrayOfString& Descriptions) {
  return MakeMultiFilter(Extensions, Descriptions) + AllFilesFilter;
}

bool ExecuteDialog(TFileDialog& Dialog, std::string& FileName) {
  // The dialog opens in the nearest existing ancestor of the file's folder. On cancel FileName is
  // untouched; an accepted name is shortened by ShortDir, as other stored paths are.
  Dialog.FileName = NamePart(FileName);
  Dialog.InitialDir = ExistingDir(DirectoryPart(FileName));
  if (!Dialog.Execute()) return false;
  FileName = ShortDir(Dialog.FileName);
  return true;
}

#include "shell/uWebUpdate.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <optional>
#include <thread>
#include <tuple>

#include "core/uEscape.h"
#include "core/uLogger.h"
#include "core/uMsg.h"
#include "core/uStrings.h"
#include "core/uTranslate.h"
#include "files/uCharset.h"
#include "files/uFile.h"
#include "files/uFiles.h"
#include "parser/uInputFormat.h"
#include "platform/LocalTime.h"
#include "platform/MainThread.h"
#include "shell/uProjectInfo.h"
#include "shell/uShellExecute.h"

double LastUpdate = 0;
THttpLimits UpdateLimits;

namespace {
constexpr const char* CannotReceive = "%1, can not receive project version from %2!";

std::function<void(bool)> UpdateItemEnabler;
// The transfer of the check on the worker, which shutdown aborts.
THttpGet Transfer;
std::thread Worker;
std::atomic<bool> WorkerDone = true;
// From the click until the item is back: the worker may still be ending after that.
std::atomic<bool> CheckRunning = false;

void SetItemEnabled(bool Enabled) {
  if (UpdateItemEnabler) UpdateItemEnabler(Enabled);
}

// The version file's piece up to Separator as a number; false when it cannot be read.
bool ReadPiece(std::string_view Text, std::size_t& Pos, char Separator, std::int32_t& Value) {
  try {
    Value = TextToInt(ReadToChar(Text, Pos, Separator), false, 0, 0, INT32_MAX, 1, nullptr);
    return true;
  } catch (const EConversionError&) {
    return false;
  }
}

// The name may be taken by a directory as well as a file.
bool NameTaken(const std::string& Name) { return FileExistsEx(Name) || DirectoryExistsEx(Name); }

void ReportFailure(std::string Reason, const std::string& Address) {
  DelBESpace(Reason);
  // Quitting ended the transfer: nobody is there to read about it.
  if (Transfer.Aborted())
    MainLogAdd(ReplaceParam(CannotReceive, {Reason, Address}), mlWarning);
  else
    Warning(CannotReceive, {Translate(Reason), Address});
}

// The bytes as they came: an answer that is no text is shown as it is, not as an empty one.
std::string ReadCopy(const std::string& FileName) {
  std::string text;
  if (!ReadStringFromFile(FileName, text)) throw EDownloadError("Read error");
  return text;
}

// Versions are digits and dots: they stand in the translated text as they are, without the
// quotes of a parameter.
std::string WithVersions(std::string Text, const std::string& First, const std::string& Second = {}) {
  Replace(Text, "%1", First);
  Replace(Text, "%2", Second);
  return Text;
}

TDlgButton TellVersions(TMessageLevel Level, const char* Text, TDlgButtons Buttons, const std::string& First,
                        const std::string& Second = {}) {
  if (Level != mlConfirmation) MainLogAdd(WithVersions(Text, First, Second), Level);
  return MessageD(WithVersions(Translate(Text), First, Second), Level, Buttons);
}

bool IsBlank(char C) { return C == ' ' || C == '\t'; }
bool EndsLine(unsigned char C) { return (C < 32 && C != '\t') || C == 127; }

// One to four numbers joined by dots, each within the 32-bit range.
bool IsDottedNumber(std::string_view Text) {
  std::size_t start = 0;
  for (int parts = 1; parts <= 4; ++parts) {
    const std::size_t dot = std::min(Text.find('.', start), Text.size());
    const char *first = Text.data() + start, *last = Text.data() + dot;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || *first < '0' || *first > '9' || end != last || error != std::errc()) return false;
    if (dot == Text.size()) return true;
    start = dot + 1;
  }
  return false;
}

// Characters that would break the line or turn the text around.
bool ShowsAsEscape(char32_t C) {
  return C < 32 || (C >= 127 && C < 160) || C == 0xAD || (C >= 0x200B && C <= 0x200F) ||
         (C >= 0x2028 && C <= 0x202E) || (C >= 0x2060 && C <= 0x206F) || C == 0xFEFF;
}

void RunWorker(bool ShowLatest) {
  try {
    CheckForUpdate(ShowLatest);
  } catch (...) {
    // The check reports its own errors; the item must come back whatever happened.
  }
  RunOnMainThread([] {
    CheckRunning = false;
    SetItemEnabled(true);
  });
  WorkerDone = true;
}

const struct TUpdateFinalization {
  ~TUpdateFinalization() { EndUpdateCheck({}); }
} UpdateFinalization;
}  // namespace

bool UpdateDue(double Last, double NowTime, int PeriodDays) {
  double elapsed = NowTime - Last;
  return elapsed < 0 || elapsed > PeriodDays;
}

TVersion ParseVersion(std::string_view Text) {
  TVersion version;
  if (Text == "N/A") return version;
  std::size_t pos = 1;
  ReadPiece(Text, pos, '.', version.Major) && ReadPiece(Text, pos, '.', version.Minor) &&
      ReadPiece(Text, pos, '.', version.Release) && ReadPiece(Text, pos, '+', version.Build);
  return version;
}

std::optional<std::string> AnsweredVersion(std::string_view Answer) {
  const auto end = std::find_if(Answer.begin(), Answer.end(), [](char C) { return EndsLine((unsigned char)C); });
  std::string_view line = Answer.substr(0, std::size_t(end - Answer.begin()));
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  if (line != "N/A" && !IsDottedNumber(line)) return std::nullopt;
  return std::string(line);
}

std::string SafeExcerpt(std::string_view Text, std::size_t Count) {
  std::string shown;
  for (std::size_t i = 0; i < Text.size() && Count > 0; --Count) {
    const std::size_t start = i;
    const char32_t c = DecodeUtf8(Text, i);
    if (c == MalformedUtf8Char) {
      shown += AddEscape(Text.substr(i++, 1), false);
    } else if (c < 128 && ShowsAsEscape(c)) {
      shown += AddEscape(Text.substr(start, 1), false);
    } else if (ShowsAsEscape(c)) {
      char code[12];
      std::snprintf(code, sizeof code, "\\u%04X", unsigned(c));
      shown += code;
    } else {
      shown.append(Text, start, i - start);
    }
  }
  return shown;
}

void ReportVersion(const std::string& Answer, bool ShowLatest) {
  const std::optional<std::string> web = AnsweredVersion(Answer);
  if (!web) return Warning("The web answered with something that is not a version: %1", {SafeExcerpt(Answer, 80)});
  const std::string& local = GetProjectInfo(piProductVersion);
  switch (CompareVersion(*web, local)) {
    case -1:
      TellVersions(mlWarning, "You are using newer version %1 that version %2 on the web!", ButtonSet({mbOK}), local, *web);
      break;
    case 1:
      if (TellVersions(mlConfirmation, "New version %1 is available. Your version is %2. Do you want to download it?",
                       ButtonSet({mbYes, mbNo}), *web, local) == mbYes)
        ShellExecuteOpen(GetProjectInfo(piWeb) + GetProjectInfo(piInternalName) + ".zip");
      break;
    default:
      if (ShowLatest) TellVersions(mlInformation, "You are using the latest version %1.", ButtonSet({mbOK}), local);
  }
}

int CompareVersion(std::string_view WebText, std::string_view LocalText) {
  const TVersion web = ParseVersion(WebText), local = ParseVersion(LocalText);
  const auto fields = [](const TVersion& V) { return std::tie(V.Major, V.Minor, V.Release, V.Build); };
  if (fields(web) > fields(local)) return 1;
  return fields(web) < fields(local) ? -1 : 0;
}

void DownloadFile(const std::string& Address, const std::string& FileName) {
  MainLogAdd("Download file \"" + Address + "\"", mlDebug);
  // A leftover copy that stays would be read as the answer.
  if (NameTaken(FileName) && !DeleteFileEx(FileName)) throw EDownloadError("Old copy not deleted");
  TFile file;
  file.Charset = fcAnsi;
  file.Protection = false;
  if (!file.Open(FileName, fmRewrite, FILE_FLAG_SEQUENTIAL_SCAN)) throw EDownloadError(ErrorCodeToStr(file.LastError()));
  const std::string error =
      Transfer.Run(Address, UpdateLimits, [&file](std::string_view Piece) { return file.Write(Piece.data(), Piece.size()); });
  const bool closed = file.Close(true, false);
  if (!error.empty()) throw EDownloadError(error);
  if (!closed) throw EDownloadError(ErrorCodeToStr(file.LastError()));
}

std::optional<std::string> GetWebVersion(const std::string& WebAddress) {
  const std::string address = WebAddress + "version.txt";
  // Without it the copy would be a bare name, which the checks and the delete would look for in
  // different folders: a user's file of that name could go.
  if (AppTempDir.empty()) {
    ReportFailure("No private temporary folder for the copy", address);
    return std::nullopt;
  }
  const std::string copy = AppTempDir + "version.txt";
  std::optional<std::string> result;
  std::optional<std::string> failure;
  try {
    DownloadFile(address, copy);
    result = ReadCopy(copy);
  } catch (const EDownloadError& E) {
    failure = E.what();
  }
  if (FileExistsEx(copy)) DeleteFileEx(copy);
  if (failure) ReportFailure(*failure, address);
  return result;
}

void CheckForUpdate(bool ShowLatest) {
  const std::string& web = GetProjectInfo(piWeb);
  if (web.empty()) {
    if (ShowLatest)
      Warning(NoWebAddressText);
    else
      MainLogAdd("No web address: update check skipped", mlDebug);
    return;
  }
  const std::optional<std::string> answer = GetWebVersion(web);
  if (answer) RunOnMainThread([&] { ReportVersion(*answer, ShowLatest); });
}

bool StartUpUpdateCheck(bool Automatic, int PeriodDays, const std::function<void(bool)>& Check) {
  if (!Automatic || !UpdateDue(LastUpdate, Now(), PeriodDays)) return false;
  Check(false);
  LastUpdate = Now();
  return true;
}

void SetUpdateItemEnabler(std::function<void(bool Enabled)> Enabler) { UpdateItemEnabler = std::move(Enabler); }

void CheckForUpdateInBackground(bool ShowLatest) {
  if (CheckRunning) return;
  // The last worker gave the item back and needs the main thread no more.
  if (Worker.joinable()) Worker.join();
  LastUpdate = Now();
  SetItemEnabled(false);
  CheckRunning = true;
  WorkerDone = false;
  Worker = std::thread(RunWorker, ShowLatest);
}

void EndUpdateCheck(const std::function<void()>& ServeHandOvers) {
  if (!Worker.joinable()) return;
  Transfer.Abort();
  while (!WorkerDone) {
    if (ServeHandOvers) ServeHandOvers();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Worker.join();
  Transfer.Reset();
  CheckRunning = false;
}

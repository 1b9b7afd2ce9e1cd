#include "shell/uWebUpdate.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <optional>
#include <thread>
#include <tuple>

#include "core/uLogger.h"
#include "core/uMsg.h"
#include "core/uStrings.h"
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
// The transfer of the check on demand, which shutdown aborts.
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
    Warning(CannotReceive, {Reason, Address});
}

std::string ReadCopy(const std::string& FileName) {
  std::u16string text;
  if (!ReadWideStringFromFile(FileName, text)) throw EDownloadError("Read error");
  return WideToUtf8(text);
}

// Compares and asks on the main thread: the version is read by the expression reader, whose
// functions and random generator belong to it.
void ReportVersion(const std::string& Web, bool ShowLatest) {
  const std::string& local = GetProjectInfo(piProductVersion);
  switch (CompareVersion(Web, local)) {
    case -1:
      Warning("You are using newer version %1 that version %2 on the web!", {local, Web});
      break;
    case 1:
      if (MessageDEx("New version %1 is available. Your version is %2. Do you want to download it?", {Web, local},
                     mlConfirmation, ButtonSet({mbYes, mbNo})) == mbYes)
        ShellExecuteOpen(GetProjectInfo(piWeb) + GetProjectInfo(piInternalName) + ".zip");
      break;
    default:
      if (ShowLatest) ShowMessage(mlInformation, "You are using the latest version %1.", {local});
  }
}

void RunWorker() {
  try {
    CheckForUpdate(true);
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

std::string GetWebVersion(const std::string& WebAddress) {
  const std::string address = WebAddress + "version.txt";
  const std::string copy = AppTempDir + "version.txt";
  std::string result = "?";
  // A version file that holds "?" is no failure, and no reason could be given for one.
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
  if (web.empty() && !ShowLatest) {
    MainLogAdd("No web address: update check skipped", mlDebug);
    return;
  }
  const std::string version = GetWebVersion(web);
  if (version == "?") return;
  RunOnMainThread([&] { ReportVersion(version, ShowLatest); });
}

bool StartUpUpdateCheck(bool Automatic, int PeriodDays, const std::function<void(bool)>& Check) {
  if (!Automatic || !UpdateDue(LastUpdate, Now(), PeriodDays)) return false;
  Check(false);
  LastUpdate = Now();
  return true;
}

void SetUpdateItemEnabler(std::function<void(bool Enabled)> Enabler) { UpdateItemEnabler = std::move(Enabler); }

void CheckForUpdateOnDemand() {
  if (CheckRunning) return;
  // The last worker gave the item back and needs the main thread no more.
  if (Worker.joinable()) Worker.join();
  LastUpdate = Now();
  SetItemEnabled(false);
  CheckRunning = true;
  WorkerDone = false;
  Worker = std::thread(RunWorker);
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

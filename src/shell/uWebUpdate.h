// The update check: the version published on the web against ours, at start-up when due and on
// demand from the menu, both on a worker thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/HttpGet.h"

// When the last check ran (days since 1899-12-30, as Now gives); 0 = never.
extern double LastUpdate;

// Due when more than PeriodDays whole days passed since Last, and also when Last lies in the
// future: a clock that was set wrong would otherwise stop the checks for good.
bool UpdateDue(double Last, double NowTime, int PeriodDays);

struct TVersion {
  std::int32_t Major = 0, Minor = 0, Release = 0, Build = 0;
};
// major.minor.release.build[+...]; "N/A" and pieces that cannot be read count 0, the pieces
// read before such a one stay.
TVersion ParseVersion(std::string_view Text);
// The version a version file's answer gives: its first line, which a control character ends,
// without the blanks around it, when that is "N/A" or one to four numbers joined by dots; else
// nothing.
std::optional<std::string> AnsweredVersion(std::string_view Answer);
// At most Count characters of Text, which may be anything, on one line: control, format and
// direction characters as escapes, bytes that begin no UTF-8 character as "\ooo".
std::string SafeExcerpt(std::string_view Text, std::size_t Count);
// 1 when the web version is newer, -1 when the local one is, 0 when all four numbers agree.
int CompareVersion(std::string_view WebText, std::string_view LocalText);

// The transfer's time-outs and size limit; tests shorten them.
extern THttpLimits UpdateLimits;

class EDownloadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// Stores the body at Address in FileName, replacing what is there; throws EDownloadError with
// the reason when that fails.
void DownloadFile(const std::string& Address, const std::string& FileName);
// Tells the user what a version file's Answer means against our version; with ShowLatest also
// when ours is the latest. On the main thread: the version is read by the expression reader,
// whose functions and random generator belong to it.
void ReportVersion(const std::string& Answer, bool ShowLatest);
// The whole content of WebAddress + "version.txt", or nothing after a warning: a file that holds
// "?" is an answer like any other.
std::optional<std::string> GetWebVersion(const std::string& WebAddress);
// Tells the user how our version compares; with ShowLatest also when it is the latest, and that
// there is no web address to ask, where the automatic check says nothing.
void CheckForUpdate(bool ShowLatest);

// The menu item's state while a check on the worker runs; the menu sets it.
void SetUpdateItemEnabler(std::function<void(bool Enabled)> Enabler);
// The menu's action, and start-up's when due: sets LastUpdate to now and runs the check on a
// worker thread, the item disabled meanwhile and enabled again however the check ends. Nothing
// while one runs.
void CheckForUpdateInBackground(bool ShowLatest);

// The start-up step: when Automatic is on and the check is due, starts Check and sets
// LastUpdate to now. Returns whether it started.
bool StartUpUpdateCheck(bool Automatic, int PeriodDays,
                        const std::function<void(bool)>& Check = CheckForUpdateInBackground);

// Shutdown: aborts a running check at once and waits for its worker, calling ServeHandOvers
// meanwhile, so that a worker waiting for the main thread can finish.
void EndUpdateCheck(const std::function<void()>& ServeHandOvers);

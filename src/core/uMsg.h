// The one message service: every message is logged, kept in the history and shown if it can be.
//
//   if (Depth > MaxDepth)                                // logged, kept, shown: "Depth '99' is too deep."
//     ErrorMessage("Depth %1 is too deep.", {std::to_string(Depth)});
//   if (Confirmation("Replace the samples?", ButtonSet({mbYes, mbNo})) != mbYes) return;
//   MainLogAdd("Samples replaced.", mlDebug);            // the log alone (core/uLogger.h)
//   Warning("No tree in %1.", {FileName});               // from a worker: shown on the main thread
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/uTypes.h"

enum TDlgButton : std::uint8_t {
  mbOK, mbYes, mbYesToAll, mbRetry, mbIgnore, mbAbort, mbDelete, mbDeleteAll, mbNo, mbNoToAll, mbCancel
};

inline constexpr std::array<const char*, mbCancel + 1> DlgButtonCaptions = {
    "OK", "&Yes", "Yes to A&ll", "&Retry", "&Ignore", "&Abort", "&Delete", "D&elete All",
    "&No", "No &to All", "Cancel"};

// A set of TDlgButton: bit n stands for value n.
using TDlgButtons = std::uint16_t;
constexpr TDlgButtons ButtonSet(std::initializer_list<TDlgButton> Buttons) {
  TDlgButtons set = 0;
  for (TDlgButton b : Buttons) set |= TDlgButtons(1u << b);
  return set;
}

// One entry of the message history.
struct TIgnore {
  TMessageLevel MsgType = mlNone;
  bool Retry = false;
  // 0 none, 1 reuse this answer for identical messages, 2 never show messages again.
  std::uint8_t Ignore = 0;
  std::string Msg;  // untranslated, with its placeholders
  TArrayOfString Params;
  int Result = -1;  // index of the chosen button, -1 while unanswered
  TArrayOfString Buttons;
  double DateTime = 0;
  std::uint16_t TimeLeft = 0;  // seconds; 0 = no limit
  // Left unanswered (its time ran out, its dialog closed, or it could not be shown): its caller
  // took the answer it takes for none, and it is only shown in the history from now on.
  bool Closed = false;

  // Still to be answered by the dialog that is open.
  bool Waiting() const { return Result == -1 && !Closed; }
};

// Seconds a message waits for its answer.
inline constexpr std::uint16_t DialogTimeLimit = 15;

// The history of this run; never trimmed.
extern std::vector<TIgnore> Ignores;
// 0 normal, 1 answers marked for reuse are reused, 2 no dialog is shown any more.
extern std::uint8_t IgnoreAll;
// Display names of the message levels.
extern const TArrayOfString MessageLevelStr;

// Shows messages; installed by the message dialog. Without one nothing is shown and every
// message stays unanswered. A message is answered once: what the dialog leaves unanswered when
// it closes is closed for good.
class TMessagePresenter {
 public:
  virtual ~TMessagePresenter() = default;
  // True while the dialog is open.
  virtual bool Showing() const = 0;
  // Shows history entry Index modally and every entry still unanswered before it closes.
  virtual void Show(std::size_t Index) = 0;
};

extern TMessagePresenter* MessagePresenter;

// Every "%i" becomes the i-th parameter in single quotes, for i = 1, 2, ...
std::string ReplaceParam(std::string Text, const TArrayOfString& Params);
std::string ErrorCodeToStr(int Code);

void ShowMessage(TMessageLevel Level, std::string_view Text, const TArrayOfString& Params);
void Information(std::string_view Text);
void Warning(std::string_view Text, const TArrayOfString& Params = {});
void ErrorMessage(std::string_view Text, const TArrayOfString& Params = {});
void ErrorCodeMessage(int Code);
// Logs only. SenderClass is empty when there is no sender.
void Fatal(const std::exception& E, std::string_view SenderClass);
TDlgButton Confirmation(std::string_view Text, TDlgButtons Buttons);
// True when the user chose Retry or the dialog timed out; false when it could not be shown.
bool ErrorRetry(std::string_view Text);
void IOErrorMessage(std::string_view FileName, std::string_view ErrorText);
bool IOErrorMessageRetry(std::string_view FileName, std::string_view ErrorText);
void IOError(std::string_view FileName, int Code);
bool IOErrorRetry(std::string_view FileName, int Code);

TDlgButton MessageD(std::string_view Text, TMessageLevel Level, TDlgButtons Buttons);
TDlgButton MessageDEx(std::string_view Text, const TArrayOfString& Params, TMessageLevel Level,
                      TDlgButtons Buttons);
// Returns the index of the chosen caption, or -1. From a worker thread the message is handed
// to the main thread.
int DoMessage(std::string_view Text, const TArrayOfString& Params, std::uint16_t TimeLeft,
              const TArrayOfString& Captions, TMessageLevel Level, bool Retry);
// The "View Messages..." item: the dialog on the history, or "No message found.".
void ShowMessages();

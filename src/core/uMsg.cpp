/*
 * Every message reaches RunMessage on the main thread through HandMessage. RunMessage either
 * answers from an earlier history entry marked for reuse, or appends an entry to Ignores and asks
 * the installed MessagePresenter to show it modally. Most wrappers first log the filled-in text,
 * then build button captions from a TDlgButtons set and map the chosen caption index back to a
 * button. An answer of -1 means none was given.
 */
#include "core/uMsg.h"

#include <cstring>

#include "core/uLogger.h"
#include "core/uStrings.h"
#include "core/uSystemSounds.h"
#include "platform/LocalTime.h"
#include "platform/MainThread.h"

std::vector<TIgnore> Ignores;
std::uint8_t IgnoreAll = 0;
const TArrayOfString MessageLevelStr = EnumNames(MessageLevelIds);
TMessagePresenter* MessagePresenter = nullptr;

namespace {
constexpr std::uint16_t DialogTimeLimit = 15;

struct TMessageOutcome {
  int Result;
  bool Shown;
};

// The system sound of each level, in level order; mlNone has none.
constexpr std::array<const char*, mlNone + 1> LevelSounds = {
    "SystemQuestion", "SystemExclamation", "SystemExclamation", "SystemExclamation", "SystemHand", "SystemHand", ""};

// Searches newest first; the raw text, the level and the Retry flag must match, and the parameters
// are not compared.
const TIgnore* FindReusableAnswer(std::string_view Text, TMessageLevel Level, bool Retry) {
  for (auto it = Ignores.rbegin(); it != Ignores.rend(); ++it)
    if (it->Ignore != 0 && it->Retry == Retry && it->MsgType == Level && it->Msg == Text) return &*it;
  return nullptr;
}

TMessageOutcome RunMessage(std::string_view Text, const TArrayOfString& Params, std::uint16_t TimeLeft,
                           const TArrayOfString& Captions, TMessageLevel Level, bool Retry) {
  // The reused answer is returned before push_back could move the history.
  if (IgnoreAll == 1)
    if (const TIgnore* found = FindReusableAnswer(Text, Level, Retry)) return {found->Result, false};
  Ignores.push_back(TIgnore{Level, Retry, 0, std::string(Text), Params, -1, Captions, Now(), TimeLeft});
  // An index rather than a reference, because Show may add entries and reallocate the vector.
  const std::size_t index = Ignores.size() - 1;
  // With IgnoreAll 2, no presenter or a dialog already open, the caller gets -1 at once and the
  // entry stays unanswered in the history.
  if (IgnoreAll == 2 || !MessagePresenter || MessagePresenter->Showing()) return {-1, false};
  // Only levels with a sound name play one.
  if (*LevelSounds[Level]) PlayWindowsSound(LevelSounds[Level]);
  MessagePresenter->Show(index);
  // The caller's own answer: the dialog may have gone on to messages queued behind it.
  return {Ignores[index].Result, true};
}

// Runs the message on the main thread; a worker's message that cannot get there stays unshown.
TMessageOutcome HandMessage(std::string_view Text, const TArrayOfString& Params, std::uint16_t TimeLeft,
                            const TArrayOfString& Captions, TMessageLevel Level, bool Retry) {
  // If the callback never runs, the caller sees -1 and not shown.
  TMessageOutcome outcome{-1, false};
  RunOnMainThread([&] { outcome = RunMessage(Text, Params, TimeLeft, Captions, Level, Retry); });
  return outcome;
}

TArrayOfString CaptionsOf(TDlgButtons Buttons) {
  TArrayOfString captions;
  // Captions follow enum order, not the order the set was written in: {mbNo, mbYes} gives "&Yes",
  // "&No".
  for (int b = mbOK; b <= mbCancel; ++b)
    if (Buttons & (1u << b)) captions.emplace_back(DlgButtonCaptions[b]);
  return captions;
}

TDlgButton ButtonOfCaption(TDlgButtons Buttons, int Index) {
  if (Index < 0) return mbCancel;
  // Counts set bits in the same order as CaptionsOf: with {mbYes, mbNo}, index 1 gives mbNo; -1,
  // or an index past the set, gives mbCancel.
  for (int b = mbOK; b <= mbCancel; ++b)
    if ((Buttons & (1u << b)) && Index-- == 0) return TDlgButton(b);
  return mbCancel;
}

const TArrayOfString RetryIgnoreCaptions = {DlgButtonCaptions[mbRetry], DlgButtonCaptions[mbIgnore]};
}  // namespace

std::string ReplaceParam(std::string Text, const TArrayOfString& Params) {
  // Placeholders count from 1 while Params counts from 0.
  for (std::size_t i = 0; i < Params.size(); ++i)
    Replace(Text, "%" + std::to_string(i + 1), "'" + Params[i] + "'");
  return Text;
}

std::string ErrorCodeToStr(int Code) {
  std::string text = std::strerror(Code);
  // The system text is cut to 260 characters and passed through DelBESpace; code 2 becomes "Error
  // Code 2 - " followed by that text.
  if (text.size() > 260) text.resize(260);
  DelBESpace(text);
  return "Error Code " + std::to_string(Code) + " - " + text;
}

void ShowMessage(TMessageLevel Level, std::string_view Text, const TArrayOfString& Params) {
  // The log gets the filled-in text; the dialog and the history get the raw text and its
  // parameters.
  MainLogAdd(ReplaceParam(std::string(Text), Params), Level);
  DoMessage(Text, Params, DialogTimeLimit, CaptionsOf(ButtonSet({mbOK})), Level, false);
}

void Information(std::string_view Text) { ShowMessage(mlInformation, Text, {}); }
void Warning(std::string_view Text, const TArrayOfString& Params) { ShowMessage(mlWarning, Text, Params); }
void ErrorMessage(std::string_view Text, const TArrayOfString& Params) { ShowMessage(mlError, Text, Params); }

void ErrorCodeMessage(int Code) {
  if (Code != 0) ErrorMessage(ErrorCodeToStr(Code));
}

void Fatal(const std::exception& E, std::string_view SenderClass) {
  std::string text = E.what();
  // The class name goes in as a parameter, so it appears quoted, as in " in class 'TSender'".
  if (!SenderClass.empty()) text = ReplaceParam(text + " in class %1", {std::string(SenderClass)});
  MainLogAdd(text, mlFatalError);
}

TDlgButton Confirmation(std::string_view Text, TDlgButtons Buttons) {
  return MessageD(Text, mlConfirmation, Buttons);
}

bool ErrorRetry(std::string_view Text) {
  MainLogAdd(std::string(Text), mlError);
  const TMessageOutcome outcome = HandMessage(Text, {}, DialogTimeLimit, RetryIgnoreCaptions, mlError, false);
  // Not shown at all must not make the caller retry without end; timed out asks again.
  if (outcome.Result == -1) return outcome.Shown;
  return outcome.Result == 0;
}

void IOErrorMessage(std::string_view FileName, std::string_view ErrorText) {
  MainLogAdd(std::string(ErrorText) + ": " + std::string(FileName), mlError);
  // The file name becomes the quoted parameter on a second line.
  DoMessage(std::string(ErrorText) + "\n%1", {std::string(FileName)}, DialogTimeLimit,
            CaptionsOf(ButtonSet({mbOK})), mlError, false);
}

bool IOErrorMessageRetry(std::string_view FileName, std::string_view ErrorText) {
  MainLogAdd(std::string(ErrorText) + ": " + std::string(FileName), mlError);
  // Retry is caption 0; here an unanswered message counts as not retrying. Retry = true keeps
  // these answers apart from those of plain messages when answers are reused.
  return DoMessage(std::string(ErrorText) + "\n%1", {std::string(FileName)}, DialogTimeLimit,
                   RetryIgnoreCaptions, mlError, true) == 0;
}

void IOError(std::string_view FileName, int Code) { IOErrorMessage(FileName, ErrorCodeToStr(Code)); }
bool IOErrorRetry(std::string_view FileName, int Code) { return IOErrorMessageRetry(FileName, ErrorCodeToStr(Code)); }

TDlgButton MessageD(std::string_view Text, TMessageLevel Level, TDlgButtons Buttons) {
  return MessageDEx(Text, {}, Level, Buttons);
}

TDlgButton MessageDEx(std::string_view Text, const TArrayOfString& Params, TMessageLevel Level,
                      TDlgButtons Buttons) {
  const int index = DoMessage(Text, Params, DialogTimeLimit, CaptionsOf(Buttons), Level, false);
  return ButtonOfCaption(Buttons, index);
}

int DoMessage(std::string_view Text, const TArrayOfString& Params, std::uint16_t TimeLeft,
              const TArrayOfString& Captions, TMessageLevel Level, bool Retry) {
  return HandMessage(Text, Params, TimeLeft, Captions, Level, Retry).Result;
}

void ShowMessages() {
  // An empty history gets this message as its first entry; otherwise the dialog opens at the
  // newest entry, unless it is already open.
  if (Ignores.empty())
    MessageD("No message found.", mlInformation, ButtonSet({mbOK}));
  else if (MessagePresenter && !MessagePresenter->Showing())
    MessagePresenter->Show(Ignores.size() - 1);
}

// The message dialog: shows the run's message history, answers every waiting message in turn,
// reuses an answer or silences the rest, counts down and closes itself, and can end the program.
#pragma once

#include <QSize>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/uMsg.h"
#include "ui/uDForm.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class TDButton;
class TDEdit;
class TDLabel;
class TDTimer;

// Where one inserted parameter stands in the shown text (bytes, without its quotes).
struct TParamRange {
  std::size_t Param;  // 0-based
  std::size_t Start;
  std::size_t Length;
};

struct TMessageText {
  std::string Text;
  // The last insertion of each parameter, in parameter order.
  std::vector<TParamRange> Params;
};

// The text as the dialog shows it: translated unless a system error text, "%n" filled with
// parameter n in quotes; any other "%" stays bare and the number read after it is dropped.
TMessageText RenderMessageText(std::string_view Msg, const TArrayOfString& Params);

// What the view's size depends on besides the entry.
struct TMsgDlgMeasure {
  std::function<int(const std::string&)> TextWidth;
  int LineHeight = 0;
  QSize WorkArea;
  // Window size minus client size.
  QSize Frame;
  // The scale the form draws its designed pixels at.
  QSizeF Scale{1, 1};
};

struct TAnswerPlace {
  int Left;
  int Width;
  // Answers that do not fit beside each other in the work area go on further rows.
  int Top = 0;
};

struct TMsgDlgLayout {
  int ClientWidth = 0;
  int ClientHeight = 0;
  int MemoWidth = 0;
  int MemoHeight = 0;
  bool ScrollBar = false;
  // Top of ButtonAll and of the first row of answer buttons.
  int ButtonsTop = 0;
  int AnswerHeight = 0;
  std::vector<TAnswerPlace> Answers;
};

TMsgDlgLayout LayoutMessageView(const TIgnore& Entry, const TMsgDlgMeasure& Measure);

// "0:14" for 14.999 s; empty without a time limit.
std::string TimeLeftText(std::uint16_t TimeLeft, std::int64_t NowMs, std::int64_t LastActivityMs);

class TfMsgDlg : public TDForm {
 public:
  TfMsgDlg();
  ~TfMsgDlg() override;

  // Shows history entry Index modally and every entry still unanswered before it closes.
  void Open(std::size_t Index);
  std::size_t Shown() const { return FIndex; }
  bool ShiftMode() const { return FShiftMode; }

  QFrame* Bevel1;
  TDLabel* LabelMessage;
  TDButton* ButtonLeft;
  TDEdit* EditIndex;
  TDButton* ButtonRight;
  QLabel* LabelX;
  TDEdit* PanelCount;
  TDButton* ButtonExit;
  TDButton* ButtonAll;
  QLabel* Image;
  TDLabel* LabelTimeLeft;
  TDLabel* PanelTimeLeft;
  TDLabel* LabelCreated;
  TDLabel* PanelCreated;
  QPlainTextEdit* MemoMsg;
  TDTimer* Timer1;
  std::vector<TDButton*> AnswerButtons;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void Fitted() override;

 private:
  std::size_t FIndex = 0;
  // What the shown entry was laid out for.
  TMsgDlgMeasure FLaidOutFor;
  bool FShiftMode = false;
  // Clock milliseconds of the last timer event and of the last user activity.
  std::int64_t NowTick = 0;
  std::int64_t LastActivity = 0;

  void CreateComponents();
  void Track(QWidget* Control);
  TMsgDlgMeasure Measure() const;
  void ShowEntry(std::size_t Index);
  void ShowText(const TIgnore& Entry);
  void PlaceAnswers(const TIgnore& Entry, const TMsgDlgLayout& Layout);
  TDButton* AnswerButton(std::size_t K);
  void FocusFirstAnswer();
  void RefreshTimeLeft();
  void TimerTick();
  void Answer(int K);
  // The first message still to be answered, or the dialog closes when there is none.
  void ShowNextWaiting();
  void IndexTyped();
  void SetShiftMode(bool Value);
  void CloseProgram();
};

// Makes the dialog the message service's presenter.
void InstallMessageDialog();

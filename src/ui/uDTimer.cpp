#include "ui/uDTimer.h"

#include <QGuiApplication>
#include <QPointer>
#include <algorithm>
#include <exception>
#include <limits>

#include "core/uMath.h"
#include "core/uMsg.h"
#include "platform/Clock.h"

namespace {
constexpr std::int64_t NoneDue = std::numeric_limits<std::int64_t>::max();
// How early an event may come: 20 ms.
const std::int64_t EarlyTicks = DivRoundS64(40 * ClockFrequency, 2000);
constexpr std::int64_t LongestWaitMs = 40;

std::int32_t SaturateS32(std::int64_t Value) {
  return std::int32_t(std::clamp<std::int64_t>(Value, std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::int32_t>::max()));
}

std::uint32_t SaturateU32(std::int64_t Value) {
  return std::uint32_t(std::clamp<std::int64_t>(Value, 0, std::numeric_limits<std::uint32_t>::max()));
}

// Clears the timer's handler mark however the handler ends, unless the handler freed the timer.
class THandlerMark {
 public:
  explicit THandlerMark(TDTimer* Timer, bool& Mark) : Timer(Timer), Mark(Mark) { Mark = true; }
  ~THandlerMark() {
    if (Timer) Mark = false;
  }
  bool TimerAlive() const { return !Timer.isNull(); }

 private:
  QPointer<TDTimer> Timer;
  bool& Mark;
};
}  // namespace

// ---------------------------------------------------------------------------------------------
// TDTimer

TDTimer::TDTimer(const std::string& Name, QObject* Owner) : QObject(Owner) {
  setObjectName(QString::fromStdString(Name));
  UpdateIntervalTicks();
  TDIdleTimer::Add(this);
  LastEnd = ClockTicks();
}

TDTimer::~TDTimer() {
  TDIdleTimer::Remove(this);
  Stop();
}

void TDTimer::SetActiveOnly(bool Value) {
  if (FActiveOnly == Value) return;
  FActiveOnly = Value;
  if (Value && Started && !TDIdleTimer::ApplicationActive()) Suspend();
}

void TDTimer::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  if (Value)
    Start();
  else
    Stop();
}

void TDTimer::SetInterval(std::uint32_t Value) {
  FInterval = std::max<std::uint32_t>(1, Value);
  UpdateIntervalTicks();
}

void TDTimer::SetEventStep(TEventStep Value) {
  FEventStep = Value;
  UpdateIntervalTicks();
}

void TDTimer::UpdateIntervalTicks() {
  switch (FEventStep) {
    case esInterval:
      IntervalTicks = DivRoundS64(std::int64_t(FInterval) * ClockFrequency, 1000);
      break;
    case esFrequency:
      IntervalTicks = DivRoundS64(ClockFrequency, FInterval);
      break;
    case esCPU:
      IntervalTicks = FInterval;
      break;
  }
  if (IntervalTicks <= 0) IntervalTicks = 1;
}

void TDTimer::Loaded() {
  if (FEnabled) Start();
}

void TDTimer::Start() {
  Stop();
  Reset();
  // Left unsuspended, a timer started while the application is inactive would keep a schedule
  // of 0 and fire at once, covering all the time since the clock began.
  if (!FActiveOnly || TDIdleTimer::ApplicationActive())
    Resume();
  else
    Suspend();
  Started = true;
}

void TDTimer::Stop() {
  if (!Started) return;
  Suspend();
  Started = false;
}

void TDTimer::Reset() {
  FrameRate = 0;
  EventCount = 0;
  TimerCount = 0;
  FrameStart = 0;
  LastTick = ClockTicks();
  LagSum = 0;
  TickCount = 0;
  Clock = 0;
  Elapsed = 0;
  Steps = 0;
  Lags = 0;
  LastEnd = 0;
  IdleTime = 0;
  WorkTime = 0;
  CPUUsage = 0;
  SumWork = 0;
  SumIdle = 0;
  AvgCPUUsage = 0;
}

void TDTimer::Suspend() { Suspended = true; }

void TDTimer::Resume() {
  TimerCount = FrameStart = ClockTicks();
  Suspended = false;
  TDIdleTimer::Wake();
}

void TDTimer::DoActivate() {
  if (OnActivate) OnActivate(this);
}

void TDTimer::DoDeactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TDTimer::DoTimer() {
  if (!OnTimer) return;
  try {
    OnTimer(this);
  } catch (const std::exception& E) {
    ErrorMessage(E.what());
  }
}

void TDTimer::ApplicationActivated(bool Active) {
  const QPointer<TDTimer> alive(this);
  if (Active)
    DoActivate();
  else
    DoDeactivate();
  // The handler may have freed the timer.
  if (!alive || !Started || !FActiveOnly) return;
  if (Active)
    Resume();
  else
    Suspend();
}

// Not before Start: the schedule would still be 0.
bool TDTimer::Runs() const { return FEnabled && Started && !(Suspended && FActiveOnly); }

void TDTimer::Step() {
  const std::int64_t now = ClockTicks();
  TDIdleTimer::Now = now;
  IdleTime = now - LastEnd;
  Elapsed = now - TimerCount;
  if (FEventStep == esCPU)
    IntervalTicks = std::max<std::int64_t>(1, std::int64_t(DivRoundU64(100 * std::uint64_t(WorkTime), FInterval)));

  if (Elapsed > 0 && Elapsed + EarlyTicks >= IntervalTicks) {
    CountEvent(now);
    const std::int64_t steps = std::max<std::int64_t>(1, Elapsed / IntervalTicks);
    Steps = SaturateU32(steps);
    if (steps > 1) LagSum = SaturateS32(std::int64_t(LagSum) + steps - 1);
    // At most max(Elapsed, IntervalTicks): no overflow.
    const std::int64_t covered = steps * IntervalTicks;
    Clock += Elapsed + covered;
    TimerCount += covered;
    Elapsed = now - LastTick;
    LastTick = now;
    {
      const THandlerMark mark(this, InHandler);
      DoTimer();
      if (!mark.TimerAlive()) return;
    }
    MeasureWork(now);
    TickCount = SaturateU32(std::int64_t(TickCount) + 1);
  }
  TDIdleTimer::NextDue = std::min(TDIdleTimer::NextDue, IntervalTicks + TimerCount - TDIdleTimer::Now);
}

void TDTimer::CountEvent(std::int64_t Now) {
  EventCount = SaturateS32(std::int64_t(EventCount) + 1);
  const std::int64_t measured = Now - FrameStart;
  if (measured < ClockFrequency) return;
  // 64 bits hold the product up to nine million events in one measuring second.
  FrameRate = SaturateU32(DivRoundS64(std::int64_t(EventCount) * ClockFrequency * 1000, measured));
  EventCount = 0;
  FrameStart = Now;
}

// From the event's own start: passes nested in the handler have moved TDIdleTimer::Now on.
void TDTimer::MeasureWork(std::int64_t EventStart) {
  const std::int64_t end = ClockTicks();
  LastEnd = end;
  WorkTime = end - EventStart;
  TDIdleTimer::Now = end;
  const std::int64_t span = WorkTime + IdleTime;
  if (span <= 0) return;
  CPUUsage = DivRoundS64(1000 * WorkTime, span);
  SumWork += WorkTime;
  SumIdle += IdleTime;
  const std::int64_t total = SumWork + SumIdle;
  if (total < ClockFrequency) return;
  AvgCPUUsage = DivRoundS64(1000 * SumWork, total);
  Lags = SaturateU32(LagSum);
  LagSum = 0;
  SumWork = SumIdle = 0;
}

// ---------------------------------------------------------------------------------------------
// TDIdleTimer

TDIdleTimer* TDIdleTimer::FInstance = nullptr;
bool TDIdleTimer::FApplicationActive = true;
std::int64_t TDIdleTimer::Now = 0;
std::int64_t TDIdleTimer::NextDue = NoneDue;
std::int64_t TDIdleTimer::LastIdleEnd = 0;
std::int64_t TDIdleTimer::IdleInside = 0, TDIdleTimer::IdleOutside = 0, TDIdleTimer::IdleCPU = 0;
std::int64_t TDIdleTimer::SumInside = 0, TDIdleTimer::SumOutside = 0, TDIdleTimer::AvgIdleCPU = 0;

// From the first use with an application object on, Qt's state changes reach
// ApplicationActivation.
void TDIdleTimer::FollowApplicationState() {
  static bool following = false;
  if (following || !qGuiApp) return;
  following = true;
  FApplicationActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp, [](Qt::ApplicationState State) {
    ApplicationActivation(State == Qt::ApplicationActive);
  });
}

TDIdleTimer::TDIdleTimer() {
  Loop.setSingleShot(true);
  Loop.setTimerType(Qt::PreciseTimer);
  connect(&Loop, &QTimer::timeout, this, [this] { Pass(); });
  FollowApplicationState();
}

void TDIdleTimer::Add(TDTimer* Timer) {
  if (!FInstance) FInstance = new TDIdleTimer;
  FInstance->FTimers.push_back(Timer);
}

void TDIdleTimer::Remove(TDTimer* Timer) {
  auto& timers = FInstance->FTimers;
  timers.erase(std::find(timers.begin(), timers.end(), Timer));
  // A pass still running is left to free the instance when it ends.
  if (timers.empty() && FInstance->PassDepth == 0) {
    delete FInstance;
    FInstance = nullptr;
  }
}

void TDIdleTimer::Wake() {
  if (!FInstance) return;
  ++FInstance->Wakes;
  FInstance->Loop.start(0);
}

bool TDIdleTimer::ApplicationActive() {
  FollowApplicationState();
  return FApplicationActive;
}

void TDIdleTimer::ApplicationActivation(bool Active) {
  FollowApplicationState();
  if (Active == FApplicationActive) return;
  FApplicationActive = Active;
  if (!FInstance) return;
  const std::vector<QPointer<TDTimer>> timers(FInstance->FTimers.begin(), FInstance->FTimers.end());
  for (const QPointer<TDTimer>& timer : timers)
    if (timer) timer->ApplicationActivated(Active);
}

bool TDIdleTimer::Pass() {
  const std::uint64_t wakesBefore = Wakes;
  {
    struct TDepth {
      int& Depth;
      explicit TDepth(int& Depth) : Depth(++Depth) {}
      ~TDepth() { --Depth; }
    } depth(PassDepth);
    // A handler that opens a modal loop gets nested passes from it.
    Loop.start(0);
    NextDue = NoneDue;
    const std::int64_t start = ClockTicks();
    IdleOutside = start - LastIdleEnd;
    // Handlers may free or create timers: step the ones that existed at the start and still do.
    const std::vector<QPointer<TDTimer>> timers(FTimers.begin(), FTimers.end());
    for (const QPointer<TDTimer>& timer : timers)
      if (timer && !timer->InHandler && timer->Runs()) timer->Step();
    MeasurePass(start);
  }
  const bool done = NextDue == NoneDue;
  if (PassDepth == 0 && FTimers.empty()) {
    // Freed only now: the last timer went while this pass still ran.
    Loop.stop();
    FInstance = nullptr;
    deleteLater();
    return done;
  }
  if (Wakes != wakesBefore)
    Loop.start(0);
  else
    Schedule(done);
  return done;
}

void TDIdleTimer::MeasurePass(std::int64_t Start) {
  const std::int64_t end = ClockTicks();
  LastIdleEnd = end;
  IdleInside = end - Start;
  const std::int64_t span = IdleInside + IdleOutside;
  if (span <= 0) return;
  IdleCPU = DivRoundS64(1000 * IdleInside, span);
  SumInside += IdleInside;
  SumOutside += IdleOutside;
  const std::int64_t total = SumInside + SumOutside;
  if (total < ClockFrequency) return;
  AvgIdleCPU = DivRoundS64(1000 * SumInside, total);
  SumInside = SumOutside = 0;
}

// Half the time to the next due timer, at once under 2 ms, at most 40 ms; stopped when done.
void TDIdleTimer::Schedule(bool Done) {
  if (Done) {
    Loop.stop();
    return;
  }
  const std::int64_t waitMs = 500 * NextDue / ClockFrequency;
  Loop.start(waitMs < 2 ? 0 : int(std::min(LongestWaitMs, waitMs)));
}

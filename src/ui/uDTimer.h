// Timers run by the application's idle loop and measured with the monotonic clock: a period in
// milliseconds, in events per second or as a share of processor time; pausing while the
// application is inactive; catching up on missed periods with one call; rate, lag and load
// statistics.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum TEventStep : std::uint8_t { esInterval, esFrequency, esCPU };

class TDTimer;
using TDTimerEvent = std::function<void(TDTimer* Sender)>;

// All times are ticks of the clock in platform/Clock.h.
class TDTimer : public QObject {
 public:
  // Forms set the properties, then call Loaded, as reading a form file would.
  TDTimer(const std::string& Name, QObject* Owner);
  ~TDTimer() override;

  std::string Name() const { return objectName().toStdString(); }

  bool ActiveOnly() const { return FActiveOnly; }
  void SetActiveOnly(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  std::uint32_t Interval() const { return FInterval; }
  // 0 is stored as 1.
  void SetInterval(std::uint32_t Value);
  TEventStep EventStep() const { return FEventStep; }
  void SetEventStep(TEventStep Value);

  TDTimerEvent OnTimer;
  TDTimerEvent OnActivate;
  TDTimerEvent OnDeactivate;

  void Loaded();
  void Start();
  void Stop();
  void Reset();
  void Suspend();
  // A fresh period begins now; time spent suspended is not made up.
  void Resume();

  bool Suspended = false;
  // Events per 1000 s over the last measuring second.
  std::uint32_t FrameRate = 0;
  bool Started = false;
  std::int64_t IntervalTicks = 1;
  std::int32_t EventCount = 0;
  std::int64_t TimerCount = 0;
  std::int64_t FrameStart = 0;
  std::int64_t LastTick = 0;
  std::int32_t LagSum = 0;
  std::uint32_t TickCount = 0;
  // Animation time: runs ahead of the schedule by the lateness of each event.
  std::int64_t Clock = 0;
  // During the handler: the time since the previous event.
  std::int64_t Elapsed = 0;
  std::uint32_t Steps = 0;
  std::uint32_t Lags = 0;
  std::int64_t LastEnd = 0;
  std::int64_t IdleTime = 0;
  std::int64_t WorkTime = 0;
  // Thousandths.
  std::int64_t CPUUsage = 0;
  std::int64_t SumWork = 0;
  std::int64_t SumIdle = 0;
  std::int64_t AvgCPUUsage = 0;

 protected:
  virtual void DoActivate();
  virtual void DoDeactivate();
  // A handler's std::exception is reported and the timer goes on.
  virtual void DoTimer();

 private:
  friend class TDIdleTimer;

  bool FActiveOnly = false;
  bool FEnabled = true;
  std::uint32_t FInterval = 1000;
  TEventStep FEventStep = esInterval;
  // Set while OnTimer runs, so that a pass nested in the handler leaves this timer alone.
  bool InHandler = false;

  void UpdateIntervalTicks();
  bool Runs() const;
  void Step();
  void CountEvent(std::int64_t Now);
  void MeasureWork(std::int64_t EventStart);
  void ApplicationActivated(bool Active);
};

// The one hidden companion of all timers: owns the idle loop and runs every timer in it. It
// exists while any timer does.
class TDIdleTimer : public QObject {
 public:
  // Null while no timer exists.
  static TDIdleTimer* Instance() { return FInstance; }

  // The clock reading at the start of the current timer event, then after each handler.
  static std::int64_t Now;
  // The least time until a timer is due, found by the last pass.
  static std::int64_t NextDue;
  static std::int64_t LastIdleEnd;
  // The passes' own load, like a timer's: ticks, and thousandths.
  static std::int64_t IdleInside, IdleOutside, IdleCPU;
  static std::int64_t SumInside, SumOutside, AvgIdleCPU;

  // The application became active or inactive: the single way in, from Qt's application
  // state and from tests. A repeated state is ignored.
  static void ApplicationActivation(bool Active);
  static bool ApplicationActive();

  // One pass over all timers; true ("done") when none runs and the loop stops.
  bool Pass();
  // The single-shot timer that schedules the passes.
  const QTimer& IdleLoop() const { return Loop; }

  const std::vector<TDTimer*>& Timers() const { return FTimers; }

 private:
  friend class TDTimer;

  static TDIdleTimer* FInstance;
  static bool FApplicationActive;

  std::vector<TDTimer*> FTimers;
  QTimer Loop;
  int PassDepth = 0;
  // Counts requests for a prompt pass, so that a pass sees those made while it ran.
  std::uint64_t Wakes = 0;

  TDIdleTimer();
  static void FollowApplicationState();
  static void Add(TDTimer* Timer);
  static void Remove(TDTimer* Timer);
  static void Wake();
  void MeasurePass(std::int64_t Start);
  void Schedule(bool Done);
};

/*
 * Exercises TDTimer and the shared TDIdleTimer instance that drives timers from a single-shot Qt
 * idle loop, with TFakeClock so time moves only when a test advances it. A timer gets its options,
 * then Loaded starts it. Each RunPass is one idle pass that fires due OnTimer handlers and updates
 * the schedule and statistics fields. Application activation is process-wide state kept by
 * TDIdleTimer, so the fixture resets it before each test. The later tests free or create timers
 * inside handlers and throw from them, checking that the idle instance goes away with the last
 * timer.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <memory>
#include <stdexcept>

#include "FakeClock.h"
#include "core/uMsg.h"
#include "ui/uDTimer.h"

namespace {
// Fake-clock ticks per millisecond; IntervalTicks, TimerCount and the other time fields are in
// ticks. The 3 Hz case below (333333333 ticks) shows that a second is 10^9 of them.
constexpr std::int64_t Ms = TFakeClock::TicksPerMs;

// Options are set before Loaded, which starts the timer with its period counted from the current
// fake time; until then the timer does not fire.
std::unique_ptr<TDTimer> NewTimer(std::uint32_t Interval, TEventStep Step = esInterval, bool ActiveOnly = false) {
  auto timer = std::make_unique<TDTimer>("Timer1", nullptr);
  timer->SetInterval(Interval);
  timer->SetEventStep(Step);
  timer->SetActiveOnly(ActiveOnly);
  timer->Loaded();
  return timer;
}

// True when the pass leaves no running timer, so the idle loop may rest; false while some timer is
// started and not suspended.
bool RunPass() { return TDIdleTimer::Instance()->Pass(); }

// Time stands still unless a test moves it; the application starts active.
class Timer : public ::testing::Test {
 protected:
  // Activation state outlives a single test, so each test starts with the application active;
  // tests that deactivate it rely on this reset.
  Timer() { TDIdleTimer::ApplicationActivation(true); }
  ~Timer() override {
    // An idle instance retired by a pass is freed later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TFakeClock FakeClock;
};
}  // namespace

// esInterval counts milliseconds and esFrequency events per second turned into whole ticks, while
// esCPU keeps the value as raw ticks. A zero interval is stored as 1, and both 2×10^9 and 4×10^9
// Hz end at a period of 1 tick.
TEST(TimerPeriod, IntervalTicksPerKind) {
  const struct {
    TEventStep Step;
    std::uint32_t Interval;
    std::uint32_t StoredInterval;
    std::int64_t Ticks;
  } cases[] = {
      {esInterval, 1000, 1000, 1000 * Ms},
      {esInterval, 0, 1, 1 * Ms},
      {esInterval, 4294967295u, 4294967295u, 4294967295ll * Ms},
      {esFrequency, 25, 25, 40 * Ms},
      {esFrequency, 3, 3, 333333333},
      {esFrequency, 2000000000, 2000000000, 1},
      // Rounds to 0 ticks, which is not a period.
      {esFrequency, 4000000000u, 4000000000u, 1},
      {esCPU, 50, 50, 50},
      {esCPU, 0, 1, 1},
  };
  for (const auto& c : cases) {
    TDTimer timer("Timer1", nullptr);
    timer.SetEventStep(c.Step);
    timer.SetInterval(c.Interval);
    EXPECT_EQ(timer.Interval(), c.StoredInterval) << c.Interval;
    EXPECT_EQ(timer.IntervalTicks, c.Ticks) << int(c.Step) << " " << c.Interval;
  }
}

// A fresh timer defaults to 1000 ms, enabled, esInterval and not active-only, and LastEnd starts
// at construction time.
TEST_F(Timer, NewTimerHasTheDefaultsAndWaitsForLoaded) {
  TDTimer timer("Timer1", nullptr);
  EXPECT_FALSE(timer.ActiveOnly());
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000u);
  EXPECT_EQ(timer.EventStep(), esInterval);
  EXPECT_EQ(timer.IntervalTicks, 1000 * Ms);
  EXPECT_EQ(timer.LastEnd, FakeClock.Now());
  int calls = 0;
  timer.OnTimer = [&](TDTimer*) { ++calls; };

  // Not started yet: however long the clock has run, nothing fires.
  TFakeClock::Advance(5000);
  EXPECT_TRUE(RunPass());
  EXPECT_EQ(calls, 0);

  // Loaded sets TimerCount to now, so the 5000 ms that passed before it are not made up: the first
  // event needs another full 1000 ms.
  timer.Loaded();
  EXPECT_TRUE(timer.Started);
  EXPECT_EQ(timer.TimerCount, FakeClock.Now());
  TFakeClock::Advance(1000);
  // False because the timer is still running after it fired.
  EXPECT_FALSE(RunPass());
  EXPECT_EQ(calls, 1);
}

TEST_F(Timer, EnabledStartsAndStops) {
  auto timer = NewTimer(100);
  int calls = 0;
  timer->OnTimer = [&](TDTimer*) { ++calls; };
  timer->SetEnabled(false);
  EXPECT_FALSE(timer->Started);
  TFakeClock::Advance(500);
  EXPECT_TRUE(RunPass());
  EXPECT_EQ(calls, 0);

  // Re-enabling restarts the period from the current time, so the 500 ms spent disabled yield no
  // event and the next one comes 100 ms later.
  timer->SetEnabled(true);
  EXPECT_TRUE(timer->Started);
  EXPECT_EQ(timer->TimerCount, FakeClock.Now());
  TFakeClock::Advance(100);
  RunPass();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(timer->Steps, 1u);
}

TEST_F(Timer, LatePassCallsOnceAndCountsTheSkippedPeriods) {
  auto timer = NewTimer(100);
  const std::int64_t resumed = timer->TimerCount;
  std::uint32_t stepsInHandler = 0;
  int calls = 0;
  timer->OnTimer = [&](TDTimer* Sender) {
    ++calls;
    stepsInHandler = Sender->Steps;
  };
  // The first event closes the statistics second that began at zero.
  TFakeClock::Advance(100);
  RunPass();
  ASSERT_EQ(calls, 1);
  EXPECT_EQ(timer->Lags, 0u);

  // With a 100 ms period, a pass 300 ms after the last event calls the handler once with Steps 3.
  // It adds the 2 skipped periods to LagSum and moves TimerCount by three whole periods to 400 ms.
  TFakeClock::Advance(300);
  RunPass();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(stepsInHandler, 3u);
  EXPECT_EQ(timer->LagSum, 2);
  EXPECT_EQ(timer->TimerCount, resumed + 400 * Ms);
  EXPECT_EQ(timer->TickCount, 2u);
  EXPECT_EQ(timer->Lags, 0u);

  // Lags shows the last full second once it is complete: 300 ms so far, seven more periods.
  for (int i = 0; i < 6; ++i) {
    TFakeClock::Advance(100);
    RunPass();
    EXPECT_EQ(timer->Lags, 0u) << i;
  }
  TFakeClock::Advance(100);
  RunPass();
  // When the statistics second closes, Lags takes the accumulated LagSum of 2 and LagSum starts
  // again from 0.
  EXPECT_EQ(timer->Lags, 2u);
  EXPECT_EQ(timer->LagSum, 0);
}

TEST_F(Timer, DelayBeyond32BitCountsSaturatesButKeepsTheSchedule) {
  auto timer = NewTimer(1);
  const std::int64_t resumed = timer->TimerCount;
  // 58 days: five thousand million periods.
  TFakeClock::Advance(5000000000);
  RunPass();
  // Five thousand million 1 ms periods overflow the 32-bit counters: Steps stops at 4294967295 and
  // the lag sum at 2147483647. The 64-bit TimerCount and Clock still carry the exact time.
  EXPECT_EQ(timer->Steps, 4294967295u);
  EXPECT_EQ(timer->Lags, 2147483647u) << "the saturated lag sum, closed by this first event";
  EXPECT_EQ(timer->TimerCount, resumed + 5000000000 * Ms);
  EXPECT_EQ(timer->Clock, 2 * 5000000000 * Ms);
  TFakeClock::Advance(1);
  RunPass();
  // One period later Steps is back to 1, so the saturation does not stick.
  EXPECT_EQ(timer->Steps, 1u);
}

// An event is due from 20 ms before its time. With 100 ms, 80 ms fires and one tick less does not.
// With 10 ms the due point lies before the start, so only the first tick of progress fires it.
// Firing early still moves TimerCount by exactly one period.
TEST_F(Timer, EventMayComeUpTo20MsEarly) {
  const struct {
    std::uint32_t Interval;
    std::int64_t AdvanceTicks;
    bool Fires;
  } cases[] = {
      {100, 80 * Ms - 1, false},
      {100, 80 * Ms, true},
      {100, 100 * Ms, true},
      // Due in the early window but no time has passed yet.
      {10, 0, false},
      {10, 1, true},
  };
  for (const auto& c : cases) {
    auto timer = NewTimer(c.Interval);
    const std::int64_t resumed = timer->TimerCount;
    int calls = 0;
    timer->OnTimer = [&](TDTimer*) { ++calls; };
    TFakeClock::AdvanceTicks(c.AdvanceTicks);
    RunPass();
    EXPECT_EQ(calls, c.Fires ? 1 : 0) << c.Interval << " " << c.AdvanceTicks;
    if (c.Fires) {
      EXPECT_EQ(timer->Steps, 1u);
      EXPECT_EQ(timer->TimerCount, resumed + c.Interval * Ms) << "the schedule stays on whole periods";
    } else {
      EXPECT_EQ(timer->TimerCount, resumed);
    }
  }
}

// 25 Hz gives a 40 ms period. The pass at 25 ms is 15 ms early, inside the 20 ms window, so it
// fires. TimerCount moves a full 40 ms while Elapsed records only the 25 ms that passed.
TEST_F(Timer, EventInsideAPeriodAdvancesScheduleAndClock) {
  auto timer = NewTimer(25, esFrequency);
  const std::int64_t resumed = timer->TimerCount;
  TFakeClock::Advance(25);
  RunPass();
  EXPECT_EQ(timer->TickCount, 1u);
  EXPECT_EQ(timer->Steps, 1u);
  EXPECT_EQ(timer->TimerCount, resumed + 40 * Ms);
  EXPECT_EQ(timer->Clock, 65 * Ms);
  EXPECT_EQ(timer->Elapsed, 25 * Ms) << "time since the previous event (the start)";
}

// Fifty events 40 ms apart span two seconds at 25 events per second, which FrameRate reports as
// 25000.
TEST_F(Timer, FrameRateOfATimerAt25PerSecond) {
  auto timer = NewTimer(25, esFrequency);
  for (int i = 0; i < 50; ++i) {
    TFakeClock::Advance(40);
    RunPass();
  }
  EXPECT_EQ(timer->TickCount, 50u);
  EXPECT_EQ(timer->FrameRate, 25000u);
}

TEST_F(Timer, CpuShareSetsThePeriodFromTheLastHandlerCall) {
  auto timer = NewTimer(50, esCPU);
  timer->OnTimer = [](TDTimer*) { TFakeClock::Advance(10); };
  TFakeClock::Advance(1);
  RunPass();
  ASSERT_EQ(timer->TickCount, 1u);
  EXPECT_EQ(timer->WorkTime, 10 * Ms);

  // With esCPU and Interval 50, the handler's 10 ms of work yields a 20 ms period, and 10 ms of
  // work against 10 ms idle reads as CPUUsage 500.
  TFakeClock::Advance(10);
  RunPass();
  EXPECT_EQ(timer->IntervalTicks, 20 * Ms);
  ASSERT_EQ(timer->TickCount, 2u);
  EXPECT_EQ(timer->IdleTime, 10 * Ms);
  EXPECT_EQ(timer->CPUUsage, 500);
}

TEST_F(Timer, ActiveOnlyTimerPausesWhileTheApplicationIsInactive) {
  auto timer = NewTimer(100, esInterval, true);
  int calls = 0, activations = 0, deactivations = 0;
  timer->OnTimer = [&](TDTimer*) { ++calls; };
  timer->OnActivate = [&](TDTimer*) { ++activations; };
  timer->OnDeactivate = [&](TDTimer*) { ++deactivations; };

  // Through Qt's own notification.
  emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
  // The state signal alone deactivates: OnDeactivate runs once and the active-only timer is
  // suspended, so a 1000 ms wait brings no event.
  EXPECT_FALSE(TDIdleTimer::ApplicationActive());
  EXPECT_EQ(deactivations, 1);
  EXPECT_TRUE(timer->Suspended);
  TFakeClock::Advance(1000);
  EXPECT_TRUE(RunPass()) << "nothing runs, so the loop rests";
  EXPECT_EQ(calls, 0);

  // Reactivation starts a fresh period. 79 ms is one below the 80 ms early threshold and does not
  // fire; 100 ms does.
  TDIdleTimer::ApplicationActivation(true);
  EXPECT_EQ(activations, 1);
  EXPECT_FALSE(timer->Suspended);
  EXPECT_EQ(timer->TimerCount, FakeClock.Now()) << "a fresh period from the activation";
  TFakeClock::Advance(79);
  RunPass();
  EXPECT_EQ(calls, 0);
  TFakeClock::Advance(21);
  RunPass();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(timer->Steps, 1u) << "the suspended time is not made up";
}

// A timer that is not active-only keeps running while the application is inactive, yet still
// receives OnActivate and OnDeactivate.
TEST_F(Timer, OtherTimersRunWhileInactiveAndStillHearOfIt) {
  auto timer = NewTimer(100);
  int calls = 0, activations = 0, deactivations = 0;
  timer->OnTimer = [&](TDTimer*) { ++calls; };
  timer->OnActivate = [&](TDTimer*) { ++activations; };
  timer->OnDeactivate = [&](TDTimer*) { ++deactivations; };
  TDIdleTimer::ApplicationActivation(false);
  TDIdleTimer::ApplicationActivation(false);
  EXPECT_EQ(deactivations, 1) << "a repeated state is no change";
  EXPECT_FALSE(timer->Suspended);
  TFakeClock::Advance(100);
  RunPass();
  EXPECT_EQ(calls, 1);
  TDIdleTimer::ApplicationActivation(true);
  EXPECT_EQ(activations, 1);
}

// Started while inactive, an active-only timer counts as started but stays suspended. Its period
// begins only at activation, so 10 s beforehand bring nothing and 100 ms after bring one event
// with Steps 1.
TEST_F(Timer, ActiveOnlyTimerStartedWhileInactiveWaitsForActivation) {
  TDIdleTimer::ApplicationActivation(false);
  auto timer = NewTimer(100, esInterval, true);
  int calls = 0;
  timer->OnTimer = [&](TDTimer*) { ++calls; };
  EXPECT_TRUE(timer->Started);
  EXPECT_TRUE(timer->Suspended);
  TFakeClock::Advance(10000);
  RunPass();
  EXPECT_EQ(calls, 0);

  TDIdleTimer::ApplicationActivation(true);
  TFakeClock::Advance(100);
  RunPass();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(timer->Steps, 1u);
}

// Switching ActiveOnly on while inactive suspends the timer at once, without waiting for another
// activation change.
TEST_F(Timer, TurningActiveOnlyOnWhileInactiveSuspends) {
  auto timer = NewTimer(100);
  TDIdleTimer::ApplicationActivation(false);
  EXPECT_FALSE(timer->Suspended);
  timer->SetActiveOnly(true);
  EXPECT_TRUE(timer->Suspended);
}

// The idle loop is a single-shot precise QTimer whose wait follows the next due time. 8 ms gives 4
// and 60 gives 30, 100 and 1000 both give 40, and 3 ms gives 0.
TEST_F(Timer, IdleLoopWaitsHalfTheTimeToTheNextTimer) {
  const struct {
    std::uint32_t IntervalMs;
    int WaitMs;
  } cases[] = {{3, 0}, {8, 4}, {60, 30}, {100, 40}, {1000, 40}};
  for (const auto& c : cases) {
    auto timer = NewTimer(c.IntervalMs);
    EXPECT_FALSE(RunPass());
    const QTimer& loop = TDIdleTimer::Instance()->IdleLoop();
    EXPECT_TRUE(loop.isActive()) << c.IntervalMs;
    EXPECT_TRUE(loop.isSingleShot());
    EXPECT_EQ(loop.timerType(), Qt::PreciseTimer);
    EXPECT_EQ(loop.interval(), c.WaitMs) << c.IntervalMs;
  }
}

// With all ten timers disabled, the pass stops the loop and sets NextDue to the int64 maximum.
// Enabling one restarts the loop at once with a zero wait. The following pass sets NextDue to that
// timer's due time of 100 ms in ticks.
TEST_F(Timer, IdleLoopStopsWithoutRunningTimersAndStartsAgain) {
  std::vector<std::unique_ptr<TDTimer>> timers;
  for (int i = 0; i < 10; ++i) {
    timers.push_back(NewTimer(100));
    timers.back()->SetEnabled(false);
  }
  const QTimer& loop = TDIdleTimer::Instance()->IdleLoop();
  EXPECT_TRUE(RunPass());
  EXPECT_FALSE(loop.isActive());
  EXPECT_EQ(TDIdleTimer::NextDue, std::numeric_limits<std::int64_t>::max());

  timers[3]->SetEnabled(true);
  EXPECT_TRUE(loop.isActive());
  EXPECT_EQ(loop.interval(), 0);
  EXPECT_FALSE(RunPass());
  EXPECT_EQ(TDIdleTimer::NextDue, 100 * Ms);

  timers.clear();
  EXPECT_EQ(TDIdleTimer::Instance(), nullptr) << "the last timer takes the idle loop with it";
}

// A std::exception from a handler is caught and reported into Ignores as an mlError message. The
// event still counts in TickCount, and the next period fires normally.
TEST_F(Timer, ThrownErrorIsReportedAndTheTimerGoesOn) {
  auto timer = NewTimer(100);
  timer->OnTimer = [](TDTimer*) { throw std::runtime_error("Timer handler failed"); };
  const std::size_t reported = Ignores.size();
  TFakeClock::Advance(100);
  RunPass();
  ASSERT_EQ(Ignores.size(), reported + 1);
  EXPECT_EQ(Ignores.back().Msg, "Timer handler failed");
  EXPECT_EQ(Ignores.back().MsgType, mlError);
  EXPECT_EQ(timer->TickCount, 1u);
  TFakeClock::Advance(100);
  RunPass();
  EXPECT_EQ(timer->TickCount, 2u);
}

// Any other thrown value propagates out of Pass. The event that threw is not counted and the next
// one is. Freeing the last timer still frees the idle instance, so the pass's bookkeeping was
// unwound.
TEST_F(Timer, OtherThrownValuesPassThroughAndLeaveTheLoopSound) {
  auto timer = NewTimer(100);
  bool throwNext = true;
  timer->OnTimer = [&](TDTimer*) {
    if (throwNext) {
      throwNext = false;
      throw 42;
    }
  };
  TFakeClock::Advance(100);
  EXPECT_THROW(RunPass(), int);
  TFakeClock::Advance(100);
  RunPass();
  EXPECT_EQ(timer->TickCount, 1u) << "the timer is not left marked as busy";
  timer.reset();
  EXPECT_EQ(TDIdleTimer::Instance(), nullptr) << "no pass is left counted as running";
}

// A handler may delete its own timer; the pass then sees no timer left, returns true, and the idle
// instance is gone.
TEST_F(Timer, TimerFreedInItsOwnHandler) {
  auto* timer = new TDTimer("Timer1", nullptr);
  timer->SetInterval(100);
  timer->Loaded();
  timer->OnTimer = [](TDTimer* Sender) { delete Sender; };
  TFakeClock::Advance(100);
  EXPECT_TRUE(RunPass()) << "no timer is left";
  EXPECT_EQ(TDIdleTimer::Instance(), nullptr);
}

// Both active-only timers delete themselves from OnDeactivate during the same activation change,
// and the idle instance is freed with the last one.
TEST_F(Timer, TimersFreedInTheirActivationHandlers) {
  auto* first = NewTimer(100, esInterval, true).release();
  auto* second = NewTimer(100, esInterval, true).release();
  for (TDTimer* timer : {first, second}) timer->OnDeactivate = [](TDTimer* Sender) { delete Sender; };
  TDIdleTimer::ApplicationActivation(false);
  EXPECT_EQ(TDIdleTimer::Instance(), nullptr);
}

// The first handler deletes the second timer before its turn in the same pass, so the second is
// never called. The replacement it creates is not due in that pass; it gets the idle loop
// rescheduled with a zero wait and fires 100 ms later.
TEST_F(Timer, HandlerFreesALaterTimerAndCreatesAnother) {
  auto first = NewTimer(100);
  auto* second = new TDTimer("Timer2", nullptr);
  second->SetInterval(100);
  second->Loaded();
  int secondCalls = 0;
  second->OnTimer = [&](TDTimer*) { ++secondCalls; };
  std::unique_ptr<TDTimer> created;
  first->OnTimer = [&](TDTimer*) {
    if (created) return;
    delete second;
    created = NewTimer(100);
  };
  TFakeClock::Advance(100);
  RunPass();
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(TDIdleTimer::Instance()->Timers().size(), 2u);
  EXPECT_EQ(TDIdleTimer::Instance()->IdleLoop().interval(), 0) << "the new timer is looked at soon";
  EXPECT_EQ(created->TickCount, 0u);
  TFakeClock::Advance(100);
  RunPass();
  EXPECT_EQ(created->TickCount, 1u);
}

// The dialog's handler starts at 1000 ms and runs a nested event loop. The animation's first two
// calls move the clock to 1200 ms and its third ends the loop, so the dialog's WorkTime is 200 ms.
TEST_F(Timer, ModalLoopInAHandlerKeepsOtherTimersRunning) {
  auto dialog = NewTimer(1000);
  auto animation = NewTimer(100);
  int dialogCalls = 0, animationCalls = 0;
  bool watchdogFired = false;
  QEventLoop modal;
  // Each nested pass moves time on by one animation period.
  animation->OnTimer = [&](TDTimer*) {
    if (++animationCalls == 3)
      modal.quit();
    else
      TFakeClock::Advance(100);
  };
  dialog->OnTimer = [&](TDTimer*) {
    ++dialogCalls;
    // This 5 s single-shot runs on real time and ends the nested loop should the animation never
    // reach its third call.
    QTimer::singleShot(5000, &modal, [&] {
      watchdogFired = true;
      modal.quit();
    });
    modal.exec();
  };
  TFakeClock::Advance(1000);
  RunPass();
  EXPECT_FALSE(watchdogFired);
  EXPECT_EQ(dialogCalls, 1) << "a timer whose handler runs is skipped by nested passes";
  EXPECT_EQ(animationCalls, 3);
  EXPECT_EQ(dialog->TickCount, 1u);
  EXPECT_EQ(dialog->WorkTime, 200 * Ms) << "measured from its own start, not the nested events'";
}

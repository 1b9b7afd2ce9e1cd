#include "shell/uWebUpdate.h"

#include <thread>

#include "platform/LocalTime.h"
#include "platform/MainThread.h"

double LastUpdate = 0;

namespace {
std::function<void(bool)> UpdateItemEnabler;

void SetItemEnabled(bool Enabled) {
  if (!UpdateItemEnabler) return;
  RunOnMainThread([Enabled] { UpdateItemEnabler(Enabled); });
}
}  // namespace

bool UpdateDue(double Last, double NowTime, int PeriodDays) {
  double elapsed = NowTime - Last;
  return elapsed < 0 || elapsed > PeriodDays;
}

void CheckForUpdate(bool /*ShowLatest*/) {}

bool StartUpUpdateCheck(bool Automatic, int PeriodDays, const std::function<void(bool)>& Check) {
  if (!Automatic || !UpdateDue(LastUpdate, Now(), PeriodDays)) return false;
  Check(false);
  LastUpdate = Now();
  return true;
}

void SetUpdateItemEnabler(std::function<void(bool Enabled)> Enabler) { UpdateItemEnabler = std::move(Enabler); }

void CheckForUpdateOnDemand() {
  LastUpdate = Now();
  std::thread([] {
    SetItemEnabled(false);
    try {
      CheckForUpdate(true);
    } catch (...) {
      // The check reports its own errors; the item must come back whatever happened.
    }
    SetItemEnabled(true);
  }).detach();
}

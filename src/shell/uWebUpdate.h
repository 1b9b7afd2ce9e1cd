// The update check's schedule: when the last check ran, whether the next one is due, and the
// check itself.
#pragma once

#include <functional>

// When the last check ran (days since 1899-12-30, as Now gives); 0 = never.
extern double LastUpdate;

// Due when more than PeriodDays whole days passed since Last, and also when Last lies in the
// future: a clock that was set wrong would otherwise stop the checks for good.
bool UpdateDue(double Last, double NowTime, int PeriodDays);

// Inert until the update check is built: returns without checking.
void CheckForUpdate(bool ShowLatest);

// The start-up step: when Automatic is on and the check is due, runs Check now and sets
// LastUpdate to now. Returns whether it ran.
bool StartUpUpdateCheck(bool Automatic, int PeriodDays, const std::function<void(bool)>& Check = CheckForUpdate);

// The menu item's state while a check on demand runs; the menu sets it.
void SetUpdateItemEnabler(std::function<void(bool Enabled)> Enabler);
// The menu's action: sets LastUpdate to now and runs the check on a worker thread, the item
// disabled meanwhile and enabled again however the check ends.
void CheckForUpdateOnDemand();

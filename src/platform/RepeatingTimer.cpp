/*
 * Hands out repeating timers from an installed factory, or ones that never tick when none is set.
 */
#include "platform/RepeatingTimer.h"

namespace {
class TSilentTimer : public TRepeatingTimer {
 public:
  void Start(int) override {}
  void Stop() override {}
};

TRepeatingTimerFactory& Factory() {
  // A function-local static, so it exists before any static initialiser can set it.
  static TRepeatingTimerFactory factory;
  return factory;
}
}  // namespace

void SetRepeatingTimerFactory(TRepeatingTimerFactory Factory) { ::Factory() = std::move(Factory); }

std::unique_ptr<TRepeatingTimer> NewRepeatingTimer(std::function<void()> OnTick) {
  if (Factory()) return Factory()(std::move(OnTick));
  return std::make_unique<TSilentTimer>();
}

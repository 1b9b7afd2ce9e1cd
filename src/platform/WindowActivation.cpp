#include "platform/WindowActivation.h"

namespace {
std::function<void()>& ActivationListener() {
  static std::function<void()> listener;
  return listener;
}
}  // namespace

void SetWindowActivatedListener(std::function<void()> Listener) { ActivationListener() = std::move(Listener); }

void WindowActivated() {
  // A copy: the listener may replace itself.
  if (const std::function<void()> listener = ActivationListener()) listener();
}

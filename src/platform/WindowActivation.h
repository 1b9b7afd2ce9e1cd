// Tells the program's services that one of its top-level windows became active: the moment a
// user who worked in another program comes back. The window library reports it.
#pragma once

#include <functional>

// One listener; null removes it.
void SetWindowActivatedListener(std::function<void()> Listener);
// Called by the window library after the activation was delivered; nothing without a listener.
void WindowActivated();

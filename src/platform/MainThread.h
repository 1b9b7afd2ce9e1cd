// Work that must run on the main thread, such as a worker's message or question.
#pragma once

#include <functional>

// Runs Work on the main thread and returns once it has run. On the main thread it runs at once,
// also during shutdown; with no event loop installed it runs on the caller, one caller at a time.
// A worker's call after shutdown began, or one the loop drops, returns false without having run,
// so no worker blocks shutdown.
bool RunOnMainThread(const std::function<void()>& Work);
// Releases every waiting caller; later calls return false at once.
void BeginMainThreadShutdown();
// A message loop runs again in this process (tests run one after another): hand-overs are served
// again.
void EndMainThreadShutdown();

// The event loop's side, installed by the window library: queues Task to run on the main
// thread. Dropping it unrun (the loop is gone) is allowed.
using TMainThreadPoster = void (*)(std::function<void()> Task);
// Null removes the loop again.
void SetMainThreadPoster(TMainThreadPoster Poster);

// From the main thread: runs Work later, after the event in progress and once no mouse button is
// held, so that a message it shows takes no click away. Without a loop it runs at once.
void RunLater(std::function<void()> Work);
// The loop's side of RunLater; null removes it.
void SetLaterPoster(TMainThreadPoster Poster);

#include "platform/MainThread.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {
// Static initialisation runs on the main thread.
const std::thread::id MainThreadId = std::this_thread::get_id();
std::atomic<TMainThreadPoster> Poster{nullptr};
TMainThreadPoster LaterPoster = nullptr;

// Serialises callers when there is no loop; a message may raise another on the same thread.
std::recursive_mutex CallerLock;

// Guards every handed-over call and the shutdown flag.
std::mutex HandOverLock;
std::condition_variable HandOverChanged;
bool ShuttingDown = false;

struct THandOver {
  enum TState { Waiting, Running, Done, Abandoned } State = Waiting;
};

void Finish(THandOver& Call, THandOver::TState State) {
  {
    std::lock_guard lock(HandOverLock);
    Call.State = State;
  }
  HandOverChanged.notify_all();
}

// The task queued on the loop: runs Work unless its caller has left, and releases the caller
// also when the loop destroys it unrun.
class TQueuedCall {
 public:
  TQueuedCall(std::shared_ptr<THandOver> Call, const std::function<void()>& Work) : FCall(std::move(Call)), FWork(&Work) {}
  ~TQueuedCall() {
    if (FCall) Finish(*FCall, THandOver::Abandoned);
  }
  void operator()() {
    {
      std::lock_guard lock(HandOverLock);
      if (FCall->State != THandOver::Waiting) return;
      FCall->State = THandOver::Running;
    }
    (*FWork)();
    Finish(*FCall, THandOver::Done);
    FCall.reset();
  }

 private:
  std::shared_ptr<THandOver> FCall;
  // The caller's own function: valid while the caller waits, which it does until Done.
  const std::function<void()>* FWork;
};

bool HandOver(TMainThreadPoster To, const std::function<void()>& Work) {
  auto call = std::make_shared<THandOver>();
  // std::function needs a copyable target; the shared holder keeps the call single.
  auto queued = std::make_shared<TQueuedCall>(call, Work);
  To([queued] { (*queued)(); });
  queued.reset();
  std::unique_lock lock(HandOverLock);
  HandOverChanged.wait(lock, [&] {
    return call->State == THandOver::Done || call->State == THandOver::Abandoned ||
           (ShuttingDown && call->State == THandOver::Waiting);
  });
  const bool ran = call->State == THandOver::Done;
  call->State = THandOver::Abandoned;
  return ran;
}
}  // namespace

bool RunOnMainThread(const std::function<void()>& Work) {
  const TMainThreadPoster poster = Poster.load();
  // The main thread's own work, such as a message during shutdown, always runs: a modal
  // window still has a loop of its own then.
  if (poster && std::this_thread::get_id() == MainThreadId) {
    Work();
    return true;
  }
  {
    std::lock_guard lock(HandOverLock);
    if (ShuttingDown) return false;
  }
  if (poster) return HandOver(poster, Work);
  std::lock_guard lock(CallerLock);
  Work();
  return true;
}

void BeginMainThreadShutdown() {
  {
    std::lock_guard lock(HandOverLock);
    ShuttingDown = true;
  }
  HandOverChanged.notify_all();
}

void EndMainThreadShutdown() {
  std::lock_guard lock(HandOverLock);
  ShuttingDown = false;
}

void SetMainThreadPoster(TMainThreadPoster Value) { Poster.store(Value); }

void RunLater(std::function<void()> Work) {
  if (LaterPoster)
    LaterPoster(std::move(Work));
  else
    Work();
}

void SetLaterPoster(TMainThreadPoster Value) { LaterPoster = Value; }

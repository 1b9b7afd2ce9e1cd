#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/MainThread.h"

namespace {
using namespace std::chrono_literals;

// A stand-in event loop: tasks wait in a queue until the test's main thread takes them.
std::mutex QueueLock;
std::condition_variable QueueChanged;
std::deque<std::function<void()>> Queue;

void Post(std::function<void()> Task) {
  {
    std::lock_guard lock(QueueLock);
    Queue.push_back(std::move(Task));
  }
  QueueChanged.notify_all();
}

// The next queued task, waiting at most a few seconds so that a fault fails instead of hanging.
std::function<void()> NextTask() {
  std::unique_lock lock(QueueLock);
  if (!QueueChanged.wait_for(lock, 5s, [] { return !Queue.empty(); })) return {};
  std::function<void()> task = std::move(Queue.front());
  Queue.pop_front();
  return task;
}

class MainThread : public testing::Test {
 protected:
  void TearDown() override {
    SetMainThreadPoster(nullptr);
    std::lock_guard lock(QueueLock);
    Queue.clear();
  }
};
}  // namespace

TEST_F(MainThread, WithoutALoopCallersRunOneAtATime) {
  std::atomic<int> inside = 0, most = 0;
  const auto work = [&] {
    const int now = ++inside;
    most = std::max(most.load(), now);
    std::this_thread::sleep_for(1ms);
    --inside;
  };
  std::vector<std::thread> workers;
  std::vector<std::thread::id> ranOn(4);
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) EXPECT_TRUE(RunOnMainThread(work));
      RunOnMainThread([&] { ranOn[t] = std::this_thread::get_id(); });
    });
  for (int t = 0; t < 4; ++t) {
    const std::thread::id id = workers[t].get_id();
    workers[t].join();
    EXPECT_EQ(ranOn[t], id);
  }
  EXPECT_EQ(most, 1);
  // A message raised inside a message runs too.
  bool nested = false;
  EXPECT_TRUE(RunOnMainThread([&] { RunOnMainThread([&] { nested = true; }); }));
  EXPECT_TRUE(nested);
}

TEST_F(MainThread, OnTheMainThreadWorkRunsAtOnce) {
  SetMainThreadPoster(Post);
  bool ran = false;
  EXPECT_TRUE(RunOnMainThread([&] { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(Queue.empty());
}

TEST_F(MainThread, AWorkerWaitsUntilTheLoopRanItsWork) {
  SetMainThreadPoster(Post);
  std::thread::id ranOn;
  std::atomic<bool> returned = false;
  std::thread worker([&] {
    EXPECT_TRUE(RunOnMainThread([&] { ranOn = std::this_thread::get_id(); }));
    returned = true;
  });
  std::function<void()> task = NextTask();
  ASSERT_TRUE(task);
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(returned);  // blocked while the loop has not run it
  task();
  worker.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(MainThread, ATaskTheLoopDropsReleasesItsWorker) {
  SetMainThreadPoster(Post);
  bool ran = false;
  auto result = std::async(std::launch::async, [&] { return RunOnMainThread([&] { ran = true; }); });
  NextTask() = nullptr;  // destroyed unrun, as a closing loop does
  ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
  EXPECT_FALSE(result.get());
  EXPECT_FALSE(ran);
}

// Shutdown cannot be undone, so it runs in a child process.
TEST_F(MainThread, ShutdownReleasesWaitingWorkersAndRunsOnlyTheMainThreadsOwnWorkUntilALoopRunsAgain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetMainThreadPoster(Post);
        bool ran = false;
        auto waiting = std::async(std::launch::async, [&] { return RunOnMainThread([&] { ran = true; }); });
        std::function<void()> task = NextTask();
        BeginMainThreadShutdown();
        if (waiting.wait_for(5s) != std::future_status::ready || waiting.get()) std::exit(2);
        task();  // the loop gets to it after its caller left
        if (ran) std::exit(3);
        auto later = std::async(std::launch::async, [&] { return RunOnMainThread([&] { ran = true; }); });
        if (later.wait_for(5s) != std::future_status::ready || later.get() || ran) std::exit(4);
        // Such as a message while the program saves its settings at the end.
        bool own = false;
        if (!RunOnMainThread([&] { own = true; }) || !own) std::exit(5);
        // A later loop serves workers again.
        EndMainThreadShutdown();
        auto again = std::async(std::launch::async, [&] { return RunOnMainThread([&] { ran = true; }); });
        std::function<void()> next = NextTask();
        if (!next) std::exit(6);
        next();
        if (again.wait_for(5s) != std::future_status::ready || !again.get() || !ran) std::exit(7);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

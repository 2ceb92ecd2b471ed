// The work a transition shares with the kept helper threads: every item runs once, failures reach
// the caller, the helpers are the same threads from one piece of work to the next, and a caller whose
// helpers are all held elsewhere does the work itself instead of waiting for them.
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/effects/SharedWork.h"

namespace {

long ThreadId() {
  return static_cast<long>(::syscall(SYS_gettid));
}

TEST(SharedWork, RunsEveryItemOnceAndPassesOnTheFirstFailure) {
  std::vector<std::atomic<int>> runs(1000);
  vl::RunShared(runs.size(), [&](std::size_t i) { ++runs[i]; });
  for (const auto& r : runs) EXPECT_EQ(r.load(), 1);

  std::atomic<int> ran{0};
  EXPECT_THROW(vl::RunShared(64,
                             [&](std::size_t i) {
                               ++ran;
                               if (i == 5) throw std::runtime_error("item 5");
                             }),
               std::runtime_error);
  EXPECT_EQ(ran.load(), 64);  // the others still ran
}

TEST(SharedWork, KeepsItsHelperThreadsFromOneRunToTheNext) {
  std::mutex mutex;
  std::set<long> threads;
  for (int run = 0; run < 50; ++run)
    vl::RunShared(8, [&](std::size_t) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      std::lock_guard lock(mutex);
      threads.insert(ThreadId());
    });
  EXPECT_LE(threads.size(), static_cast<std::size_t>(vl::SharedWorkHelpers() + 1));
}

TEST(SharedWork, TheCallerDoesTheWorkWhileEveryHelperIsHeldElsewhere) {
  const int helpers = vl::SharedWorkHelpers();
  if (helpers == 0) GTEST_SKIP() << "a single core has no helpers";
  std::mutex mutex;
  std::condition_variable changed;
  int holding = 0;
  bool release = false;
  // Work that holds every helper until released, started from another thread.
  auto held = std::async(std::launch::async, [&] {
    vl::RunShared(static_cast<std::size_t>(helpers) + 1, [&](std::size_t) {
      std::unique_lock lock(mutex);
      ++holding;
      changed.notify_all();
      changed.wait(lock, [&] { return release; });
    });
  });
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return holding == helpers + 1; }));
  }
  std::atomic<int> onCaller{0};
  auto work = std::async(std::launch::async, [&] {
    const long me = ThreadId();
    vl::RunShared(100, [&](std::size_t) {
      if (ThreadId() == me) ++onCaller;
    });
  });
  const bool done = work.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  changed.notify_all();
  held.get();
  EXPECT_TRUE(done) << "the work waited for helpers that were held elsewhere";
  if (done) work.get();
  EXPECT_EQ(onCaller.load(), 100);
}

}  // namespace

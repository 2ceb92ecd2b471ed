// The memory budget that decodes on worker threads share: what does not fit waits for room, never
// more than the budget is held at once, one larger than the whole budget runs alone, and a stop ends
// a wait.
#include "platform/picture/DecodeBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "pool/Exceptions.h"

namespace vl::picture {
namespace {

using namespace std::chrono_literals;

// Waits (bounded) until the condition holds.
bool Eventually(const std::function<bool()>& condition) {
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(DecodeBudget, AReservationThatDoesNotFitWaitsUntilRoomIsMade) {
  TDecodeBudget budget(100);
  auto first = budget.Reserve(60);
  std::atomic<bool> got{false};
  std::thread second([&] {
    const auto held = budget.Reserve(60);
    got = true;
  });
  ASSERT_TRUE(Eventually([&] { return budget.Waiting() == 1; }));
  EXPECT_FALSE(got);
  EXPECT_EQ(budget.Held(), 60);
  first = {};
  second.join();
  EXPECT_TRUE(got);
  EXPECT_EQ(budget.Held(), 0);
  EXPECT_EQ(budget.HighWater(), 60);
}

TEST(DecodeBudget, ManyWorkersTogetherNeverHoldMoreThanTheBudget) {
  TDecodeBudget budget(100);
  std::atomic<std::int64_t> inUse{0}, mostInUse{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 8; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        const std::int64_t bytes = 10 + (t * 7 + i * 13) % 60;
        const auto held = budget.Reserve(bytes);
        // What the holders count themselves, apart from the budget's own accounting.
        const std::int64_t now = inUse += bytes;
        std::int64_t most = mostInUse;
        while (now > most && !mostInUse.compare_exchange_weak(most, now)) {
        }
        for (int spin = 0; spin < 200; ++spin) std::this_thread::yield();
        inUse -= bytes;
      }
    });
  for (std::thread& w : workers) w.join();
  EXPECT_LE(mostInUse.load(), 100);
  EXPECT_LE(budget.HighWater(), 100);
  EXPECT_EQ(budget.Held(), 0);
}

TEST(DecodeBudget, AReservationLargerThanTheBudgetRunsAlone) {
  TDecodeBudget budget(100);
  auto small = budget.Reserve(10);
  std::promise<void> release;
  std::atomic<bool> bigHeld{false};
  std::thread big([&] {
    const auto held = budget.Reserve(150);
    bigHeld = true;
    release.get_future().wait();
  });
  ASSERT_TRUE(Eventually([&] { return budget.Waiting() == 1; }));
  EXPECT_FALSE(bigHeld);
  small = {};
  ASSERT_TRUE(Eventually([&] { return bigHeld.load(); }));
  EXPECT_EQ(budget.Held(), 150);
  // While it runs, nothing else is let in, however small.
  std::atomic<bool> tinyHeld{false};
  std::thread tiny([&] {
    const auto held = budget.Reserve(1);
    tinyHeld = true;
  });
  ASSERT_TRUE(Eventually([&] { return budget.Waiting() == 1; }));
  EXPECT_FALSE(tinyHeld);
  release.set_value();
  big.join();
  tiny.join();
  EXPECT_TRUE(tinyHeld);
  EXPECT_EQ(budget.Held(), 0);
}

TEST(DecodeBudget, AStopEndsAWaitingReservationAndLetsTheNextIn) {
  TDecodeBudget budget(100);
  auto full = budget.Reserve(100);
  std::atomic<bool> stop{false};
  auto stopped = std::async(std::launch::async, [&] {
    const TDecodeBudget::StopScope scope(stop);
    try {
      const auto held = budget.Reserve(50);
      return false;
    } catch (const EAbort&) {
      return true;
    }
  });
  ASSERT_TRUE(Eventually([&] { return budget.Waiting() == 1; }));
  stop = true;
  budget.WakeWaiters();
  ASSERT_EQ(stopped.wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(stopped.get());
  EXPECT_EQ(budget.Waiting(), 0);
  EXPECT_EQ(budget.Held(), 100);
  // A thread without a stop flag still gets its turn.
  full = {};
  EXPECT_EQ(budget.Reserve(50).Bytes(), 50);
}

TEST(DecodeBudget, TheSharedBudgetIsSizedFromTheMachine) {
  const std::int64_t limit = TDecodeBudget::DefaultLimit();
  EXPECT_GE(limit, std::int64_t{256} << 20);
  EXPECT_LE(limit, std::int64_t{4} << 30);
}

}  // namespace
}  // namespace vl::picture

/*
 * Keeps one 32-bit generator state shared by all threads and steps it atomically on each Random
 * call.
 */
#include "pool/Random.h"

#include <atomic>
#include <chrono>

namespace vl {
namespace {

std::atomic<uint32_t> g_state{0};

uint32_t Step(uint32_t state) {
  return state * 134775813u + 1u;
}

}  // namespace

int Random(int n) {
  uint32_t old_state = g_state.load(std::memory_order_relaxed);
  uint32_t new_state = Step(old_state);
  // Retries until no other thread has stepped the state in between, so concurrent callers each
  // take a distinct step.
  while (!g_state.compare_exchange_weak(old_state, new_state, std::memory_order_relaxed)) {
    new_state = Step(old_state);
  }
  // The state is stepped even for n <= 0.
  if (n <= 0) return 0;
  // Scales without division: a state of 2^31 with n = 10 gives (2^31 * 10) >> 32 = 5.
  return static_cast<int>((static_cast<uint64_t>(new_state) * static_cast<uint32_t>(n)) >> 32);
}

uint32_t RandSeed() {
  return g_state.load(std::memory_order_relaxed);
}

void SetRandSeed(uint32_t seed) {
  g_state.store(seed, std::memory_order_relaxed);
}

void Randomize() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  SetRandSeed(static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(static_cast<uint64_t>(ticks) >> 32));
}

}  // namespace vl

#pragma once
// The replayer's 32-bit millisecond counter. Players and the ring read it for start and stop times
// and time-outs; only differences of two readings matter, taken modulo 2^32 so that a wrap of the
// counter between them does no harm. Tests replace the source with a virtual clock.

#include <cstdint>
#include <functional>

namespace vl {

uint32_t ShowTicks();
// Milliseconds from start to now, across a wrap of the counter.
inline uint32_t TicksSince(uint32_t start, uint32_t now) {
  return now - start;
}

// Replaces the counter's source while it lives (tests); the previous source comes back after.
class ScopedShowClock {
 public:
  explicit ScopedShowClock(std::function<uint32_t()> source);
  ~ScopedShowClock();
  ScopedShowClock(const ScopedShowClock&) = delete;
  ScopedShowClock& operator=(const ScopedShowClock&) = delete;

 private:
  std::function<uint32_t()> previous_;
};

}  // namespace vl

#include "replayer/div/ShowClock.h"

#include <chrono>

namespace vl {

namespace {
// A function-local static, so the source exists before any first use; while it is empty, ShowTicks
// reads the steady clock.
std::function<uint32_t()>& Source() {
  static std::function<uint32_t()> source;
  return source;
}
}  // namespace

uint32_t ShowTicks() {
  if (Source()) return Source()();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<uint32_t>(ms.count());
}

// The old source is moved out before the new one is installed, so nested scopes restore their
// sources in reverse order.
ScopedShowClock::ScopedShowClock(std::function<uint32_t()> source) : previous_(std::move(Source())) {
  Source() = std::move(source);
}

ScopedShowClock::~ScopedShowClock() {
  Source() = std::move(previous_);
}

}  // namespace vl

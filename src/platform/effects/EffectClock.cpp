/*
 * Supplies the steady clock's reading in microseconds, and a virtual clock that moves only by
 * positive steps.
 */
#include "platform/effects/EffectClock.h"

namespace vl {

std::chrono::microseconds SteadyEffectClock::Now() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void VirtualEffectClock::Advance(std::chrono::microseconds step) {
  if (step.count() > 0) now_ += step;
}

}  // namespace vl

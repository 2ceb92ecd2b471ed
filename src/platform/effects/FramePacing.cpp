/*
 * Computes frame waits and slot starts, clamping them against negative or reversed times, and
 * performs the idle wait between frames.
 */
#include "platform/effects/FramePacing.h"

#include <QCoreApplication>
#include <algorithm>
#include <thread>

namespace vl {

using std::chrono::microseconds;

microseconds FrameWaitLeft(microseconds interval, microseconds spent) {
  if (interval.count() <= 0) return microseconds{0};
  return std::clamp(interval - std::max(spent, microseconds{0}), microseconds{0}, interval);
}

microseconds FrameSlotStart(microseconds previousSlot, microseconds frameStart, microseconds interval) {
  const microseconds step = std::max(interval, microseconds{0});
  // With a 16 ms interval and previous slot 100: frame start 118 gives 116, while frame start 140
  // gives 124.
  return std::clamp(previousSlot + step, frameStart - step, frameStart);
}

void IdleBetweenFrames(microseconds wait) {
  const auto until = std::chrono::steady_clock::now() + std::clamp(wait, microseconds{0}, kMaxIdleSleep);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  std::this_thread::sleep_until(until);
}

}  // namespace vl

/*
 * Runs one prepared effect in time. Run clears any earlier abort request, reads the start time and
 * picks a path. A duration of zero or less completes at once. Otherwise an effect that reports
 * IsIncremental goes to RunByFrames and any other effect goes to RunByProgress. Both loops check
 * Stopping (the abort flag or a program stop request) before each frame. Each ends through
 * Complete, which presents what Finish changed, or through Stop. The guard object is held for the
 * whole of Run.
 */
#include "platform/effects/TransitionRunner.h"

#include <algorithm>

#include "platform/Bitmap32.h"
#include "platform/effects/FramePacing.h"
#include "pool/Assert.h"
#include "pool/QuitOnSignals.h"

namespace vl {

using std::chrono::microseconds;

TransitionEnd TransitionRunner::Run(TransitionEffect& effect, TransitionHost& host) {
  VL_ASSERT(effect.IsPrepared(), "TransitionRunner::Run: the effect was not prepared");
  TransitionGuard guard;
  abortRequested_ = false;
  const microseconds start = clock_.Now();
  if (durationMs_ <= 0) return Complete(effect, host);
  if (Stopping()) return Stop(effect, host);
  return effect.IsIncremental() ? RunByFrames(effect, host, start) : RunByProgress(effect, host, start);
}

TransitionEnd TransitionRunner::RunByProgress(TransitionEffect& effect, TransitionHost& host,
                                              microseconds start) {
  const microseconds duration{std::int64_t{durationMs_} * 1000};
  // Starting below any possible elapsed time makes the first pass draw, even when elapsed is still
  // 0.
  microseconds drawnAt{-1};
  microseconds slot = start - frameInterval_;
  for (;;) {
    if (Stopping()) return Stop(effect, host);
    const microseconds frameStart = clock_.Now();
    slot = FrameSlotStart(slot, frameStart, frameInterval_);
    // Clamped so a clock reading before start still counts as progress 0.
    const microseconds elapsed = std::max(microseconds{0}, frameStart - start);
    // Progress 1 is never drawn here: reaching the duration leaves the loop, and Complete draws
    // the end through Finish.
    if (elapsed >= duration) break;
    // Skips a redraw when the clock has not moved since the last drawn frame.
    if (elapsed != drawnAt) {
      drawnAt = elapsed;
      // For example, 150000 µs into a 600 ms run gives progress 0.25.
      const Rect changed = effect.DrawProgress(static_cast<double>(elapsed.count()) / duration.count());
      if (!changed.IsEmpty()) host.Present(effect.Canvas(), changed);
      if (Stopping()) return Stop(effect, host);
    }
    // The frame's drawing and presenting (and a late wake-up before it) count towards the interval.
    host.Idle(FrameWaitLeft(frameInterval_, clock_.Now() - slot));
  }
  return Complete(effect, host);
}

TransitionEnd TransitionRunner::RunByFrames(TransitionEffect& effect, TransitionHost& host,
                                            microseconds start) {
  const std::int64_t duration = std::int64_t{durationMs_} * 1000;
  const int frames = effect.FrameCount();
  int drawn = 0;
  while (drawn < frames) {
    if (Stopping()) return Stop(effect, host);
    const std::int64_t elapsed = std::max<std::int64_t>(0, (clock_.Now() - start).count());
    // For example, with 10 frames over 600000 µs and 130000 µs elapsed, 130000 * 10 / 600000 = 2,
    // so frames 1 and 2 are due.
    const int due = static_cast<int>(std::min<std::int64_t>(frames, elapsed * frames / duration));
    if (due > drawn) {
      Rect changed;
      while (drawn < due) {
        changed = UnionRect(changed, effect.DrawFrame(++drawn));
        // A stop ends the catch-up early, but what was drawn is still presented; the outer loop's
        // check then returns through Stop.
        if (Stopping()) break;
      }
      if (!changed.IsEmpty()) host.Present(effect.Canvas(), changed);
      continue;  // check the abort flag and the clock again before waiting
    }
    // Frame drawn + 1 is due at (drawn + 1) * duration / frames (rounded up).
    const std::int64_t nextDue = ((drawn + 1) * duration + frames - 1) / frames;
    host.Idle(microseconds{std::max<std::int64_t>(0, nextDue - elapsed)});
  }
  return Complete(effect, host);
}

bool TransitionRunner::Stopping() const {
  return abortRequested_ || QuitOnSignals::StopRequested();
}

TransitionEnd TransitionRunner::Complete(TransitionEffect& effect, TransitionHost& host) {
  const Rect changed = effect.Finish();
  if (!changed.IsEmpty()) host.Present(effect.Canvas(), changed);
  return TransitionEnd::Completed;
}

TransitionEnd TransitionRunner::Stop(TransitionEffect& effect, TransitionHost& host) {
  // The end picture may be drawn and presented, yet the run still reports Aborted.
  if (finishOnAbort_) Complete(effect, host);
  return TransitionEnd::Aborted;
}

}  // namespace vl

#pragma once
// Runs a prepared transition effect in time: it draws the frames that the clock says are due,
// presents each drawn state to a host and lets the host process events (and wait) between frames.
// It loops by itself; no widget or timer is involved.
//
// - A progress effect is drawn at progress = elapsed / duration whenever the clock has moved.
// - An incremental effect of N frames has frame f due at f * duration / N. When the clock jumps,
//   every frame in between is still drawn, in order (their changes are presented together).
// - At the end the effect finishes (the whole new picture over the area) and that is presented.
// - Abort() (from the host's callbacks, say on a click or Esc) is checked between frames. The run
//   then finishes the effect and presents the new picture, or, when SetFinishOnAbort(false), stops
//   and leaves the canvas as it was. A stop request to the program (QuitOnSignals) counts as an abort:
//   a long transition must not keep a program from ending.
// - While Run lasts, TransitionRunning() is true.
// - A duration of 0 or less finishes at once.

#include <atomic>
#include <chrono>

#include "platform/effects/EffectClock.h"
#include "platform/effects/TransitionEffect.h"
#include "platform/effects/TransitionGuard.h"

namespace vl {

class TransitionHost {
 public:
  virtual ~TransitionHost() = default;
  // Shows the canvas; changed is the part that differs from what was presented before.
  virtual void Present(const Bitmap32& canvas, const Rect& changed) = 0;
  // Called between frames: process pending events, then wait up to `wait` (the time until the next
  // frame is due, the time spent on the frame already deducted; zero when one is due already).
  // IdleBetweenFrames (FramePacing.h) does exactly that.
  virtual void Idle(std::chrono::microseconds wait) = 0;
};

enum class TransitionEnd { Completed, Aborted };

class TransitionRunner {
 public:
  explicit TransitionRunner(EffectClock& clock) : clock_(clock) {}

  void SetDurationMs(int ms) { durationMs_ = ms; }
  int DurationMs() const { return durationMs_; }
  // The frame interval of a progress effect (default about 60 per second); the host is offered what
  // is left of it after the frame was drawn and presented, a late wake-up before it deducted too
  // (FrameSlotStart), so frames keep the rate on average.
  void SetFrameInterval(std::chrono::microseconds interval) { frameInterval_ = interval; }
  void SetFinishOnAbort(bool finish) { finishOnAbort_ = finish; }

  // Asks the running transition to stop at the next frame boundary.
  void Abort() { abortRequested_ = true; }
  bool AbortRequested() const { return abortRequested_; }

  // Runs the effect, which must be prepared (assertion). Clears an earlier abort request first.
  TransitionEnd Run(TransitionEffect& effect, TransitionHost& host);

 private:
  TransitionEnd RunByProgress(TransitionEffect& effect, TransitionHost& host,
                              std::chrono::microseconds start);
  TransitionEnd RunByFrames(TransitionEffect& effect, TransitionHost& host, std::chrono::microseconds start);
  TransitionEnd Complete(TransitionEffect& effect, TransitionHost& host);
  TransitionEnd Stop(TransitionEffect& effect, TransitionHost& host);
  bool Stopping() const;

  EffectClock& clock_;
  int durationMs_ = 600;
  std::chrono::microseconds frameInterval_{16667};
  bool finishOnAbort_ = true;
  std::atomic<bool> abortRequested_{false};
};

}  // namespace vl

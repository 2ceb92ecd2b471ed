/*
 * Runs a side blinds transition through TransitionRunner on a virtual clock that jumps ahead in
 * large steps. The tests check that no frame is skipped and that an aborted run still ends on the
 * new picture. JumpingHost moves the clock only when the runner calls Idle, so time advances only
 * in its fixed steps. Its Present counts shown frames and can abort the runner it was handed once
 * a count is reached.
 */
#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "model/transitions/Wipes_Prj.h"
#include "model/transitions/ksBlinds.h"
#include "platform/Bitmap32.h"
#include "platform/effects/EffectClock.h"
#include "platform/effects/TransitionRunner.h"

namespace {

using std::chrono::microseconds;

// Side blinds that note every frame they are asked to draw.
class RecordingSideBlinds : public TSideBlindsWipeTransition {
 public:
  // Frame numbers in the order OnDrawFrame received them.
  std::vector<int> frames;

 protected:
  vl::Rect OnDrawFrame(int frame) override {
    frames.push_back(frame);
    // Drawing still goes through the base class, so the canvas ends exactly as an unrecorded
    // transition would leave it.
    return TSideBlindsWipeTransition::OnDrawFrame(frame);
  }
};

// Moves the virtual clock by a fixed step whenever the runner waits; can abort after some frames.
class JumpingHost : public vl::TransitionHost {
 public:
  JumpingHost(vl::VirtualEffectClock& clock, microseconds step) : clock_(clock), step_(step) {}
  void Present(const vl::Bitmap32&, const vl::Rect&) override {
    ++presents;
    // abortAfter -1 never equals presents, which starts at 0 and only grows, so a host left at its
    // defaults never aborts.
    if (runner != nullptr && presents == abortAfter) runner->Abort();
  }
  // The requested wait is ignored; each Idle call moves the clock by exactly step_.
  void Idle(microseconds) override { clock_.Advance(step_); }

  vl::TransitionRunner* runner = nullptr;
  int presents = 0;
  int abortAfter = -1;

 private:
  vl::VirtualEffectClock& clock_;
  microseconds step_;
};

TEST(BlindsRunTest, EveryFrameIsDrawnInOrderWhenTheClockJumps) {
  const vl::Bitmap32 oldPicture(40, 20, 0xFF000000), newPicture(40, 20, 0xFFFFFFFF);
  RecordingSideBlinds blinds;  // 16 frames
  blinds.Prepare(oldPicture, newPicture, oldPicture.BoundsRect());
  vl::VirtualEffectClock clock;
  JumpingHost host(clock, microseconds(170000));  // about five frames per step of a 600 ms run
  vl::TransitionRunner runner(clock);
  runner.SetDurationMs(600);
  // Although each wait passes several frames' worth of time, frames 1 to 16 must all be drawn in
  // order and the run must complete.
  EXPECT_EQ(runner.Run(blinds, host), vl::TransitionEnd::Completed);
  std::vector<int> expected;
  for (int f = 1; f <= 16; ++f) expected.push_back(f);
  EXPECT_EQ(blinds.frames, expected);
  EXPECT_EQ(blinds.Canvas(), newPicture);
}

TEST(BlindsRunTest, AnAbortedRunStopsDrawingAndShowsTheNewPicture) {
  const vl::Bitmap32 oldPicture(40, 20, 0xFF000000), newPicture(40, 20, 0xFFFFFFFF);
  RecordingSideBlinds blinds;
  blinds.Prepare(oldPicture, newPicture, oldPicture.BoundsRect());
  vl::VirtualEffectClock clock;
  JumpingHost host(clock, microseconds(40000));
  vl::TransitionRunner runner(clock);
  runner.SetDurationMs(600);
  host.runner = &runner;
  // The abort comes at the second Present, so the run reports Aborted with fewer than 16 frames
  // drawn, yet the canvas must still show the new picture.
  host.abortAfter = 2;
  EXPECT_EQ(runner.Run(blinds, host), vl::TransitionEnd::Aborted);
  EXPECT_LT(blinds.frames.size(), 16u);
  EXPECT_EQ(blinds.Canvas(), newPicture);
}

}  // namespace

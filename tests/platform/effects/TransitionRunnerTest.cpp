// Running effects in time under a virtual clock.
#include "platform/effects/TransitionRunner.h"

#include <signal.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingEffects.h"
#include "platform/Bitmap32.h"
#include "platform/effects/FramePacing.h"
#include "pool/Exceptions.h"
#include "pool/QuitOnSignals.h"

using namespace std::chrono_literals;
using vl::Bitmap32;
using vl::Rect;
using vl::TransitionEnd;
using vl::TransitionRunner;
using vl::VirtualEffectClock;
using vl::test::RecordingFrameEffect;
using vl::test::RecordingProgressEffect;

namespace {

// Each idle moves the virtual clock by the next step of a list (the last step repeats), and records
// what it saw.
class ScriptedHost : public vl::TransitionHost {
 public:
  ScriptedHost(VirtualEffectClock& clock, std::vector<std::chrono::microseconds> steps)
      : clock_(clock), steps_(std::move(steps)) {}

  void Present(const Bitmap32& canvas, const Rect& changed) override {
    presented.push_back(changed);
    runningSeen = runningSeen && vl::TransitionRunning();
    if (onPresent) onPresent(presented.size());
  }
  void Idle(std::chrono::microseconds wait) override {
    waits.push_back(wait);
    runningSeen = runningSeen && vl::TransitionRunning();
    clock_.Advance(steps_[std::min(next_, steps_.size() - 1)]);
    ++next_;
  }

  std::vector<Rect> presented;
  std::vector<std::chrono::microseconds> waits;
  bool runningSeen = true;
  std::function<void(std::size_t)> onPresent;

 private:
  VirtualEffectClock& clock_;
  std::vector<std::chrono::microseconds> steps_;
  std::size_t next_ = 0;
};

const Bitmap32 kOld(10, 4, 0xFF000000u);
const Bitmap32 kNew(10, 4, 0xFFFFFFFFu);

TEST(TransitionRunner, DrawsProgressByTheClockAndFinishes) {
  VirtualEffectClock clock;
  clock.Advance(5s);  // the run measures from its own start
  ScriptedHost host(clock, {100ms});
  RecordingProgressEffect effect;
  effect.Prepare(kOld, kNew, kOld.BoundsRect());
  TransitionRunner runner(clock);
  runner.SetDurationMs(600);
  EXPECT_EQ(runner.Run(effect, host), TransitionEnd::Completed);
  ASSERT_EQ(effect.drawn.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(effect.drawn[i], i / 6.0);
  EXPECT_EQ(effect.finished, 1);
  EXPECT_EQ(host.presented.size(), 7u);  // six frames and the finished picture
  EXPECT_TRUE(effect.Canvas() == kNew);
  EXPECT_TRUE(host.runningSeen);
  EXPECT_FALSE(vl::TransitionRunning());
}

TEST(TransitionRunner, DrawsNoProgressTwiceWhileTheClockStandsStill) {
  VirtualEffectClock clock;
  ScriptedHost host(clock, {0ms, 0ms, 300ms, 0ms, 400ms});
  RecordingProgressEffect effect;
  effect.Prepare(kOld, kNew, kOld.BoundsRect());
  TransitionRunner runner(clock);
  runner.SetDurationMs(600);
  runner.Run(effect, host);
  EXPECT_EQ(effect.drawn, (std::vector<double>{0.0, 0.5}));
}

// Frame f of N is due at f * duration / N; a clock that jumps still gets every frame, in order.
TEST(TransitionRunner, NeverSkipsAFrameOfAnIncrementalEffect) {
  struct Case {
    int frames;
    std::vector<std::chrono::microseconds> steps;
    std::size_t presents;  // frames presented together when the clock jumps, plus the finish
  };
  const Case cases[] = {
      {10, {60ms}, 11},        // one frame per idle
      {10, {250ms}, 4},        // jumps of 2.5 frames: 2, 5, 7 (then 10), finish
      {16, {1s}, 2},           // one jump past the end: all 16 at once, finish
      {4, {1ms}, 5},           // many idles per frame
      {3, {0ms, 0ms, 1s}, 2},  // a clock standing still, then jumping
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    VirtualEffectClock clock;
    ScriptedHost host(clock, c.steps);
    RecordingFrameEffect effect(c.frames);
    const Bitmap32 oldPicture(20, 4, 0xFF000000u), newPicture(20, 4, 0xFFFFFFFFu);
    effect.Prepare(oldPicture, newPicture, oldPicture.BoundsRect());
    TransitionRunner runner(clock);
    runner.SetDurationMs(600);
    EXPECT_EQ(runner.Run(effect, host), TransitionEnd::Completed);
    std::vector<int> all(c.frames);
    for (int f = 0; f < c.frames; ++f) all[f] = f + 1;
    EXPECT_EQ(effect.drawn, all);
    EXPECT_EQ(host.presented.size(), c.presents);
    EXPECT_EQ(effect.finished, 1);
  }
}

TEST(TransitionRunner, TellsTheHostHowLongToWaitForTheNextFrame) {
  VirtualEffectClock clock;
  ScriptedHost host(clock, {40ms});
  RecordingFrameEffect effect(4);  // frames due at 150, 300, 450, 600 ms
  effect.Prepare(kOld, kNew, kOld.BoundsRect());
  TransitionRunner runner(clock);
  runner.SetDurationMs(600);
  runner.Run(effect, host);
  ASSERT_GE(host.waits.size(), 4u);
  EXPECT_EQ(host.waits[0], 150ms);
  EXPECT_EQ(host.waits[1], 110ms);
  EXPECT_EQ(host.waits[3], 30ms);  // at 120 ms
}

// A progress frame's drawing and presenting count towards the frame interval: the host is offered
// only what is left of it, nothing once a frame takes the whole interval or more.
TEST(TransitionRunner, OffersWhatIsLeftOfTheFrameIntervalAfterAFrame) {
  struct Case {
    std::chrono::microseconds frameCost;
    std::chrono::microseconds wait;
  };
  const Case cases[] = {
      {0us, 16667us},
      {5ms, 11667us},
      {16667us, 0us},
      {40ms, 0us},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameCost.count());
    VirtualEffectClock clock;
    ScriptedHost host(clock, {1ms});
    host.onPresent = [&](std::size_t) { clock.Advance(c.frameCost); };
    RecordingProgressEffect effect;
    effect.Prepare(kOld, kNew, kOld.BoundsRect());
    TransitionRunner runner(clock);
    runner.SetDurationMs(200);
    runner.Run(effect, host);
    ASSERT_FALSE(host.waits.empty());
    for (std::chrono::microseconds wait : host.waits) EXPECT_EQ(wait, c.wait);
  }
}

TEST(FramePacing, WaitLeftStaysWithinTheInterval) {
  struct Case {
    std::chrono::microseconds interval, spent, left;
  };
  const Case cases[] = {
      {16667us, -5ms, 16667us},  // a clock that seems to run backwards spends nothing
      {0us, 0us, 0us},           // no interval: no pause
      {-1ms, 0us, 0us},
  };
  for (const Case& c : cases) EXPECT_EQ(vl::FrameWaitLeft(c.interval, c.spent), c.left);
}

TEST(FramePacing, FrameSlotFollowsThePreviousOneWithinAnInterval) {
  struct Case {
    const char* what;
    std::chrono::microseconds previous, frameStart, slot;
  };
  const Case cases[] = {
      {"on time", 0us, 16667us, 16667us},
      {"woke 2 ms late", 0us, 18667us, 16667us},
      {"a slow frame", 0us, 60ms, 43333us},
      {"woke early", 0us, 10ms, 10ms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(vl::FrameSlotStart(c.previous, c.frameStart, 16667us), c.slot);
  }
}

// A host that sleeps what it is offered and wakes 1 ms late each time.
class LateHost : public vl::TransitionHost {
 public:
  explicit LateHost(VirtualEffectClock& clock) : clock_(clock) {}
  void Present(const Bitmap32&, const Rect&) override { presentedAt.push_back(clock_.Now()); }
  void Idle(std::chrono::microseconds wait) override { clock_.Advance(wait + 1ms); }
  std::vector<std::chrono::microseconds> presentedAt;

 private:
  VirtualEffectClock& clock_;
};

TEST(TransitionRunner, KeepsTheFrameRateWhenTheHostWakesLate) {
  VirtualEffectClock clock;
  LateHost host(clock);
  RecordingProgressEffect effect;
  effect.Prepare(kOld, kNew, kOld.BoundsRect());
  TransitionRunner runner(clock);
  runner.SetDurationMs(500);
  runner.Run(effect, host);
  // Every frame but the first (and the finished picture) comes one interval after the one before.
  ASSERT_GE(host.presentedAt.size(), 10u);
  for (std::size_t i = 2; i + 1 < host.presentedAt.size(); ++i)
    EXPECT_EQ(host.presentedAt[i] - host.presentedAt[i - 1], 16667us) << i;
}

TEST(TransitionRunner, AbortFinishesWithTheNewPictureOrStopsAsAsked) {
  for (bool finish : {true, false}) {
    SCOPED_TRACE(finish);
    VirtualEffectClock clock;
    ScriptedHost host(clock, {60ms});
    RecordingFrameEffect effect(10);
    effect.Prepare(kOld, kNew, kOld.BoundsRect());
    TransitionRunner runner(clock);
    runner.SetDurationMs(600);
    runner.SetFinishOnAbort(finish);
    host.onPresent = [&](std::size_t n) {
      if (n == 3) runner.Abort();
    };
    EXPECT_EQ(runner.Run(effect, host), TransitionEnd::Aborted);
    EXPECT_EQ(effect.drawn, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(effect.finished, finish ? 1 : 0);
    EXPECT_EQ(effect.Canvas() == kNew, finish);
    EXPECT_EQ(host.presented.size(), finish ? 4u : 3u);
  }
}

TEST(TransitionRunner, AbortStopsAProgressEffectBetweenFrames) {
  VirtualEffectClock clock;
  ScriptedHost host(clock, {100ms});
  RecordingProgressEffect effect;
  effect.Prepare(kOld, kNew, kOld.BoundsRect());
  TransitionRunner runner(clock);
  runner.SetDurationMs(600);
  host.onPresent = [&](std::size_t n) {
    if (n == 2) runner.Abort();
  };
  EXPECT_EQ(runner.Run(effect, host), TransitionEnd::Aborted);
  EXPECT_EQ(effect.drawn.size(), 2u);
  EXPECT_TRUE(effect.Canvas() == kNew);
  // A new run starts without the old request.
  effect.Prepare(kOld, kNew, kOld.BoundsRect());
  host.onPresent = nullptr;
  EXPECT_EQ(runner.Run(effect, host), TransitionEnd::Completed);
}

// A program asked to stop (SIGTERM) ends a transition at its next frame, the new picture shown, and
// starts none: a slow transition over a large slide must not keep it from ending.
TEST(TransitionRunner, AStopRequestToTheProgramEndsTheTransition) {
  const auto run = [](TransitionRunner& runner, vl::TransitionEffect& effect, ScriptedHost& host) {
    effect.Prepare(kOld, kNew, kOld.BoundsRect());
    return runner.Run(effect, host);
  };
  {
    vl::QuitOnSignals stop([](int) {});
    VirtualEffectClock clock;
    ScriptedHost host(clock, {10ms});
    RecordingProgressEffect effect;
    TransitionRunner runner(clock);
    runner.SetDurationMs(600000);
    host.onPresent = [](std::size_t n) {
      if (n == 2) ::raise(SIGTERM);
    };
    EXPECT_EQ(run(runner, effect, host), TransitionEnd::Aborted);
    EXPECT_EQ(effect.drawn.size(), 2u);
    EXPECT_TRUE(effect.Canvas() == kNew);

    host.onPresent = nullptr;
    RecordingFrameEffect frames(1000);
    EXPECT_EQ(run(runner, frames, host), TransitionEnd::Aborted);
    EXPECT_TRUE(frames.drawn.empty());
    EXPECT_TRUE(frames.Canvas() == kNew);
  }
  // Once the program no longer listens for stop requests, transitions run whole again.
  VirtualEffectClock clock;
  ScriptedHost host(clock, {100ms});
  RecordingProgressEffect effect;
  TransitionRunner runner(clock);
  runner.SetDurationMs(600);
  EXPECT_EQ(run(runner, effect, host), TransitionEnd::Completed);
  EXPECT_EQ(effect.drawn.size(), 6u);
}

TEST(TransitionRunner, ZeroDurationShowsTheNewPictureAtOnce) {
  VirtualEffectClock clock;
  ScriptedHost host(clock, {10ms});
  RecordingFrameEffect effect(8);
  effect.Prepare(kOld, kNew, kOld.BoundsRect());
  TransitionRunner runner(clock);
  runner.SetDurationMs(0);
  EXPECT_EQ(runner.Run(effect, host), TransitionEnd::Completed);
  EXPECT_TRUE(host.waits.empty());
  EXPECT_EQ(host.presented, (std::vector<Rect>{kOld.BoundsRect()}));
  EXPECT_TRUE(effect.Canvas() == kNew);
}

TEST(TransitionRunner, TheGuardEndsWithTheRunEvenWhenTheHostThrows) {
  VirtualEffectClock clock;
  ScriptedHost host(clock, {10ms});
  host.onPresent = [](std::size_t) { throw std::runtime_error("host failed"); };
  RecordingProgressEffect effect;
  effect.Prepare(kOld, kNew, kOld.BoundsRect());
  TransitionRunner runner(clock);
  EXPECT_THROW(runner.Run(effect, host), std::runtime_error);
  EXPECT_FALSE(vl::TransitionRunning());
  {
    vl::TransitionGuard outer;
    {
      vl::TransitionGuard inner;
      EXPECT_TRUE(vl::TransitionRunning());
    }
    EXPECT_TRUE(vl::TransitionRunning());
  }
  EXPECT_FALSE(vl::TransitionRunning());
}

TEST(TransitionRunner, RefusesAnUnpreparedEffect) {
  VirtualEffectClock clock;
  ScriptedHost host(clock, {10ms});
  RecordingProgressEffect effect;
  TransitionRunner runner(clock);
  EXPECT_THROW(runner.Run(effect, host), EAssertionFailed);
  EXPECT_FALSE(vl::TransitionRunning());
}

}  // namespace

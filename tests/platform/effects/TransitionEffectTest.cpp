// The life cycle every effect shares: prepare, draw, finish.
#include "platform/effects/TransitionEffect.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingEffects.h"
#include "platform/Bitmap32.h"
#include "pool/Exceptions.h"

using vl::Bitmap32;
using vl::CreateEffect;
using vl::EffectFamily;
using vl::Rect;
using vl::test::RecordingFrameEffect;

namespace {

// Each misuse throws EAssertionFailed: drawing and finishing need a successful Prepare first, and
// a 10 x 10 and a 10 x 11 picture fail Prepare and leave the effect unprepared.
TEST(TransitionEffect, RefusesPicturesOfDifferentSizesAndDrawingUnprepared) {
  const Bitmap32 a(10, 10), b(10, 11);
  auto effect = CreateEffect({EffectFamily::Blend});
  EXPECT_THROW(effect->DrawProgress(0.5), EAssertionFailed);
  EXPECT_THROW(effect->Finish(), EAssertionFailed);
  EXPECT_THROW(effect->Prepare(a, b, a.BoundsRect()), EAssertionFailed);
  EXPECT_FALSE(effect->IsPrepared());
}

TEST(TransitionEffect, ClipsTheAreaToThePicturesAndLeavesTheRestAlone) {
  const Bitmap32 oldPicture(10, 8, 0xFF000000u), newPicture(10, 8, 0xFFFFFFFFu);
  auto effect = CreateEffect({EffectFamily::Circle, vl::EffectDirection::None, 1, 1});
  // The asked area is clipped to the 10 x 8 pictures: top -5 becomes 0 and right 30 becomes 10,
  // giving {6, 0, 10, 4}, which Finish also reports as changed.
  effect->Prepare(oldPicture, newPicture, {6, -5, 30, 4});
  EXPECT_EQ(effect->Area(), (Rect{6, 0, 10, 4}));
  EXPECT_EQ(effect->Finish(), (Rect{6, 0, 10, 4}));
  // Only pixels inside the clipped area (x >= 6, y < 4) take the new white; every other pixel
  // keeps the old black.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(effect->Canvas().Pixel(x, y), x >= 6 && y < 4 ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
}

TEST(TransitionEffect, AnEmptyAreaDrawsNothing) {
  const Bitmap32 oldPicture(10, 8, 0xFF000000u), newPicture(10, 8, 0xFFFFFFFFu);
  // An empty rectangle, one wholly outside the pictures and a zero-width one all clip to nothing,
  // so the canvas must stay the old picture.
  for (const Rect& area : {Rect{}, Rect{20, 20, 30, 30}, Rect{5, 5, 5, 9}}) {
    auto effect = CreateEffect({EffectFamily::Wipe, vl::EffectDirection::Right, 4});
    effect->Prepare(oldPicture, newPicture, area);
    EXPECT_TRUE(effect->DrawProgress(0.7).IsEmpty());
    EXPECT_TRUE(effect->Finish().IsEmpty());
    EXPECT_TRUE(effect->Canvas() == oldPicture);
  }
}

TEST(TransitionEffect, PreparingAgainStartsOver) {
  const Bitmap32 black(12, 9, 0xFF000000u), white(12, 9, 0xFFFFFFFFu);
  auto effect = CreateEffect({EffectFamily::Radial, vl::EffectDirection::None, 1, 1});
  effect->Prepare(black, white, black.BoundsRect());
  effect->DrawProgress(1.0);
  // Swapping the pictures resets the canvas to the new old picture, white, and drops the frame
  // drawn before.
  effect->Prepare(white, black, white.BoundsRect());
  EXPECT_TRUE(effect->Canvas() == white);
  effect->DrawProgress(1.0);
  EXPECT_TRUE(effect->Canvas() == black);
}

TEST(TransitionEffect, IncrementalEffectsDrawEveryFrameUpToTheProgressInOrder) {
  const Bitmap32 oldPicture(10, 4, 0xFF000000u), newPicture(10, 4, 0xFFFFFFFFu);
  RecordingFrameEffect effect(10);
  effect.Prepare(oldPicture, newPicture, oldPicture.BoundsRect());
  // Each frame copies one column, so frames 1 to 3 change columns 0 to 2, reported as {0, 0, 3,
  // 4}.
  EXPECT_EQ(effect.DrawProgress(0.34), (Rect{0, 0, 3, 4}));  // frames 1..3
  effect.DrawProgress(0.2);                                  // already drawn: nothing
  // Only the frames not yet drawn are reported: columns 3 to 6, so the rectangle starts at 3.
  EXPECT_EQ(effect.DrawProgress(0.66), (Rect{3, 0, 7, 4}));  // frames 4..7
  // Frames run from 1 to FrameCount, so 0 and 11 draw nothing and are not recorded.
  EXPECT_TRUE(effect.DrawFrame(0).IsEmpty());
  EXPECT_TRUE(effect.DrawFrame(11).IsEmpty());
  effect.DrawProgress(1.0);
  EXPECT_EQ(effect.drawn, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(effect.Canvas() == newPicture);
}

TEST(TransitionEffect, ProgressOutsideZeroToOneIsClamped) {
  const Bitmap32 oldPicture(6, 6, 0xFF000000u), newPicture(6, 6, 0xFFFFFFFFu);
  auto effect = CreateEffect({EffectFamily::Diagonal, vl::EffectDirection::None, 1, 1});
  effect->Prepare(oldPicture, newPicture, oldPicture.BoundsRect());
  effect->DrawProgress(7.5);
  EXPECT_TRUE(effect->Canvas() == newPicture);
  effect->DrawProgress(-3.0);
  EXPECT_TRUE(effect->Canvas() == oldPicture);
  // NaN is treated as progress 0, showing the old picture.
  effect->DrawProgress(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(effect->Canvas() == oldPicture);
}

}  // namespace

/*
 * Checks the picture transforms on a small sample whose channels all vary with position. Neutral
 * settings must return the input, and paired flips, negatives and opposite rotations must undo
 * each other. Grey output must have equal channels. Smoothing and sharpening must keep flat areas
 * unchanged and move a single bright dot the expected way.
 */
#include <gtest/gtest.h>

#include "platform/picture/PictureTransforms.h"

namespace vl::picture {
namespace {

Bitmap32 Sample() {
  // Width and height differ, so a quarter turn visibly swaps them; red and green step by 30 and
  // 60, so no channel passes 180 before the blue mask.
  Bitmap32 b(7, 4);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      b.SetPixel(x, y, Color32FromARGB(255, 30 * x, 60 * y, (x * 50 + y * 20) & 0xFF));
  return b;
}

TEST(PictureTransforms, NeutralSettingsChangeNothing) {
  const Bitmap32 s = Sample();
  EXPECT_EQ(AdjustBrightness(s, 0), s);
  EXPECT_EQ(AdjustContrast(s, 0), s);
  EXPECT_EQ(AdjustGamma(s, 1.0), s);
  EXPECT_EQ(AdjustGamma(s, -2.0), s);  // refused
  EXPECT_EQ(Rotated(s, 0), s);
  EXPECT_EQ(Rotated(s, 360), s);
}

TEST(PictureTransforms, TwiceOrThereAndBackIsIdentity) {
  const Bitmap32 s = Sample();
  EXPECT_EQ(FlippedHorizontally(FlippedHorizontally(s)), s);
  EXPECT_EQ(FlippedVertically(FlippedVertically(s)), s);
  EXPECT_EQ(Negative(Negative(s)), s);
  // Each rotation followed by its negative angle must give back the exact pixels, so no
  // interpolation may creep in at right angles.
  for (int angle : {90, 180, 270}) EXPECT_EQ(Rotated(Rotated(s, angle), -angle), s) << angle;
  const Bitmap32 quarter = Rotated(s, 90);
  EXPECT_EQ(quarter.Width(), 4);
  EXPECT_EQ(quarter.Height(), 7);
  // Counter-clockwise: the top-right corner comes to the top-left.
  EXPECT_EQ(quarter.Pixel(0, 0), s.Pixel(6, 0));
  EXPECT_NE(FlippedHorizontally(s), s);
  EXPECT_EQ(FlippedHorizontally(s).Pixel(0, 1), s.Pixel(6, 1));
  EXPECT_EQ(FlippedVertically(s).Pixel(2, 0), s.Pixel(2, 3));
}

TEST(PictureTransforms, GreyGivesEqualChannelsAndKeepsGreys) {
  const Bitmap32 grey = Greyscale(Sample());
  for (int y = 0; y < grey.Height(); ++y)
    for (int x = 0; x < grey.Width(); ++x) {
      const Color32 c = grey.Pixel(x, y);
      EXPECT_EQ(RedOf(c), GreenOf(c));
      EXPECT_EQ(GreenOf(c), BlueOf(c));
    }
  EXPECT_EQ(Greyscale(grey), grey);
}

TEST(PictureTransforms, FiltersKeepFlatAreasAndMoveTheRightWay) {
  // Opaque mid-grey, 0x80 in every colour channel, so any drift from filtering or brightness shows
  // at every pixel.
  const Bitmap32 flat(5, 5, 0xFF808080u);
  EXPECT_EQ(Smoothed(flat), flat);
  EXPECT_EQ(Sharpened(flat), flat);
  Bitmap32 dot(5, 5, 0xFF000000u);
  dot.SetPixel(2, 2, 0xFFFFFFFFu);
  EXPECT_LT(RedOf(Smoothed(dot).Pixel(2, 2)), 255);
  EXPECT_GT(RedOf(Smoothed(dot).Pixel(1, 2)), 0);
  // The white dot already sits at the channel maximum, so sharpening must clamp it to white rather
  // than wrap it.
  EXPECT_EQ(Sharpened(dot).Pixel(2, 2), 0xFFFFFFFFu);
  EXPECT_GT(RedOf(AdjustBrightness(flat, 50).Pixel(0, 0)), 0x80);
  EXPECT_LT(RedOf(AdjustBrightness(flat, -50).Pixel(0, 0)), 0x80);
  // A gamma above one lifts mid-grey here, the opposite of a plain power of the value.
  EXPECT_GT(RedOf(AdjustGamma(flat, 2.0).Pixel(0, 0)), 0x80);
}

}  // namespace
}  // namespace vl::picture

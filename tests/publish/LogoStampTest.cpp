#include <gtest/gtest.h>

#include "model/gfx/VLMisc_VL.h"

namespace {

constexpr vl::Color32 kWhite = 0xFFFFFFFFu;
constexpr vl::Color32 kRed = 0xFFFF0000u;

// Counts the pixels that differ from white and returns their bounding box.
vl::Rect ChangedArea(const vl::Bitmap32& b, int& changed) {
  vl::Rect r{b.Width(), b.Height(), 0, 0};
  changed = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != kWhite) {
        ++changed;
        r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
      }
  return r;
}

struct PlaceCase {
  int place, alignment, left, top;
};

class LogoPlacement : public testing::TestWithParam<PlaceCase> {};

// A 20 x 10 target inset by margins top 1, bottom 2, left 3, right 5 leaves the area x 3..15, y 1..8
// for a 4 x 2 logo.
TEST_P(LogoPlacement, SitsInsideTheMarginsAtItsOwnSize) {
  const PlaceCase c = GetParam();
  vl::Bitmap32 target(20, 10, kWhite);
  const vl::Bitmap32 logo(4, 2, kRed);
  TVLMisc::StampLogo(target, &logo, nullptr, 0, c.place, c.alignment, 1, 2, 3, 5);
  int changed = 0;
  const vl::Rect area = ChangedArea(target, changed);
  EXPECT_EQ(area.Left, c.left);
  EXPECT_EQ(area.Top, c.top);
  EXPECT_EQ(area.Right - area.Left, 4);
  EXPECT_EQ(area.Bottom - area.Top, 2);
  EXPECT_EQ(changed, 8);
  EXPECT_EQ(target.Pixel(c.left, c.top), kRed);
}

INSTANTIATE_TEST_SUITE_P(Corners, LogoPlacement,
                         testing::Values(PlaceCase{0, 0, 3, 1}, PlaceCase{0, 1, 7, 1}, PlaceCase{0, 2, 11, 1},
                                         PlaceCase{1, 0, 3, 3}, PlaceCase{1, 1, 7, 3}, PlaceCase{2, 2, 11, 6},
                                         PlaceCase{2, 0, 3, 6}));

TEST(LogoStamp, TransparencyBlendsAndMaskHidesWhereBlack) {
  vl::Bitmap32 target(4, 2, kWhite);
  const vl::Bitmap32 logo(4, 2, kRed);
  TVLMisc::StampLogo(target, &logo, nullptr, 50, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(vl::RedOf(target.Pixel(1, 1)), 255);
  EXPECT_NEAR(vl::GreenOf(target.Pixel(1, 1)), 127, 1);

  // Left half of the mask black: that half of the logo stays off the target.
  vl::Bitmap32 masked(4, 2, kWhite);
  vl::Bitmap32 mask(4, 2, 0xFFFFFFFFu);
  mask.FillRect({0, 0, 2, 2}, 0xFF000000u);
  TVLMisc::StampLogo(masked, &logo, &mask, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(masked.Pixel(0, 0), kWhite);
  EXPECT_EQ(masked.Pixel(3, 1), kRed);
}

TEST(LogoStamp, NoLogoOrFarOffPlacesLeaveTheTargetAlone) {
  vl::Bitmap32 target(6, 6, kWhite);
  const vl::Bitmap32 before(target);
  TVLMisc::StampLogo(target, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0);
  const vl::Bitmap32 logo(3, 3, kRed);
  // Margins from a damaged file: the logo lands outside, nothing overflows.
  TVLMisc::StampLogo(target, &logo, nullptr, 0, 0, 0, 0, 0, 2147483647, 0);
  TVLMisc::StampLogo(target, &logo, nullptr, 0, 2, 2, 0, -2147483647, 0, -2147483647);
  EXPECT_EQ(target, before);
  // A logo larger than the target is cut off at its edges.
  const vl::Bitmap32 big(10, 10, kRed);
  TVLMisc::StampLogo(target, &big, nullptr, 0, 1, 1, 0, 0, 0, 0);
  EXPECT_EQ(target, vl::Bitmap32(6, 6, kRed));
}

}  // namespace

// Properties every effect keeps, for each family with the parameter values shows use, and where each
// family puts the new picture first.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Bitmap32.h"
#include "platform/effects/TransitionEffect.h"

using vl::Bitmap32;
using vl::Color32;
using vl::CreateEffect;
using vl::EffectDirection;
using vl::EffectFamily;
using vl::EffectSpec;
using vl::Rect;

namespace {

using D = EffectDirection;
using F = EffectFamily;

std::string Name(const EffectSpec& s) {
  return std::to_string(static_cast<int>(s.Family)) + "/" + std::to_string(static_cast<int>(s.Direction)) +
         "/" + std::to_string(s.Param1) + "," + std::to_string(s.Param2) + "," + std::to_string(s.Param3) +
         "," + std::to_string(s.Param4);
}

// Every family with each parameter set the transition catalogue uses, plus values that must fall
// back to a default.
std::vector<EffectSpec> AllSpecs() {
  std::vector<EffectSpec> specs;
  specs.push_back({F::None, D::Right});
  for (int band : {-1, 0, 2, 10, 200})
    for (int d = 1; d <= 10; ++d) specs.push_back({F::Wipe, static_cast<D>(d), band});
  specs.push_back({F::Wipe, D::None, 5});
  for (int d = 0; d <= 10; ++d)
    for (int src = 0; src <= 1; ++src)
      for (int dst = 0; dst <= 1; ++dst) specs.push_back({F::Slide, static_cast<D>(d), src, dst});
  for (int d = 0; d <= 5; ++d) specs.push_back({F::Push, static_cast<D>(d)});
  for (int style : {1, 8, 9, 10, 11, 12, 13, 5, -1}) specs.push_back({F::Fuse, D::None, style});
  for (int d = 0; d <= 5; ++d) specs.push_back({F::Drip, static_cast<D>(d)});
  const int radialSubstyles[] = {0, 8, 8, 4, 8, 16, 8, 16};
  for (int style = 1; style <= 7; ++style)
    for (int sub = 1; sub <= radialSubstyles[style]; ++sub) specs.push_back({F::Radial, D::None, style, sub});
  specs.push_back({F::Radial, D::None, 9, 3});
  specs.push_back({F::Radial, D::None, 2, 99});
  for (int style = 1; style <= 2; ++style)
    for (int sub = 1; sub <= 4; ++sub) specs.push_back({F::Diagonal, D::None, style, sub});
  specs.push_back({F::Diagonal, D::None, 0, 0});
  for (int style = 1; style <= 3; ++style)
    for (int sub = 1; sub <= (style == 1 ? 2 : 8); ++sub) specs.push_back({F::Circle, D::None, style, sub});
  specs.push_back({F::Circle, D::None, 4, -1});
  specs.push_back({F::Block, D::None, 1, 1, 20, 20});
  specs.push_back({F::Block, D::None, 1, 1, 3, 5});
  for (int sub = 1; sub <= 8; ++sub)
    specs.push_back({F::Block, D::None, 2, sub, sub <= 4 ? 1 : 4, sub <= 4 ? 4 : 1});
  for (int sub = 1; sub <= 4; ++sub)
    specs.push_back({F::Block, D::None, 3, sub, sub <= 2 ? 1 : 5, sub <= 2 ? 5 : 1});
  specs.push_back({F::Block, D::None, 7, 7, -1, 0});
  specs.push_back({F::Blend});
  return specs;
}

// The pictures: W x H with the transition over kArea, so the effects must keep off the border.
constexpr int W = 45, H = 30;
constexpr Rect kArea{3, 4, 40, 27};  // 37 x 23: odd sizes catch halving errors

// Every pixel distinct within a picture and from the other picture.
Bitmap32 Pattern(Color32 base) {
  Bitmap32 b(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) b.SetPixel(x, y, base | static_cast<Color32>(y << 8 | x));
  return b;
}

bool SameOutside(const Bitmap32& a, const Bitmap32& b, const Rect& area) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (!area.Contains({x, y}) && a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

// The canvas inside the area equals `inside`, and outside it equals `outside`.
::testing::AssertionResult Shows(const Bitmap32& canvas, const Bitmap32& inside, const Bitmap32& outside) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const Color32 want = kArea.Contains({x, y}) ? inside.Pixel(x, y) : outside.Pixel(x, y);
      if (canvas.Pixel(x, y) != want)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
    }
  return ::testing::AssertionSuccess();
}

class EveryEffect : public ::testing::TestWithParam<EffectSpec> {};

TEST_P(EveryEffect, StartsWithTheOldPictureAndEndsWithTheNewOne) {
  const Bitmap32 oldPicture = Pattern(0xFF100000u), newPicture = Pattern(0xFF200000u);
  auto effect = CreateEffect(GetParam());
  effect->Prepare(oldPicture, newPicture, kArea);
  EXPECT_TRUE(Shows(effect->Canvas(), oldPicture, oldPicture)) << "before drawing";
  effect->DrawProgress(0.0);
  EXPECT_TRUE(Shows(effect->Canvas(), oldPicture, oldPicture)) << "at progress 0";
  effect->DrawProgress(0.5);
  EXPECT_TRUE(SameOutside(effect->Canvas(), oldPicture, kArea)) << "at progress 0.5";
  effect->DrawProgress(1.0);
  EXPECT_TRUE(Shows(effect->Canvas(), newPicture, oldPicture)) << "at progress 1";
  effect->DrawProgress(0.0);
  EXPECT_TRUE(Shows(effect->Canvas(), oldPicture, oldPicture)) << "back at progress 0";
  EXPECT_EQ(effect->Finish(), kArea);
  EXPECT_TRUE(Shows(effect->Canvas(), newPicture, oldPicture)) << "finished";
}

// Solid pictures: coverage is the count of new-coloured pixels (moving effects shift content, so a
// pattern could not tell). It never falls, every change lies inside the rectangle the effect
// reports, and nothing outside the area changes.
TEST_P(EveryEffect, CoverageNeverGoesBackAndChangesAreReported) {
  const Color32 oldColour = 0xFF102030u, newColour = 0xFFE0C0A0u;
  const Bitmap32 oldPicture(W, H, oldColour), newPicture(W, H, newColour);
  auto effect = CreateEffect(GetParam());
  effect->Prepare(oldPicture, newPicture, kArea);
  const bool blend = GetParam().Family == F::Blend;
  Bitmap32 before = effect->Canvas();
  int lastCoverage = 0;
  for (int step = 1; step <= 64; ++step) {
    const Rect changed = effect->DrawProgress(step / 64.0);
    const Bitmap32& now = effect->Canvas();
    int coverage = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const Color32 c = now.Pixel(x, y);
        if (c != before.Pixel(x, y)) {
          ASSERT_TRUE(changed.Contains({x, y}))
              << "unreported change at (" << x << ", " << y << "), step " << step;
          ASSERT_TRUE(kArea.Contains({x, y})) << "change outside the area, step " << step;
        }
        if (blend) {
          // Each channel moves from the old towards the new value and never back.
          const Color32 b = before.Pixel(x, y);
          ASSERT_LE(vl::RedOf(b), vl::RedOf(c));
          ASSERT_LE(vl::GreenOf(b), vl::GreenOf(c));
          ASSERT_LE(vl::BlueOf(b), vl::BlueOf(c));
        } else {
          ASSERT_TRUE(c == oldColour || c == newColour) << "a colour neither picture has, step " << step;
        }
        coverage += c == newColour;
      }
    ASSERT_GE(coverage, lastCoverage) << "coverage fell at step " << step;
    lastCoverage = coverage;
    before = now;
  }
  EXPECT_EQ(lastCoverage, kArea.Width() * kArea.Height());
}

// The picture at a progress does not depend on the progresses drawn before.
TEST_P(EveryEffect, DrawsTheSamePictureWhateverCameBefore) {
  const Bitmap32 oldPicture = Pattern(0xFF100000u), newPicture = Pattern(0xFF200000u);
  auto direct = CreateEffect(GetParam());
  direct->Prepare(oldPicture, newPicture, kArea);
  direct->DrawProgress(0.6);
  auto winding = CreateEffect(GetParam());
  winding->Prepare(oldPicture, newPicture, kArea);
  for (double p : {0.2, 0.21, 0.9, 0.3, 0.31, 1.0, 0.61, 0.6}) winding->DrawProgress(p);
  EXPECT_TRUE(direct->Canvas() == winding->Canvas());
}

INSTANTIATE_TEST_SUITE_P(Families, EveryEffect, ::testing::ValuesIn(AllSpecs()),
                         [](const ::testing::TestParamInfo<EffectSpec>& info) {
                           std::string n = std::to_string(info.index) + "_" + Name(info.param);
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// Where the new picture shows first: at the progress, the pixel `fresh` of a 40 x 30 picture shows
// the new picture and `stale` still the old one.
struct FirstPlace {
  EffectSpec spec;
  double progress;
  vl::Point fresh;
  vl::Point stale;
};

class FirstPlaces : public ::testing::TestWithParam<FirstPlace> {};

TEST_P(FirstPlaces, NewPictureShowsWhereTheEffectStarts) {
  const FirstPlace& c = GetParam();
  const Bitmap32 oldPicture(40, 30, 0xFF000000u), newPicture(40, 30, 0xFFFFFFFFu);
  auto effect = CreateEffect(c.spec);
  effect->Prepare(oldPicture, newPicture, oldPicture.BoundsRect());
  effect->DrawProgress(c.progress);
  EXPECT_EQ(effect->Canvas().Pixel(c.fresh.X, c.fresh.Y), 0xFFFFFFFFu) << "fresh";
  EXPECT_EQ(effect->Canvas().Pixel(c.stale.X, c.stale.Y), 0xFF000000u) << "stale";
}

const FirstPlace kFirstPlaces[] = {
    {{F::Wipe, D::Right, 0}, 0.5, {5, 15}, {35, 15}},
    {{F::Wipe, D::Left, 0}, 0.5, {35, 15}, {5, 15}},
    {{F::Wipe, D::Down, -1}, 0.5, {20, 3}, {20, 27}},
    {{F::Wipe, D::Up, -1}, 0.5, {20, 27}, {20, 3}},
    {{F::Wipe, D::DownRight, -1}, 0.3, {0, 0}, {39, 29}},
    {{F::Wipe, D::DownLeft, -1}, 0.3, {39, 0}, {0, 29}},
    {{F::Wipe, D::UpRight, -1}, 0.3, {0, 29}, {39, 0}},
    {{F::Wipe, D::UpLeft, -1}, 0.3, {39, 29}, {0, 0}},
    {{F::Wipe, D::In, -1}, 0.3, {0, 0}, {20, 15}},
    {{F::Wipe, D::Out, -1}, 0.3, {20, 15}, {0, 0}},
    {{F::Wipe, D::Right, 10}, 0.5, {2, 15}, {38, 15}},
    {{F::Slide, D::DownRight, 0, 1}, 0.5, {2, 2}, {38, 28}},
    {{F::Slide, D::UpLeft, 1, 0}, 0.5, {38, 28}, {2, 2}},
    {{F::Slide, D::In, 0, 0}, 0.3, {0, 0}, {20, 15}},
    {{F::Slide, D::Out, 0, 0}, 0.3, {20, 15}, {0, 0}},
    {{F::Push, D::Up}, 0.5, {20, 28}, {20, 2}},
    {{F::Fuse, D::None, 8}, 0.1, {8, 8}, {11, 11}},
    {{F::Fuse, D::None, 9}, 0.1, {11, 11}, {8, 8}},
    {{F::Drip, D::Up}, 0.3, {20, 0}, {20, 29}},
    {{F::Drip, D::Down}, 0.3, {20, 29}, {20, 0}},
    {{F::Drip, D::Left}, 0.3, {0, 15}, {39, 15}},
    {{F::Drip, D::Right}, 0.3, {39, 15}, {0, 15}},
    {{F::Radial, D::None, 1, 1}, 0.2, {22, 2}, {17, 2}},
    {{F::Radial, D::None, 1, 2}, 0.2, {17, 2}, {22, 2}},
    {{F::Radial, D::None, 1, 3}, 0.2, {38, 17}, {38, 13}},
    {{F::Radial, D::None, 2, 1}, 0.2, {17, 28}, {22, 28}},
    {{F::Radial, D::None, 2, 5}, 0.2, {20, 2}, {20, 28}},
    {{F::Radial, D::None, 3, 1}, 0.2, {2, 28}, {38, 28}},
    {{F::Radial, D::None, 3, 3}, 0.2, {2, 15}, {20, 2}},
    {{F::Radial, D::None, 4, 1}, 0.2, {2, 0}, {2, 29}},
    {{F::Radial, D::None, 5, 3}, 0.2, {1, 0}, {39, 15}},
    {{F::Radial, D::None, 5, 4}, 0.2, {39, 15}, {1, 0}},
    {{F::Radial, D::None, 6, 1}, 0.2, {39, 0}, {0, 29}},
    {{F::Radial, D::None, 7, 3}, 0.2, {39, 0}, {20, 20}},
    {{F::Radial, D::None, 7, 4}, 0.2, {20, 20}, {39, 0}},
    {{F::Diagonal, D::None, 1, 1}, 0.2, {0, 0}, {39, 29}},
    {{F::Diagonal, D::None, 1, 3}, 0.2, {0, 29}, {39, 0}},
    {{F::Diagonal, D::None, 2, 1}, 0.2, {39, 29}, {20, 15}},
    {{F::Diagonal, D::None, 2, 3}, 0.2, {20, 15}, {0, 0}},
    {{F::Circle, D::None, 1, 1}, 0.2, {20, 15}, {0, 0}},
    {{F::Circle, D::None, 1, 2}, 0.2, {0, 0}, {20, 15}},
    {{F::Circle, D::None, 2, 1}, 0.2, {0, 0}, {39, 29}},
    {{F::Circle, D::None, 2, 4}, 0.2, {39, 0}, {0, 29}},
    {{F::Circle, D::None, 2, 5}, 0.2, {39, 29}, {0, 0}},
    {{F::Circle, D::None, 3, 3}, 0.2, {20, 0}, {20, 29}},
    {{F::Circle, D::None, 3, 5}, 0.2, {39, 0}, {0, 15}},
    {{F::Block, D::None, 2, 1, 2, 5}, 0.05, {0, 0}, {39, 0}},
    {{F::Block, D::None, 2, 2, 2, 5}, 0.05, {39, 29}, {0, 29}},
    {{F::Block, D::None, 2, 5, 5, 2}, 0.05, {0, 0}, {0, 29}},
    // Snake: the first band (40 blocks) runs right, the second comes back from the right.
    {{F::Block, D::None, 3, 1, 1, 5}, 45.0 / 240, {39, 5}, {0, 5}},
};

INSTANTIATE_TEST_SUITE_P(Families, FirstPlaces, ::testing::ValuesIn(kFirstPlaces),
                         [](const ::testing::TestParamInfo<FirstPlace>& info) {
                           std::string n = std::to_string(info.index) + "_" + Name(info.param.spec);
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// Moving effects: which pixel of which picture each canvas pixel shows, on a 40 x 30 picture.
struct Motion {
  EffectSpec spec;
  double progress;
  // For a canvas pixel (x, y): true and the source pixel when it shows the new picture, false and
  // the source pixel when it shows the old one.
  bool (*source)(int x, int y, int& sx, int& sy);
};

Bitmap32 Numbered(Color32 base) {
  Bitmap32 b(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) b.SetPixel(x, y, base | static_cast<Color32>(y << 8 | x));
  return b;
}

class Motions : public ::testing::TestWithParam<Motion> {};

TEST_P(Motions, PicturesMoveAsTheirNameSays) {
  const Motion& m = GetParam();
  const Bitmap32 oldPicture = Numbered(0xFF100000u), newPicture = Numbered(0xFF200000u);
  auto effect = CreateEffect(m.spec);
  effect->Prepare(oldPicture, newPicture, oldPicture.BoundsRect());
  effect->DrawProgress(m.progress);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      int sx = 0, sy = 0;
      const bool fromNew = m.source(x, y, sx, sy);
      const Color32 want = (fromNew ? newPicture : oldPicture).Pixel(sx, sy);
      ASSERT_EQ(effect->Canvas().Pixel(x, y), want) << "at (" << x << ", " << y << ")";
    }
}

const Motion kMotions[] = {
    // Slide from the left: the new picture's right half enters; the old one stays put.
    {{F::Slide, D::Right, 0, 0},
     0.5,
     [](int x, int y, int& sx, int& sy) { return sx = x < 20 ? x + 20 : x, sy = y, x < 20; }},
    // From the right, a quarter in: the new picture's left quarter.
    {{F::Slide, D::Left, 0, 0},
     0.25,
     [](int x, int y, int& sx, int& sy) { return sx = x >= 30 ? x - 30 : x, sy = y, x >= 30; }},
    // Widen: the whole new picture stretched into the left half; squeezed original: the whole old
    // picture in the right half.
    {{F::Slide, D::Right, 1, 1},
     0.5,
     [](int x, int y, int& sx, int& sy) {
       return sx = x < 20 ? 2 * x + 1 : 2 * (x - 20) + 1, sy = y, x < 20;
     }},
    {{F::Slide, D::Down, 0, 1},
     0.5,
     [](int x, int y, int& sx, int& sy) { return sx = x, sy = y < 15 ? 2 * y + 1 : y, y < 15; }},
    // Push: both pictures move together.
    {{F::Push, D::Right},
     0.5,
     [](int x, int y, int& sx, int& sy) { return sx = x < 20 ? x + 20 : x - 20, sy = y, x < 20; }},
    {{F::Push, D::Up},
     0.5,
     [](int x, int y, int& sx, int& sy) { return sx = x, sy = y >= 15 ? y - 15 : y + 15, y >= 15; }},
    // Shrink the original into the top-left corner: half its size, the new picture around it.
    {{F::Slide, D::UpLeft, 1, 0},
     0.5,
     [](int x, int y, int& sx, int& sy) {
       const bool old = x < 20 && y < 15;
       return sx = old ? 2 * x + 1 : x, sy = old ? 2 * y + 1 : y, !old;
     }},
};

INSTANTIATE_TEST_SUITE_P(Families, Motions, ::testing::ValuesIn(kMotions));

TEST(BlendEffect, MixesEveryChannelByProgress) {
  const Bitmap32 oldPicture(4, 4, 0x00000000u), newPicture(4, 4, 0xC8C8C8C8u);
  auto effect = CreateEffect({F::Blend});
  effect->Prepare(oldPicture, newPicture, oldPicture.BoundsRect());
  effect->DrawProgress(0.5);
  EXPECT_EQ(effect->Canvas().Pixel(2, 1), 0x64646464u);
  effect->DrawProgress(0.25);
  EXPECT_EQ(effect->Canvas().Pixel(0, 3), 0x32323232u);
}

}  // namespace

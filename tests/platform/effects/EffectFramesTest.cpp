// Every frame of a sample of transitions of each family, at a size where the effects' tables are
// large enough to split, checked against fingerprints of the frames the effects drew when these
// fingerprints were taken. How an effect prepares its tables may change; what it shows must not.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "EffectTestNames.h"
#include "platform/Bitmap32.h"
#include "platform/effects/TransitionEffect.h"

using vl::Bitmap32;
using vl::Color32;
using vl::EffectDirection;
using vl::EffectFamily;
using vl::EffectSpec;
using vl::Rect;

namespace {

using D = EffectDirection;
using F = EffectFamily;

constexpr int W = 331, H = 213;
constexpr Rect kWhole{0, 0, W, H};
constexpr Rect kInner{7, 5, 300, 201};

// Every pixel differs from its neighbours and from the other picture's.
Bitmap32 Noise(std::uint32_t salt) {
  Bitmap32 b(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      std::uint32_t h =
          (static_cast<std::uint32_t>(y) * 7919u + static_cast<std::uint32_t>(x)) * 2654435761u ^ salt;
      h ^= h >> 13;
      h *= 0x5BD1E995u;
      b.SetPixel(x, y, 0xFF000000u | (h & 0xFFFFFFu));
    }
  return b;
}

std::uint64_t Fingerprint(std::uint64_t h, const Bitmap32& canvas) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(canvas.Bits());
  const std::size_t n = static_cast<std::size_t>(canvas.Width()) * canvas.Height() * sizeof(Color32);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
  return h;
}

const Bitmap32& OldPicture() {
  static const Bitmap32 picture = Noise(0x1234u);
  return picture;
}
const Bitmap32& NewPicture() {
  static const Bitmap32 picture = Noise(0xABCD00u);
  return picture;
}

// The frames a runner draws (36 steps forward), then progress going back and forth as a caller may
// ask, then the finish; every canvas goes into one fingerprint.
std::uint64_t FramesOf(vl::TransitionEffect& effect, const Rect& area) {
  effect.Prepare(OldPicture(), NewPicture(), area);
  std::uint64_t h = Fingerprint(0xCBF29CE484222325ull, effect.Canvas());
  for (int step = 0; step <= 36; ++step) {
    effect.DrawProgress(step / 36.0);
    h = Fingerprint(h, effect.Canvas());
  }
  for (double p : {0.5, 0.25, 0.75, 0.0, 0.999}) {
    effect.DrawProgress(p);
    h = Fingerprint(h, effect.Canvas());
  }
  effect.Finish();
  return Fingerprint(h, effect.Canvas());
}

struct Frames {
  EffectSpec spec;
  bool whole;  // the whole picture, else an inner area
  std::uint64_t fingerprint;
};

class EffectFrames : public ::testing::TestWithParam<Frames> {};

TEST_P(EffectFrames, EveryFrameShowsWhatItAlwaysShowed) {
  const Frames& f = GetParam();
  auto effect = vl::CreateEffect(f.spec);
  EXPECT_EQ(FramesOf(*effect, f.whole ? kWhole : kInner), f.fingerprint);
}

// An effect prepared again keeps its tables' memory; nothing of the earlier run shows.
TEST_P(EffectFrames, AnEffectPreparedAgainOnAnotherAreaShowsTheSameFrames) {
  const Frames& f = GetParam();
  auto effect = vl::CreateEffect(f.spec);
  effect->Prepare(OldPicture(), NewPicture(), f.whole ? kInner : kWhole);
  effect->DrawProgress(0.7);
  EXPECT_EQ(FramesOf(*effect, f.whole ? kWhole : kInner), f.fingerprint);
}

const Frames kFrames[] = {
    {{F::None, D::Right}, true, 0xD797ED89883888C1ull},
    {{F::Wipe, D::Right, 30}, true, 0xD94D999EBA19B1F7ull},
    {{F::Wipe, D::Up, 200}, false, 0xE70D621121787841ull},
    {{F::Wipe, D::DownLeft, -1}, true, 0x21758554DCA542CAull},
    {{F::Wipe, D::Out, -1}, false, 0x16664DE9E98C2CC4ull},
    {{F::Wipe, D::In, 5}, true, 0x2E4DE14BC4DD3CFEull},
    {{F::Slide, D::Right, 0, 0}, true, 0xF9B0F588CE4EB482ull},
    {{F::Slide, D::UpLeft, 1, 0}, false, 0xBD7EC9470C7E8124ull},
    {{F::Slide, D::Out, 0, 1}, true, 0xD5461E260CE2D064ull},
    {{F::Push, D::Down}, false, 0x496BB63586100A23ull},
    {{F::Fuse, D::None, 1}, true, 0x4BE24CE9130908DAull},
    {{F::Fuse, D::None, 9}, false, 0x77740BB9CC52D59Bull},
    {{F::Fuse, D::None, 12}, true, 0x96A25E8F8DD85397ull},
    {{F::Drip, D::Left}, true, 0xC4A28EC7A436EB08ull},
    {{F::Drip, D::Up}, false, 0xE87823B128689AA5ull},
    {{F::Radial, D::None, 1, 6}, true, 0xFB0EF014043EF590ull},
    {{F::Radial, D::None, 2, 7}, false, 0x47CBAB0B0141610Full},
    {{F::Radial, D::None, 3, 4}, true, 0xF6D666C859B9E9C6ull},
    {{F::Radial, D::None, 5, 12}, true, 0xAD902911FB876F7Bull},
    {{F::Radial, D::None, 7, 15}, false, 0x78BD1B4F175C7814ull},
    {{F::Diagonal, D::None, 1, 4}, true, 0x9585825D7622D7CEull},
    {{F::Diagonal, D::None, 2, 3}, false, 0xAB9C33001BD814B0ull},
    {{F::Circle, D::None, 1, 2}, true, 0xE73368D688DB12CAull},
    {{F::Circle, D::None, 2, 7}, false, 0x1B44758C59BCCDB0ull},
    {{F::Circle, D::None, 3, 2}, true, 0xD4CC0B04763F4FB8ull},
    {{F::Block, D::None, 1, 1, 20, 20}, true, 0x01F8BC1A463AC73Cull},
    {{F::Block, D::None, 1, 1, 3, 2}, false, 0x282CB1D48A64A08Cull},
    {{F::Block, D::None, 2, 6, 20, 1}, true, 0xCC1B9616D7B827B8ull},
    {{F::Block, D::None, 3, 2, 1, 20}, false, 0xD366897258A45477ull},
    {{F::Blend}, true, 0xC7A5CFF120820C48ull},
};

INSTANTIATE_TEST_SUITE_P(Families, EffectFrames, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<Frames>& info) {
                           return vl::test::EffectTestName(info.index, info.param.spec);
                         });

}  // namespace

// Every family at sizes where the effects' tables are split over every thread they may use, with
// bands of rows of unequal height, checked against fingerprints of the frames and of the rectangles
// the effects reported when these fingerprints were taken. How an effect prepares its tables (and on
// how many threads, with which instructions) may change; what it shows and reports must not.
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "EffectTestNames.h"
#include "platform/Bitmap32.h"
#include "platform/effects/MaskedEffect.h"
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

struct Size {
  int width, height;
  Rect area;
};

// A whole 640 x 360 picture, and an odd-sized area inside a larger one.
constexpr Size kSizes[] = {{640, 360, {0, 0, 640, 360}}, {1001, 577, {13, 6, 990, 570}}};

Bitmap32 Noise(int width, int height, std::uint32_t salt) {
  Bitmap32 b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint32_t h =
          (static_cast<std::uint32_t>(y) * 7919u + static_cast<std::uint32_t>(x)) * 2654435761u ^ salt;
      h ^= h >> 13;
      h *= 0x5BD1E995u;
      b.SetPixel(x, y, 0xFF000000u | (h & 0xFFFFFFu));
    }
  return b;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h = (h ^ v) * 0x100000001B3ull;
  return h ^ (h >> 29);
}

std::uint64_t Fingerprint(std::uint64_t h, const Bitmap32& canvas, const Rect& changed) {
  const std::size_t n = static_cast<std::size_t>(canvas.Width()) * canvas.Height();
  const Color32* bits = canvas.Bits();
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    std::uint64_t pair = 0;
    std::memcpy(&pair, bits + i, sizeof pair);
    h = Mix(h, pair);
  }
  if (n % 2 == 1) h = Mix(h, bits[n - 1]);
  for (int v : {changed.Left, changed.Top, changed.Right, changed.Bottom})
    h = Mix(h, static_cast<std::uint32_t>(v));
  return h;
}

// The frames a runner draws (36 steps forward), then progress going back and forth, then the finish.
std::uint64_t FramesOf(const EffectSpec& spec, const Size& size) {
  const Bitmap32 oldPicture = Noise(size.width, size.height, 0x51u);
  const Bitmap32 newPicture = Noise(size.width, size.height, 0x7E0000u);
  auto effect = vl::CreateEffect(spec);
  effect->Prepare(oldPicture, newPicture, size.area);
  std::uint64_t h = Fingerprint(0xCBF29CE484222325ull, effect->Canvas(), {});
  for (int step = 0; step <= 36; ++step)
    h = Fingerprint(h, effect->Canvas(), effect->DrawProgress(step / 36.0));
  for (double p : {0.5, 0.25, 0.75, 0.0, 0.999, 0.02})
    h = Fingerprint(h, effect->Canvas(), effect->DrawProgress(p));
  return Fingerprint(h, effect->Canvas(), effect->Finish());
}

struct Frames {
  EffectSpec spec;
  std::uint64_t fingerprints[std::size(kSizes)];
};

class EffectFramesAtSizes : public ::testing::TestWithParam<Frames> {};

TEST_P(EffectFramesAtSizes, EveryFrameAndChangeShowsWhatItAlwaysShowed) {
  const Frames& f = GetParam();
  for (std::size_t s = 0; s < std::size(kSizes); ++s)
    EXPECT_EQ(FramesOf(f.spec, kSizes[s]), f.fingerprints[s])
        << "at " << kSizes[s].width << " x " << kSizes[s].height;
}

const Frames kFrames[] = {
    {{F::None, D::Right}, {0x856A5402228E11FFull, 0x506A4F7B3AF1CDBCull}},
    {{F::Wipe, D::Right, 30}, {0xAD480B48ED56C7EAull, 0xADEDE498FF544084ull}},
    {{F::Wipe, D::DownLeft, -1}, {0x4A8B91A1E17FDF54ull, 0x4B46EB37C6EFB10Full}},
    {{F::Wipe, D::In, 9}, {0x6E6DA18DFA7D8B0Eull, 0xB4AAA25E218D0BF2ull}},
    {{F::Slide, D::Right, 1, 1}, {0x7A1A3888EB3B7460ull, 0x261BAEA1C1AAB18Aull}},
    {{F::Slide, D::DownRight, 0, 1}, {0xA1A08B3187FEBB31ull, 0x677DE4A4DF98F000ull}},
    {{F::Push, D::Left}, {0xC7B6654CBA049536ull, 0x2F3D11C75E09FAA9ull}},
    {{F::Fuse, D::None, 1}, {0xD990AACB70148B45ull, 0x66727E02FE58803Full}},
    {{F::Fuse, D::None, 8}, {0x79B3BD0D269C63FDull, 0x1066C9FFC41185D7ull}},
    {{F::Fuse, D::None, 11}, {0x3A682A02E4C64E4Eull, 0xF02F2959BB42C144ull}},
    {{F::Drip, D::Up}, {0xD6DB3D5EB1DD000Full, 0x9BC882AA78F8A835ull}},
    {{F::Drip, D::Right}, {0xA5E078B876173B52ull, 0x2DAB3CF9648F7085ull}},
    {{F::Radial, D::None, 1, 1}, {0x8B6798B3EC43F4D5ull, 0xEE92A42342A74CC9ull}},
    {{F::Radial, D::None, 1, 8}, {0xC1BB7C1109531933ull, 0xCE74324DAF3AF67Full}},
    {{F::Radial, D::None, 2, 3}, {0x26051848080F0DC9ull, 0x9D2B517912E491A7ull}},
    {{F::Radial, D::None, 2, 6}, {0x1B91561F0B50450Bull, 0xB9158F242AA4111Cull}},
    {{F::Radial, D::None, 3, 2}, {0x62971AB4BDAE5F1Cull, 0x78E0704DAEDE5D98ull}},
    {{F::Radial, D::None, 3, 3}, {0xF9A130F049954387ull, 0x23CBB4732ED44251ull}},
    {{F::Radial, D::None, 4, 5}, {0x8EE895195AC39DAEull, 0xBF5DE050C038BFC5ull}},
    {{F::Radial, D::None, 5, 9}, {0xC6AA60A528831552ull, 0x79FA9683A56ED8F5ull}},
    {{F::Radial, D::None, 6, 4}, {0x5D091E7FAC6A021Eull, 0x94BBD12C00DF5302ull}},
    {{F::Radial, D::None, 7, 2}, {0x710346256AB7074Bull, 0x22B466F61F98A86Cull}},
    {{F::Diagonal, D::None, 1, 2}, {0xC8C7B1EBFFBCE0C8ull, 0xC792F36E779A2923ull}},
    {{F::Diagonal, D::None, 2, 4}, {0x3FDBE4C87CB7CA68ull, 0x24AB7C14C208487Aull}},
    {{F::Circle, D::None, 1, 1}, {0x2F71105A24ED08B9ull, 0xF9B0BF38ED8C82A1ull}},
    {{F::Circle, D::None, 2, 6}, {0xD3F9199EF81895E6ull, 0xA53DD03891EBC838ull}},
    {{F::Circle, D::None, 3, 3}, {0xA55419D50F9D58A9ull, 0xB975E0DF82D08B1Dull}},
    {{F::Block, D::None, 1, 1, 20, 20}, {0x483256DB2DBFA49Aull, 0xC49816573932661Full}},
    {{F::Block, D::None, 1, 1, 1, 1}, {0x102BD23A2602DC0Full, 0xC57A978FCD9118E1ull}},
    {{F::Block, D::None, 2, 7, 16, 9}, {0x652D72CD67479E1Eull, 0xE4585411993D0D40ull}},
    {{F::Block, D::None, 3, 3, 7, 30}, {0x10933BA8F058DC4Dull, 0xD969BAA67423CB3Dull}},
    {{F::Blend}, {0x527C5F2B1E8836CBull, 0x8EC4102E82DE3349ull}},
};

// Tables kept from earlier transitions of the same effect over the same area (one cut short, whose
// order was sorted only in part, then a whole one) give the same frames as tables worked out anew.
TEST_P(EffectFramesAtSizes, AnEffectShownAgainShowsWhatItAlwaysShowed) {
  const Frames& f = GetParam();
  for (std::size_t s = 0; s < std::size(kSizes); ++s) {
    const Bitmap32 oldPicture = Noise(kSizes[s].width, kSizes[s].height, 0x51u);
    const Bitmap32 newPicture = Noise(kSizes[s].width, kSizes[s].height, 0x7E0000u);
    {
      auto cutShort = vl::CreateEffect(f.spec);
      cutShort->Prepare(oldPicture, newPicture, kSizes[s].area);
      cutShort->DrawProgress(0.3);
    }
    EXPECT_EQ(FramesOf(f.spec, kSizes[s]), f.fingerprints[s]) << "after a run cut short";
    EXPECT_EQ(FramesOf(f.spec, kSizes[s]), f.fingerprints[s]) << "after a whole run";
  }
}

// Tables warmed ahead by another effect of the same kind, before any picture exists, give the same
// frames, and the transition that takes them works out none of its own.
TEST_P(EffectFramesAtSizes, AnEffectWarmedAheadShowsWhatItAlwaysShowed) {
  const Frames& f = GetParam();
  for (std::size_t s = 0; s < std::size(kSizes); ++s) {
    vl::CreateEffect(f.spec)->WarmTables({kSizes[s].width, kSizes[s].height}, kSizes[s].area);
    const std::uint64_t built = vl::MaskedEffect::TablesBuilt();
    EXPECT_EQ(FramesOf(f.spec, kSizes[s]), f.fingerprints[s])
        << "at " << kSizes[s].width << " x " << kSizes[s].height;
    EXPECT_EQ(vl::MaskedEffect::TablesBuilt(), built) << "the transition worked out tables of its own";
  }
}

INSTANTIATE_TEST_SUITE_P(Families, EffectFramesAtSizes, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<Frames>& info) {
                           return vl::test::EffectTestName(info.index, info.param.spec);
                         });

// Every effect of the table in turn, twice over the same area: each keeps its tables, and none is
// handed another's, however close their kinds and settings.
TEST(EffectFramesAtSizes, EffectsOverOneAreaEachShowTheirOwnFrames) {
  for (int pass = 0; pass < 2; ++pass)
    for (const Frames& f : kFrames)
      EXPECT_EQ(FramesOf(f.spec, kSizes[0]), f.fingerprints[0])
          << vl::test::EffectTestName(static_cast<std::size_t>(&f - kFrames), f.spec) << " pass " << pass;
}

}  // namespace

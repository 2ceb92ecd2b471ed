/*
 * Builds every catalogue transition as an effect and plays it over two pictures that share no
 * pixel, checking each frame with two pixel tests: how many pixels in the target area show the new
 * picture, and whether everything outside the area still shows the old one. Each run goes from a
 * catalogue index through TWipeDefs to a definition, then through TWipeUtils to an effect. The
 * effect is prepared once, then drawn at rising progress values and finished. The mapping tests
 * look definitions up by id and check the effect specification or blinds settings built from them.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/transitions/Wipes_Prj.h"
#include "model/transitions/ksBlinds.h"
#include "platform/Bitmap32.h"
#include "pool/Random.h"

namespace {

// Two pictures that never share a pixel: the old one is reddish (blue 0), the new one bluish (red 0),
// so a pixel shows the new picture when its blue exceeds its red.
vl::Bitmap32 OldPicture(int w, int h) {
  // Red runs from 128 to 255 and blue is always 0, so red exceeds blue at every pixel; at (0,0)
  // red is 128.
  vl::Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, vl::Color32FromARGB(255, 128 + (x * 3 + y * 5) % 128, (x * 7 + y) % 256, 0));
  return b;
}

// Red is always 0 and blue runs from 128 to 255, so blue exceeds red at every pixel.
vl::Bitmap32 NewPicture(int w, int h) {
  vl::Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, vl::Color32FromARGB(255, 0, (x + y * 11) % 256, 128 + (x * 5 + y * 3) % 128));
  return b;
}

// Counts over the half-open range [Left,Right) by [Top,Bottom), giving 0 on the old picture and
// Width() times Height() on the new one.
int Coverage(const vl::Bitmap32& canvas, const vl::Rect& area) {
  int count = 0;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) {
      const vl::Color32 c = canvas.Pixel(x, y);
      if (vl::BlueOf(c) > vl::RedOf(c)) ++count;
    }
  return count;
}

// Walks a's size and skips every pixel inside area, so b must be at least as large as a.
bool SameOutside(const vl::Bitmap32& a, const vl::Bitmap32& b, const vl::Rect& area) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (!area.Contains({x, y}) && a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

// The parameter is a catalogue index, not a transition id.
class EveryTransitionTest : public ::testing::TestWithParam<int> {};

TEST_P(EveryTransitionTest, RunsFromTheOldPictureToTheNewOne) {
  const TWipeDef def = TWipeDefs::GetWipeDef(GetParam());
  SCOPED_TRACE("id " + std::to_string(def.Id) + " " + std::string(def.Name));
  const vl::Bitmap32 oldPicture = OldPicture(64, 48);
  const vl::Bitmap32 newPicture = NewPicture(64, 48);
  vl::SetRandSeed(12345);

  // The inner rect spans 8..56 by 6..42, a 48 by 36 area of 1728 pixels with a border of 8 columns
  // and 6 rows that must stay old.
  for (const vl::Rect area : {oldPicture.BoundsRect(), vl::Rect{8, 6, 56, 42}}) {
    // A new effect for each area, so nothing drawn for the first area carries into the second.
    std::unique_ptr<vl::TransitionEffect> effect = TWipeUtils::CreateEffect(def);
    ASSERT_NE(effect, nullptr);
    effect->Prepare(oldPicture, newPicture, area);
    effect->DrawProgress(0.0);
    EXPECT_EQ(effect->Canvas(), oldPicture);
    int covered = 0;
    // Progress 0.1 to 0.9; the covered count may stay level between steps but must never fall.
    for (int step = 1; step < 10; ++step) {
      effect->DrawProgress(step / 10.0);
      const int now = Coverage(effect->Canvas(), area);
      EXPECT_GE(now, covered) << "progress " << step / 10.0;
      covered = now;
      EXPECT_TRUE(SameOutside(effect->Canvas(), oldPicture, area));
    }
    effect->DrawProgress(1.0);
    // Only the full area must match the new picture exactly; the inner area must be fully covered
    // while its border stays old.
    if (area == oldPicture.BoundsRect()) {
      EXPECT_EQ(effect->Canvas(), newPicture);
    } else {
      EXPECT_EQ(Coverage(effect->Canvas(), area), area.Width() * area.Height());
      EXPECT_TRUE(SameOutside(effect->Canvas(), oldPicture, area));
    }
    effect->Finish();
    // Finish must leave the whole area covered, for the inner rect all 1728 pixels.
    EXPECT_EQ(Coverage(effect->Canvas(), area), area.Width() * area.Height());
  }
}

// Yields indices 0 to 211, one for each of the 212 definitions the catalogue test counts.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryTransitionTest, ::testing::Range(0, 212));

TEST(TransitionMappingTest, EntriesMapToTheirFamilyAndParameters) {
  using vl::EffectDirection;
  using vl::EffectFamily;
  struct Case {
    int id;
    vl::EffectSpec spec;
  };
  // Trailing spec numbers follow the definitions' parameters, for example id 554 with Param1 1 and
  // Param2 2 maps to 1, 2, and id 1405 with 2, 5, 20, 1 maps to the same four.
  const Case cases[] = {
      {0, {EffectFamily::None, EffectDirection::None}},
      {53, {EffectFamily::Wipe, EffectDirection::Right, 30}},
      {102, {EffectFamily::Wipe, EffectDirection::DownLeft}},
      {451, {EffectFamily::Wipe, EffectDirection::Out}},
      {253, {EffectFamily::Slide, EffectDirection::Up, 1, 0}},
      {401, {EffectFamily::Slide, EffectDirection::UpLeft, 1, 0}},
      {500, {EffectFamily::Slide, EffectDirection::Out, 0, 0}},
      {203, {EffectFamily::Push, EffectDirection::Up}},
      {554, {EffectFamily::Radial, EffectDirection::None, 1, 2}},
      {1002, {EffectFamily::Fuse, EffectDirection::None, 9}},
      {1050, {EffectFamily::Drip, EffectDirection::Left}},
      {1253, {EffectFamily::Diagonal, EffectDirection::None, 2, 4}},
      {1305, {EffectFamily::Circle, EffectDirection::None, 2, 3}},
      {1405, {EffectFamily::Block, EffectDirection::None, 2, 5, 20, 1}},
      {1600, {EffectFamily::Blend, EffectDirection::None}},
  };
  for (const Case& c : cases) {
    // Goes from id to index to definition to spec; the id is streamed so a failure names its case.
    EXPECT_EQ(TWipeUtils::EffectSpecOf(TWipeDefs::GetWipeDef(TWipeDefs::IndexOfId(c.id))), c.spec) << c.id;
  }
}

TEST(TransitionMappingTest, BlindsEntriesMakeTheBlindsWithTheirCellSize) {
  struct Case {
    int id;
    const char* description;
    int cellSize;
    TBlindsDirection direction;
  };
  // Cell sizes follow Param1 in the catalogue, for example id 23 has 64 and id 47 has 10; id 47
  // builds the blinds class although its definition names a mosaic.
  const Case cases[] = {
      {12, "Side blinds wipe", 8, TBlindsDirection::Left},
      {23, "Side blinds wipe", 64, TBlindsDirection::Up},
      {29, "Centered blinds wipe", 16, TBlindsDirection::Right},
      {34, "Centered blinds wipe", 32, TBlindsDirection::Down},
      {40, "Plait blinds wipe", 32, TBlindsDirection::Right},
      {47, "Random mosaic wipe", 10, TBlindsDirection::Right},
  };
  for (const Case& c : cases) {
    auto effect = TWipeUtils::CreateEffect(TWipeDefs::GetWipeDef(TWipeDefs::IndexOfId(c.id)));
    // A failed cast yields null, and the ASSERT then ends the test before the member reads.
    auto* blinds = dynamic_cast<TBlindsWipeTransition*>(effect.get());
    ASSERT_NE(blinds, nullptr) << c.id;
    EXPECT_EQ(blinds->Description(), c.description) << c.id;
    EXPECT_EQ(blinds->CellSize, c.cellSize) << c.id;
    EXPECT_EQ(blinds->Direction, c.direction) << c.id;
  }
}

}  // namespace

/*
 * Checks CropModel without any window: the crop area taken from the band, crop and undo, the lens,
 * handle drags, one-pixel nudges, corner magnifiers and where the automatic shrink ends. Loaded
 * builds a model on a Numbered picture, 100 x 80 unless told otherwise, whose pixels encode their
 * position so a cropped pixel can be traced to its source. Each case builds its own model, and
 * rectangles are written as left, top, right, bottom.
 */
#include <gtest/gtest.h>

#include <optional>

#include "editor/tools/CropModel_VL.h"

namespace {

// Every pixel tells where it came from.
vl::Bitmap32 Numbered(int width, int height) {
  vl::Bitmap32 b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetPixel(x, y, vl::Color32FromARGB(255, x, y, 7));
  return b;
}

CropModel Loaded(int width = 100, int height = 80) {
  CropModel m;
  m.SetPicture(Numbered(width, height));
  return m;
}

struct AreaCase {
  const char* name;
  CropRectF band;
  std::optional<vl::Rect> area;
};

// The band is clipped to the picture and positive fractions are cut down, so {10.7, 5.2, 20.9,
// 30.99} becomes {10, 5, 20, 30}; {10.2, 10, 10.9, 20} cuts to a left and right of 10 and so, like
// a band off the picture, yields no area.
TEST(CropModel, CropAreaIsTheBandsPartOnThePicture) {
  const AreaCase cases[] = {
      {"whole picture", {0, 0, 100, 80}, vl::Rect{0, 0, 100, 80}},
      {"over the top-left", {-10, -5, 50, 40}, vl::Rect{0, 0, 50, 40}},
      {"over the bottom-right", {60, 50, 150, 120}, vl::Rect{60, 50, 100, 80}},
      {"fractions cut", {10.7, 5.2, 20.9, 30.99}, vl::Rect{10, 5, 20, 30}},
      {"right of the picture", {120, 0, 150, 20}, std::nullopt},
      {"above and left", {-50, -50, -10, -10}, std::nullopt},
      {"no width", {10, 10, 10, 20}, std::nullopt},
      {"under one pixel", {10.2, 10, 10.9, 20}, std::nullopt},
  };
  for (const AreaCase& c : cases) {
    CropModel m = Loaded();
    m.SetBandRect(c.band);
    EXPECT_EQ(m.CropArea(), c.area) << c.name;
  }
}

TEST(CropModel, CropCutsTheAreaAndUndoBringsBackThePicture) {
  CropModel m = Loaded();
  m.SetBandRect({10, 5, 30, 25});
  ASSERT_TRUE(m.Crop());
  ASSERT_EQ(m.Picture().Width(), 20);
  ASSERT_EQ(m.Picture().Height(), 20);
  // Pixel (x, y) of the 20 x 20 crop must be source pixel (x + 10, y + 5).
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(m.Picture().Pixel(x, y), Numbered(100, 80).Pixel(x + 10, y + 5));
  EXPECT_EQ(m.Selection(), (CropRectF{0, 0, 20, 20}));
  EXPECT_EQ(m.PictureArea(), m.Selection());
  EXPECT_TRUE(m.BandCoversPicture());
  EXPECT_TRUE(m.CanUndo());

  ASSERT_TRUE(m.Undo());
  EXPECT_EQ(m.Picture(), Numbered(100, 80));
  EXPECT_FALSE(m.CanUndo());
  // The selection stays where it was; the picture area is the whole restored picture, so a second
  // crop can reach beyond the first one.
  EXPECT_EQ(m.Selection(), (CropRectF{0, 0, 20, 20}));
  EXPECT_EQ(m.PictureArea(), (CropRectF{0, 0, 100, 80}));
  m.SetBandRect({50, 40, 90, 70});
  // Undo gave back the whole picture, so a band outside the first crop is taken intact.
  EXPECT_EQ(m.CropArea(), (vl::Rect{50, 40, 90, 70}));
}

TEST(CropModel, AnEmptyCropIsRefusedAndChangesNothing) {
  CropModel m = Loaded();
  // The band starts past both the right edge 100 and the bottom 80.
  m.SetBandRect({120, 90, 160, 100});
  EXPECT_FALSE(m.Crop());
  EXPECT_EQ(m.Picture(), Numbered(100, 80));
  EXPECT_FALSE(m.CanUndo());
  EXPECT_EQ(m.PictureArea(), (CropRectF{0, 0, 100, 80}));
}

TEST(CropModel, WithTheLensSelectedCropCutsTheLensRectangle) {
  CropModel m = Loaded();
  m.Select(CropLayer::Lens);
  // The lens is a 64 x 64 square centred on the middle (50, 40): 50 - 32 = 18 and 40 - 32 = 8.
  EXPECT_EQ(m.BandRect(), (CropRectF{18, 8, 82, 72}));
  ASSERT_TRUE(m.Crop());
  EXPECT_EQ(m.Picture().Width(), 64);
  EXPECT_EQ(m.Picture().Pixel(0, 0), Numbered(100, 80).Pixel(18, 8));
}

struct DragCase {
  const char* name;
  CropHandle handle;
  double dx, dy;
  bool aboutCentre;
  CropRectF expected;
};

TEST(CropModel, DragsMoveAndSizeTheBand) {
  const CropRectF start{20, 20, 60, 40};  // centre (40, 30), half sizes 20 x 10
  // Edges stop one pixel short of the opposite edge (the left moved by +100 stops at 59), a side
  // handle ignores the other axis (dy 99), and with Ctrl the opposite side moves the other way:
  // the corner moved by (-10, +4) leaves half sizes 10 and 14 around (40, 30), while half sizes
  // never drop below 2, giving {38, 28, 42, 32}.
  const DragCase cases[] = {
      {"inside moves", CropHandle::Inside, 5, -3, false, {25, 17, 65, 37}},
      {"inside ignores ctrl", CropHandle::Inside, 5, -3, true, {25, 17, 65, 37}},
      {"right edge", CropHandle::Right, 10, 99, false, {20, 20, 70, 40}},
      {"top-left corner", CropHandle::TopLeft, -4, -6, false, {16, 14, 60, 40}},
      {"left edge stops one short of the right", CropHandle::Left, 100, 0, false, {59, 20, 60, 40}},
      {"bottom edge stops one below the top", CropHandle::Bottom, 0, -100, false, {20, 20, 60, 21}},
      {"ctrl right edge keeps the centre", CropHandle::Right, 10, 0, true, {10, 20, 70, 40}},
      {"ctrl top edge keeps the centre", CropHandle::Top, 0, -5, true, {20, 15, 60, 45}},
      {"ctrl bottom-right corner sizes both", CropHandle::BottomRight, -10, 4, true, {30, 16, 50, 44}},
      {"ctrl half sizes stay at least 2", CropHandle::TopLeft, 100, 100, true, {38, 28, 42, 32}},
  };
  for (const DragCase& c : cases)
    EXPECT_EQ(CropModel::Dragged(start, c.handle, c.dx, c.dy, c.aboutCentre), c.expected) << c.name;
}

struct NudgeCase {
  NudgeKind kind;
  NudgeDirection direction;
  CropRectF expected;
};

TEST(CropModel, NudgesMoveOrSizeTheSelectedLayerByOnePixel) {
  // From the band {10, 10, 13, 14}, Move shifts both edges of an axis by one, while Size moves
  // only the right or bottom edge, so Left narrows and Up shortens.
  const NudgeCase cases[] = {
      {NudgeKind::Move, NudgeDirection::Left, {9, 10, 12, 14}},
      {NudgeKind::Move, NudgeDirection::Right, {11, 10, 14, 14}},
      {NudgeKind::Move, NudgeDirection::Up, {10, 9, 13, 13}},
      {NudgeKind::Move, NudgeDirection::Down, {10, 11, 13, 15}},
      {NudgeKind::Size, NudgeDirection::Left, {10, 10, 12, 14}},
      {NudgeKind::Size, NudgeDirection::Right, {10, 10, 14, 14}},
      {NudgeKind::Size, NudgeDirection::Up, {10, 10, 13, 13}},
      {NudgeKind::Size, NudgeDirection::Down, {10, 10, 13, 15}},
  };
  for (CropLayer layer : {CropLayer::Selection, CropLayer::Lens}) {
    for (const NudgeCase& c : cases) {
      CropModel m = Loaded();
      m.Select(layer);
      m.SetBandRect({10, 10, 13, 14});
      // Read after SetBandRect, this is the layer that is not selected.
      const CropRectF other = layer == CropLayer::Lens ? m.Selection() : m.Lens();
      ASSERT_TRUE(m.Nudge(c.kind, c.direction));
      EXPECT_EQ(m.BandRect(), c.expected);
      EXPECT_EQ(layer == CropLayer::Lens ? m.Selection() : m.Lens(), other) << "the other layer stays";
    }
  }

  CropModel thin = Loaded();
  thin.SetBandRect({10, 10, 11, 11});
  ASSERT_TRUE(thin.Nudge(NudgeKind::Size, NudgeDirection::Left));
  EXPECT_EQ(thin.Selection(), (CropRectF{10, 10, 11, 11})) << "never narrower than one pixel";

  CropModel none = Loaded();
  none.Select(CropLayer::None);
  EXPECT_FALSE(none.Nudge(NudgeKind::Move, NudgeDirection::Left));
  EXPECT_FALSE(none.SetBandSize(10, 10));
  // With nothing selected both calls refuse, and the selection stays on the whole picture.
  EXPECT_EQ(none.Selection(), (CropRectF{0, 0, 100, 80}));
}

TEST(CropModel, CornerMagnifiersSitOnTheSelectionsCorners) {
  CropModel m = Loaded();
  m.SetBandRect({10, 20, 50, 70});
  // Each magnifier is a 64 x 64 square centred on a corner: corners[0] on (10, 20) starts at 10 -
  // 32 = -22, and corners[3] sits on (50, 70).
  const auto corners = m.CornerMagnifiers();
  EXPECT_EQ(corners[0], (CropRectF{-22, -12, 42, 52}));
  EXPECT_EQ(corners[3], (CropRectF{18, 38, 82, 102}));
}

struct ShrinkCase {
  const char* name;
  int pictureWidth, viewWidth, position;
  int end;
};

TEST(CropModel, AutoShrinkEndsWhereThePictureFitsOrAtTheMinimum) {
  // By the half-as-wide row, a 520-wide view leaves 500 for the picture. The end does not depend
  // on the start, and a view too narrow or a picture too wide ends at the minimum passed last.
  const ShrinkCase cases[] = {
      {"fits already", 300, 500, 0, 0},
      {"half as wide", 1000, 520, 0, -31},  // 10^(-0.30) * 1000 = 501 does not fit into 500
      {"from an enlarged start", 1000, 520, 50, -31},
      {"too wide for the bar", 100000, 220, 0, -100},
      {"a view narrower than its margin", 10, 15, 0, -100},
  };
  for (const ShrinkCase& c : cases)
    EXPECT_EQ(CropModel::AutoShrinkEnd(c.pictureWidth, c.viewWidth, c.position, -100), c.end) << c.name;
}

}  // namespace

/*
 * Tests four blinds-style wipes (side, centered, plait and random mosaic) for their frame counts,
 * for the pixels each frame copies, and for full coverage of the prepared area. It also covers
 * unknown directions and the mosaic's random cell order. The old picture is solid kOld and the new
 * one solid kNew, so the set of kNew pixels on the canvas is exactly what has been revealed so
 * far. PixelsOf turns expected rectangles into the same pixel-set form for comparison. Each test
 * builds a transition with MakeBlinds, calls Prepare, draws frames from 1 upward and sometimes
 * calls Finish.
 */
#include "model/transitions/ksBlinds.h"

#include <list>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Bitmap32.h"
#include "pool/Random.h"

namespace {

// A canvas pixel equal to kNew can only have been copied from the new picture, since the canvas
// starts as the old one.
constexpr vl::Color32 kOld = 0xFF000000;
constexpr vl::Color32 kNew = 0xFFFFFFFF;

using PixelSet = std::set<std::pair<int, int>>;  // (x, y)

// Each rectangle is clipped to the bounds first, so strips reaching past the picture add nothing.
// Overlapping rectangles count once, because the set drops duplicates.
PixelSet PixelsOf(const std::vector<vl::Rect>& rects, const vl::Rect& bounds) {
  PixelSet set;
  for (const vl::Rect& r : rects) {
    const vl::Rect c = r.Intersected(bounds);
    for (int y = c.Top; y < c.Bottom; ++y)
      for (int x = c.Left; x < c.Right; ++x) set.insert({x, y});
  }
  return set;
}

PixelSet NewPixels(const vl::Bitmap32& canvas) {
  PixelSet set;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x)
      if (canvas.Pixel(x, y) == kNew) set.insert({x, y});
  return set;
}

// Smallest rectangle holding every pixel, built by uniting 1 x 1 rectangles onto a default Rect;
// it is compared with the rectangle DrawFrame returns.
vl::Rect BoundsOf(const PixelSet& set) {
  vl::Rect r;
  for (const auto& [x, y] : set) r = vl::UnionRect(r, vl::Rect{x, y, x + 1, y + 1});
  return r;
}

struct Pictures {
  Pictures(int w, int h) : oldPicture(w, h, kOld), newPicture(w, h, kNew) {}
  vl::Bitmap32 oldPicture;
  vl::Bitmap32 newPicture;
};

// 's', 'c' and 'p' pick side, centered and plait blinds, and any other letter gives the random
// mosaic. A cellSize of 0 or less keeps the class's own cell size.
std::unique_ptr<TBlindsWipeTransition> MakeBlinds(char kind, int cellSize, TBlindsDirection direction) {
  std::unique_ptr<TBlindsWipeTransition> e;
  switch (kind) {
    case 's':
      e = std::make_unique<TSideBlindsWipeTransition>();
      break;
    case 'c':
      e = std::make_unique<TCenteredBlindsWipeTransition>();
      break;
    case 'p':
      e = std::make_unique<TPlaitBlindsWipeTransition>();
      break;
    default:
      e = std::make_unique<TRandomMosaicTransition>();
      break;
  }
  if (cellSize > 0) e->CellSize = cellSize;
  e->Direction = direction;
  return e;
}

// Passing 0 to MakeBlinds lets the default cell size be read before the case's size is applied.
// Side blinds take one frame per cell pixel (16, 64, 8), centered and plait take half (32 gives
// 16, 64 gives 32, 8 gives 4), and the mosaic always takes 50.
TEST(BlindsTest, ConstructorsAndFrameCounts) {
  struct Case {
    char kind;
    int cellSize;  // 0: the class's own
    int defaultCell;
    const char* description;
    int frames;
  };
  const Case cases[] = {
      {'s', 0, 16, "Side blinds wipe", 16},      {'s', 64, 16, "Side blinds wipe", 64},
      {'s', 8, 16, "Side blinds wipe", 8},       {'c', 0, 32, "Centered blinds wipe", 16},
      {'c', 64, 32, "Centered blinds wipe", 32}, {'p', 0, 32, "Plait blinds wipe", 16},
      {'p', 8, 32, "Plait blinds wipe", 4},      {'m', 0, 4, "Random mosaic wipe", 50},
      {'m', 10, 4, "Random mosaic wipe", 50},
  };
  for (const Case& c : cases) {
    auto e = MakeBlinds(c.kind, 0, TBlindsDirection::Right);
    EXPECT_EQ(e->CellSize, c.defaultCell);
    EXPECT_EQ(e->PixelSize, 1);
    EXPECT_EQ(e->Description(), c.description);
    EXPECT_TRUE(e->IsIncremental());
    if (c.cellSize > 0) e->CellSize = c.cellSize;
    Pictures p(100, 80);
    e->Prepare(p.oldPicture, p.newPicture, p.oldPicture.BoundsRect());
    EXPECT_EQ(e->FrameCount(), c.frames) << c.kind << " " << c.cellSize;
  }
}

// Draws every frame before c.frame, then compares the pixels that turn new in c.frame with the
// listed strips minus pixels already new. For side blinds with cell 16 going Right over width 40,
// frame 1 copies columns 0, 16 and 32, and frame 16 copies 15 and 31, because column 47 lies past
// the edge. Left runs the same columns in reverse.
TEST(BlindsTest, EachFrameCopiesExactlyItsStrips) {
  using D = TBlindsDirection;
  struct Case {
    char kind;
    int cellSize;
    D direction;
    int w, h, frame;
    std::vector<vl::Rect> strips;  // (left, top, right, bottom), right and bottom excluded
  };
  const Case cases[] = {
      {'s', 16, D::Right, 40, 10, 1, {{0, 0, 1, 10}, {16, 0, 17, 10}, {32, 0, 33, 10}}},
      {'s', 16, D::Right, 40, 10, 16, {{15, 0, 16, 10}, {31, 0, 32, 10}}},
      {'s', 16, D::Left, 40, 10, 1, {{15, 0, 16, 10}, {31, 0, 32, 10}}},
      {'s', 16, D::Left, 40, 10, 16, {{0, 0, 1, 10}, {16, 0, 17, 10}, {32, 0, 33, 10}}},
      {'s', 8, D::Down, 10, 20, 3, {{0, 2, 10, 3}, {0, 10, 10, 11}, {0, 18, 10, 19}}},
      {'s', 8, D::Up, 10, 20, 1, {{0, 7, 10, 8}, {0, 15, 10, 16}}},
      {'c', 32, D::Right, 50, 64, 1, {{0, 15, 50, 16}, {0, 16, 50, 17}, {0, 47, 50, 48}, {0, 48, 50, 49}}},
      {'c', 32, D::Left, 50, 64, 3, {{0, 13, 50, 14}, {0, 18, 50, 19}, {0, 45, 50, 46}, {0, 50, 50, 51}}},
      {'c', 32, D::Down, 64, 30, 16, {{0, 0, 1, 30}, {31, 0, 32, 30}, {32, 0, 33, 30}, {63, 0, 64, 30}}},
      {'c', 32, D::Up, 40, 30, 2, {{14, 0, 15, 30}, {17, 0, 18, 30}}},
      {'p', 32, D::Down, 40, 64, 1, {{0, 15, 40, 17}, {0, 47, 40, 49}, {15, 0, 17, 64}}},  // the column at 47
                                                                                           // lies outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + " frame " + std::to_string(c.frame) + " dir " +
                 std::to_string(static_cast<int>(c.direction)));
    auto e = MakeBlinds(c.kind, c.cellSize, c.direction);
    Pictures p(c.w, c.h);
    e->Prepare(p.oldPicture, p.newPicture, p.oldPicture.BoundsRect());
    // Earlier frames must be drawn so the canvas holds what precedes c.frame; pixels already new
    // there are dropped from the expected set.
    for (int f = 1; f < c.frame; ++f) e->DrawFrame(f);
    const PixelSet before = NewPixels(e->Canvas());
    const vl::Rect changed = e->DrawFrame(c.frame);
    const PixelSet after = NewPixels(e->Canvas());
    PixelSet added;
    for (const auto& px : after)
      if (!before.count(px)) added.insert(px);
    PixelSet expected;
    for (const auto& px : PixelsOf(c.strips, p.oldPicture.BoundsRect()))
      if (!before.count(px)) expected.insert(px);
    EXPECT_EQ(added, expected);
    EXPECT_EQ(after.size(), before.size() + added.size());  // nothing went back to the old picture
    // The returned rectangle must cover the whole clipped strips, including pixels that were
    // already new.
    EXPECT_EQ(changed, BoundsOf(PixelsOf(c.strips, p.oldPicture.BoundsRect())));
  }
}

TEST(BlindsTest, AllFramesRevealTheWholeAreaAndNothingElse) {
  using D = TBlindsDirection;
  // The area is offset inside a 50 x 30 picture, so any pixel outside it turning new would show up
  // in the final comparison.
  const vl::Rect area{5, 4, 42, 27};  // 37 x 23: no cell size divides it
  for (char kind : {'s', 'c', 'p', 'm'}) {
    for (D direction : {D::Right, D::Left, D::Down, D::Up}) {
      for (int cellSize : {8, 16, 64}) {
        SCOPED_TRACE(std::string(1, kind) + " cell " + std::to_string(cellSize) + " dir " +
                     std::to_string(static_cast<int>(direction)));
        auto e = MakeBlinds(kind, cellSize, direction);
        Pictures p(50, 30);
        e->Prepare(p.oldPicture, p.newPicture, area);
        size_t revealed = 0;
        for (int f = 1; f <= e->FrameCount(); ++f) {
          e->DrawFrame(f);
          const size_t now = NewPixels(e->Canvas()).size();
          // The count of new pixels may never drop from one frame to the next.
          EXPECT_GE(now, revealed);
          revealed = now;
        }
        EXPECT_EQ(NewPixels(e->Canvas()), PixelsOf({area}, p.oldPicture.BoundsRect()));
      }
    }
  }
}

// None and the unlisted value 5 must leave every frame empty and the canvas unchanged; only Finish
// copies the new picture.
TEST(BlindsTest, OtherDirectionsDrawNothingUntilFinish) {
  for (char kind : {'s', 'c', 'p'}) {
    for (auto direction : {TBlindsDirection::None, static_cast<TBlindsDirection>(5)}) {
      auto e = MakeBlinds(kind, 8, direction);
      Pictures p(20, 20);
      e->Prepare(p.oldPicture, p.newPicture, p.oldPicture.BoundsRect());
      for (int f = 1; f <= e->FrameCount(); ++f) EXPECT_TRUE(e->DrawFrame(f).IsEmpty()) << kind;
      EXPECT_EQ(e->Canvas(), p.oldPicture) << kind;
      e->Finish();
      EXPECT_EQ(e->Canvas(), p.newPicture) << kind;
    }
  }
}

TEST(BlindsTest, MosaicCellsAppearWhenTheirShareOfFramesIsReached) {
  // 10 x 10 with cells of 4: 3 x 3 cells; frame f shows cells up to f x 9 div 50.
  vl::SetRandSeed(99);
  TRandomMosaicTransition e;
  Pictures p(10, 10);
  e.Prepare(p.oldPicture, p.newPicture, p.oldPicture.BoundsRect());
  ASSERT_EQ(e.Cells().size(), 9u);
  std::set<std::pair<int, int>> distinct;
  for (const auto& cell : e.Cells()) distinct.insert({cell.Column, cell.Row});
  EXPECT_EQ(distinct.size(), 9u);

  std::vector<int> framesWithNewCells;
  for (int f = 1; f <= 50; ++f) {
    const size_t before = NewPixels(e.Canvas()).size();
    const vl::Rect changed = e.DrawFrame(f);
    if (NewPixels(e.Canvas()).size() > before) {
      framesWithNewCells.push_back(f);
      // The n-th frame that adds pixels must have drawn Cells()[n-1], so cells appear in list
      // order. The changed rectangle is that cell's 4 x 4 square clipped to the picture; for
      // example, column 2 spans x 8 to 12 and is clipped to 8 to 10.
      const auto& cell = e.Cells()[framesWithNewCells.size() - 1];
      EXPECT_EQ(changed, vl::Rect(cell.Column * 4, cell.Row * 4, cell.Column * 4 + 4, cell.Row * 4 + 4)
                             .Intersected(p.oldPicture.BoundsRect()));
    } else {
      EXPECT_TRUE(changed.IsEmpty()) << f;
    }
  }
  EXPECT_EQ(framesWithNewCells, (std::vector<int>{6, 12, 17, 23, 28, 34, 39, 45, 50}));
  EXPECT_EQ(e.Canvas(), p.newPicture);
  e.Finish();
  // Finish empties the cell list.
  EXPECT_TRUE(e.Cells().empty());
}

// Reference order: each k is inserted into a list of k items at position Random(k), and Random(0)
// returns 0, so the first item goes to the front.
std::vector<int> InsertOneByOne(int count) {
  std::list<int> list;
  for (int k = 0; k < count; ++k) {
    auto it = list.begin();
    std::advance(it, vl::Random(k));
    list.insert(it, k);
  }
  return {list.begin(), list.end()};
}

// The fixed seed 7 pins one known order. The loop then requires, for counts from 0 to 1000, the
// same order as the reference and the same generator state afterwards, meaning the same random
// numbers were drawn.
TEST(BlindsTest, MosaicOrderIsThatOfInsertingEachCellAtARandomPlace) {
  vl::SetRandSeed(7);
  EXPECT_EQ(TRandomMosaicTransition::RandomInsertionOrder(9), (std::vector<int>{4, 6, 5, 2, 7, 8, 1, 3, 0}));
  for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
    for (int count : {0, 1, 2, 3, 17, 64, 1000}) {
      vl::SetRandSeed(seed);
      const std::vector<int> expected = InsertOneByOne(count);
      const uint32_t state = vl::RandSeed();
      vl::SetRandSeed(seed);
      EXPECT_EQ(TRandomMosaicTransition::RandomInsertionOrder(count), expected) << seed << " " << count;
      EXPECT_EQ(vl::RandSeed(), state);
    }
  }
}

TEST(BlindsTest, MosaicOfAFullHdPictureStartsQuickly) {
  // 480 x 270 cells: building the order must not move a list for every cell.
  vl::SetRandSeed(1);
  TRandomMosaicTransition e;
  Pictures p(1920, 1080);
  e.Prepare(p.oldPicture, p.newPicture, p.oldPicture.BoundsRect());
  // With the default cell of 4, 1920 x 1080 gives 480 x 270 cells. The test checks that count and
  // the final canvas, and its speed shows only in the run time.
  EXPECT_EQ(e.Cells().size(), 480u * 270u);
  for (int f = 1; f <= e.FrameCount(); ++f) e.DrawFrame(f);
  EXPECT_EQ(e.Canvas(), p.newPicture);
}

}  // namespace

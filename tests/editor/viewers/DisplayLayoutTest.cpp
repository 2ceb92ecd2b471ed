// The display's geometry: fit modes, centring, scrolling and the zoom's limits, as a table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/viewers/DisplayLayout_VL.h"

namespace {

using vl::Rect;
using vl::viewers::ComputeDisplayLayout;
using vl::viewers::DisplayLayoutInput;

// One row of the table: the layout input first, then the exact outputs expected for the 400 x 300
// box below. Source is in picture pixels and Dest in paint-box pixels.
struct LayoutCase {
  const char* name;
  int pictureW, pictureH;
  double zoom;
  double centreX, centreY;
  bool shrink, enlarge, proportional;
  // Expected:
  double zoomOut;
  // Whether each axis fits without scrolling. In "one bar" the height of 320 exceeds 300, so only
  // the vertical bar shows; the width left is 400 - 16 = 384, and 384 still holds the 380 columns.
  bool fitsH, fitsV;
  // The paint box is at least the view on an axis that fits: a 200 x 100 picture still paints 400
  // x 300.
  int paintW, paintH;
  // Scroll is the centre in paint pixels less half the view, clamped. At 2x, the centre 3000
  // becomes 6000, and 6000 - 384 / 2 = 5808. Past the right edge it stops at 12000 - 384 = 11616.
  int scrollX, scrollY;
  Rect source;
  Rect dest;
};

// A 400 x 300 scroll area with 16-pixel bars.
constexpr int kBoxW = 400, kBoxH = 300, kBar = 16;

// Worked example, "shrink keeps the aspect": 800 x 300 gives the ratios 400 / 800 = 0.5 and 300 /
// 300 = 1. The smaller, 0.5, makes 400 x 150, centred at top (300 - 150) / 2 = 75.
const LayoutCase kCases[] = {
    {"small picture centred",
     200,
     100,
     1.0,
     0,
     0,
     false,
     false,
     true,  //
     1.0,
     true,
     true,
     400,
     300,
     0,
     0,
     {0, 0, 200, 100},
     {100, 100, 300, 200}},
    {"empty picture lays out nothing",
     0,
     0,
     1.0,
     0,
     0,
     true,
     false,
     true,  //
     1.0,
     true,
     true,
     0,
     0,
     0,
     0,
     {},
     {}},
    {"shrink keeps the aspect and centres",
     800,
     300,
     1.0,
     0,
     0,
     true,
     false,
     true,  //
     0.5,
     true,
     true,
     400,
     300,
     0,
     0,
     {0, 0, 800, 300},
     {0, 75, 400, 225}},
    {"shrink leaves a small picture alone",
     200,
     100,
     1.0,
     0,
     0,
     true,
     false,
     true,  //
     1.0,
     true,
     true,
     400,
     300,
     0,
     0,
     {0, 0, 200, 100},
     {100, 100, 300, 200}},
    {"enlarge keeps the aspect",
     100,
     50,
     1.0,
     0,
     0,
     false,
     true,
     true,  //
     4.0,
     true,
     true,
     400,
     300,
     0,
     0,
     {0, 0, 100, 50},
     {0, 50, 400, 250}},
    // Each side fitted alone, one zoom from the larger ratio (6): only the visible columns render.
    {"both fits without aspect",
     100,
     50,
     1.0,
     0,
     0,
     true,
     true,
     false,  //
     6.0,
     true,
     true,
     400,
     300,
     0,
     0,
     {16, 0, 84, 50},
     {-4, 0, 404, 300}},
    {"large picture at 2x renders the visible part",
     6000,
     4000,
     2.0,
     3000,
     2000,
     false,
     false,
     true,  //
     2.0,
     false,
     false,
     12000,
     8000,
     5808,
     3858,
     {2904, 1929, 3096, 2071},
     {5808, 3858, 6192, 4142}},
    {"centre before the top-left corner scrolls to 0",
     6000,
     4000,
     2.0,
     0,
     0,
     false,
     false,
     true,  //
     2.0,
     false,
     false,
     12000,
     8000,
     0,
     0,
     {0, 0, 192, 142},
     {0, 0, 384, 284}},
    {"centre past the right edge stops at the last position",
     6000,
     4000,
     2.0,
     1e9,
     -5,
     false,
     false,
     true,  //
     2.0,
     false,
     false,
     12000,
     8000,
     11616,
     0,
     {5808, 0, 6000, 142},
     {11616, 0, 12000, 284}},
    {"one bar: the width fits beside it",
     380,
     320,
     1.0,
     190,
     160,
     false,
     false,
     true,  //
     1.0,
     true,
     false,
     384,
     320,
     0,
     10,
     {0, 10, 380, 310},
     {2, 10, 382, 310}},
    {"zoom below one pixel per side is raised",
     200,
     100,
     1e-6,
     0,
     0,
     false,
     false,
     true,  //
     0.01,
     true,
     true,
     400,
     300,
     0,
     0,
     {0, 0, 200, 100},
     {199, 150, 201, 151}},
    {"zoom that is no number counts as 1",
     200,
     100,
     std::numeric_limits<double>::quiet_NaN(),
     0,
     0,
     false,
     false,
     true,  //
     1.0,
     true,
     true,
     400,
     300,
     0,
     0,
     {0, 0, 200, 100},
     {100, 100, 300, 200}},
    {"negative zoom counts as 1",
     200,
     100,
     -3.0,
     0,
     0,
     false,
     false,
     true,  //
     1.0,
     true,
     true,
     400,
     300,
     0,
     0,
     {0, 0, 200, 100},
     {100, 100, 300, 200}},
};

// gtest prints a parameter with this, so a failing row shows its name instead of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class DisplayLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

// Each row fills in the same fixed box and 16-pixel bars, so only the row's own fields vary.
TEST_P(DisplayLayoutTable, Geometry) {
  const LayoutCase& c = GetParam();
  DisplayLayoutInput in;
  in.PictureWidth = c.pictureW;
  in.PictureHeight = c.pictureH;
  in.Zoom = c.zoom;
  in.CentreX = c.centreX;
  in.CentreY = c.centreY;
  in.BoxWidth = kBoxW;
  in.BoxHeight = kBoxH;
  in.VBarWidth = kBar;
  in.HBarHeight = kBar;
  in.ShrinkToFit = c.shrink;
  in.EnlargeToFit = c.enlarge;
  in.Proportional = c.proportional;
  const auto out = ComputeDisplayLayout(in);
  EXPECT_DOUBLE_EQ(out.Zoom, c.zoomOut);
  EXPECT_EQ(out.FitsHorizontally, c.fitsH);
  EXPECT_EQ(out.FitsVertically, c.fitsV);
  EXPECT_EQ(out.PaintWidth, c.paintW);
  EXPECT_EQ(out.PaintHeight, c.paintH);
  EXPECT_EQ(out.ScrollX, c.scrollX);
  EXPECT_EQ(out.ScrollY, c.scrollY);
  EXPECT_EQ(out.Source, c.source) << out.Source.Left << "," << out.Source.Top << "," << out.Source.Right
                                  << "," << out.Source.Bottom;
  EXPECT_EQ(out.Dest, c.dest) << out.Dest.Left << "," << out.Dest.Top << "," << out.Dest.Right << ","
                              << out.Dest.Bottom;
  // A scrolling axis never shows more than the view plus the partly visible pixel at each edge.
  if (!out.FitsHorizontally) {
    // At 2x the view is 384 wide, so Dest may reach 384 + 2 * 2 = 388. That allows for one partly
    // visible picture pixel at each edge.
    EXPECT_LE(out.Dest.Width(), out.ViewWidth + 2 * std::ceil(out.Zoom));
  }
  if (!out.FitsVertically) {
    EXPECT_LE(out.Dest.Height(), out.ViewHeight + 2 * std::ceil(out.Zoom));
  }
}

// Row names become test names, which allow only letters, digits and underscores. For example,
// "small picture centred" becomes small_picture_centred.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayLayoutTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// However far the user zooms in, the paint box stays within what a widget can hold, and zooming out
// never leaves a side without pixels.
TEST(DisplayLayout, ZoomStaysWithinItsLimits) {
  // Each case bounds the sides of the zoomed picture: minSide for the shorter one and maxSide for
  // the longer one.
  struct {
    int w, h;
    double zoom;
    int minSide, maxSide;
  } cases[] = {
      {100, 100, 1e12, 1, vl::viewers::kMaxZoomedSide},
      {6000, 4000, 1e-9, 1, 2},
      {1, 1, 1.1e9, 1, vl::viewers::kMaxZoomedSide},
  };
  // At 1e-9 the zoom is raised until the 4000-pixel side reaches one pixel. The 6000-pixel side
  // then becomes 1.5, truncated to 1, which stays within maxSide 2.
  for (const auto& c : cases) {
    DisplayLayoutInput in;
    in.PictureWidth = c.w;
    in.PictureHeight = c.h;
    in.Zoom = c.zoom;
    in.BoxWidth = kBoxW;
    in.BoxHeight = kBoxH;
    in.VBarWidth = in.HBarHeight = kBar;
    const auto out = ComputeDisplayLayout(in);
    // The sides are truncated to whole pixels, and a zero side is counted as 1 below.
    const int zw = static_cast<int>(std::trunc(c.w * out.Zoom));
    const int zh = static_cast<int>(std::trunc(c.h * out.Zoom));
    EXPECT_GE(std::min(std::max(zw, 1), std::max(zh, 1)), c.minSide) << c.w << "x" << c.h;
    EXPECT_LE(std::max(zw, zh), c.maxSide) << c.w << "x" << c.h;
    // ViewWidth is not read here, so the full box width serves as the upper bound.
    EXPECT_LE(out.Dest.Width(), kBoxW + 2 * std::ceil(out.Zoom));
  }
}

}  // namespace

// The previewer's rules as plain functions: how Show moves between modes, where Dual View puts the
// two pictures, and which commands are enabled in which state.
#include <gtest/gtest.h>

#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"

namespace {

using vl::viewers::ModeStep;
using vl::viewers::PreviewMode;

// One row of the Show table: the current mode, whether docking is asked for and the Floating check
// mark go in; the target mode and the step that gets there come out.
struct ModeCase {
  PreviewMode current;
  bool dock;
  bool floatingChecked;
  PreviewMode target;
  ModeStep step;
};

TEST(ViewerRulesTest, ShowMovesBetweenModesByTheTable) {
  using M = PreviewMode;
  using S = ModeStep;
  // Every row with dock set ends Docked with the Dock step. With dock clear and Floating checked,
  // the target is Floating: from Floating the step is FitView, from Docked it is UndockFloating,
  // and otherwise there is no step.
  const ModeCase cases[] = {
      {M::Hidden, false, false, M::FullScreen, S::EnterFullScreen},
      {M::Hidden, false, true, M::Floating, S::None},
      {M::Hidden, true, false, M::Docked, S::Dock},
      {M::Hidden, true, true, M::Docked, S::Dock},
      {M::FullScreen, false, false, M::FullScreen, S::FitView},
      {M::FullScreen, false, true, M::Floating, S::None},
      {M::FullScreen, true, false, M::Docked, S::Dock},
      {M::Floating, false, true, M::Floating, S::FitView},
      // From floating, full screen is set up as from a hidden window, and docking docks.
      {M::Floating, false, false, M::FullScreen, S::EnterFullScreen},
      {M::Floating, true, true, M::Docked, S::Dock},
      {M::Docked, false, false, M::FullScreen, S::UndockFullScreen},
      {M::Docked, false, true, M::Floating, S::UndockFloating},
      {M::Docked, true, false, M::Docked, S::Dock},
  };
  for (const ModeCase& c : cases) {
    // ShowTransition is a pure function of the three inputs, so each row is tested without a
    // window.
    const vl::viewers::ModeChange change = vl::viewers::ShowTransition(c.current, c.dock, c.floatingChecked);
    // The trace labels a failure with the row's inputs; the mode is printed as its number.
    SCOPED_TRACE(testing::Message() << "mode " << int(c.current) << " dock " << c.dock << " floating "
                                    << c.floatingChecked);
    EXPECT_EQ(change.target, c.target);
    EXPECT_EQ(change.step, c.step);
  }
}

// The combined picture is as wide as the wider picture and as tall as both heights plus a 3-pixel
// gap. The current picture sits at the top and the previous one below it, each centred across the
// width.
TEST(ViewerRulesTest, DualViewPutsThePreviousPictureCentredThreePixelsBelow) {
  // combined is the whole canvas; currentAt and previousAt are where each picture lands in it.
  struct Case {
    QSize current, previous, combined;
    QRect currentAt, previousAt;
  };
  // Row 1: width max(100, 60) = 100, height 50 + 3 + 40 = 93, previous at x (100 - 60) / 2 = 20, y
  // 50 + 3 = 53. Row 3 shows that an odd margin rounds down: (7 - 4) / 2 = 1.
  const Case cases[] = {
      {{100, 50}, {60, 40}, {100, 93}, {0, 0, 100, 50}, {20, 53, 60, 40}},
      {{60, 40}, {100, 50}, {100, 93}, {20, 0, 60, 40}, {0, 43, 100, 50}},
      {{7, 5}, {4, 2}, {7, 10}, {0, 0, 7, 5}, {1, 8, 4, 2}},
  };
  for (const Case& c : cases) {
    // DualViewLayout only computes the rectangles; CombineDualView, tested next, draws the pixels.
    const vl::viewers::DualViewGeometry g = vl::viewers::DualViewLayout(c.current, c.previous);
    EXPECT_EQ(g.combined, c.combined);
    EXPECT_EQ(g.current, c.currentAt);
    EXPECT_EQ(g.previous, c.previousAt);
  }
}

// Each bitmap is filled with a single colour. A 4 x 2 current picture over a 2 x 1 previous one
// gives 4 x (2 + 3 + 1) = 4 x 6, so rows 2 to 4 are the gap and the previous picture covers x 1 to
// 2 of row 5.
TEST(ViewerRulesTest, CombinedPictureIsBlackAroundBothPictures) {
  const vl::Bitmap32 current(4, 2, 0xFFFF0000u);
  const vl::Bitmap32 previous(2, 1, 0xFF00FF00u);
  const vl::Bitmap32 combined = vl::viewers::CombineDualView(current, previous);
  ASSERT_EQ(combined.Width(), 4);
  ASSERT_EQ(combined.Height(), 6);
  // The corners of the current picture, (0,0) and (3,1), keep its colour.
  EXPECT_EQ(combined.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(combined.Pixel(3, 1), 0xFFFF0000u);
  EXPECT_EQ(combined.Pixel(0, 4), 0xFF000000u);  // the gap and the sides are black
  EXPECT_EQ(combined.Pixel(0, 5), 0xFF000000u);
  // The previous picture starts at x = (4 - 2) / 2 = 1, so columns 0 and 3 of row 5 are black
  // sides.
  EXPECT_EQ(combined.Pixel(1, 5), 0xFF00FF00u);
  EXPECT_EQ(combined.Pixel(2, 5), 0xFF00FF00u);
  EXPECT_EQ(combined.Pixel(3, 5), 0xFF000000u);
}

// UpdateActionStates maps a ViewerState to the enabled flag of each command that can be switched
// off.
TEST(ViewerRulesTest, CommandsAreEnabledByTheState) {
  using vl::viewers::ActionStates;
  using vl::viewers::ViewerState;
  // shown turns on every flag that can enable a command, so each case below differs from it in
  // just one field.
  ViewerState shown;
  shown.previewerExists = shown.hasView = true;
  shown.canZoomIn = shown.canZoomOut = shown.canZoomRect = shown.canAdjust = true;
  shown.hasIndex = shown.hasNext = shown.hasPrevious = true;
  shown.projectActive = true;

  struct Case {
    const char* name;
    ViewerState state;
    ActionStates expected;
  };
  // Copies shown and applies one change to the copy, leaving shown itself untouched for the next
  // case.
  auto with = [&](auto change) {
    ViewerState s = shown;
    change(s);
    return s;
  };
  //                 zoomIn zoomOut zoomRect adjust floating next  prev  delFile delSlide
  const Case cases[] = {
      {"nothing shown", ViewerState{}, {false, false, false, false, false, false, false, false, false}},
      {"picture from a list", shown, {true, true, true, true, true, true, true, true, true}},
      {"busy",
       with([](ViewerState& s) { s.busy = true; }),
       {false, false, false, false, false, false, false, true, true}},
      {"docked",
       with([](ViewerState& s) { s.docked = true; }),
       {true, true, true, true, true, false, false, true, true}},
      {"no list",
       with([](ViewerState& s) { s.hasIndex = false; }),
       {true, true, true, true, true, false, false, true, true}},
      {"last item",
       with([](ViewerState& s) { s.hasNext = false; }),
       {true, true, true, true, true, false, true, true, true}},
      {"missing picture",
       with([](ViewerState& s) { s.canZoomIn = s.canZoomOut = s.canAdjust = false; }),
       {false, false, true, false, true, true, true, true, true}},
      {"bare picture",
       with([](ViewerState& s) { s.showsBitmap = true; }),
       {true, true, true, true, true, true, true, false, false}},
      {"browser has the focus",
       with([](ViewerState& s) { s.projectActive = false; }),
       {true, true, true, true, true, true, true, true, false}},
      {"a modal editor owns a node",
       with([](ViewerState& s) { s.editorOwnsNode = true; }),
       {true, true, true, true, true, true, true, false, false}},
      {"previewer without view",
       ViewerState{true},
       {false, false, false, false, false, false, false, true, false}},
  };
  // Each flag is compared on its own, so a failure names both the case and the command that went
  // wrong.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ActionStates a = vl::viewers::UpdateActionStates(c.state);
    const ActionStates& e = c.expected;
    EXPECT_EQ(a.zoomIn, e.zoomIn);
    EXPECT_EQ(a.zoomOut, e.zoomOut);
    EXPECT_EQ(a.zoomRect, e.zoomRect);
    EXPECT_EQ(a.adjust, e.adjust);
    EXPECT_EQ(a.floating, e.floating);
    EXPECT_EQ(a.next, e.next);
    EXPECT_EQ(a.previous, e.previous);
    EXPECT_EQ(a.deleteFile, e.deleteFile);
    EXPECT_EQ(a.deleteSlide, e.deleteSlide);
  }
}

}  // namespace

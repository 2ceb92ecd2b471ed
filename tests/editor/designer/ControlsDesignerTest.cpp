/*
 * Tests TksControlsDesigner, which takes over the mouse and click handlers of every Control under
 * its root to select, move and resize them, and gives each control its own handlers back when the
 * root is cleared or the designer ends. Surface hooks a 100 x 80 parent holding one child and
 * clears the root in its destructor. Its Drag calls the designer's handle methods directly, while
 * its Move goes through the child's OnMouse handlers, which after hooking are the designer's. The
 * helpers in design (SnapCoord, ClampedMove, EdgesOf) are checked on their own and then through a
 * grid set on a live designer.
 */
#include "editor/frame/kestroControlsDesigner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vl::test {
namespace {

using design::Handle;

// A parent of 100 x 80 holding one control at (10, 20) sized 40 x 30, designed from the parent.
struct Surface {
  Control parent;
  Control child;
  TksControlsDesigner designer;
  Surface() {
    parent.SetBounds(0, 0, 100, 80);
    child.SetParent(&parent);
    child.SetBounds(10, 20, 40, 30);
    designer.SetRoot(&parent);
  }
  // Clearing the root in the destructor body runs while every member is alive, so parent and child
  // get their handlers back before any of them is destroyed.
  ~Surface() { designer.SetRoot(nullptr); }
  // The middle of a handle's box by integer division; for the corner handles it lands on the
  // control's corner, as the resize test checks.
  Point Centre(Handle h) const {
    const Rect r = designer.HandleBounds(h);
    return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
  }
  // Drags the handle from its centre to the point and lets go.
  Rect Drag(Handle h, Point to) {
    designer.Select(&child);
    const Point from = Centre(h);
    designer.HandleMouseDown(h, from);
    designer.HandleMouseMove(to);
    designer.HandleMouseUp(to);
    return child.BoundsRect();
  }
  // Presses the child at (x, y) of it, moves the mouse to (x, y) of the child's old place + delta.
  Rect Move(Point press, Point delta) {
    // The press is in the child's own coordinates, so a press at (4, 4) with delta (15, 5)
    // releases at (19, 9) in the child's old frame.
    child.OnMouseDown(child, MouseButton::Left, {}, press.X, press.Y);
    child.OnMouseMove(child, {}, press.X + delta.X, press.Y + delta.Y);
    child.OnMouseUp(child, MouseButton::Left, {}, press.X + delta.X, press.Y + delta.Y);
    return child.BoundsRect();
  }
};

// R takes left, top, width and height, and the Rect keeps Right and Bottom, so R(10, 20, 40, 30)
// spans x 10 to 50 and y 20 to 50.
Rect R(int l, int t, int w, int h) {
  return Rect::FromSize(l, t, w, h);
}

TEST(ControlsDesignerTest, HandleDragsMoveOnlyTheirOwnEdgesFlipAndKeepASizeOfOne) {
  struct Case {
    const char* name;
    Handle handle;
    Point to;
    Rect want;
  };
  // The control spans x 10..50 and y 20..50; every case but the last three drags by (+5, +7).
  const Case cases[] = {
      {"top-left", Handle::TopLeft, {15, 27}, R(15, 27, 35, 23)},
      {"top-right", Handle::TopRight, {55, 27}, R(10, 27, 45, 23)},
      {"bottom-left", Handle::BottomLeft, {15, 57}, R(15, 20, 35, 37)},
      {"bottom-right", Handle::BottomRight, {55, 57}, R(10, 20, 45, 37)},
      {"top-middle moves only the top", Handle::TopMiddle, {35, 27}, R(10, 27, 40, 23)},
      {"middle-left moves only the left", Handle::MiddleLeft, {15, 42}, R(15, 20, 35, 30)},
      {"middle-right", Handle::MiddleRight, {55, 42}, R(10, 20, 45, 30)},
      {"bottom-middle", Handle::BottomMiddle, {35, 57}, R(10, 20, 40, 37)},
      {"bottom-right past the top-left flips", Handle::BottomRight, {0, 5}, R(0, 5, 10, 15)},
      {"bottom-right onto the top-left keeps 1 x 1", Handle::BottomRight, {10, 20}, R(10, 20, 1, 1)},
      {"top-middle onto the bottom keeps height 1", Handle::TopMiddle, {30, 50}, R(10, 50, 40, 1)},
  };
  // Bottom-right dragged to (0, 5), past the top-left (10, 20), flips the box to span (0, 5) to
  // (10, 20); dropped exactly on the opposite corner or edge, the box keeps a side of 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface s;
    EXPECT_EQ(s.Drag(c.handle, c.to), c.want);
    EXPECT_EQ(s.designer.State(), TksControlsDesigner::TState::Idle);
    // The handles sit on the new corners.
    EXPECT_EQ(s.Centre(Handle::TopLeft), (Point{c.want.Left, c.want.Top}));
    EXPECT_EQ(s.Centre(Handle::BottomRight), (Point{c.want.Right, c.want.Bottom}));
  }
}

TEST(ControlsDesignerTest, MovesStayInsideTheParentAndALargerControlSitsAtZero) {
  struct Case {
    const char* name;
    Rect start;
    Point delta;
    Rect want;
  };
  // The clamps keep the 40 x 30 box within the 100 x 80 parent, so it can go no further than (60,
  // 50); the 120-wide control, wider than its parent, is held at left 0 while its top still moves.
  const Case cases[] = {
      {"free move", R(10, 20, 40, 30), {15, 5}, R(25, 25, 40, 30)},
      {"past the left and top", R(10, 20, 40, 30), {-30, -40}, R(0, 0, 40, 30)},
      {"past the right and bottom", R(10, 20, 40, 30), {90, 90}, R(60, 50, 40, 30)},
      {"wider than the parent", R(0, 20, 120, 30), {30, 5}, R(0, 25, 120, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface s;
    s.child.SetBounds(c.start.Left, c.start.Top, c.start.Width(), c.start.Height());
    // The counters check that OnMoving and OnMoved each fire once for one press, move and release.
    int moving = 0, moved = 0;
    s.designer.OnMoving = [&](TksControlsDesigner&) { ++moving; };
    s.designer.OnMoved = [&](TksControlsDesigner&) { ++moved; };
    EXPECT_EQ(s.Move({4, 4}, c.delta), c.want);
    EXPECT_EQ(s.designer.Selected(), &s.child);
    EXPECT_EQ(moving, 1);
    EXPECT_EQ(moved, 1);
  }
}

TEST(ControlsDesignerTest, SnappingRoundsTowardZeroOntoTheGrid) {
  // The expected values divide toward zero and multiply back, then add the offset: 13 / 8 = 1, 1 *
  // 8 + 2 = 10; -13 / 8 = -1 gives -8, not -16; a step of 0 leaves the value alone.
  EXPECT_EQ(design::SnapCoord(13, 8, 2), 10);
  EXPECT_EQ(design::SnapCoord(-13, 8, 0), -8);
  EXPECT_EQ(design::SnapCoord(13, 0, 2), 13);
  design::Grid grid;
  grid.snap = true;
  grid.offsetX = 2;
  grid.offsetY = 1;
  // The grid's step is not set here; the expected points fit a step of 8: 21 / 8 = 2, 2 * 8 + 1 =
  // 17.
  EXPECT_EQ(design::ClampedMove(100, 80, 40, 30, {13, 21}, grid), (Point{10, 17}));
  // Edges are left, top, right and bottom; the right 47 and bottom 50 snap to 42 and 49, and
  // below, the offset lifts a left of 8 to 10.
  EXPECT_EQ(design::EdgesOf(R(10, 20, 37, 30), Handle::None, {}, grid), (design::Edges{10, 17, 42, 49}));
  // A dragged edge snaps too; the others stay where the bounds put them (then snapped).
  EXPECT_EQ(design::EdgesOf(R(8, 8, 32, 32), Handle::BottomRight, {45, 45}, grid),
            (design::Edges{10, 9, 42, 41}));

  Surface s;
  s.designer.SetGrid(grid);
  // Moved by (5, 3) from (10, 20) the child would reach (15, 23), which snaps to (10, 17).
  EXPECT_EQ(s.Move({0, 0}, {5, 3}), R(10, 17, 40, 30));
}

TEST(ControlsDesignerTest, SelectingAControlFiresOnSelectForTheDeselectAndTheSelect) {
  Surface s;
  std::vector<Control*> seen;
  s.designer.OnSelect = [&](TksControlsDesigner& d) { seen.push_back(d.Selected()); };
  // One press fires OnSelect twice: with nothing selected as the old selection goes, then with the
  // child.
  s.child.OnMouseDown(s.child, MouseButton::Left, {}, 1, 1);
  EXPECT_EQ(seen, (std::vector<Control*>{nullptr, &s.child}));
  EXPECT_TRUE(s.designer.HandlesShown());
  s.child.OnMouseUp(s.child, MouseButton::Left, {}, 1, 1);
  int background = 0;
  s.designer.OnBackgroundClick = [&](TksControlsDesigner&) { ++background; };
  // (90, 70) on the parent lies outside the child, which spans 10 to 50 and 20 to 50, so it counts
  // as a background click.
  s.parent.OnMouseDown(s.parent, MouseButton::Left, {}, 90, 70);
  EXPECT_EQ(s.designer.Selected(), nullptr);
  EXPECT_FALSE(s.designer.HandlesShown());
  EXPECT_EQ(background, 1);
}

TEST(ControlsDesignerTest, CreateModeMakesTheControlAtTheReleaseInsideTheControlUnderTheMouse) {
  Surface s;
  Control made;
  Control* askedParent = nullptr;
  Point askedAt;
  // The callback gets the control under the mouse and the point in its coordinates, and returns
  // the control it made, already parented and sized.
  s.designer.OnCreateControl = [&](Control& parent, int x, int y) {
    askedParent = &parent;
    askedAt = {x, y};
    made.SetParent(&parent);
    made.SetBounds(x, y, 5, 5);
    return &made;
  };
  s.designer.BeginCreate();
  EXPECT_EQ(s.designer.Cursor(), design::Cursor::Cross);
  s.child.OnMouseDown(s.child, MouseButton::Left, {}, 3, 4);  // nothing while creating
  EXPECT_EQ(s.designer.Selected(), nullptr);
  s.child.OnMouseUp(s.child, MouseButton::Left, {}, 3, 4);
  // The release at (3, 4) on the child makes the child, not the root, the new control's parent.
  EXPECT_EQ(askedParent, &s.child);
  EXPECT_EQ(askedAt, (Point{3, 4}));
  EXPECT_EQ(s.designer.Selected(), &made);
  EXPECT_EQ(s.designer.State(), TksControlsDesigner::TState::Idle);
  // The new control is hooked like the others: a press on it selects it.
  s.designer.Select(nullptr);
  made.OnMouseDown(made, MouseButton::Left, {}, 1, 1);
  EXPECT_EQ(s.designer.Selected(), &made);
  made.OnMouseUp(made, MouseButton::Left, {}, 1, 1);
  // Clearing the root also strips the designer's handler from the created control, which had none
  // of its own.
  s.designer.SetRoot(nullptr);
  EXPECT_FALSE(made.OnMouseDown);
}

TEST(ControlsDesignerTest, LettingGoGivesEveryControlItsOwnHandlersBack) {
  Control root, a, b, a1;
  root.SetBounds(0, 0, 100, 100);
  a.SetParent(&root);
  b.SetParent(&root);
  a1.SetParent(&a);
  std::vector<std::string> calls;
  auto own = [&](Control& c, const std::string& name) {
    c.OnClick = [&calls, name](Control&) { calls.push_back(name + " click"); };
    c.OnMouseDown = [&calls, name](Control&, MouseButton, ShiftState, int, int) {
      calls.push_back(name + " down");
    };
    c.OnMouseUp = [&calls, name](Control&, MouseButton, ShiftState, int, int) {
      calls.push_back(name + " up");
    };
    c.OnMouseMove = [&calls, name](Control&, ShiftState, int, int) { calls.push_back(name + " move"); };
  };
  own(root, "root");
  own(a, "a");
  own(a1, "a1");  // b keeps no handlers at all
  auto fireAll = [&](Control& c) {
    if (c.OnClick) c.OnClick(c);
    if (c.OnMouseDown) c.OnMouseDown(c, MouseButton::Left, {}, 0, 0);
    if (c.OnMouseUp) c.OnMouseUp(c, MouseButton::Left, {}, 0, 0);
    if (c.OnMouseMove) c.OnMouseMove(c, {}, 0, 0);
  };
  {
    TksControlsDesigner designer;
    designer.SetRoot(&root);
    // Hooking the same root again must not save the designer's handlers as the controls' own.
    designer.SetRoot(&root);  // hooking the same root again keeps the saved handlers
    for (Control* c : {&root, &a, &b, &a1}) fireAll(*c);
    // While the designer holds the tree, none of the controls' own handlers runs, and b, which had
    // none, gets the designer's.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(b.OnMouseDown);
    designer.SetRoot(nullptr);
    for (Control* c : {&root, &a, &b, &a1}) fireAll(*c);
    EXPECT_EQ(calls, (std::vector<std::string>{"root click", "root down", "root up", "root move", "a click",
                                               "a down", "a up", "a move", "a1 click", "a1 down", "a1 up",
                                               "a1 move"}));
    EXPECT_FALSE(b.OnClick || b.OnMouseDown || b.OnMouseUp || b.OnMouseMove);

    // A tree whose shape changed while hooked still gives each control its own handlers.
    designer.SetRoot(&root);
    // a1 moves under b while hooked; when the designer ends, a1 must still get its own handlers
    // and b must keep none.
    a1.SetParent(&b);
    calls.clear();
  }  // the designer's end lets go too
  for (Control* c : {&a1, &b}) fireAll(*c);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1 click", "a1 down", "a1 up", "a1 move"}));
}

// A frame's objects may nest as deep as a frame holds them: every control of a chain of 10,000 is taken
// over and given its own handler back.
TEST(ControlsDesignerTest, AChainOfTenThousandIsHookedAndLetGoWhole) {
  constexpr int kDepth = 10000;
  Control root;
  root.SetBounds(0, 0, 100, 100);
  // The chain owns the controls; at the end they are popped from the deepest up, so each control
  // goes before the one it sits in.
  std::vector<std::unique_ptr<Control>> chain;
  std::vector<int> clicked;
  Control* parent = &root;
  for (int i = 0; i < kDepth; ++i) {
    chain.push_back(std::make_unique<Control>());
    chain.back()->SetParent(parent);
    chain.back()->OnClick = [&clicked, i](Control&) { clicked.push_back(i); };
    parent = chain.back().get();
  }
  {
    TksControlsDesigner designer;
    designer.SetRoot(&root);
    // While hooked, neither the deepest nor the first control runs its own click.
    chain.back()->OnClick(*chain.back());
    chain.front()->OnClick(*chain.front());
    EXPECT_TRUE(clicked.empty());
    designer.SetRoot(nullptr);
  }
  // After letting go, all 10,000 clicks run, each with its own index, 0 first and 9999 last.
  for (const auto& c : chain) c->OnClick(*c);
  ASSERT_EQ(clicked.size(), static_cast<size_t>(kDepth));
  EXPECT_EQ(clicked.front(), 0);
  EXPECT_EQ(clicked.back(), kDepth - 1);
  while (!chain.empty()) chain.pop_back();
}

}  // namespace
}  // namespace vl::test

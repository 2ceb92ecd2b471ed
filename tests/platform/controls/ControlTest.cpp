/*
 * Tests the Control tree: sibling order and detaching when a control is freed, refusal of cycles,
 * painting nested Filled controls at their root offsets cut by their ancestors, hit-testing, and
 * how invalidations climb to the root's OnInvalidate in root coordinates.
 */
#include "FilledControl.h"
#include "platform/controls/Control.h"

#include <memory>

#include <gtest/gtest.h>

#include "pool/Exceptions.h"

namespace vl {
namespace {

using test::Filled;
using test::kBlack;
using test::kBlue;
using test::kRed;

TEST(ControlTest, ChildrenKeepOrderAndLeaveTheirParentWhenFreed) {
  Control root;
  auto a = std::make_unique<Control>();
  Control b;
  a->SetParent(&root);
  b.SetParent(&root);
  ASSERT_EQ(root.Children(), (std::vector<Control*>{a.get(), &b}));
  a->BringToFront();
  EXPECT_EQ(root.Children(), (std::vector<Control*>{&b, a.get()}));
  Control grandChild;
  grandChild.SetParent(a.get());
  // Freeing a removes it from root's children and leaves its own child without a parent.
  a.reset();
  EXPECT_EQ(root.Children(), std::vector<Control*>{&b});
  EXPECT_EQ(grandChild.Parent(), nullptr);
}

TEST(ControlTest, RefusesACycle) {
  Control a, b;
  b.SetParent(&a);
  // Both a two-step cycle and a self-parent throw, and the failed calls leave a without a parent.
  EXPECT_THROW(a.SetParent(&b), EAssertionFailed);
  EXPECT_THROW(a.SetParent(&a), EAssertionFailed);
  EXPECT_EQ(a.Parent(), nullptr);
}

TEST(ControlTest, PaintsNestedChildrenAtTheirRootPositionCutToAncestors) {
  Filled root(kBlack), parent(kBlue), child(kRed);
  root.SetBounds(0, 0, 20, 20);
  parent.SetBounds(5, 5, 10, 10);
  child.SetBounds(6, 6, 10, 10);  // sticks out of its parent by 6 pixels
  parent.SetParent(&root);
  child.SetParent(&parent);
  Bitmap32 target(20, 20);
  root.PaintTree(target, {0, 0}, target.BoundsRect());
  EXPECT_EQ(target.Pixel(4, 4), kBlack);
  EXPECT_EQ(target.Pixel(5, 5), kBlue);
  EXPECT_EQ(target.Pixel(11, 11), kRed);  // 5 + 6
  EXPECT_EQ(target.Pixel(14, 14), kRed);
  EXPECT_EQ(target.Pixel(15, 15), kBlack);  // outside the parent: cut off
  EXPECT_EQ(child.RootOffset(), (Point{11, 11}));
  // The child's right edge in root coordinates would be 11 + 10 = 21, but the parent ends at 5 +
  // 10 = 15, which gives the visible rect {11, 11, 15, 15}.
  EXPECT_EQ(child.VisibleRootRect(), (Rect{11, 11, 15, 15}));

  child.Hide();
  target.Clear(0);
  root.PaintTree(target, {0, 0}, target.BoundsRect());
  EXPECT_EQ(target.Pixel(11, 11), kBlue);
}

TEST(ControlTest, HitTestTakesTheTopmostVisibleEnabledChild) {
  Control root, low, high, inner;
  root.SetBounds(0, 0, 100, 100);
  low.SetBounds(10, 10, 50, 50);
  high.SetBounds(30, 30, 50, 50);
  inner.SetBounds(5, 5, 10, 10);
  low.SetParent(&root);
  high.SetParent(&root);
  inner.SetParent(&high);
  struct Case {
    Point p;
    Control* expected;
  };
  const Case cases[] = {
      {{15, 15}, &low}, {{40, 40}, &inner}, {{50, 50}, &high}, {{5, 5}, &root}, {{100, 5}, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(root.ControlAt(c.p), c.expected) << c.p.X << "," << c.p.Y;
  high.SetEnabled(false);
  // Disabling high also takes inner out of the search, so the lower sibling is found.
  EXPECT_EQ(root.ControlAt({40, 40}), &low);
  low.Hide();
  EXPECT_EQ(root.ControlAt({40, 40}), &root);
}

TEST(ControlTest, InvalidationReachesTheRootInItsCoordinates) {
  Control root, child;
  std::vector<Rect> asked;
  root.OnInvalidate = [&](const Rect& r) { asked.push_back(r); };
  root.SetBounds(0, 0, 100, 100);
  child.SetBounds(10, 20, 30, 30);
  child.SetParent(&root);
  asked.clear();
  child.Invalidate({0, 0, 5, 5});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (Rect{10, 20, 15, 25}));
  asked.clear();
  child.SetBounds(90, 90, 30, 30);  // old area and the new one, cut to the root
  ASSERT_EQ(asked.size(), 2u);
  // The old area is the child's 30 x 30 at (10, 20); the new one at (90, 90) is cut to the root's
  // 100 x 100.
  EXPECT_EQ(asked[0], (Rect{10, 20, 40, 50}));
  EXPECT_EQ(asked[1], (Rect{90, 90, 100, 100}));
  asked.clear();
  child.Hide();
  child.Invalidate();
  EXPECT_EQ(asked.size(), 1u);  // hiding repaints its area; a hidden control asks nothing
}

}  // namespace
}  // namespace vl

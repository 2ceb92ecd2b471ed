// A tree as deep as a file can make it: painting, hit-testing and asking where a control lies take one
// step per control (never one per ancestor), need no deep stack, and what is kept about a control's
// place follows every change of it or of an ancestor.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "FilledControl.h"
#include "platform/controls/Control.h"

namespace vl {
namespace {

using test::Filled;
using test::kBlack;
using test::kBlue;
using test::kRed;

// A chain of depth controls below a 300x300 root, each as large as the root, red and blue by turns; every
// 50th steps one pixel right and down, so the deepest lies at (depth / 50, depth / 50).
struct Chain {
  explicit Chain(int depth) : root(kBlack) {
    root.SetBounds(0, 0, 300, 300);
    Control* parent = &root;
    for (int d = 1; d <= depth; ++d) {
      auto c = std::make_unique<Filled>(d % 2 ? kRed : kBlue);
      const int step = d % 50 == 0 ? 1 : 0;
      c->SetBounds(step, step, 300, 300);
      c->SetParent(parent);
      parent = c.get();
      links.push_back(std::move(c));
    }
  }
  ~Chain() {
    // From the deepest up, as a frame frees its objects.
    while (!links.empty()) links.pop_back();
  }
  Filled& At(int depth) { return depth == 0 ? root : *links[static_cast<size_t>(depth - 1)]; }
  Filled root;
  std::vector<std::unique_ptr<Filled>> links;
};

TEST(DeepTreeTest, TheDeepestOfTenThousandIsPaintedAndHitAtItsPlace) {
  constexpr int kDepth = 10000;
  Chain chain(kDepth);
  Filled& deepest = chain.At(kDepth);
  const int at = kDepth / 50;  // 200

  Bitmap32 target(300, 300);
  chain.root.PaintTree(target, {0, 0}, target.BoundsRect());
  EXPECT_EQ(target.Pixel(at, at), deepest.color);
  EXPECT_EQ(target.Pixel(299, 299), deepest.color);
  // Just outside it: the deepest control that starts one pixel before, the one 50 levels up.
  EXPECT_EQ(target.Pixel(at - 1, at - 1), chain.At(kDepth - 1).color);
  EXPECT_NE(deepest.color, chain.At(kDepth - 1).color);

  EXPECT_EQ(chain.root.ControlAt({at, at}), &deepest);
  EXPECT_EQ(chain.root.ControlAt({at - 1, at - 1}), &chain.At(kDepth - 1));
  EXPECT_EQ(chain.root.ControlAt({at - 1, 5}), &chain.At(299));  // the last that starts above row 6
  EXPECT_EQ(deepest.RootOffset(), (Point{at, at}));
  EXPECT_EQ(deepest.VisibleRootRect(), (Rect{at, at, 300, 300}));
}

// The work of building a chain, painting it, hitting its deepest control and asking every control where it
// lies, counted in places worked out: twice the depth, twice the work (a walk to the root per control
// would make it four or eight times).
TEST(DeepTreeTest, WorkGrowsWithTheDepthNotWithItsSquare) {
  auto work = [](int depth) {
    const std::uint64_t before = Control::PlacementSteps();
    Chain chain(depth);
    Bitmap32 target(300, 300);
    chain.root.PaintTree(target, {0, 0}, target.BoundsRect());
    EXPECT_EQ(chain.root.ControlAt({299, 299}), &chain.At(depth));
    for (int d = 0; d <= depth; ++d) {
      EXPECT_EQ(chain.At(d).RootOffset(), (Point{d / 50, d / 50}));
      EXPECT_EQ(chain.At(d).VisibleRootRect(), (Rect{d / 50, d / 50, 300, 300}));
    }
    return static_cast<double>(Control::PlacementSteps() - before);
  };
  const double small = work(1000), large = work(2000);
  EXPECT_LE(small, 3 * 1001.0);
  EXPECT_GT(large / small, 1.8);
  EXPECT_LT(large / small, 2.2);
}

TEST(DeepTreeTest, MovingTheTopPlacesTheChainAgainOnce) {
  constexpr int kDepth = 2000;
  Chain chain(kDepth);
  Filled& deepest = chain.At(kDepth);
  EXPECT_EQ(deepest.RootOffset(), (Point{40, 40}));
  std::uint64_t before = Control::PlacementSteps();
  EXPECT_EQ(deepest.RootOffset(), (Point{40, 40}));
  EXPECT_EQ(Control::PlacementSteps(), before);  // kept

  chain.At(1).SetBounds(7, 3, 300, 300);
  before = Control::PlacementSteps();
  for (int d = kDepth; d >= 1; --d) chain.At(d).VisibleRootRect();  // from the deepest up
  EXPECT_EQ(Control::PlacementSteps() - before, static_cast<std::uint64_t>(kDepth));
  EXPECT_EQ(deepest.RootOffset(), (Point{47, 43}));
  EXPECT_EQ(deepest.VisibleRootRect(), (Rect{47, 43, 300, 300}));
}

// A kept place is asked for, then the tree changes: what is asked next is where the control lies now.
TEST(DeepTreeTest, KeptPlacesFollowEveryChange) {
  struct Case {
    const char* name;
    // root -> a -> b -> leaf (the leaf is asked about), other beside a; the change is made to the tree.
    void (*change)(Control& root, Control& a, Control& b, Control& other);
    Point offset;
    Rect visible;
    bool invalidates;  // leaf.Invalidate() reaches the root's handler
  };
  const Case cases[] = {
      {"nothing", [](Control&, Control&, Control&, Control&) {}, {13, 14}, {13, 14, 23, 24}, true},
      {"a moves",
       [](Control&, Control& a, Control&, Control&) { a.SetBounds(20, 20, 50, 50); },
       {23, 24},
       {23, 24, 33, 34},
       true},
      {"a shrinks",
       [](Control&, Control& a, Control&, Control&) { a.SetBounds(10, 10, 12, 12); },
       {13, 14},
       {13, 14, 22, 22},
       true},
      {"b moves to the other parent",
       [](Control&, Control&, Control& b, Control& other) { b.SetParent(&other); },
       {63, 64},
       {63, 64, 73, 74},
       true},
      {"a is hidden",
       [](Control&, Control& a, Control&, Control&) { a.Hide(); },
       {13, 14},
       {13, 14, 23, 24},
       false},
      {"the root shrinks",
       [](Control& root, Control&, Control&, Control&) { root.SetBounds(0, 0, 20, 100); },
       {13, 14},
       {13, 14, 20, 24},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Control root, a, b, other;
    Control leaf;
    std::vector<Rect> asked;
    root.OnInvalidate = [&](const Rect& r) { asked.push_back(r); };
    root.SetBounds(0, 0, 100, 100);
    a.SetBounds(10, 10, 50, 50);
    other.SetBounds(60, 60, 40, 40);
    b.SetBounds(1, 2, 30, 30);
    leaf.SetBounds(2, 2, 10, 10);
    a.SetParent(&root);
    other.SetParent(&root);
    b.SetParent(&a);
    leaf.SetParent(&b);
    EXPECT_EQ(leaf.RootOffset(), (Point{13, 14}));  // kept from here on
    c.change(root, a, b, other);
    EXPECT_EQ(leaf.RootOffset(), c.offset);
    EXPECT_EQ(leaf.VisibleRootRect(), c.visible);
    asked.clear();
    leaf.Invalidate();
    EXPECT_EQ(asked.size(), c.invalidates ? 1u : 0u);
    if (c.invalidates && !asked.empty()) {
      EXPECT_EQ(asked[0], c.visible);
    }
  }
}

TEST(DeepTreeTest, AChildOfAFreedControlIsARootOfItsOwn) {
  Control root, b;
  auto a = std::make_unique<Control>();
  root.SetBounds(0, 0, 100, 100);
  a->SetBounds(10, 10, 50, 50);
  b.SetBounds(5, 5, 80, 80);
  a->SetParent(&root);
  b.SetParent(a.get());
  EXPECT_EQ(b.RootOffset(), (Point{15, 15}));
  EXPECT_EQ(b.VisibleRootRect(), (Rect{15, 15, 60, 60}));
  a.reset();
  EXPECT_EQ(b.RootOffset(), (Point{0, 0}));
  EXPECT_EQ(b.VisibleRootRect(), (Rect{0, 0, 80, 80}));
  std::vector<Rect> asked;
  b.OnInvalidate = [&](const Rect& r) { asked.push_back(r); };
  b.Invalidate({1, 1, 2, 2});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (Rect{1, 1, 2, 2}));
}

}  // namespace
}  // namespace vl

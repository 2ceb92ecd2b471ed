/*
 * Checks the control that shows a frame's objects: its checkerboard, that ShowObjects yields the
 * same picture as PrepareFrameObjects on a plain bitmap, attaching and detaching a rendering, the
 * conditions ShowObjects asserts, wipe choice through a presenter and virtual clock, and what
 * SetNode binds. ShownFrame builds one frame and binds it with SetNode; SetNode(nullptr) releases
 * object 0, CurrentNodeView and DesignSelectedObject.
 */
#include "model/NodeViewControl_VL.h"

#include <gtest/gtest.h>

#include "TestFrame.h"
#include "model/transitions/Wipes_Prj.h"

namespace vl::test {
namespace {

constexpr Color32 kBlack = 0xFF000000u;
constexpr Color32 kWhite = 0xFFFFFFFFu;
constexpr Color32 kSilver = 0xFFC0C0C0u;

// The squares are 27 pixels wide and alternate by the parity of x / 27 + y / 27: (99, 59) falls in
// column 3, row 2, an odd sum, so silver.
TEST(NodeViewControlTest, CheckerboardTilesCoverTheControl) {
  TNodeViewControl view;
  view.SetBounds(0, 0, 100, 60);
  view.CheckerboardVisible = true;
  const Bitmap32 picture = view.Picture();
  struct Case {
    int x, y;
    Color32 expected;
  };
  const Case cases[] = {{0, 0, kWhite},  {27, 0, kSilver}, {0, 27, kSilver}, {27, 27, kWhite},
                        {54, 0, kWhite}, {81, 0, kSilver}, {54, 54, kWhite}, {99, 59, kSilver}};
  for (const Case& c : cases) EXPECT_EQ(picture.Pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
  view.CheckerboardVisible = false;
  EXPECT_EQ(view.Picture().Pixel(30, 30), kBlack);
}

// A frame of a background picture, a box and a text in the box, a picture sticking out of the box.
struct ShownFrame {
  // The 80x60 background is enlarged to 160x120; the picture at (70, 50) in the box ends at frame
  // (150, 120), past the box's edge at (120, 90).
  ShownFrame() {
    auto* background = frame.AddPicture(nullptr, 0, 0, 160, 120, 0xFF336699u, 80, 60);
    background->SetIsBackground(true);
    background->SetEnlargeToFit(true);
    auto* box = frame.Add<TVLBorderObject>(TVLObject::TypeBorder, background, 20, 10, 100, 80);
    auto* text = frame.Add<TVLTextObject>(TVLObject::TypeText, box, 5, 5, 90, 30);
    text->SetText("Hello frame");
    text->Font.Size = 10;
    auto* picture = frame.AddPicture(box, 70, 50, 60, 60, 0xFFFF8000u, 60, 60);
    picture->SetTransparency(25);
    view.SetBounds(0, 0, 160, 120);
    view.SetNode(&frame);
  }
  TestFrame frame;
  TNodeViewControl view;
};

TEST(NodeViewControlTest, ShowingTheObjectsGivesTheRenderedFrame) {
  Bitmap32 rendered(160, 120, kBlack);
  {
    // The view is unbound first so that PrepareFrameObjects renders the objects straight onto the
    // bitmap.
    ShownFrame reference;  // the same objects rendered straight onto a bitmap
    reference.view.SetNode(nullptr);
    PrepareFrameObjects(reference.frame.objects, &rendered, 2);
  }
  ShownFrame f;
  f.view.ShowObjects(false, true);
  EXPECT_TRUE(f.view.Rendered);
  EXPECT_FALSE(f.view.Busy);
  for (int i = 0; i < f.frame.objects.Count(); ++i) EXPECT_TRUE(f.frame.objects.Get(i)->Visible()) << i;
  EXPECT_EQ(f.view.Picture(), rendered);
}

// A second AttachRendering keeps each object's RenderedPicture and leaves the new bitmap black;
// DetachRendering drops Rendered, every level back to 0 and RootViewControl.
TEST(NodeViewControlTest, AttachingAgainRendersNothingAnew) {
  ShownFrame f;
  Bitmap32 first(160, 120, kBlack);
  f.view.AttachRendering(first);
  TVLMediaObject* background = static_cast<TVLMediaObject*>(f.frame.objects.Get(0));
  const Bitmap32* picture = background->RenderedPicture.get();
  Bitmap32 second(160, 120, kBlack);
  f.view.AttachRendering(second);
  EXPECT_EQ(background->RenderedPicture.get(), picture);
  EXPECT_EQ(second, Bitmap32(160, 120, kBlack));
  f.view.DetachRendering();
  EXPECT_FALSE(f.view.Rendered);
  EXPECT_EQ(background->Level, 0);
  EXPECT_EQ(RootViewControl, nullptr);
}

// A hidden control makes ShowObjects assert and leaves Busy set; with RenderOnShow off, it asserts
// until the objects were prepared and MarkRendered was called.
TEST(NodeViewControlTest, ShowingNeedsAVisibleControlAndInTheReplayerARenderedOne) {
  ShownFrame f;
  f.view.Hide();
  EXPECT_THROW(f.view.ShowObjects(false, true), EAssertionFailed);
  EXPECT_TRUE(f.view.Busy);
  f.view.Show();
  f.view.RenderOnShow = false;
  EXPECT_THROW(f.view.ShowObjects(false, true), EAssertionFailed);
  Bitmap32 frame(160, 120, kBlack);
  PrepareFrameObjects(f.frame.objects, &frame, 2);
  f.view.MarkRendered();
  f.view.ShowObjects(false, true);
  EXPECT_FALSE(f.view.Busy);
}

// A presenter that counts what was shown and moves a virtual clock 40 ms between frames.
class RecordingPresenter : public TransitionHost {
 public:
  void Present(const Bitmap32&, const Rect&) override { ++presented; }
  // Advancing the virtual clock 40 ms on each idle lets a transition run to its end without real
  // waiting.
  void Idle(std::chrono::microseconds) override { clock.Advance(std::chrono::milliseconds(40)); }
  int presented = 0;
  VirtualEffectClock clock;
};

// ShowObjects with a true second argument plays ChooseWipeId(0, 2, false) despite the objects'
// group 1, index 4; with false, their own wipe is played.
TEST(NodeViewControlTest, NoTransitionsMeansTheDefaultWipeForEveryObject) {
  ShownFrame f;
  for (int i = 0; i < f.frame.objects.Count(); ++i)
    if (auto* m = dynamic_cast<TVLMediaObject*>(f.frame.objects.Get(i))) {
      m->SetWipeGroupIdx(1);
      m->SetWipeIdx(4);
    }
  RecordingPresenter presenter;
  f.view.Presenter = &presenter;
  f.view.Clock = &presenter.clock;
  // The control installs itself as the player; check the choice through the catalogue's last id.
  f.view.ShowObjects(false, true);
  EXPECT_EQ(TWipeUtils::LastWipeId, TWipeUtils::ChooseWipeId(0, 2, false));
  EXPECT_GT(presenter.presented, 0);
  f.view.HideView();
  EXPECT_FALSE(f.view.Rendered);
  // HideView leaves the control hidden, and ShowObjects asserts on a hidden control.
  f.view.Show();
  f.view.ShowObjects(false, false);
  EXPECT_EQ(TWipeUtils::LastWipeId, TWipeUtils::ChooseWipeId(1, 4, false));
  f.view.Presenter = nullptr;
}

TEST(NodeViewControlTest, SetNodeBindsAndReleasesObjectZero) {
  ShownFrame f;
  EXPECT_EQ(f.frame.objects.Get(0)->Parent(), &f.view);
  EXPECT_EQ(CurrentNodeView, &f.view);
  DesignSelectedObject = f.frame.objects.Get(1);
  f.view.SetNode(nullptr);
  EXPECT_EQ(f.frame.objects.Get(0)->Parent(), nullptr);
  EXPECT_EQ(CurrentNodeView, nullptr);
  EXPECT_EQ(DesignSelectedObject, nullptr);
}

}  // namespace
}  // namespace vl::test

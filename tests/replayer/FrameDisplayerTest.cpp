#include "replayer/ui/ShowFrame_VLV.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <chrono>

#include <gtest/gtest.h>

#include "FramePlacementCases.h"
#include "ResidentMemory.h"
#include "model/Defs_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PrjData_Prj.h"
#include "model/VLObject_VL.h"
#include "platform/effects/TransitionGuard.h"
#include "pool/Exceptions.h"

namespace {

constexpr vl::Color32 kRed = 0xFFFF0000;
constexpr vl::Color32 kGreen = 0xFF00FF00;

class FakeView : public TShowView {
 public:
  void CreateDisplayer() override {}
  bool HasDisplayer() const override { return true; }
  void ShowOutro() override {}
  void HideOutro() override {}
  void CloseShow() override {}
  void SetSplashTimer(bool) override {}
  void SetOutroTimer(bool) override {}
  void SetCursorTimer(bool enabled) override {
    cursorTimer = enabled;
    ++cursorTimerSets;
  }
  void SetScreenCursor(TShowCursor c) override { cursor = c; }
  void Beep() override {}
  void ScrollBy(int) override {}
  int PageScrollStep() const override { return 0; }
  void AudioRampStep() override {}
  void SetChannelsFullVolume() override {}
  void StopAudio() override {}
  void Trace(const std::string&) override {}
  void HideWindow() override {}
  void Terminate() override {}

  bool cursorTimer = false;
  int cursorTimerSets = 0;
  TShowCursor cursor = TShowCursor::Default;
};

class FakeSettings : public TShowSettings {
 public:
  bool GetUseClicks() const override { return true; }
  bool GetUseTimeOut() const override { return false; }
  void SetUseTimeOut(bool) override {}
  int GetTimeOutSecs() const override { return 5; }
  void SetTimeOutSecs(int) override {}
};

// Moves 40 ms each time it is read, so transitions run through in a few frames.
class FastClock : public vl::EffectClock {
 public:
  std::chrono::microseconds Now() override { return now_ += std::chrono::milliseconds(40); }

 private:
  std::chrono::microseconds now_{0};
};

// Counts how often a widget was shown.
class ShowCounter : public QObject {
 public:
  int shows = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) ++shows;
    return false;
  }
};

class FrameDisplayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_.resize(kScreen.X, kScreen.Y);
    form_.show();
    controller_.State = TShowController::stShowing;
    controller_.UseClicks = true;
    controller_.UpdateControls();
  }

  std::unique_ptr<TFrameDisplayer> MakeDisplayer() {
    auto d = std::make_unique<TFrameDisplayer>(form_, controller_, view_, &popup_, kScreen);
    d->View->Clock = &clock_;
    return d;
  }

  // A frame of the size: a solid red background, its border, and when asked a green solid picture
  // object at (10, 10, 30, 20); rendered unless told otherwise, as its preparation leaves it.
  TFrameNodeData& Frame(int width, int height, bool withPicture = false, bool render = true) {
    auto node = std::make_unique<TFrameNodeData>(project_.Settings.get(), true);
    node->SetFrameWidth(width);
    node->SetFrameHeight(height);
    node->Layout();
    auto* background = dynamic_cast<TVLMediaObject*>(node->GetObject(0));
    background->SetBkgColor(0x0000FF);  // stored as BGR
    if (withPicture) {
      auto* o = dynamic_cast<TVLMediaObject*>(node->AddObject(TVLObject::TypeImage, node->GetObject(1)));
      o->SetSolid(true);
      o->SetBkgColor(0x00FF00);
      o->SetBounds(10, 10, 20, 10);
      o->SetLeft(10);
      o->SetTop(10);
      o->SetWidth(20);
      o->SetHeight(10);
    }
    if (render) {
      vl::Bitmap32 frame(width, height, 0xFF000000u);
      node->Prepare(frame, 2);
    }
    nodes_.push_back(std::move(node));
    return *nodes_.back();
  }

  static void Mouse(QWidget* w, QEvent::Type type, QPoint local, QPoint global) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  static void Click(QWidget* w, QPoint local) {
    Mouse(w, QEvent::MouseButtonPress, local, w->mapToGlobal(local));
    Mouse(w, QEvent::MouseButtonRelease, local, w->mapToGlobal(local));
  }

  static constexpr vl::Point kScreen{1024, 768};
  QWidget form_;
  QMenu popup_;
  FakeView view_;
  FakeSettings settings_;
  TShowController controller_{view_, settings_};
  FastClock clock_;
  TPrjData project_;
  std::vector<std::unique_ptr<TFrameNodeData>> nodes_;
};

TEST(FrameDisplayerPlaceTest, CentresWhatFitsAndScrollsTheRest) {
  struct Case {
    int width, height;
    vl::Rect expected;
  };
  // Screen 1024 x 768, scroll bars 17 pixels thick.
  const Case cases[] = {
      {1200, 900, {0, 0, 1200, 900}},   // larger both ways: top left corner
      {1024, 768, {0, 0, 1024, 768}},   // the screen's size
      {800, 600, {112, 84, 912, 684}},  // smaller: centred
      {1000, 900, {12, 0, 1012, 900}},  // too tall only: the vertical bar still leaves room across
      {1020, 900, {0, 0, 1020, 900}},   // too tall, and the vertical bar makes it too wide too
      {1100, 760, {0, 0, 1100, 760}},   // too wide, and the horizontal bar makes it too tall too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(TFrameDisplayer::PlaceView({1024, 768}, c.width, c.height, 17), c.expected);
  }
}

// On a screen of the show's frame size, every slide's frame lies where the editor's pictures of the
// slide put it.
TEST(FrameDisplayerPlaceTest, PlacesASlideAsThePicturesOfTheSlideDo) {
  for (const vl::test::FramePlacementCase& c : vl::test::FramePlacementCases()) {
    SCOPED_TRACE(testing::Message() << c.frame.X << "x" << c.frame.Y << " on " << c.show.X << "x"
                                    << c.show.Y);
    EXPECT_EQ(TFrameDisplayer::PlaceView(c.show, c.frame.X, c.frame.Y, 0), c.place);
  }
}

TEST_F(FrameDisplayerTest, PlacesTheFrameAndScrollsALargeOne) {
  struct Case {
    int width, height;
    QRect expected;
    bool scrolls;
  };
  const Case cases[] = {
      {1200, 900, QRect(0, 0, 1200, 900), true},
      {1024, 768, QRect(0, 0, 1024, 768), false},
      {800, 600, QRect(112, 84, 800, 600), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    auto d = MakeDisplayer();
    d->Show(Frame(c.width, c.height));
    EXPECT_EQ(d->ViewWidget().geometry(), c.expected);
    EXPECT_EQ(d->View->Width(), c.width);
    EXPECT_EQ(d->PageScrollStep(), kScreen.Y - 50);
    QScrollBar* bar = d->ScrollBox->verticalScrollBar();
    d->ScrollBy(d->PageScrollStep());
    if (c.scrolls) {
      EXPECT_EQ(bar->value(), std::min(d->PageScrollStep(), bar->maximum()));
      EXPECT_GT(bar->maximum(), 0);
      d->ScrollBy(-7);
      EXPECT_EQ(bar->value(), std::min(d->PageScrollStep(), bar->maximum()) - 7);
      Click(bar, {bar->width() / 2, bar->height() - 30});  // the scroll bar is no part of the slide
      EXPECT_EQ(controller_.PendingCommand, TShowController::cmdNone);
    } else {
      EXPECT_EQ(bar->value(), 0);
    }
  }
}

// A frame many screens large shows its top left corner, and then the rest as it scrolls, without a
// picture of its whole size beside the one its preparation made: its transition runs over what the
// screen shows, and painting it asks for no more.
TEST_F(FrameDisplayerTest, AFrameLargerThanTheScreenShowsWithoutAPictureOfItsWholeSize) {
  constexpr int kSide = 6000;
  constexpr long kFrameKb = long{kSide} * kSide * 4 / 1024;
  TFrameNodeData& node = Frame(kSide, kSide, /*withPicture=*/true);
  auto d = MakeDisplayer();
  if (!vl::test::ResetPeakResident()) GTEST_SKIP() << "this system keeps no resettable peak of memory";
  const long before = vl::test::ResidentKb();
  d->Show(node);
  const QImage top = form_.grab().toImage();
  const long grown = vl::test::PeakResidentKb() - before;
  EXPECT_LT(grown, kFrameKb / 2) << "showing the frame took " << grown / 1024 << " MiB";

  EXPECT_EQ(top.pixel(15, 15) | 0xFF000000u, kGreen);  // the object at the frame's corner
  EXPECT_EQ(top.pixel(500, 500) | 0xFF000000u, kRed);
  d->ScrollBy(kSide);
  QScrollBar* bar = d->ScrollBox->verticalScrollBar();
  EXPECT_EQ(bar->value(), bar->maximum());
  const QImage bottom = form_.grab().toImage();
  EXPECT_EQ(bottom.pixel(15, 15) | 0xFF000000u, kRed);  // the object scrolled away
  EXPECT_EQ(bottom.pixel(500, 500) | 0xFF000000u, kRed);
}

TEST_F(FrameDisplayerTest, AFrameOfAnotherSizeChangesTheWholeScreen) {
  auto d = MakeDisplayer();
  auto* overlay = d->ScrollBox->findChild<QWidget*>("TransitionOverlay");
  ASSERT_NE(overlay, nullptr);
  ShowCounter counter;
  overlay->installEventFilter(&counter);
  struct Step {
    int width, height;
    bool wholeScreen;
  };
  // First frame and one of the same size: the background's own transition; another size: the screen's.
  const Step steps[] = {{800, 600, false}, {800, 600, false}, {640, 480, true}, {640, 480, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    const int before = counter.shows;
    TFrameNodeData& node = Frame(s.width, s.height);
    d->Show(node);
    EXPECT_EQ(counter.shows > before, s.wholeScreen);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(d->PreviousBackground, node.GetObject(0));
    EXPECT_EQ(node.GetObject(0)->Parent(), d->View.get());
    EXPECT_EQ(d->View->Children().back(), node.GetObject(0));
    EXPECT_EQ(d->View->Children().size(), 1u);  // the frame before left the view
    EXPECT_FALSE(d->ScrollBox->Transparent());
    EXPECT_EQ(d->View->Picture().Pixel(5, 5) | 0xFF000000u, kRed);
  }
}

TEST_F(FrameDisplayerTest, TheTransitionFlagClearsWhenShowingFails) {
  auto d = MakeDisplayer();
  TFrameNodeData& unrendered = Frame(800, 600, false, /*render=*/false);
  EXPECT_THROW(d->Show(unrendered), EAssertionFailed);
  EXPECT_FALSE(vl::TransitionRunning());
  EXPECT_TRUE(d->View->Backdrop.Empty());
  // The next frame shows normally.
  d->Show(Frame(800, 600));
  EXPECT_FALSE(vl::TransitionRunning());
}

TEST_F(FrameDisplayerTest, ClicksGoForwardExceptOnLinkedObjects) {
  auto d = MakeDisplayer();
  TFrameNodeData& node = Frame(800, 600, /*withPicture=*/true);
  auto* linked = dynamic_cast<TVLMediaObject*>(node.GetObject(2));
  void* seenData = nullptr;
  int linkClicks = 0;
  int data = 7;
  linked->SetClickHandler(
      [&](TVLMediaObject& sender, void* d) {
        EXPECT_EQ(&sender, linked);
        seenData = d;
        ++linkClicks;
      },
      &data);
  d->Show(node);
  QWidget* viewWidget = &d->ViewWidget();

  Click(viewWidget, {15, 15});  // on the linked object
  EXPECT_EQ(linkClicks, 1);
  EXPECT_EQ(seenData, &data);
  EXPECT_EQ(controller_.PendingCommand, TShowController::cmdNone);

  Click(viewWidget, {300, 300});  // on the slide
  EXPECT_EQ(controller_.PendingCommand, TShowController::cmdForward);
  controller_.PendingCommand = TShowController::cmdNone;

  Click(d->ScrollBox->Page(), {5, 5});  // beside the frame
  EXPECT_EQ(controller_.PendingCommand, TShowController::cmdForward);
  EXPECT_EQ(linkClicks, 1);
}

TEST_F(FrameDisplayerTest, MouseMovesReachTheControllerAndChooseThePointer) {
  auto d = MakeDisplayer();
  TFrameNodeData& node = Frame(800, 600, /*withPicture=*/true);
  dynamic_cast<TVLMediaObject*>(node.GetObject(2))->SetClickHandler([](TVLMediaObject&, void*) {}, nullptr);
  d->Show(node);
  QWidget* viewWidget = &d->ViewWidget();
  EXPECT_EQ(viewWidget->cursor().shape(), Qt::BitmapCursor);  // the forward arrow

  controller_.CursorHidden = true;
  view_.cursorTimer = false;
  const QPoint global = d->LastMouse() + QPoint(3, 4);
  Mouse(viewWidget, QEvent::MouseMove, {15, 15}, global);
  EXPECT_FALSE(controller_.CursorHidden);
  EXPECT_TRUE(view_.cursorTimer);
  EXPECT_EQ(d->LastMouse(), global);
  EXPECT_EQ(viewWidget->cursor().shape(), Qt::PointingHandCursor);  // over the linked object

  // Standing still restarts the timer but leaves the hidden cursor hidden.
  controller_.CursorHidden = true;
  const int timerSets = view_.cursorTimerSets;
  Mouse(viewWidget, QEvent::MouseMove, {300, 300}, global);
  EXPECT_TRUE(controller_.CursorHidden);
  EXPECT_GT(view_.cursorTimerSets, timerSets);
  EXPECT_EQ(viewWidget->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(FrameDisplayerTest, HideTakesThePopupMenuAway) {
  auto d = MakeDisplayer();
  EXPECT_TRUE(d->ScrollBox->Transparent());  // until the first frame has shown
  EXPECT_EQ(d->ScrollBox->PopupMenu(), nullptr);
  controller_.PauseChecked = true;
  d->Show(Frame(800, 600));
  EXPECT_EQ(d->ScrollBox->PopupMenu(), &popup_);
  EXPECT_EQ(view_.cursor, TShowCursor::Pause);  // hidden while the frame changed, then the controls updated
  d->Hide();
  EXPECT_EQ(d->ScrollBox->PopupMenu(), nullptr);
  EXPECT_TRUE(d->View->Visible());
}

TEST_F(FrameDisplayerTest, TheTransparentBoxPaintsNoBackground) {
  TTranspScrollBox box;
  box.SetTransparent(true);
  EXPECT_FALSE(box.viewport()->autoFillBackground());
  EXPECT_TRUE(box.viewport()->testAttribute(Qt::WA_NoSystemBackground));
  box.SetTransparent(false);
  EXPECT_TRUE(box.viewport()->autoFillBackground());
  EXPECT_FALSE(box.Transparent());
}

TEST_F(FrameDisplayerTest, TheBackgroundAloneIsRenderedForPrinting) {
  TFrameNodeData& node = Frame(80, 60, /*withPicture=*/true, /*render=*/false);
  std::unique_ptr<TInBitmap> picture = node.RenderBackgroundToBitmap();
  ASSERT_EQ(picture->Width(), 80);
  ASSERT_EQ(picture->Height(), 60);
  EXPECT_EQ(picture->Pixel(15, 15), kRed);  // the green object is left out
  EXPECT_EQ(picture->Pixel(79, 59), kRed);
  std::unique_ptr<TInBitmap> whole = node.RenderToBitmap(false, nullptr);
  EXPECT_EQ(whole->Pixel(15, 15) | 0xFF000000u, kGreen);

  TFrameNodeData empty(project_.Settings.get(), true);
  empty.Objects().Clear();
  EXPECT_THROW(empty.RenderBackgroundToBitmap(), EAssertionFailed);
}

TEST_F(FrameDisplayerTest, AClickHandlerMakesTheObjectALink) {
  TFrameNodeData& node = Frame(80, 60, /*withPicture=*/true);
  auto* object = dynamic_cast<TVLMediaObject*>(node.GetObject(2));
  EXPECT_EQ(object->Cursor, TVLMediaObject::TObjectCursor::Default);
  int clicks = 0;
  object->SetClickHandler([&](TVLMediaObject&, void*) { ++clicks; }, nullptr);
  EXPECT_EQ(object->Cursor, TVLMediaObject::TObjectCursor::HandPoint);
  ASSERT_TRUE(object->OnClick);
  object->OnClick(*object);
  EXPECT_EQ(clicks, 1);
  object->SetClickHandler(nullptr, nullptr);
  EXPECT_EQ(object->Cursor, TVLMediaObject::TObjectCursor::Default);
  EXPECT_FALSE(object->OnClick);
}

TEST_F(FrameDisplayerTest, ATransitionOverTheParentNeedsTheParentShowing) {
  TFrameNodeData& node = Frame(80, 60);
  auto* background = dynamic_cast<TVLMediaObject*>(node.GetObject(0));
  TNodeViewControl loose;  // no box around it
  EXPECT_THROW(background->PrepareTransitionOverParent(loose, true), EAssertionFailed);

  auto d = MakeDisplayer();
  d->ScrollBox->show();
  background->PrepareTransitionOverParent(*d->View, true);
  ASSERT_NE(background->OverParentStart, nullptr);
  EXPECT_EQ(background->OverParentStart->Width(), kScreen.X);  // the whole screen is the start
  EXPECT_EQ(background->OverParentStart->Height(), kScreen.Y);
  background->PrepareTransition(d->View.get(), true);
  EXPECT_EQ(background->OverParentStart, nullptr);
}

}  // namespace

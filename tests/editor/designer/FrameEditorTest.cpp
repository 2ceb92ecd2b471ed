/*
 * Drives the complex-slide editor, both TEditFrameCommands on its own and inside the
 * TEditFrameForm window, with Qt mouse and key events on its design surface, and checks the
 * frame's objects, their stored properties and the pixels the surface renders. The fixture builds
 * a 400 x 300 frame node with its two default objects in a project that owns it; tests add solid
 * red image objects, mostly under object 1, which the designer takes as its root. FrameEditorHooks
 * is emptied before and after each test, so a ShowTestRun or EditObject hook set by one test never
 * reaches another. TransitionWatch puts the editor on a virtual clock, so transitions take
 * measurable time and code can run between their frames.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <chrono>
#include <functional>

#include "editor/frame/EditFrameCommands_VL.h"
#include "editor/frame/EditFrameF_VL.h"
#include "editor/frame/EditMediaObjF_VL.h"
#include "editor/frame/FrameEditControl_VL.h"
#include "editor/frame/ImageObjectEditF_Prj.h"
#include "editor/frame/kestroControlsDesigner.h"
#include "model/Defs_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/NodeViewControl_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/PropValue.h"
#include "model/VLObjectList_Prj.h"
#include "model/VLObject_VL.h"
#include "platform/effects/EffectClock.h"

namespace vl::test {
namespace {

constexpr int kRed = 0x0000FF;  // stored colours are 0x00BBGGRR

// A 400 x 300 complex slide in a project, with its two default objects.
class FrameEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project_.SetFrameWidth(400);
    project_.SetFrameHeight(300);
    project_.SetShowTextInImageSlides(false);
    // CreateOfKind returns an owning pointer; node_ keeps the raw frame pointer before ownership
    // moves into the project, and it stays valid as long as project_ lives.
    auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindFrame, project_.Settings.get(), &project_);
    node_ = dynamic_cast<TFrameNodeData*>(node.get());
    project_.AddNode(std::move(node));
    ASSERT_EQ(node_->GetObjectCount(), 2);
    FrameEditorHooks() = {};
  }
  void TearDown() override { FrameEditorHooks() = {}; }

  TVLObject* Root() { return node_->GetObject(1); }
  // A solid red picture object inside parent.
  TVLObject* AddBox(TVLObject* parent, int left, int top, int width, int height) {
    auto* box = dynamic_cast<TVLImageObject*>(node_->AddObject(TVLObject::TypeImage, parent));
    box->SetSolid(true);
    box->SetBkgColor(kRed);
    box->SetLeft(left);
    box->SetTop(top);
    box->SetWidth(width);
    box->SetHeight(height);
    return box;
  }
  QRgb Shown(TEditFrameCommands& editor, int x, int y) {
    // grab renders the surface as it stands; OR-ing in 0xFF000000 sets full alpha, so comparisons
    // rest on colour alone.
    return editor.Surface()->grab().toImage().pixel(x, y) | 0xFF000000u;
  }

  TPrjDataSaved project_;
  TFrameNodeData* node_ = nullptr;
};

// An object's transition in the editor on a virtual clock: `during` runs between two of its frames.
struct TransitionWatch {
  vl::VirtualEffectClock clock;
  std::function<void()> during;
  int frames = 0;
  int depth = 0;
  int maxDepth = 0;
  // The wait replaces the real pause between frames: it counts frames, tracks how deeply waits
  // nest (a maxDepth of 1 means no wait started inside another), runs during, then advances the
  // virtual clock by the wait but by at least 5000 microseconds, so time moves on even for a zero
  // wait. The lambda keeps this, so the watch must stay alive and in place for as long as the
  // editor may wait.
  explicit TransitionWatch(TEditFrameCommands& editor) {
    editor.EditControl()->Clock = &clock;
    editor.Surface()->WaitBetweenFrames = [this](std::chrono::microseconds wait) {
      ++frames;
      maxDepth = std::max(maxDepth, ++depth);
      if (during) during();
      clock.Advance(std::max(wait, std::chrono::microseconds(5000)));
      --depth;
    };
  }
};

// Posts a left click as the window system would deliver it.
void PostClick(QWidget* w, QPoint at = {5, 5}) {
  // postEvent takes ownership of each heap-allocated event and only queues it; unlike
  // QTest::mouseClick, nothing happens until the event loop delivers it, which lets a click arrive
  // in the middle of a running transition.
  const QPointF p(at);
  QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, p, w->mapToGlobal(p),
                                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, p, w->mapToGlobal(p),
                                                 Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void Drag(QWidget* w, QPoint from, QPoint to) {
  // QTest sends these at once; the midpoint move gives the designer a step between press and end.
  QTest::mousePress(w, Qt::LeftButton, {}, from);
  QTest::mouseMove(w, (from + to) / 2);
  QTest::mouseMove(w, to);
  QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

TEST_F(FrameEditorTest, CreateModeAddsReplaceTextAtTheClickPointAsChildOfTheClickedObject) {
  // The box spans (20, 20) to (390, 270), so the click at (50, 55) lands inside it.
  TVLObject* box = AddBox(Root(), 20, 20, 370, 250);
  TEditFrameCommands editor(*node_, nullptr);
  editor.Open();
  const int before = node_->GetObjectCount();
  editor.AddTextAction->trigger();
  QTest::mouseClick(editor.Surface(), Qt::LeftButton, {}, QPoint(50, 55));

  ASSERT_EQ(node_->GetObjectCount(), before + 1);
  // The new object is appended, so it sits at the old count's index.
  auto* text = dynamic_cast<TVLTextObject*>(node_->GetObject(before));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "<Replace text>");
  EXPECT_EQ(text->Parent(), box);
  // Left and Top are relative to the box: 50 - 20 = 30 and 55 - 20 = 35.
  EXPECT_EQ(text->Props.Value<"Left">()->GetInt(), 30);
  EXPECT_EQ(text->Props.Value<"Top">()->GetInt(), 35);
  EXPECT_EQ(text->Props.Value<"Width">()->GetInt(), 300);
  EXPECT_EQ(text->Width(), 300);
  // Placed 50 high; a text object sizes its height to its lines unless told otherwise.
  ASSERT_TRUE(text->GetVertAutoSize());
  EXPECT_GT(text->Height(), 0);
  EXPECT_LT(text->Height(), 50);
  EXPECT_TRUE(text->Props.Value<"WipeIdx">()->IsInherited());
  EXPECT_EQ(editor.Designer()->Selected(), text);
  EXPECT_EQ(editor.Designer()->State(), TksControlsDesigner::TState::Idle);
  EXPECT_TRUE(editor.Changed());
  // The new object is designed like the others: a drag moves it.
  Drag(editor.Surface(), {60, 65}, {70, 75});
  // The drag by (10, 10) gives 40 and 45.
  EXPECT_EQ(text->Props.Value<"Left">()->GetInt(), 40);
  EXPECT_EQ(text->Props.Value<"Top">()->GetInt(), 45);
  EXPECT_EQ(editor.Close(), "");
}

TEST_F(FrameEditorTest, ADragChangesLeftAndTopAndMovesTheRenderedPicture) {
  TVLObject* box = AddBox(Root(), 50, 40, 60, 40);
  TEditFrameCommands editor(*node_, nullptr);
  editor.Open();
  // (80, 60) lies inside the box at (50, 40) sized 60 x 40, and (190, 130) outside it; the two
  // must differ for the pixel checks to mean anything.
  const QRgb red = Shown(editor, 80, 60);
  const QRgb background = Shown(editor, 190, 130);
  ASSERT_NE(red, background);
  // Opening alone is not a change.
  EXPECT_FALSE(editor.Changed());

  Drag(editor.Surface(), {60, 50}, {160, 120});
  // The drag by (100, 70) moves the box to (150, 110), so it now covers (190, 130) and no longer
  // (80, 60).
  EXPECT_EQ(box->Left(), 150);
  EXPECT_EQ(box->Top(), 110);
  EXPECT_EQ(box->Props.Value<"Left">()->GetInt(), 150);
  EXPECT_EQ(box->Props.Value<"Top">()->GetInt(), 110);
  EXPECT_EQ(Shown(editor, 190, 130), red);
  EXPECT_EQ(Shown(editor, 80, 60), background);
  EXPECT_TRUE(editor.Changed());

  // Past the frame's corner the object stops at the edge of its parent.
  Drag(editor.Surface(), {160, 120}, {395, 295});
  // The drag by (235, 175) would put the box at (385, 285); instead it stops flush with the
  // frame's right and bottom.
  EXPECT_EQ(box->Left(), 400 - 60);
  EXPECT_EQ(box->Top(), 300 - 40);
  EXPECT_EQ(editor.Close(), "");
}

TEST_F(FrameEditorTest, AHandleDragResizesTheSelectedObject) {
  TVLObject* box = AddBox(Root(), 50, 40, 60, 40);
  TEditFrameCommands editor(*node_, nullptr);
  editor.Open();
  // The click inside the box selects it, so its handles appear.
  QTest::mouseClick(editor.Surface(), Qt::LeftButton, {}, QPoint(70, 60));
  ASSERT_EQ(editor.Designer()->Selected(), box);
  const QPoint corner = editor.Surface()->HandleRect(static_cast<int>(design::Handle::BottomRight)).center();
  // The bottom-right handle is centred on the box's corner, (50 + 60, 40 + 40).
  EXPECT_EQ(corner, QPoint(110, 80));
  Drag(editor.Surface(), corner, corner + QPoint(30, 20));
  // Dragged by (30, 20), the box grows from 60 x 40 to 90 x 60, and the new size is stored in its
  // properties too.
  EXPECT_EQ(box->BoundsRect(), Rect::FromSize(50, 40, 90, 60));
  EXPECT_EQ(box->Props.Value<"Width">()->GetInt(), 90);
  EXPECT_EQ(box->Props.Value<"Height">()->GetInt(), 60);
  EXPECT_EQ(Shown(editor, 130, 95), Shown(editor, 60, 50));  // the grown part shows the object's colour
  // The top-left handle dragged past the bottom-right corner flips the rectangle.
  const QPoint topLeft = editor.Surface()->HandleRect(static_cast<int>(design::Handle::TopLeft)).center();
  // The top-left handle, now at (50, 40), is dragged to (160, 120), past the bottom-right (140,
  // 100), so the box spans (140, 100) to (160, 120).
  Drag(editor.Surface(), topLeft, QPoint(160, 120));
  EXPECT_EQ(box->BoundsRect(), Rect::FromSize(140, 100, 20, 20));
  EXPECT_EQ(editor.Close(), "");
}

TEST_F(FrameEditorTest, DeleteLeavesNoDanglingChildrenOrAnchors) {
  TVLObject* doomed = AddBox(Root(), 50, 40, 100, 80);
  TVLObject* child = AddBox(doomed, 10, 10, 20, 20);
  child->SetTopAnchor(doomed, false);
  TVLObject* anchored = AddBox(Root(), 200, 40, 50, 50);
  anchored->SetLeftAnchor(doomed, true);
  anchored->SetTopAnchor(doomed, false);
  TEditFrameCommands editor(*node_, nullptr);
  editor.Open();
  // The anchored box's left follows the doomed object's right edge: 50 + 100 = 150.
  ASSERT_EQ(anchored->Left(), 150);

  // (120, 100) is inside doomed but outside its child at (60, 50) to (80, 70), so doomed is
  // picked.
  QTest::mouseClick(editor.Surface(), Qt::LeftButton, {}, QPoint(120, 100));
  ASSERT_EQ(editor.Designer()->Selected(), doomed);
  ASSERT_EQ(node_->GetObjectCount(), 5);
  editor.DeleteAction->trigger();

  EXPECT_EQ(node_->GetObjectCount(), 4);
  // The objects were background, root, doomed, child and anchored; with doomed gone, the child
  // moves from index 3 to 2 and is handed to the root.
  EXPECT_EQ(node_->Objects().IndexOf(child), 2);
  EXPECT_EQ(child->Parent(), Root());
  // Anchored to the top of the deleted object, it sat at its top; it stays where it was shown.
  EXPECT_EQ(child->BoundsRect(), Rect::FromSize(60, 40, 20, 20));
  EXPECT_EQ(child->AnchorTopObject, nullptr);
  EXPECT_EQ(anchored->AnchorLeftObject, nullptr);
  EXPECT_EQ(anchored->AnchorTopObject, nullptr);
  EXPECT_EQ(editor.Designer()->Selected(), nullptr);
  EXPECT_TRUE(editor.Changed());
  // The moved-up child is still designed, and the frame lays out, renders and stores cleanly.
  Drag(editor.Surface(), {65, 55}, {75, 65});
  // The drag by 10 shows the child, though moved up, is still hooked: 60 + 10 = 70.
  EXPECT_EQ(child->Left(), 70);
  node_->Layout();
  EXPECT_NE(node_->RenderToBitmap(false, nullptr), nullptr);
  // A click on the free area deselects; Delete with nothing selected removes nothing.
  QTest::mouseClick(editor.Surface(), Qt::LeftButton, {}, QPoint(300, 250));
  ASSERT_EQ(editor.Designer()->Selected(), nullptr);
  editor.DeleteAction->trigger();
  EXPECT_EQ(node_->GetObjectCount(), 4);
  EXPECT_EQ(editor.Close(), "");
}

TEST_F(FrameEditorTest, TheTestRunRoundTripRestoresTheDesignState) {
  TVLObject* box = AddBox(Root(), 50, 40, 60, 40);
  TEditFrameCommands editor(*node_, nullptr);
  editor.Open();
  QTest::mouseClick(editor.Surface(), Qt::LeftButton, {}, QPoint(70, 60));
  // The surface picture with the box selected, kept to compare with the one after the run.
  const Bitmap32 designed = editor.EditControl()->Picture();

  QWidget previewer;
  bool tornDown = false;
  // The hook stands in for the previewer: it notes whether design was already torn down (designing
  // off, the box without a mouse handler), turns outlines off and returns a widget that hides
  // itself on the event loop's next turn.
  FrameEditorHooks().ShowTestRun = [&](TFrameNodeData& node) -> QWidget* {
    EXPECT_EQ(&node, node_);
    tornDown = !editor.Designing() && !box->OnMouseDown;
    ShowObjectOutlines = false;  // as the previewer's frame view does
    previewer.show();
    QTimer::singleShot(0, &previewer, &QWidget::hide);
    return &previewer;
  };
  editor.RunTestAction->trigger();
  EXPECT_TRUE(tornDown);
  // The previewer is hidden by the time trigger returns, so the run waited for its window before
  // design came back.
  EXPECT_FALSE(previewer.isVisible());

  ASSERT_TRUE(editor.Designing());
  EXPECT_EQ(editor.Designer()->Root(), Root());
  // The selection comes back as the root, not the box that was selected before the run.
  EXPECT_EQ(DesignSelectedObject, Root());
  // Outlines are back on although the hook turned them off.
  EXPECT_TRUE(ShowObjectOutlines);
  EXPECT_TRUE(box->OnMouseDown);
  EXPECT_TRUE(box->Visible());
  const Bitmap32 again = editor.EditControl()->Picture();
  ASSERT_EQ(again.Width(), designed.Width());
  // The surface after the run matches the one before it pixel for pixel.
  EXPECT_TRUE(std::equal(again.Bits(), again.Bits() + again.Width() * again.Height(), designed.Bits()));
  Drag(editor.Surface(), {60, 50}, {70, 60});
  EXPECT_EQ(box->Left(), 60);
  EXPECT_EQ(editor.Close(), "");
}

TEST_F(FrameEditorTest, AFrameWithoutItsDefaultObjectsGetsThemBack) {
  struct Case {
    int keep;
    bool added;
  };
  // A frame node that keeps only its first objects.
  auto frameWith = [&](int keep) {
    auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindFrame, project_.Settings.get(), &project_);
    auto* frame = dynamic_cast<TFrameNodeData*>(node.get());
    // Objects go from the end, so the ones kept are the first ones.
    while (frame->GetObjectCount() > keep)
      frame->Objects().Remove(frame->GetObject(frame->GetObjectCount() - 1));
    // release drops the base-typed pointer's ownership, so the object, now owned as a
    // TFrameNodeData, is deleted only once.
    node.release();
    return std::unique_ptr<TFrameNodeData>(frame);
  };
  // With both default objects kept nothing is added; with fewer, the restore returns true and puts
  // both back.
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.keep);
    std::unique_ptr<TFrameNodeData> frame = frameWith(c.keep);
    EXPECT_EQ(TEditFrameCommands::RestoreDefaultObjects(*frame), c.added);
    ASSERT_EQ(frame->GetObjectCount(), 2);
    auto* background = dynamic_cast<TVLImageObject*>(frame->GetObject(0));
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->GetIsBackground());
    EXPECT_NE(dynamic_cast<TVLBorderObject*>(frame->GetObject(1)), nullptr);
    EXPECT_EQ(frame->GetObject(1)->Parent(), background);
    // The border, a child of the background image, spans the whole 400 x 300 frame.
    EXPECT_EQ(frame->GetObject(1)->BoundsRect(), Rect::FromSize(0, 0, 400, 300));

    // The editor opening on such a frame restores them itself and counts that as a change.
    std::unique_ptr<TFrameNodeData> opened = frameWith(c.keep);
    TEditFrameCommands editor(*opened, nullptr);
    editor.Open();
    ASSERT_EQ(opened->GetObjectCount(), 2);
    // Once restored, object 1 becomes the designer's root.
    EXPECT_EQ(editor.Designer()->Root(), opened->GetObject(1));
    // A restore on opening counts as a change; otherwise opening changes nothing.
    EXPECT_EQ(editor.Changed(), c.added);
    EXPECT_EQ(editor.Close(), "");
  }
}

TEST(FrameEditorSizeTest, TheWindowFitsTheFrameWhereTheScreenAllows) {
  // What the window adds around the frame: 4 pixels across and 90 down.
  const QSize chrome(4, 90);
  const struct {
    QSize frame, available, size;
  } cases[] = {
      {{800, 600}, {1920, 1080}, {804, 690}},    // the whole frame at once
      {{1024, 768}, {1920, 1080}, {1028, 858}},  //
      {{320, 240}, {1920, 1080}, {654, 465}},    // small frames keep the designed size
      {{640, 480}, {1920, 1080}, {654, 570}},    // one side designed, the other the frame's
      {{1024, 768}, {1280, 800}, {1028, 800}},   // too high: the screen's height, the frame scrolls
      {{2000, 1500}, {1280, 800}, {1280, 800}},  //
  };
  // Each side is the frame plus chrome, raised to at least the designed 654 x 465 and cut to the
  // screen: 640 + 4 = 644 becomes 654 while 480 + 90 = 570 stays, and 768 + 90 = 858 on an
  // 800-high screen becomes 800.
  for (const auto& c : cases)
    EXPECT_EQ(FrameEditorSize(c.frame, chrome, c.available), c.size)
        << c.frame.width() << "x" << c.frame.height();
}

// The window opens with the whole frame in sight, says what the next click does after Add Object,
// and closes with its Close button.
TEST_F(FrameEditorTest, TheWindowShowsTheFrameHintsTheClickAndCloses) {
  project_.SetFrameWidth(600);  // within the offscreen screen, above the designed height
  project_.SetFrameHeight(500);
  TEditFrameForm form(*node_);
  // FitToFrame sizes the window before show, so once pending events are processed the viewport
  // shows all 600 x 500.
  form.FitToFrame();
  form.show();
  ASSERT_TRUE(form.Commands().Designing());
  QApplication::processEvents();
  EXPECT_GE(form.ScrollBox()->viewport()->width(), 600);
  EXPECT_GE(form.ScrollBox()->viewport()->height(), 500);

  EXPECT_EQ(form.StatusLine()->currentMessage(), "");
  form.Commands().AddTextAction->trigger();
  // After Add Text, the status line says what the next click does.
  EXPECT_EQ(form.StatusLine()->currentMessage().toStdString(),
            "Click in the frame where the new text object should go.");
  const int before = node_->GetObjectCount();
  QTest::mouseClick(form.Commands().Surface(), Qt::LeftButton, {}, QPoint(50, 55));
  ASSERT_EQ(node_->GetObjectCount(), before + 1);
  // The click that creates the object clears the hint.
  EXPECT_EQ(form.StatusLine()->currentMessage(), "");

  // The Close command is an action named CloseButton; triggering it hides the window, ends design
  // and keeps the change from the added object.
  auto* close = form.findChild<QAction*>("CloseButton");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(close->isVisible());
  close->trigger();
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.Commands().Designing());
  EXPECT_TRUE(form.Commands().Changed());
}

TEST_F(FrameEditorTest, ACloseAskedForWhileAFormRunsWaitsUntilItEnds) {
  TVLObject* box = AddBox(Root(), 50, 40, 60, 40);
  TEditFrameForm form(*node_);
  form.show();
  ASSERT_TRUE(form.Commands().Designing());
  // A slide with no name shows "(Unnamed Complex Slide)" in the title.
  EXPECT_EQ(form.windowTitle(), "Edit Complex Slide - (Unnamed Complex Slide)");
  QTest::mouseClick(form.Commands().Surface(), Qt::LeftButton, {}, QPoint(70, 60));
  ASSERT_EQ(form.Commands().SelectedObject(), box);
  bool stillOpen = false;
  // The double click below on the selected object calls this hook; closing the form inside it must
  // not take effect yet, which stillOpen records.
  FrameEditorHooks().EditObject = [&](TVLObject& object, TFrameNodeData&, const TObjectFormHost&) {
    form.close();
    stillOpen = form.isVisible() && form.Commands().Designing();
    return false;
  };
  QTest::mouseDClick(form.Commands().Surface(), Qt::LeftButton, {}, QPoint(70, 60));
  EXPECT_TRUE(stillOpen);
  // The close that was held back happens after the hook returns, so the test waits for the window
  // to hide; by then the designer has let go of the box.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }));
  EXPECT_FALSE(form.Commands().Designing());
  EXPECT_FALSE(box->OnMouseDown);
}

// The object comes in with its transition after its form's OK; while it plays only the design
// surface takes input. A click on the surface or Esc cuts it short; the window's Run button, which
// would tear the surface down under the transition, is not pressed.
TEST_F(FrameEditorTest, WhileAnObjectComesInOnlyTheSurfaceTakesInput) {
  auto* box = dynamic_cast<TVLImageObject*>(AddBox(Root(), 50, 40, 200, 150));
  // Wipe group 0 with index 4 gives the box a transition for its come-in.
  box->SetWipeGroupIdx(0);
  box->SetWipeIdx(4);
  TEditFrameForm form(*node_);
  form.show();
  TEditFrameCommands& editor = form.Commands();
  TransitionWatch watch(editor);
  QTest::mouseClick(editor.Surface(), Qt::LeftButton, {}, QPoint(70, 60));
  ASSERT_EQ(editor.SelectedObject(), box);
  // EditObject answers as if the object form ended with OK, which starts the come-in.
  FrameEditorHooks().EditObject = [](TVLObject&, TFrameNodeData&, const TObjectFormHost&) { return true; };
  auto* toolBar = form.findChild<QToolBar*>();
  ASSERT_NE(toolBar, nullptr);
  // The Run button is the tool bar's widget for the RunButton action, so PostClick hits it as a
  // user would.
  QWidget* run = toolBar->widgetForAction(form.findChild<QAction*>("RunButton"));
  ASSERT_NE(run, nullptr);
  bool testRun = false;
  FrameEditorHooks().ShowTestRun = [&](TFrameNodeData&) -> QWidget* {
    testRun = true;
    return nullptr;
  };
  // The transition plays inside the trigger, so the virtual time across it is the come-in's
  // length.
  auto comeIn = [&] {
    watch.frames = 0;
    const auto start = watch.clock.Now();
    editor.EditPropertiesAction->trigger();
    return watch.clock.Now() - start;
  };
  const auto full = comeIn();
  // More than two frames leave room for a knock between frames before the end.
  ASSERT_GT(watch.frames, 2);

  struct Case {
    const char* what;
    std::function<void()> knock;
    bool cutShort;
  };
  const Case cases[] = {
      {"a click on Run", [&] { PostClick(run); }, false},
      {"Esc",
       [&] { QCoreApplication::postEvent(&form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {})); },
       true},
      {"a click on the surface",
       [&] {
         PostClick(editor.Surface(), {300, 250});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int knocks = 0;
    watch.during = [&] {
      // The knock happens at the first frame only.
      if (knocks++ == 0) c.knock();
    };
    const auto took = comeIn();
    // Delivers whatever the transition left in the queue, such as the Run click, so a late press
    // would still show up in testRun.
    QCoreApplication::processEvents();
    // Esc and the surface click end the come-in early; the Run click is ignored, and the come-in
    // plays its full length.
    if (c.cutShort) {
      EXPECT_LT(took, full);
    } else {
      EXPECT_EQ(took, full);
    }
    EXPECT_FALSE(testRun);
    // No knock started a frame wait inside another.
    EXPECT_EQ(watch.maxDepth, 1);
    ASSERT_TRUE(editor.Designing());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(editor.SelectedObject(), box);
    // (100, 100) and (60, 50) both lie inside the box, which spans (50, 40) to (250, 190), so both
    // show its colour at the end.
    EXPECT_EQ(Shown(editor, 100, 100), Shown(editor, 60, 50));  // the whole object shows at the end
  }
  // Later come-ins run without knocks.
  watch.during = nullptr;
  // A come-in cut short does not cut the next one.
  EXPECT_EQ(comeIn(), full);
  form.close();
  EXPECT_FALSE(editor.Designing());
}

// An object form's Cancel (a click, or the window closed) during its preview waits until the
// preview has played, then puts the old values back and shows them.
TEST_F(FrameEditorTest, ACancelDuringAPreviewWaitsForItsEnd) {
  auto* box = dynamic_cast<TVLImageObject*>(AddBox(Root(), 50, 40, 200, 150));
  box->SetWipeGroupIdx(0);
  box->SetWipeIdx(4);
  box->SetSolid(true);
  TEditFrameCommands editor(*node_, nullptr);
  editor.Open();
  TransitionWatch watch(editor);
  QTest::mouseClick(editor.Surface(), Qt::LeftButton, {}, QPoint(70, 60));
  ASSERT_EQ(editor.SelectedObject(), box);
  const QRgb red = Shown(editor, 100, 100);

  bool shownAfterPreview = false, previewedBlue = false;
  int result = -1;
  // The hook plays the object form as the editor would: Begin loads the object, the colour field
  // is set to 0xFF0000, which in the 0x00BBGGRR layout is blue, and Preview plays the transition
  // with it.
  FrameEditorHooks().EditObject = [&](TVLObject& object, TFrameNodeData&, const TObjectFormHost& host) {
    TImageObjectEditForm dialog(nullptr, host);
    dialog.Begin(object);
    dialog.show();
    int knocks = 0;
    // At the preview's first frame the watch notes whether the box already shows blue, then posts
    // clicks on Cancel and OK and closes the dialog; none of this may act before the preview ends.
    watch.during = [&] {
      if (knocks++ > 0) return;
      previewedBlue = box->GetBkgColor() == 0xFF0000;
      PostClick(dialog.CancelButton);
      PostClick(dialog.OKButton);
      dialog.close();
    };
    dialog.MediaPage->DataSet.FieldByName("BkgColor").SetAsInteger(0xFF0000);
    dialog.PreviewButton->click();
    shownAfterPreview = dialog.isVisible();
    result = dialog.result();
    return result == QDialog::Accepted;
  };
  editor.EditPropertiesAction->trigger();
  EXPECT_TRUE(previewedBlue);
  EXPECT_FALSE(shownAfterPreview);
  // The dialog ends rejected, and afterwards the box is red again in its data and on screen, with
  // no change reported.
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(watch.maxDepth, 1);
  EXPECT_EQ(box->GetBkgColor(), kRed);
  EXPECT_EQ(Shown(editor, 100, 100), red);
  EXPECT_FALSE(editor.Changed());
  EXPECT_EQ(editor.Close(), "");
}

// The editor reports a change only when the slide changed (Edit Contents keeps its undo step then).
TEST_F(FrameEditorTest, TheEditorReportsAChangeOnlyWhenTheSlideChanged) {
  struct Case {
    bool dropBorder;
    bool changed;
  };
  // First the frame as set up, then the same frame with object 1 removed, which the editor
  // restores on opening and so counts as a change.
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.changed);
    if (c.dropBorder) node_->Objects().Remove(node_->GetObject(1));
    bool sawEditor = false;
    // EditFrameNode runs the form modally; this single shot runs inside that loop, checks that the
    // active modal widget is the editor in design, and closes it.
    QTimer::singleShot(0, [&] {
      auto* form = dynamic_cast<TEditFrameForm*>(QApplication::activeModalWidget());
      sawEditor = form && form->Commands().Designing();
      if (form) form->close();
    });
    EXPECT_EQ(EditFrameNode(*node_, nullptr), c.changed);
    EXPECT_TRUE(sawEditor);
    // Both times the frame ends with its two default objects.
    EXPECT_EQ(node_->GetObjectCount(), 2);
  }
}

}  // namespace
}  // namespace vl::test

namespace vl::test {
namespace {

// The frame editor's commands as its window shows them: name, caption, keys and check mark, and the
// keys work whether or not their menu is shown.
TEST_F(FrameEditorTest, TheWindowShowsEachCommandAsDesigned) {
  TEditFrameForm form(*node_);
  const struct {
    const char* name;
    const char* caption;
    const char* shortcut;
    bool checkable, visible, windowKey;
  } looks[] = {
      {"EditObjectPropertiesAction", "&Edit Properties...", "", false, true, false},
      {"EditAnchorsAction", "Edit &Anchors...", "", false, true, false},
      {"DeleteObjectAction", "&Delete", "Del", false, true, true},
      {"Textobject1", "Text", "", false, true, false},
      {"Imageobject1", "Image", "", false, true, false},
      {"Borderobject1", "Border", "", false, false, false},
      {"Space1", "Space", "", false, false, false},
      {"EditBackgroundMenuItem", "&Edit Background...", "", false, true, false},
      {"Test2", "Run (Test)...", "Ctrl+R", false, true, true},
      {"TogglePaintTestMode", "Paint test mode", "", true, true, false},
      {"Layoutrender1", "Layout && render", "", false, true, false},
      {"ShowTestMenu1", "Show Test Menu", "Ctrl+Alt+T", false, true, true},
  };
  for (const auto& look : looks) {
    // Each name must match exactly one action in the window.
    const QList<QAction*> found = form.findChildren<QAction*>(look.name);
    ASSERT_EQ(found.size(), 1) << look.name;
    const QAction* action = found.front();
    // In Qt captions a single & marks the mnemonic letter, and && shows a literal ampersand.
    EXPECT_EQ(action->text().toStdString(), look.caption) << look.name;
    EXPECT_EQ(action->shortcut().toString().toStdString(), look.shortcut) << look.name;
    EXPECT_EQ(action->statusTip().toStdString(), "") << look.name;
    EXPECT_EQ(action->isCheckable(), look.checkable) << look.name;
    // Only the checkable Paint test mode action is checked, and only while PaintTestMode is set.
    EXPECT_EQ(action->isChecked(), look.checkable && PaintTestMode) << look.name;
    EXPECT_EQ(action->isVisible(), look.visible) << look.name;
    // Only the three actions that have keys are added to the window itself.
    EXPECT_EQ(form.actions().contains(action), look.windowKey) << look.name;
  }
}

}  // namespace
}  // namespace vl::test

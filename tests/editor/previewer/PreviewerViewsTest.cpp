// The previewer's views offscreen: a frame shown by its objects, clicks that close, and the
// rectangle zoom that turns the quality up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/viewers/NiceImageDisplay_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewFrameF_VL.h"
#include "editor/viewers/ViewImageF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "editor/viewers/ViewerHost_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/NodeViewControl_VL.h"
#include "model/VLObject_VL.h"
#include "model/widgets/NodeViewWidget.h"
#include "platform/picture/PictureLimits.h"

namespace {

using vl::viewers::PreviewMode;

// Viewer host with no list view, browser or project active. It docks any non-null control into its
// own 300 x 200 Panel and hands out Prefs, so a test can set preferences before it asks for a
// view.
class PanelHost : public TViewerHost {
 public:
  PanelHost() { Panel.resize(300, 200); }
  TVL_ListViewScrollBox* ActiveListView() const override { return nullptr; }
  bool IsBrowserActive() const override { return false; }
  bool IsProjectActive() const override { return false; }
  // Any non-null control gets Panel and a null one gets null, which is why the docked control's
  // parent is compared with &host.Panel.
  QWidget* DockPreview(QWidget* control) override { return control ? &Panel : nullptr; }
  void RunCommand(const std::string&) override {}
  void OpenPreferences(const std::string&) override {}
  // Returned by value on each call, so changes a test makes to host.Prefs before viewing are the
  // ones the new view reads.
  TViewerPreferences ViewerPreferences() const override { return Prefs; }

  QWidget Panel;
  TViewerPreferences Prefs;
};

// Makes the frame 64 x 48 with a background picture of one colour, and returns that picture object.
TVLImageObject* AddBackground(TFrameNodeData& frame, std::uint32_t colour) {
  // The image object's bounds cover the whole 64 x 48 frame, so the frame's centre pixel (32, 24)
  // shows the picture's one colour.
  auto* background = dynamic_cast<TVLImageObject*>(frame.AddObject(TVLObject::TypeImage, nullptr));
  background->SetBounds(0, 0, 64, 48);
  background->SetSourceCopy(vl::Bitmap32(64, 48, colour));
  frame.SetFrameWidth(64);
  frame.SetFrameHeight(48);
  return background;
}

// host is declared before actions because actions is built from a reference to it; members are
// built in declaration order and destroyed in reverse, so actions always goes first.
struct PreviewerViewsTest : testing::Test {
  PreviewerViewsTest() {
    // Inform is replaced by a no-op, so informational texts the actions send during these tests
    // are dropped.
    actions.Inform = [](const std::string&) {};
  }
  TViewControllerForm& Previewer() { return *actions.Previewer(); }

  PanelHost host;
  TViewerActions actions{host};
};

// Viewing a frame with true docks it into host.Panel, shows its background at the frame's size,
// and keeps the background object disabled until ClosePreviewer enables it again.
TEST_F(PreviewerViewsTest, AFrameShowsItsObjectsAndGetsThemBackEnabled) {
  TFrameNodeData frame(nullptr, true, TFrameNodeData::TWithoutObjects{});
  TVLImageObject* background = AddBackground(frame, 0xFFCC2200u);

  actions.ViewFrameNode(&frame, true);
  ASSERT_EQ(Previewer().Mode(), PreviewMode::Docked);
  auto* view = dynamic_cast<TViewFrameForm*>(Previewer().View());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDisplayControl()->parentWidget(), &host.Panel);
  EXPECT_FALSE(view->WithTransitions);  // docked, the objects come at once
  EXPECT_EQ(view->Widget()->size(), QSize(64, 48));
  EXPECT_EQ(view->Widget()->View().Picture().Pixel(32, 24), 0xFFCC2200u);
  // While the previewer shows the frame the object is disabled; the check after ClosePreviewer
  // shows that closing gives it back enabled.
  EXPECT_FALSE(background->Enabled());

  actions.ClosePreviewer();
  EXPECT_FALSE(actions.HasView());
  EXPECT_TRUE(background->Enabled());
}

// With false, whatever FloatingWindowAction says, the previewer opens as a visible window:
// Floating when checked, FullScreen when not, and in neither pass Docked.
TEST_F(PreviewerViewsTest, AnEditorsTestRunIsNeverDocked) {
  TFrameNodeData frame(nullptr, true, TFrameNodeData::TWithoutObjects{});
  AddBackground(frame, 0xFF0000FFu);
  for (bool floating : {false, true}) {
    actions.FloatingWindowAction->setChecked(floating);
    actions.ViewFrameNode(&frame, false);
    EXPECT_EQ(Previewer().Mode(), floating ? PreviewMode::Floating : PreviewMode::FullScreen);
    EXPECT_TRUE(Previewer().isVisible());
    // Closed on each pass so the next ViewFrameNode starts from a hidden previewer.
    actions.ClosePreviewer();
  }
}

TEST_F(PreviewerViewsTest, ATestRunOverAModalEditorTakesTheKeysAndEscClosesIt) {
  TFrameNodeData frame(nullptr, true, TFrameNodeData::TWithoutObjects{});
  AddBackground(frame, 0xFF00FF00u);
  QDialog editor;
  bool closedByEsc = false;
  // Queued on the dialog's own event loop, the lambda runs only once exec has made editor the
  // active modal widget, so the previewer is opened over a modal window.
  QTimer::singleShot(0, &editor, [&] {
    actions.ViewFrameNode(&frame, false);
    EXPECT_EQ(Previewer().windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), &Previewer());
    Previewer().activateWindow();
    QTest::keyClick(&Previewer(), Qt::Key_Escape);
    // Esc is handled through events, so ServeUntil keeps serving them until the window is hidden;
    // the outcome is kept and checked after exec, and reject ends exec so the test goes on.
    closedByEsc = vl::test::ServeUntil([&] { return !Previewer().isVisible(); });
    editor.reject();
  });
  editor.exec();
  EXPECT_TRUE(closedByEsc);

  // Shown again from no modal window, it is an ordinary window.
  actions.ViewFrameNode(&frame, false);
  // With no modal window active, the same call gives NonModal, so the modality follows the window
  // the previewer is opened over.
  EXPECT_EQ(Previewer().windowModality(), Qt::NonModal);
  actions.ClosePreviewer();
}

TEST_F(PreviewerViewsTest, AClickClosesAPictureOnlyWithCloseWhenClicked) {
  for (const bool quitOnClick : {false, true}) {
    SCOPED_TRACE(quitOnClick);
    // Set before each ViewBitmap so the view made for that pass reads the new QuitOnClick value.
    host.Prefs.QuitOnClick = quitOnClick;
    actions.ViewBitmap(vl::Bitmap32(40, 30, 0xFF0000FFu));
    auto& display = dynamic_cast<TViewImageForm&>(*Previewer().View()).Display();
    QTest::mouseClick(display.PaintBox(), Qt::LeftButton, {}, QPoint(3, 3));
    // The close request is posted: delivering what is pending decides it.
    QCoreApplication::sendPostedEvents();
    // The view is gone exactly when QuitOnClick is true; with false the click leaves it open.
    EXPECT_EQ(!actions.HasView(), quitOnClick);
  }
}

TEST_F(PreviewerViewsTest, ARectangleZoomTurnsTheQualityUpAndEndsTheRubberBand) {
  // Quality starts off and only the zoom-rectangle enhancement is on, so high quality after the
  // drag can only come from finishing the rectangle.
  host.Prefs.AutoEnhanceOnZoomRect = true;
  host.Prefs.Quality = false;
  actions.ViewBitmap(vl::Bitmap32(400, 300, 0xFF0000FFu));
  auto& display = dynamic_cast<TViewImageForm&>(*Previewer().View()).Display();
  actions.ZoomRectAction->trigger();
  ASSERT_TRUE(display.RubberBandMode());
  ASSERT_TRUE(actions.ZoomRectAction->isChecked());

  QWidget* box = display.PaintBox();
  // The drag spans a 40 x 40 square around the paint box's centre; the extra move through the
  // midpoint draws the band before the release ends it.
  const QPoint from = box->rect().center() - QPoint(20, 20);
  const QPoint to = box->rect().center() + QPoint(20, 20);
  QTest::mousePress(box, Qt::LeftButton, {}, from);
  QTest::mouseMove(box, (from + to) / 2);
  QTest::mouseMove(box, to);
  QTest::mouseRelease(box, Qt::LeftButton, {}, to);

  EXPECT_TRUE(actions.EnhanceAction->isChecked());
  EXPECT_TRUE(display.HighQuality());
  EXPECT_FALSE(actions.ZoomRectAction->isChecked());
  EXPECT_FALSE(display.RubberBandMode());
  EXPECT_TRUE(actions.HasView());  // the release that ends the band does not close
}

TEST_F(PreviewerViewsTest, AMissingPictureFileIsReportedAndLeavesTheViewWithoutPicture) {
  vl::test::ScopedScriptedDialogs dialogs;
  // The one expected message is answered with OK by the scripted dialogs, so no real dialog waits
  // for input.
  dialogs->AnswerMessage(vl::ModalResult::OK);
  const std::string missing = (vl::test::SandboxDir() / "gone.bmp").string();
  TImageNodeData node(nullptr, true);
  node.SetMediaFilePath(missing);

  actions.ViewFrameNode(&node, true);
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("Can not view file \"" + missing + "\" - it does not exist"),
            std::string::npos);
  ASSERT_TRUE(actions.HasView());
  EXPECT_FALSE(Previewer().View()->HasPicture());
  // Without a picture the zoom and fit commands are disabled.
  EXPECT_FALSE(actions.ZoomInAction->isEnabled());
  EXPECT_FALSE(actions.EnlargeToFitAction->isEnabled());
}

// A stitched panorama beyond what a whole decode may hold (a lowered cap stands for the machine's, so
// the file stays small) is shown shrunk to the screen instead of refused.
TEST_F(PreviewerViewsTest, APictureBeyondTheCapShowsFittedToTheScreen) {
  vl::test::ScopedScriptedDialogs dialogs;
  const std::int64_t cap = vl::picture::MaxPicturePixels();
  // The cap becomes 2^18 = 262144 pixels; the 3000 x 1000 picture has 3,000,000, far beyond it,
  // while a one-colour PNG stays a small file.
  vl::picture::SetMaxPicturePixels(std::int64_t{1} << 18);
  const std::string file = (vl::test::SandboxDir() / "panorama.png").string();
  QImage panorama(3000, 1000, QImage::Format_RGB32);
  panorama.fill(QColor(20, 140, 60));
  ASSERT_TRUE(panorama.save(QString::fromStdString(file), "PNG"));
  TImageNodeData node(nullptr, true);
  node.SetMediaFilePath(file);

  actions.ViewFrameNode(&node, true);
  // The machine's cap is put back right after viewing, before any ASSERT below could end the test
  // early and leave it lowered for later tests.
  vl::picture::SetMaxPicturePixels(cap);
  EXPECT_TRUE(dialogs->MessageTexts().empty());
  ASSERT_TRUE(actions.HasView());
  EXPECT_TRUE(Previewer().View()->HasPicture());
  const vl::Bitmap32& shown = dynamic_cast<TViewImageForm&>(*Previewer().View()).GetPicture();
  // Screen size in device pixels: the logical size times the device pixel ratio.
  const QSize screen =
      QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio();
  EXPECT_LE(shown.Width(), screen.width());
  EXPECT_LE(shown.Height(), screen.height());
  // A 3:1 picture fitted inside the screen: its width is the smaller of the screen width and three
  // times the screen height; a 1920 x 1080 screen gives min(1920, 3240) = 1920, so the picture is
  // 1920 x 640.
  EXPECT_EQ(shown.Width(), std::min(screen.width(), screen.height() * 3));
  // Shrinking keeps the fill colour at the centre, so the shown picture is the file's content and
  // not a placeholder.
  EXPECT_EQ(shown.Pixel(shown.Width() / 2, shown.Height() / 2), vl::Color32FromARGB(255, 20, 140, 60));
}

}  // namespace

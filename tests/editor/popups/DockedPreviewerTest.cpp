// The previewer docked in the main window, showing a photo larger than its panel and so shrunk to fit:
// the zoom commands step from the size the person sees, Zoom Rectangle leaves the view as it is until
// the band is drawn. A double click on the docked previewer, a picture or a slide's frame, takes it
// full screen.
#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QRect>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <random>

#include "MainWindowFixture.h"
#include "TestEnvironment.h"
#include "editor/app/MainDM_VL.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/ProjectDocuments_VL.h"
#include "editor/viewers/GenericViewF_VL.h"
#include "editor/viewers/NiceImageDisplay_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"

namespace fs = std::filesystem;

namespace {

using vl::viewers::PreviewMode;

constexpr const char* kPhoto = "photo.jpg";

// A photo-like picture: a sky-to-ground gradient with grain and some texture, three times as wide as
// high so that it fits the panel's width. Every pixel is strongly red, never grey like the panel.
QImage PhotoLike(int width, int height) {
  QImage photo(width, height, QImage::Format_RGB32);
  std::mt19937 grain(7);
  std::uniform_int_distribution<int> noise(0, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int red = 200 + (x * 30) / width + noise(grain);
      const int green = 10 + (y * 50) / height + noise(grain);
      const int blue = ((x / 16 + y / 16) % 2 ? 140 : 40) + (x * y) % 60;
      photo.setPixel(x, y, qRgb(std::min(red, 255), green, blue));
    }
  return photo;
}

// Where the display shows the photo: the bounds of the pixels red enough to be the photo's.
QRect DrawnPhoto(QWidget& display) {
  const QImage shot = display.grab().toImage();
  QRect drawn;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb p = shot.pixel(x, y);
      if (qRed(p) - qGreen(p) > 80) drawn |= QRect(x, y, 1, 1);
    }
  return drawn;
}

class DockedPreviewerTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    TFilesView& files = *Form().FilesView;
    const fs::path dir(files.Folder());
    ASSERT_TRUE(PhotoLike(1200, 400).save(QString::fromStdString((dir / kPhoto).string()), "JPG", 90));
    Act(TCommandId::Refresh)->trigger();
    ASSERT_TRUE(vl::test::ServeUntil([&] { return files.Count() == 5 && !files.IdleWorkActive(); }));

    // Selected, then View/Play: the previewer opens docked in the main window's panel.
    Click(FilesItem(kPhoto));
    Act(TCommandId::ViewThumbnail)->trigger();
    ASSERT_TRUE(vl::test::ServeUntil([&] { return Viewer().HasView() && Display() != nullptr; }, 10));
    ASSERT_EQ(Viewer().Previewer()->Mode(), PreviewMode::Docked);
    ASSERT_TRUE(Viewer().ShrinkToFitAction->isChecked());
    ASSERT_TRUE(
        vl::test::ServeUntil([&] { return Display()->isVisible() && !DrawnPhoto(*Display()).isEmpty(); }, 5));
    fitted = DrawnPhoto(*Display());
    // Shrunk to fit: the photo takes the panel's whole width and is smaller than it is.
    ASSERT_NEAR(fitted.width(), Display()->width(), 2);
    ASSERT_LT(fitted.width(), 1200);
    ASSERT_LT(fitted.height() * 2, Display()->height()) << "the panel is too flat for the photo";
  }

  TViewerActions& Viewer() { return Form().Viewer(); }
  TNiceImageDisplay* Display() {
    return dynamic_cast<TNiceImageDisplay*>(Viewer().Previewer()->View()->GetDisplayControl());
  }

  // The photo as drawn, shrunk to fit the panel.
  QRect fitted;
};

struct ZoomCase {
  const char* Name;
  QAction* TViewerActions::*Command;
  double Factor;
  // The photo's width still fits the panel after the step (its height always does).
  bool WidthInside;
};

void PrintTo(const ZoomCase& c, std::ostream* os) {
  *os << c.Name;
}

class DockedPreviewerZoomTest : public DockedPreviewerTest, public testing::WithParamInterface<ZoomCase> {};

TEST_P(DockedPreviewerZoomTest, AZoomStepGoesFromTheFittedSize) {
  const ZoomCase& c = GetParam();
  // Zooming turns Shrink to Fit off, which tells that the setting lasts for this picture only.
  dialogs->AnswerMessage(vl::ModalResult::OK);
  (Viewer().*c.Command)->trigger();

  const QRect drawn = DrawnPhoto(*Display());
  EXPECT_FALSE(Viewer().ShrinkToFitAction->isChecked());
  EXPECT_NEAR(drawn.height(), fitted.height() * c.Factor, 2) << "fitted " << fitted.height();
  if (c.WidthInside) {
    EXPECT_NEAR(drawn.width(), fitted.width() * c.Factor, 2) << "fitted " << fitted.width();
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, DockedPreviewerZoomTest,
                         testing::Values(ZoomCase{"ZoomOut", &TViewerActions::ZoomOutAction, 0.9, true},
                                         ZoomCase{"ZoomIn", &TViewerActions::ZoomInAction, 1.1, false}),
                         [](const testing::TestParamInfo<ZoomCase>& info) { return info.param.Name; });

TEST_F(DockedPreviewerTest, ZoomRectangleKeepsTheFittedViewUntilTheBandIsDrawn) {
  const QImage before = Display()->grab().toImage();
  dialogs->AnswerMessage(vl::ModalResult::OK);
  Viewer().ZoomRectAction->trigger();

  EXPECT_EQ(Display()->PaintBox()->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(DrawnPhoto(*Display()), fitted);
  EXPECT_TRUE(Display()->grab().toImage() == before) << "the view changed before the band was drawn";
}

enum class TShown { Picture, Frame };

const char* ShownName(TShown shown) {
  return shown == TShown::Frame ? "Frame" : "Picture";
}

void PrintTo(TShown shown, std::ostream* os) {
  *os << ShownName(shown);
}

class DockedPreviewerDoubleClickTest : public MainWindowTest, public testing::WithParamInterface<TShown> {
 protected:
  // A project of one slide with its objects, opened; the slide selected in the strip.
  void SelectFrameSlide() {
    const fs::path file = vl::test::MakeTempDir("project") / "Show.VLP";
    vl::test::WriteFileBytes(file,
                             "[Nodes]\r\nCount=1\r\n\r\n"
                             "[Nodes0]\r\nKind=5\r\nSignature=\"Slide\"\r\nObjectCount=2\r\n\r\n"
                             "[Nodes0 Object0]\r\nType=3\r\nWidth=800\r\nHeight=600\r\nSolid=1\r\n"
                             "IsBackground=1\r\n\r\n"
                             "[Nodes0 Object1]\r\nType=1\r\nWidth=800\r\nHeight=600\r\nParentIdx=0\r\n");
    ASSERT_TRUE(session->MainDM().Documents().OpenFile(file.string()));
    ASSERT_NE(Form().ProjectView(), nullptr);
    TPrjListView& strip = Form().ProjectView()->List();
    ASSERT_EQ(strip.Count(), 1);
    Click(*strip.Items(0));
  }
};

TEST_P(DockedPreviewerDoubleClickTest, ADoubleClickOnTheDockedPreviewerGoesFullScreen) {
  if (GetParam() == TShown::Frame)
    SelectFrameSlide();
  else
    Click(FilesItem("a.bmp"));
  if (HasFatalFailure()) return;
  TViewerActions& viewer = Form().Viewer();
  Act(TCommandId::ViewThumbnail)->trigger();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return viewer.HasView(); }, 10));
  TViewControllerForm& previewer = *viewer.Previewer();
  ASSERT_EQ(previewer.Mode(), PreviewMode::Docked);
  QWidget& shown = *previewer.View()->GetDisplayControl();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return shown.isVisible(); }, 5));

  // Through the main window, as the window system gives it: press, release, press, release in quick
  // succession, which Qt turns into a click, a double click and the releases around them.
  const QPoint at = shown.mapTo(&Form(), shown.rect().center());
  QTest::mouseDClick(Form().windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  // What the gesture posted is served before looking.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();

  EXPECT_EQ(previewer.Mode(), PreviewMode::FullScreen);
  EXPECT_TRUE(previewer.isVisible());
  EXPECT_TRUE(previewer.windowState() & Qt::WindowFullScreen);
  EXPECT_EQ(shown.window(), &previewer);
  EXPECT_TRUE(shown.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Shown, DockedPreviewerDoubleClickTest,
                         testing::Values(TShown::Picture, TShown::Frame),
                         [](const testing::TestParamInfo<TShown>& info) { return ShownName(info.param); });

}  // namespace

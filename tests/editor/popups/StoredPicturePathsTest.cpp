// A slide's picture as a person meets it in the real main window, whatever form its project file
// stores the path in: the strip's thumbnail, the previewer and the settings page's transitions preview
// show the slide's own picture (a complex slide's is its background picture), and a Save As into a folder
// that holds another picture of the same name goes on showing the slide's own one after the project is opened
// again.
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "PictureSlideFiles.h"
#include "TestEnvironment.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/frame/TransitionsPreviewF_Prj.h"
#include "editor/main/MainF_VL.h"
#include "editor/pages/EditImageThumbnailF.h"
#include "editor/viewers/GenericViewF_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/PrjData_Prj.h"
#include "model/widgets/NodeViewWidget.h"

namespace fs = std::filesystem;

namespace {

constexpr QRgb kRed = qRgb(200, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 200);

using vl::test::WritePicture;
using vl::test::WriteProject;

QRgb Middle(const QImage& image) {
  return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2) | 0xFF000000u;
}

class StoredPicturePathsTest : public MainWindowTest {
 protected:
  void Open(const fs::path& file, int slides = 1) {
    dialogs->AnswerFile({true, {file.string()}, 1});
    Act(TCommandId::PrjOpen)->trigger();
    ASSERT_NE(Form().ProjectView(), nullptr);
    ASSERT_EQ(Form().ProjectView()->Project().FileName, file.string());
    ASSERT_EQ(Strip().Count(), slides);
  }

  TPrjListView& Strip() { return Form().ProjectView()->List(); }

  // The colour in the middle of the strip's thumbnail of the slide, once it is drawn.
  QRgb ThumbnailColour(QRgb wanted) {
    TVLNodeIconView& slide = *Strip().Items(0);
    vl::test::ServeUntil([&] { return Middle(slide.Thumbnail()) == (wanted | 0xFF000000u); }, 5);
    return Middle(slide.Thumbnail());
  }

  // The colour in the middle of what the previewer shows of the slide after "View".
  QRgb PreviewedColour(QRgb wanted) {
    Form().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Form()));
    Click(*Strip().Items(0));
    Act(TCommandId::ViewThumbnail)->trigger();
    TViewerActions& viewer = Form().Viewer();
    const auto shown = [&]() -> QRgb {
      if (!viewer.HasView() || viewer.Previewer()->View()->GetDisplayControl() == nullptr) return 0;
      return Middle(viewer.Previewer()->View()->GetDisplayControl()->grab().toImage());
    };
    vl::test::ServeUntil([&] { return shown() == (wanted | 0xFF000000u); }, 5);
    return shown();
  }

  // The colour in the middle of the sample slide that the slide's Settings page shows under
  // "Preview Transitions...", the two dialogs closed again as a person closes them.
  QRgb TransitionsPreviewColour() { return Middle(TransitionsPreviewPicture(0)); }

  // The sample slide that the Settings page of the slide at index shows under "Preview Transitions...".
  QImage TransitionsPreviewPicture(int index) {
    QImage seen;
    bool previewed = false;
    bool clicking = false;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* preview = dynamic_cast<TTransitionsPreviewForm*>(modal)) {
        if (preview->ViewControl == nullptr || !preview->isVisible()) return;
        seen = preview->ViewControl->grab().toImage();
        previewed = true;
        preview->reject();
      } else if (auto* page = dynamic_cast<TEditImageThumbnailForm*>(modal)) {
        if (!previewed) {
          // Clicked after this tick: the dialog it opens runs its own loop, where this timer ticks on.
          if (!clicking) {
            clicking = true;
            QTimer::singleShot(0, page->PreviewTransitionsButton, [page, &clicking] {
              page->PreviewTransitionsButton->click();
              clicking = false;
            });
          }
        } else {
          person.stop();
          page->reject();
        }
      }
    });
    person.start(5);
    Form().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Form()));
    Click(*Strip().Items(index));
    Form().RefreshUI();
    EXPECT_TRUE(Act(TCommandId::EditThumbnailSettings)->isEnabled());
    Act(TCommandId::EditThumbnailSettings)->trigger();
    person.stop();
    EXPECT_TRUE(previewed) << "the transitions preview did not show";
    return seen;
  }
};

TEST_F(StoredPicturePathsTest, SaveAsBesideAnotherPictureOfTheSameNameKeepsShowingTheSlidesOwnPicture) {
  const fs::path root = vl::test::MakeTempDir("same-name");
  WritePicture(root / "A" / "pic1.bmp", kRed);
  WritePicture(root / "B" / "pic1.bmp", kBlue);
  WriteProject(root / "A" / "Show.VLP", "pic1.bmp");
  Open(root / "A" / "Show.VLP");
  if (HasFatalFailure()) return;
  ASSERT_EQ(ThumbnailColour(kRed), kRed | 0xFF000000u);

  dialogs->AnswerFile({true, {(root / "B" / "x.VLP").string()}, 1});
  Act(TCommandId::PrjSaveAs)->trigger();
  ASSERT_TRUE(fs::exists(root / "B" / "x.VLP"));
  Act(TCommandId::PrjClose)->trigger();
  ASSERT_EQ(Form().ProjectView(), nullptr);
  Open(root / "B" / "x.VLP");
  if (HasFatalFailure()) return;

  EXPECT_EQ(ThumbnailColour(kRed), kRed | 0xFF000000u);
  EXPECT_EQ(PreviewedColour(kRed), kRed | 0xFF000000u);
  EXPECT_EQ(dialogs->MessageTexts(), std::vector<std::string>{});
}

// Bare names beside the project, paths relative to its folder as earlier saves wrote them (either
// separator) and full paths: the strip, the previewer and the transitions preview all show the picture.
TEST_F(StoredPicturePathsTest, EveryStoredFormShowsTheSlidesPictureInEveryWindow) {
  const fs::path root = vl::test::MakeTempDir("stored-forms");
  WritePicture(root / "show" / "pic.bmp", kRed);
  WritePicture(root / "show" / "sub" / "pic.bmp", kBlue);
  const struct {
    const char* name;
    std::string stored;
    QRgb colour;
  } cases[] = {
      {"bare", "pic.bmp", kRed},
      {"with a folder", "sub/pic.bmp", kBlue},
      {"with a folder made on Windows", "sub\\pic.bmp", kBlue},
      {"full", (root / "show" / "sub" / "pic.bmp").string(), kBlue},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);

    // Opened from another working folder than the project's, as the editor is started.
    const fs::path project = root / "show" / ("Show" + std::to_string(++n) + ".VLP");
    const std::size_t earlier = dialogs->MessageTexts().size();
    WriteProject(project, c.stored);
    Open(project);
    if (HasFatalFailure()) return;
    EXPECT_EQ(ThumbnailColour(c.colour), c.colour | 0xFF000000u);
    EXPECT_EQ(PreviewedColour(c.colour), c.colour | 0xFF000000u);
    EXPECT_EQ(TransitionsPreviewColour(), c.colour | 0xFF000000u);
    // No "does not exist", no question where the picture went.
    const std::vector<std::string> texts = dialogs->MessageTexts();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(earlier), texts.end()),
              std::vector<std::string>{});
    Act(TCommandId::PrjClose)->trigger();
  }
}

// A complex slide's own picture is its background picture: the bundled sample's "Welcome" shows in the
// transitions preview the picture that its "Evening" slide shows, and no message says a file is missing.
TEST_F(StoredPicturePathsTest, AComplexSlidesTransitionsPreviewShowsItsBackgroundPicture) {
  const fs::path project = vl::test::CopySampleProject(vl::test::MakeTempDir("sample"));
  Open(project, 5);
  if (HasFatalFailure()) return;
  const TPrjData& shown = Form().ProjectView()->Project();
  ASSERT_EQ(shown.GetItem(3)->GetSignature(), "Welcome");
  ASSERT_EQ(shown.GetItem(4)->GetSignature(), "Evening");

  const QImage evening = TransitionsPreviewPicture(4);
  const QImage welcome = TransitionsPreviewPicture(3);
  ASSERT_FALSE(evening.isNull());
  EXPECT_EQ(welcome.size(), evening.size());
  EXPECT_TRUE(welcome == evening) << "the complex slide does not show its background picture";
  EXPECT_EQ(dialogs->MessageTexts(), std::vector<std::string>{});
}

// A template slide never opened in the slide editor has no picture: its preview is an empty frame of one
// colour, with no error picture in it.
TEST_F(StoredPicturePathsTest, AnUneditedTemplateSlidesTransitionsPreviewShowsAnEmptyFrame) {
  const fs::path project = vl::test::MakeTempDir("template") / "Show.VLP";
  vl::test::WriteFileBytes(project,
                           "[Nodes]\r\nCount=1\r\n\r\n[Nodes0]\r\nKind=5\r\nSignature=\"Template\"\r\n\r\n"
                           "[Settings]\r\nVersion=3\r\n");
  Open(project);
  if (HasFatalFailure()) return;
  const QImage preview = TransitionsPreviewPicture(0).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(preview.isNull());
  int otherPixels = 0;
  for (int y = 0; y < preview.height(); ++y)
    for (int x = 0; x < preview.width(); ++x) otherPixels += preview.pixel(x, y) != preview.pixel(0, 0);
  EXPECT_EQ(otherPixels, 0);
  EXPECT_EQ(dialogs->MessageTexts(), std::vector<std::string>{});
}

}  // namespace

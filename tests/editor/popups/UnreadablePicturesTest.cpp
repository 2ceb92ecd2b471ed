// A file named as a JPEG that holds no picture Vellumark reads, met in the real main window: the Files
// tab's thumbnail, the strip's thumbnail and the previewer all give the same reason for it, whole.
#include <QAction>
#include <QImage>
#include <QTest>
#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "DamagedPictures.h"
#include "JpegFixtures.h"
#include "MainWindowFixture.h"
#include "TestEnvironment.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/browsers/ThumbnailMaker.h"
#include "editor/main/MainF_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewImageF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/gfx/GraphicMachine_Prj.h"

namespace fs = std::filesystem;

namespace {

// A JPEG whose frame header gives it no rows: its height would come in a later marker, which no
// reader takes.
std::string JpegOfNoHeight() {
  std::string jpeg = vl::test::BusyJpeg();
  const std::size_t frame = jpeg.find("\xFF\xC0");
  if (frame == std::string::npos) return {};
  jpeg[frame + 5] = '\0';
  jpeg[frame + 6] = '\0';
  return jpeg;
}

struct UnreadableCase {
  const char* Name;
  std::function<std::string()> Bytes;
  // What the load says of the file at that path, after the reader's step.
  std::function<std::string(const std::string& path)> Reason;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
  *os << c.Name;
}

std::function<std::string(const std::string&)> CouldNotLoad(const std::string& why) {
  return [why](const std::string& path) { return "Could not load image \"" + path + "\". " + why; };
}

// The text without its last word.
std::string WithoutLastWord(const std::string& text) {
  return text.substr(0, text.find_last_of(' '));
}

class UnreadablePicturesTest : public MainWindowTest, public testing::WithParamInterface<UnreadableCase> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    TFilesView& files = *Form().FilesView;
    path = (fs::path(files.Folder()) / GetParam().Name).string();
    vl::test::WriteFileBytes(path, GetParam().Bytes());
    Act(TCommandId::Refresh)->trigger();
    ASSERT_TRUE(vl::test::ServeUntil([&] { return files.Count() == 5 && !files.IdleWorkActive(); }));
    reason = GetParam().Reason(path);
  }

  // Waits for the item's thumbnail to be the wanted picture; the thumbnail it has then.
  static QImage ThumbnailOnceItIs(TVLNodeIconView& item, const QImage& wanted) {
    vl::test::ServeUntil([&] { return item.Thumbnail() == wanted; }, 30);
    return item.Thumbnail();
  }

  // The picture the previewer shows for the selected item after View, once it shows the wanted one.
  QImage PreviewedOnceItIs(TVLNodeIconView& item, const QImage& wanted) {
    Form().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Form()));
    Click(item);
    Act(TCommandId::ViewThumbnail)->trigger();
    TViewerActions& viewer = Form().Viewer();
    const auto shown = [&]() -> QImage {
      if (!viewer.HasView()) return {};
      const auto* view = dynamic_cast<const TViewImageForm*>(viewer.Previewer()->View());
      return view == nullptr ? QImage() : view->GetPicture().ToQImage();
    };
    vl::test::ServeUntil([&] { return shown() == wanted; }, 30);
    return shown();
  }

  std::string path;
  std::string reason;
};

TEST_P(UnreadablePicturesTest, TheFilesTabTheStripAndThePreviewerGiveTheSameReasonWhole) {
  // Thumbnails are read in the machine's thumbnail mode, the previewer by its whole load: the step
  // is theirs, the reason the file's.
  const std::string thumbnailText = "Reader failure (1). " + reason;
  const QImage thumbnail = vl::browsers::ThumbnailErrorPicture(thumbnailText);
  EXPECT_TRUE(ThumbnailOnceItIs(FilesItem(GetParam().Name), thumbnail) == thumbnail)
      << "the Files tab does not say: " << thumbnailText;

  TPrjListView& strip = StripOfAllFiles();
  EXPECT_TRUE(ThumbnailOnceItIs(ItemOf(strip, GetParam().Name), thumbnail) == thumbnail)
      << "the strip does not say: " << thumbnailText;

  const std::string previewText = "Reader failure (3). " + reason;
  const QImage preview = TGfxMachine::LoadErrorPicture(previewText)->ToQImage();
  const QImage previewed = PreviewedOnceItIs(ItemOf(strip, GetParam().Name), preview);
  EXPECT_TRUE(previewed == preview) << "the previewer does not say: " << previewText;
  // Its last word is drawn too: the reason is not cut off at the picture's edge.
  EXPECT_FALSE(previewed == TGfxMachine::LoadErrorPicture(WithoutLastWord(previewText))->ToQImage());
}

INSTANTIATE_TEST_SUITE_P(
    FilesNamedAsJpegs, UnreadablePicturesTest,
    testing::Values(
        UnreadableCase{"text.jpg", [] { return std::string("hello, these are only words\n"); },
                       CouldNotLoad("The file is not a picture: its content is of no kind Vellumark reads.")},
        UnreadableCase{"drawing.jpg",
                       [] {
                         return std::string(
                             "<?xml version=\"1.0\"?>\n"
                             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>\n");
                       },
                       CouldNotLoad("It is a picture of the kind SVG, which Vellumark cannot read.")},
        UnreadableCase{"phone.jpg",
                       [] {
                         return std::string("\0\0\0\x18", 4) + "ftypheic" + std::string(4, '\0') +
                                "mif1heic" + std::string(64, '\0');
                       },
                       CouldNotLoad("It is a picture of the kind HEIF, which Vellumark cannot read.")},
        UnreadableCase{"empty.jpg", [] { return std::string(); }, CouldNotLoad("The file is empty.")},
        UnreadableCase{"no-height.jpg", JpegOfNoHeight,
                       CouldNotLoad("The file is damaged: its JPEG data cannot be read.")},
        UnreadableCase{"cut.jpg", [] { return vl::test::CutShort(vl::test::BusyJpeg()); },
                       [](const std::string& path) {
                         return "The picture \"" + path +
                                "\" is damaged: the file ends before the picture does.";
                       }}),
    [](const testing::TestParamInfo<UnreadableCase>& info) {
      std::string name = info.param.Name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace

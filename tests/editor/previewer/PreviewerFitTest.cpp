// The previewer on a 1920 x 1080 screen with Shrink to Fit on and Enlarge to Fit off: a picture that
// fits the area is drawn at its own size, one larger than the area is drawn whole at the largest size
// of its shape that fits, full screen and floating, from a list or from a tool's view button. The
// program runs on an offscreen platform configured with one screen of that size.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <memory>
#include <string>

#include "FakeViewerHost.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/viewers/GenericViewF_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/ImageNodes_Prj.h"
#include "platform/Bitmap32.h"

namespace {

using vl::test::RectText;
using vl::viewers::PreviewMode;

constexpr QRect kScreen(0, 0, 1920, 1080);
constexpr QRgb kPictureColour = 0xFFD02030;

// Where the picture's colour lies in what the previewer shows.
QRect PictureOnScreen(QWidget& shown) {
  const QImage image = shown.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QRect found;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((row[x] | 0xFF000000u) == kPictureColour) found |= QRect(x, y, 1, 1);
  }
  return found;
}

enum class Route { ListFullScreen, ListFloating, ToolViewButton };

struct FitCase {
  const char* name;
  Route route;
  QSize picture;
  bool oneToOne;  // Zoom 1:1 chosen after the picture shows
};

void PrintTo(const FitCase& c, std::ostream* out) {
  *out << c.name;
}

class PreviewerFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(PreviewerFitTest, ShrinkToFitDrawsAPictureThatFitsAtItsOwnSize) {
  const FitCase& c = GetParam();
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), kScreen);
  // Zoom 1:1 turns the fit modes off and may say so.
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  vl::test::FakeHost host;
  host.Prefs.ShrinkToFit = true;
  host.Prefs.EnlargeToFit = false;
  host.Main.setGeometry(100, 100, 800, 600);
  vl::test::TestList list;
  list.setParent(&host.Main);

  QImage picture(c.picture, QImage::Format_RGB32);
  picture.fill(kPictureColour);
  const std::string file = (vl::test::MakeTempDir("pictures") / "p.bmp").string();
  ASSERT_TRUE(picture.save(QString::fromStdString(file)));
  auto* node = new TImageNodeData(nullptr, true);
  node->SetMediaFilePath(file);
  list.Add(node);
  list.SelectItem(0, true, Qt::NoModifier, false);
  host.List = &list;

  auto actions = std::make_unique<TViewerActions>(host);
  switch (c.route) {
    case Route::ListFullScreen:
      actions->ViewCurrentThumbnail(false);
      break;
    case Route::ListFloating:
      actions->ViewCurrentThumbnail(false);
      actions->FloatingWindowAction->trigger();
      break;
    case Route::ToolViewButton:
      actions->ViewBitmap(vl::Bitmap32::FromQImage(picture));
      break;
  }
  TViewControllerForm& previewer = *actions->Previewer();
  const PreviewMode mode = c.route == Route::ListFloating ? PreviewMode::Floating : PreviewMode::FullScreen;
  ASSERT_EQ(previewer.Mode(), mode);
  if (mode == PreviewMode::FullScreen) {
    ASSERT_TRUE(vl::test::ServeUntil([&] { return previewer.geometry() == kScreen; }))
        << RectText(previewer.geometry());
  }
  if (c.oneToOne) actions->ZoomRevertToNormalAction->trigger();

  QWidget* shown = previewer.View()->GetDisplayControl();
  const QSize area = shown->size();
  QSize expected = c.picture;
  if (!c.oneToOne && (expected.width() > area.width() || expected.height() > area.height()))
    expected.scale(area, Qt::KeepAspectRatio);
  QRect drawn;
  const bool right = vl::test::ServeUntil([&] {
    drawn = PictureOnScreen(*shown);
    return std::abs(drawn.width() - expected.width()) <= 1 &&
           std::abs(drawn.height() - expected.height()) <= 1;
  });
  EXPECT_TRUE(right) << "drawn " << RectText(drawn) << " in an area of " << area.width() << "x"
                     << area.height() << ", expected " << expected.width() << "x" << expected.height();
  if (!c.oneToOne && expected.width() < area.width() && expected.height() < area.height()) {
    const QPoint offset = drawn.center() - QRect(QPoint(0, 0), area).center();
    EXPECT_LE(offset.manhattanLength(), 2) << "centred: drawn " << RectText(drawn);
  }
  actions.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Routes, PreviewerFitTest,
    testing::Values(FitCase{"ListFullScreen", Route::ListFullScreen, {1024, 768}, false},
                    FitCase{"ListFloating", Route::ListFloating, {400, 300}, false},
                    FitCase{"ToolViewButton", Route::ToolViewButton, {1024, 768}, false},
                    FitCase{"LargerThanTheScreen", Route::ListFullScreen, {2400, 1500}, false},
                    FitCase{"LargerThanTheWindow", Route::ListFloating, {1024, 768}, false},
                    FitCase{"OneToOne", Route::ListFullScreen, {1024, 768}, true}),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.name; });

}  // namespace

// Its own entry: the offscreen platform gets its screen before the application starts.
int main(int argc, char** argv) {
  const std::string config = (vl::test::SandboxDir() / "screen.json").string();
  vl::test::WriteFileBytes(config,
                           "{\"screens\": [{\"name\": \"one\", \"x\": 0, \"y\": 0, \"width\": 1920, "
                           "\"height\": 1080, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}");
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.c_str());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

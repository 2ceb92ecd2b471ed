// The previewer on a desktop of two screens, the main window on the second: full screen covers the
// main window's screen, not the first one, whether or not a window is active (without a window
// manager none may be). The program runs on an offscreen platform configured with two screens.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <memory>
#include <ostream>
#include <string>

#include "FakeViewerHost.h"
#include "TestEnvironment.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/ImageNodes_Prj.h"

namespace {

using vl::viewers::PreviewMode;

constexpr QRect kFirstScreen(0, 0, 800, 600);
constexpr QRect kSecondScreen(800, 0, 1024, 768);

std::string ScreensConfig() {
  const auto screen = [](const char* name, const QRect& r) {
    return std::string("{\"name\": \"") + name + "\", \"x\": " + std::to_string(r.x()) +
           ", \"y\": " + std::to_string(r.y()) + ", \"width\": " + std::to_string(r.width()) +
           ", \"height\": " + std::to_string(r.height()) +
           ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}";
  };
  return "{\"screens\": [" + screen("first", kFirstScreen) + ", " + screen("second", kSecondScreen) + "]}";
}

struct ScreenCase {
  const char* name;
  bool mainWindowActive;  // else no window is shown, and the list is what lies in the main window
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.name;
}

class PreviewerScreensTest : public testing::TestWithParam<ScreenCase> {};

TEST_P(PreviewerScreensTest, FullScreenCoversTheMainWindowsScreen) {
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  vl::test::FakeHost host;
  vl::test::TestList ownList;
  host.Main.setGeometry(kSecondScreen.x() + 100, 100, 600, 400);
  if (GetParam().mainWindowActive) {
    host.Main.show();
    host.Main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Main));
  } else {
    ownList.setParent(&host.Main);
  }
  ASSERT_TRUE(host.Main.screen()->geometry() == kSecondScreen);

  const std::string file = (vl::test::MakeTempDir("pictures") / "p.bmp").string();
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(QString::fromStdString(file)));
  auto* node = new TImageNodeData(nullptr, true);
  node->SetMediaFilePath(file);
  ownList.Add(node);
  ownList.SelectItem(0, true, Qt::NoModifier, false);
  host.List = &ownList;

  auto actions = std::make_unique<TViewerActions>(host);
  actions->ViewCurrentThumbnail(false);
  TViewControllerForm& previewer = *actions->Previewer();
  ASSERT_EQ(previewer.Mode(), PreviewMode::FullScreen);
  EXPECT_TRUE(vl::test::ServeUntil([&] { return previewer.geometry() == kSecondScreen; }))
      << vl::test::RectText(previewer.geometry());

  // The first floating window stands in the middle of the same screen.
  actions->FloatingWindowAction->trigger();
  ASSERT_EQ(previewer.Mode(), PreviewMode::Floating);
  EXPECT_EQ(previewer.size(), QSize(571, 419));
  EXPECT_TRUE(kSecondScreen.contains(previewer.geometry())) << vl::test::RectText(previewer.geometry());
  EXPECT_EQ(previewer.geometry().center(), previewer.screen()->availableGeometry().center());
  actions.reset();
}

INSTANTIATE_TEST_SUITE_P(Screens, PreviewerScreensTest,
                         testing::Values(ScreenCase{"MainWindowActive", true},
                                         ScreenCase{"NoWindowActive", false}),
                         [](const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

}  // namespace

// Its own entry: the offscreen platform gets its two screens before the application starts.
int main(int argc, char** argv) {
  const std::string config = (vl::test::SandboxDir() / "screens.json").string();
  vl::test::WriteFileBytes(config, ScreensConfig());
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.c_str());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// The preference "Fullscreen preview default." chooses what a double click on a thumbnail does, and
// the menus say it: that command is the bold default item of the "Thumbnail" menu and of the
// thumbnails' pop-ups, as soon as the Preferences dialog closes.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "MainWindowFixture.h"
#include "TestEnvironment.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/MainPopups_VL.h"
#include "editor/main/OptionsF_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"

namespace {

using vl::viewers::PreviewMode;

class DefaultViewItemTest : public MainWindowTest, public testing::WithParamInterface<bool> {
 protected:
  // File > Preferences..., the box set as asked on its page, OK.
  void ChooseInPreferences(bool fullscreen) {
    TOptionsForm& options = session->Options();
    QTimer::singleShot(0, &options, [&options, fullscreen] {
      options.ShowPage(options.BrowserTabSheet);
      if (options.FullscreenDefaultCheckBox->isChecked() != fullscreen)
        QTest::mouseClick(options.FullscreenDefaultCheckBox, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
      QTest::mouseClick(options.OKButton, Qt::LeftButton);
    });
    Act(TCommandId::Preferences)->trigger();
    ASSERT_EQ(options.FullscreenDefaultCheckBox->isChecked(), fullscreen);
  }

  // The default item of the pop-up a right click on the item opens.
  QAction* PopupDefault(TVLNodeIconView& item) {
    RightClick(item);
    QMenu* menu = OpenedMenu();
    if (menu == nullptr) return nullptr;
    QAction* shown = menu->defaultAction();
    QTest::keyClick(menu, Qt::Key_Escape);
    return shown;
  }

  // How the previewer shows the Files picture after the gesture; it is closed again.
  PreviewMode ShownAfter(const std::function<void(TVLNodeIconView&)>& gesture) {
    TVLNodeIconView& picture = FilesItem("b.bmp");
    Click(picture);
    gesture(picture);
    TViewerActions& viewer = Form().Viewer();
    EXPECT_TRUE(vl::test::ServeUntil(
        [&] { return viewer.HasView() && viewer.Previewer()->Node == picture.NodeData(); }, 5));
    const PreviewMode mode = viewer.HasView() ? viewer.Previewer()->Mode() : PreviewMode::Hidden;
    viewer.FreePreviewer();
    // The window manager gives the window its activation back.
    Form().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Form()));
    return mode;
  }
};

TEST_P(DefaultViewItemTest, TheBoldItemIsWhatADoubleClickDoes) {
  const bool fullscreen = GetParam();
  ChooseInPreferences(fullscreen);
  QAction* expected = Act(fullscreen ? TCommandId::ViewFullscreen : TCommandId::ViewThumbnail);

  EXPECT_EQ(Form().ThumbnailMenu->defaultAction(), expected);
  EXPECT_EQ(PopupDefault(FilesItem("b.bmp")), expected);
  const PreviewMode byItem = ShownAfter([&](TVLNodeIconView&) { expected->trigger(); });
  const PreviewMode byDoubleClick = ShownAfter([](TVLNodeIconView& picture) { DoubleClick(picture); });
  EXPECT_EQ(byDoubleClick, byItem);
  EXPECT_EQ(byDoubleClick == PreviewMode::FullScreen, fullscreen);

  TPrjListView& strip = StripOfAllFiles();
  EXPECT_EQ(PopupDefault(ItemOf(strip, "b.bmp")), expected);
}

INSTANTIATE_TEST_SUITE_P(Preference, DefaultViewItemTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Fullscreen" : "ViewPlay";
                         });

}  // namespace

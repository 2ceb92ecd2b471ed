// The picture tools' view buttons in the running editor: each opens the previewer on its picture,
// full screen above the tool's dialog, and Esc brings the user back to the dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "TestEnvironment.h"
#include "editor/app/StartUp_VL.h"
#include "editor/browsers/FilesView.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/Commands_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/tools/AdjustF_VL.h"
#include "editor/tools/CropF_VL.h"
#include "editor/tools/WallPaperF_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewImageF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The editor on a start-up folder holding one picture (left half red, right half blue), which is
// made the Files tab's current item.
class PictureToolsView : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path demo = vl::test::AppDir() / "Demos" / "About Vellumark";
    fs::create_directories(demo);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < kHeight; ++y)
      for (int x = kWidth / 2; x < kWidth; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
    ASSERT_TRUE(image.save(QString::fromStdString((demo / "Halves.png").string())));
    vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
    session_ = StartEditor();
    TMainForm& form = session_->MainForm();
    TFilesView& files = *form.FilesView;
    ASSERT_TRUE(
        vl::test::ServeUntil([&] { return files.Count() == 1 && files.FinderHandler().FilesReady(); }));
    form.activateWindow();
    files.setFocus();
    files.SelectItem(0, true, Qt::NoModifier, false);
    ASSERT_TRUE(vl::test::ServeUntil([&] { return form.IsBrowserActive(); }));
    form.RefreshUI();
  }

  std::unique_ptr<TEditorSession> session_;
};

struct ToolCase {
  const char* what;
  TCommandId command;
  // The dialog's button that shows the picture large.
  std::function<QPushButton*(QWidget& dialog)> button;
};

TEST_F(PictureToolsView, EachViewButtonShowsItsPictureFullScreenInThePreviewer) {
  const ToolCase cases[] = {
      {"crop", TCommandId::Crop, [](QWidget& d) { return dynamic_cast<TCropForm&>(d).BigViewButton; }},
      {"adjust", TCommandId::Adjust, [](QWidget& d) { return dynamic_cast<TAdjustForm&>(d).BigViewButton; }},
      // The wallpaper tool proposes the selected thumbnail's picture as the new wallpaper.
      {"wallpaper", TCommandId::SetWallpaper,
       [](QWidget& d) { return dynamic_cast<TWallPaperForm&>(d).ViewNewButton; }},
  };
  TMainForm& form = session_->MainForm();
  TViewerActions* viewer = ViewerActions();
  ASSERT_NE(viewer, nullptr);
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(c.what);
    form.activateWindow();
    form.FilesView->setFocus();
    ASSERT_TRUE(vl::test::ServeUntil([&] { return form.IsBrowserActive(); }));
    form.RefreshUI();
    QAction* command = form.Actions->Action(c.command);
    ASSERT_TRUE(command->isEnabled());

    bool clicked = false;
    bool shown = false;
    vl::Bitmap32 picture;
    bool fullScreen = false;
    bool backToDialog = false;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr) return;
      QPushButton* button = c.button(*dialog);
      if (button != nullptr && button->isVisible() && button->isEnabled()) {
        QTest::mouseClick(button, Qt::LeftButton);
        clicked = true;
        shown =
            vl::test::ServeUntil([&] { return viewer->HasView() && viewer->Previewer()->isVisible(); }, 10);
        if (shown) {
          TViewControllerForm& previewer = *viewer->Previewer();
          fullScreen = previewer.Mode() == vl::viewers::PreviewMode::FullScreen;
          if (auto* view = dynamic_cast<TViewImageForm*>(previewer.View())) picture = view->GetPicture();
          // The previewer is above the modal dialog, so it takes the keys: Esc closes it.
          previewer.activateWindow();
          if (QTest::qWaitForWindowActive(&previewer)) QTest::keyClick(&previewer, Qt::Key_Escape);
          backToDialog = vl::test::ServeUntil([&] { return !previewer.isVisible(); }, 10) &&
                         QApplication::activeModalWidget() == dialog;
        }
      }
      dialog->close();
    });
    command->trigger();

    EXPECT_TRUE(clicked) << "the view button is off";
    EXPECT_TRUE(shown);
    EXPECT_TRUE(fullScreen);
    ASSERT_EQ(picture.Width(), kWidth);
    ASSERT_EQ(picture.Height(), kHeight);
    EXPECT_EQ(picture.Pixel(2, kHeight / 2) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(picture.Pixel(kWidth - 3, kHeight / 2) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_TRUE(backToDialog);
  }
}

}  // namespace

// The pop-up menus in the main window: a right click on a thumbnail selects it and opens the menu
// of its list with the items the selection allows; the empty areas have menus of their own.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <filesystem>

#include "ScriptedDialogService.h"
#include "ShownMenuItems.h"
#include "TestEnvironment.h"
#include "editor/app/StartUp_VL.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/browsers/Repository_VL.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/MainPopups_VL.h"

namespace fs = std::filesystem;

namespace {

using Items = std::vector<std::string>;

// The folder the editor opens on at start-up, holding three pictures.
fs::path PictureFolder() {
  const fs::path dir = vl::test::AppDir() / "Demos" / "About Vellumark";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    picture.save(QString::fromStdString((dir / name).string()), "BMP");
  }
  return dir;
}

class PopupWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
    const fs::path dir = PictureFolder();
    session = StartEditor();
    TFilesView& files = *form().FilesView;
    ASSERT_TRUE(vl::test::ServeUntil(
        [&] { return files.Folder() == dir.string() && files.Count() == 3 && !files.IdleWorkActive(); }));
    form().activateWindow();
  }
  void TearDown() override {
    if (QWidget* open = QApplication::activePopupWidget()) open->close();
  }
  TMainForm& form() { return session->MainForm(); }

  // A right click as the mouse gives it: the press (which selects), then the context menu event.
  static void RightClick(QWidget& widget, QPoint at = {}) {
    if (at.isNull()) at = widget.rect().center();
    QTest::mousePress(&widget, Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &event);
    QTest::mouseRelease(&widget, Qt::RightButton, Qt::NoModifier, at);
  }

  // The open pop-up's items as it shows them ("-" for a separator, runs and ends left out).
  static Items Shown(const QMenu& menu) { return vl::test::ShownMenuItems(menu, false); }

  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session;
};

const Items kFilesPicture = {"ViewThumbnailAction",
                             "ViewFullscreenAction",
                             "EditThumbnailContentsAction",
                             "EditThumbnailPropertiesAction",
                             "-",
                             "ZoomMenu",
                             "SwitchesMenu",
                             "-",
                             "DelFileAction",
                             "SaveImageAsConvertedAction",
                             "AdjustAction",
                             "CropAction",
                             "ExifAction",
                             "-",
                             "AddToRepositoryAction"};

TEST_F(PopupWindowTest, ARightClickOnAFilesThumbnailSelectsItAndOpensTheThumbnailMenu) {
  TFilesView& files = *form().FilesView;
  files.SelectItem(0, true, Qt::NoModifier, false);
  RightClick(*files.Items(1));
  EXPECT_EQ(files.CurrentIndex(), 1);
  EXPECT_FALSE(files.IsSelected(0));
  QMenu* popup = form().Popups->SourceThumbnailPopupMenu;
  ASSERT_TRUE(vl::test::ServeUntil([&] { return QApplication::activePopupWidget() == popup; }));
  EXPECT_EQ(Shown(*popup), kFilesPicture);
  // The menu shows the commands themselves, in their current state.
  EXPECT_TRUE(popup->actions().contains(form().Actions->Action(TCommandId::DelFile)));
  EXPECT_TRUE(form().Actions->Action(TCommandId::DelFile)->isEnabled());
  popup->close();

  // With a project open the browser's items can become slides: those two come first. Opening it
  // again does not grow it.
  form().Actions->Action(TCommandId::PrjNew)->trigger();
  ASSERT_NE(form().ProjectView(), nullptr);
  const int items = static_cast<int>(popup->actions().size());
  RightClick(*files.Items(2));
  ASSERT_TRUE(vl::test::ServeUntil([&] { return QApplication::activePopupWidget() == popup; }));
  Items withProject = {"AddThumbnailsAction", "InsertThumbnailsAction"};
  withProject.insert(withProject.end(), kFilesPicture.begin(), kFilesPicture.end());
  EXPECT_EQ(Shown(*popup), withProject);
  EXPECT_TRUE(form().Actions->Action(TCommandId::AddThumbnails)->isEnabled());
  EXPECT_EQ(static_cast<int>(popup->actions().size()), items + 2);
  popup->close();
  RightClick(*files.Items(2));
  ASSERT_TRUE(vl::test::ServeUntil([&] { return QApplication::activePopupWidget() == popup; }));
  EXPECT_EQ(static_cast<int>(popup->actions().size()), items + 2);
}

TEST_F(PopupWindowTest, ARightClickOnASlideOpensTheSlideMenu) {
  TFilesView& files = *form().FilesView;
  form().Actions->Action(TCommandId::PrjNew)->trigger();
  files.setFocus();
  for (int i = 0; i < files.Count(); ++i) files.SelectItem(i, false, Qt::NoModifier, false);
  ASSERT_TRUE(vl::test::ServeUntil([&] { return form().IsBrowserActive(); }));
  form().RefreshUI();
  form().Actions->Action(TCommandId::AddThumbnails)->trigger();
  TPrjListView& strip = form().ProjectView()->List();
  ASSERT_EQ(strip.Count(), 3);
  strip.SelectItem(0, true, Qt::NoModifier, false);

  RightClick(*strip.Items(1));
  EXPECT_EQ(strip.CurrentIndex(), 1);
  EXPECT_FALSE(strip.IsSelected(0));
  QMenu* popup = form().Popups->PrjThumbnailPopupMenu;
  ASSERT_TRUE(vl::test::ServeUntil([&] { return QApplication::activePopupWidget() == popup; }));
  // A picture slide refers to its file: it may become a complex slide, and shows no EXIF item.
  EXPECT_EQ(Shown(*popup), (Items{"ViewThumbnailAction", "ViewFullscreenAction",
                                  "EditThumbnailContentsAction", "EditThumbnailPropertiesAction", "-",
                                  "ZoomMenu", "SwitchesMenu", "-", "DelSlideAction", "DelFileInProjectAction",
                                  "TransformThumbnailToComplexAction", "SaveImageAsConvertedAction",
                                  "AdjustAction", "CropAction", "-", "AddToRepositoryAction"}));
  popup->close();

  // The strip's empty area has the project's menu.
  QWidget* area = strip.viewport();
  const QPoint corner(area->width() - 2, area->height() - 2);
  QContextMenuEvent event(QContextMenuEvent::Mouse, corner, area->mapToGlobal(corner));
  QApplication::sendEvent(area, &event);
  ASSERT_TRUE(vl::test::ServeUntil(
      [&] { return QApplication::activePopupWidget() == form().Popups->ProjectPopupMenu; }));
  EXPECT_EQ(Shown(*form().Popups->ProjectPopupMenu),
            (Items{"RunPrjAction", "OutputPrjAction", "EditPrjSettingsAction", "InsertMenuAction",
                   "InsertComplexAction"}));
}

TEST_F(PopupWindowTest, TheBrowsersEmptyAreaOpensTheAddMenu) {
  QWidget* area = form().FilesView->viewport();
  const QPoint corner(area->width() - 2, area->height() - 2);
  QContextMenuEvent event(QContextMenuEvent::Mouse, corner, area->mapToGlobal(corner));
  QApplication::sendEvent(area, &event);
  QMenu* popup = form().Popups->FilesWindowPopupMenu;
  ASSERT_TRUE(vl::test::ServeUntil([&] { return QApplication::activePopupWidget() == popup; }));
  EXPECT_EQ(Shown(*popup), (Items{"AddAllThumbsAction", "AddThumbnailsAction", "InsertThumbnailsAction"}));
  // Without a project none of them can run.
  for (QAction* item : popup->actions()) EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
  EXPECT_EQ(form().Repository->ListPopupMenu, popup);
  EXPECT_EQ(form().Repository->ItemPopupMenu, form().Popups->SourceThumbnailPopupMenu);
}

}  // namespace

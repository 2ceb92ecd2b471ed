// A template slide that was never opened holds no objects. A double click on it in the strip opens the
// slide editor, as Thumbnail > Edit Contents does, whatever the double click's default view is; the
// slide comes back with its objects and the step can be undone. The previewer, which has nothing to
// show of it, steps over it. Thumbnail > Settings... opens its settings page, as for a complex slide.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "MainWindowFixture.h"
#include "TestEnvironment.h"
#include "editor/app/MainDM_VL.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/frame/EditSlideF_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/OptionsF_VL.h"
#include "editor/pages/EditThumbnailF.h"
#include "editor/project/ProjectDocument_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/ImageNodes_Prj.h"

namespace {

namespace fs = std::filesystem;

class TemplateSlideDoubleClickTest : public MainWindowTest {
 protected:
  // A project of a picture, a template slide stored without objects and a picture, opened.
  TPrjView& OpenProjectWithEmptyTemplate() {
    const fs::path dir = vl::test::MakeTempDir("project");
    for (const char* name : {"a.bmp", "c.bmp"})
      fs::copy_file(vl::test::AppDir() / "Demos" / "About Vellumark" / name, dir / name);
    const fs::path file = dir / "Show.VLP";
    vl::test::WriteFileBytes(file,
                             "[Nodes]\r\nCount=3\r\n\r\n"
                             "[Nodes0]\r\nKind=6\r\nFilePath=\"a.bmp\"\r\nSignature=\"a\"\r\n\r\n"
                             "[Nodes1]\r\nKind=5\r\nSignature=\"Template\"\r\n\r\n"
                             "[Nodes2]\r\nKind=6\r\nFilePath=\"c.bmp\"\r\nSignature=\"c\"\r\n");
    EXPECT_TRUE(session->MainDM().Documents().OpenFile(file.string()));
    TPrjView* view = Form().ProjectView();
    if (view == nullptr) throw std::runtime_error("no project opened");
    return *view;
  }

  // Whether the slide editor opened while the gesture was given or until the wait ran out. The editor
  // is modal: it is seen, then closed as its window is, from inside its own loop.
  static bool SlideEditorOpens(const std::function<void()>& gesture, double waitSeconds) {
    bool editorShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* editor = dynamic_cast<TEditSlideForm*>(QApplication::activeModalWidget());
      if (editor == nullptr) return;
      editorShown = true;
      editor->close();
    });
    watch.start(10);
    gesture();
    if (waitSeconds > 0) vl::test::ServeUntil([&] { return editorShown; }, waitSeconds);
    return editorShown;
  }
};

TEST_F(TemplateSlideDoubleClickTest, ADoubleClickOpensTheSlideEditor) {
  TPrjView& view = OpenProjectWithEmptyTemplate();
  auto* slide = dynamic_cast<TFrameNodeData*>(view.Project().GetItem(1));
  ASSERT_NE(slide, nullptr);
  ASSERT_EQ(slide->GetObjectCount(), 0);
  TVLNodeIconView& item = *view.List().Items(1);
  Click(item);

  EXPECT_TRUE(SlideEditorOpens([&] { DoubleClick(item); }, 10)) << "the slide editor did not open";
  EXPECT_TRUE(dialogs->MessageTexts().empty()) << dialogs->MessageTexts()[0];
  EXPECT_GE(slide->GetObjectCount(), 2);
  EXPECT_TRUE(view.Document().CanUndo());
}

// Selecting it while the previewer follows the selection shows nothing and opens nothing: only a
// person's own double click or View/Play opens the editor.
TEST_F(TemplateSlideDoubleClickTest, SelectingItWithAutoPreviewOpensNoEditor) {
  AcceptPreferences([](TOptionsForm& options) {
    if (!options.AutoPreviewCheckBox->isChecked()) options.AutoPreviewCheckBox->click();
  });
  TPrjView& view = OpenProjectWithEmptyTemplate();
  // The selection previews at once: a modal editor would open, and be seen, within the click.
  EXPECT_FALSE(SlideEditorOpens([&] { Click(*view.List().Items(1)); }, 0))
      << "selecting the slide opened the slide editor";
  EXPECT_EQ(dynamic_cast<TFrameNodeData*>(view.Project().GetItem(1))->GetObjectCount(), 0);
  EXPECT_FALSE(view.Document().CanUndo());
}

// Its settings page comes from the Thumbnail menu of the menu bar; a new caption given there is the
// slide's caption in the strip, and the step can be undone.
TEST_F(TemplateSlideDoubleClickTest, ThumbnailSettingsOpensItsSettingsPage) {
  TPrjView& view = OpenProjectWithEmptyTemplate();
  TVLNodeIconView& item = *view.List().Items(1);
  Click(item);
  ASSERT_TRUE(Form().IsProjectActive());

  QMenuBar* bar = Form().menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                    bar->actionGeometry(Form().ThumbnailMenu->menuAction()).center());
  QMenu* menu = OpenedMenu();
  ASSERT_EQ(menu, Form().ThumbnailMenu);
  const std::vector<std::string> shown = Shown(*menu);
  ASSERT_NE(std::find(shown.begin(), shown.end(), "EditThumbnailPropertiesAction"), shown.end())
      << "Settings... is not shown, or greyed";

  std::string title;
  QTimer person;
  QObject::connect(&person, &QTimer::timeout, [&] {
    auto* page = dynamic_cast<TEditThumbnailForm*>(QApplication::activeModalWidget());
    if (page == nullptr || !page->isVisible()) return;
    person.stop();
    title = page->windowTitle().toStdString();
    page->DBEdit1->selectAll();
    QTest::keyClicks(page->DBEdit1, "Intro");
    page->OKButton->click();
  });
  person.start(10);
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                    menu->actionGeometry(Act(TCommandId::EditThumbnailSettings)).center());
  ASSERT_TRUE(vl::test::ServeUntil([&] { return !title.empty(); }, 10)) << "no settings page opened";

  EXPECT_EQ(title, "Edit Template Slide Settings");
  EXPECT_TRUE(dialogs->MessageTexts().empty()) << dialogs->MessageTexts()[0];
  EXPECT_EQ(view.Project().GetItem(1)->GetSignature(), "Intro");
  EXPECT_EQ(view.List().Items(1)->CaptionText(), "Intro");
  EXPECT_EQ(view.Document().UndoDescription(), "'Thumbnail -> Settings'");
  view.Document().Undo();
  EXPECT_EQ(Form().ProjectView()->Project().GetItem(1)->GetSignature(), "Template");
}

// Next and Previous in the full-screen previewer go from one picture to the other, past the slide.
TEST_F(TemplateSlideDoubleClickTest, ThePreviewersNextAndPreviousStepOverIt) {
  TPrjView& view = OpenProjectWithEmptyTemplate();
  Click(*view.List().Items(0));
  Act(TCommandId::ViewFullscreen)->trigger();
  TViewerActions& viewer = Form().Viewer();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return viewer.HasView(); }, 5));
  viewer.UpdateActionStates();
  ASSERT_TRUE(viewer.ViewNextNodeAction->isEnabled());

  viewer.ViewNextNodeAction->trigger();
  EXPECT_EQ(viewer.Previewer()->Node, view.Project().GetItem(2));
  EXPECT_EQ(view.List().CurrentIndex(), 2);
  viewer.UpdateActionStates();
  EXPECT_FALSE(viewer.ViewNextNodeAction->isEnabled());
  viewer.ViewPrevNodeAction->trigger();
  EXPECT_EQ(viewer.Previewer()->Node, view.Project().GetItem(0));
  viewer.UpdateActionStates();
  EXPECT_FALSE(viewer.ViewPrevNodeAction->isEnabled());

  EXPECT_TRUE(dialogs->MessageTexts().empty()) << dialogs->MessageTexts()[0];
  EXPECT_EQ(dynamic_cast<TFrameNodeData*>(view.Project().GetItem(1))->GetObjectCount(), 0);
  EXPECT_FALSE(view.Document().CanUndo());
}

}  // namespace

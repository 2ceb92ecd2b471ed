// The open project goes or is replaced while the previewer shows one of its slides, docked, floating or
// full screen: every way a person does it leaves the editor running, the previewer lets go of the
// old project's slide, and the next project's slides show in it again.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <tuple>

#include "MainWindowFixture.h"
#include "TestEnvironment.h"
#include "editor/app/MainDM_VL.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/ProjectDocuments_VL.h"
#include "editor/project/ProjectDocument_VL.h"
#include "editor/project/ProjectRecovery_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/PrjDataSaved_Prj.h"

namespace fs = std::filesystem;

namespace {

using vl::viewers::PreviewMode;

enum class TWay { Close, Open, Reopen, New, ReloadChangedOnDisk, RecoveryCopy, Undo, Exit };

struct WayCase {
  const char* Name;
  TWay Way;
  bool ProjectAfter;  // a project is open afterwards
};

void PrintTo(const WayCase& c, std::ostream* os) {
  *os << c.Name;
}

const WayCase kWays[] = {
    {"Close", TWay::Close, false},
    {"Open", TWay::Open, true},
    {"Reopen", TWay::Reopen, true},
    {"NewProject", TWay::New, true},
    {"ReloadChangedOnDisk", TWay::ReloadChangedOnDisk, true},
    {"RecoveryCopy", TWay::RecoveryCopy, true},
    {"UndoWholeProject", TWay::Undo, true},
    {"Exit", TWay::Exit, false},
};

const char* ModeName(PreviewMode mode) {
  switch (mode) {
    case PreviewMode::Docked:
      return "Docked";
    case PreviewMode::Floating:
      return "Floating";
    case PreviewMode::FullScreen:
      return "FullScreen";
    default:
      return "Hidden";
  }
}

class PreviewerProjectGoesTest : public MainWindowTest,
                                 public testing::WithParamInterface<std::tuple<WayCase, PreviewMode>> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // A saved project of the Files tab's four files, and a second project file beside it.
    StripOfAllFiles();
    file = vl::test::MakeTempDir("shows") / "Show.VLP";
    other = file.parent_path() / "Other.VLP";
    dialogs->AnswerFile({true, {file.string()}, 1});
    Act(TCommandId::PrjSaveAs)->trigger();
    ASSERT_TRUE(fs::exists(file));
    fs::copy_file(file, other);
    ASSERT_FALSE(Form().ProjectView()->Document().GetModified());
  }

  TViewerActions& Viewer() { return Form().Viewer(); }
  TPrjListView& Strip() { return Form().ProjectView()->List(); }

  // The slide "b.bmp" of the strip shown in the previewer in the mode, as a person gets there.
  void ShowSlide(PreviewMode mode) {
    TVLNodeIconView& slide = ItemOf(Strip(), "b.bmp");
    ASSERT_NO_FATAL_FAILURE(PreviewInMode(slide, mode));
    ASSERT_EQ(Viewer().Previewer()->Node, slide.NodeData());
    // The previewer offers the next slide: it reads the strip for it.
    Viewer().UpdateActionStates();
    ASSERT_TRUE(mode == PreviewMode::Docked || Viewer().ViewNextNodeAction->isEnabled());
  }

  // The project goes or is replaced the way the case says, as a person does it.
  void Replace(TWay way) {
    TMainForm& form = Form();
    switch (way) {
      case TWay::Close:
        Act(TCommandId::PrjClose)->trigger();
        break;
      case TWay::Open:
        dialogs->AnswerFile({true, {other.string()}, 1});
        Act(TCommandId::PrjOpen)->trigger();
        break;
      case TWay::Reopen: {
        session->MainDM().Documents().Recent().Add(other.string());
        form.FillReopenMenu();
        QAction* first = form.ReopenMenu->actions().value(0);
        ASSERT_NE(first, nullptr);
        first->trigger();
        break;
      }
      case TWay::New:
        Act(TCommandId::PrjNew)->trigger();
        break;
      case TWay::ReloadChangedOnDisk: {
        // Another program writes the project; here the slides are moved and saved, and the user
        // drops these changes for the file as it is now.
        TPrjDataSaved changed;
        changed.LoadFromIniFile(file.string(), true);
        changed.MoveItem(0, 3);
        changed.SaveToIniFile(file.string());
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
        {
          const TProjectEdit edit = form.ProjectView()->Document().Edit("Drag-move within project");
          form.ProjectView()->MoveItem(3, 0);
        }
        dialogs->AnswerMessage(vl::ModalResult::No);  // changed on disk: No reloads it
        Act(TCommandId::PrjSave)->trigger();
        break;
      }
      case TWay::RecoveryCopy: {
        TPrjDataSaved kept;
        kept.LoadFromIniFile(other.string(), true);
        kept.FileName = other.string();
        const TRecoveryCopy copy = WriteRecoveryCopy(kept);
        ASSERT_TRUE(session->MainDM().Documents().OpenRecoveryCopy(copy));
        form.RefreshUI();
        break;
      }
      case TWay::Undo: {
        // A step that puts the whole project back.
        {
          const TProjectEdit edit = form.ProjectView()->Document().Edit("Drag-move within project");
          form.ProjectView()->MoveItem(3, 0);
        }
        form.RefreshUI();
        ASSERT_TRUE(Act(TCommandId::Undo)->isEnabled());
        Act(TCommandId::Undo)->trigger();
        break;
      }
      case TWay::Exit:
        Act(TCommandId::Exit)->trigger();
        break;
    }
    // Whatever was posted meanwhile is served too.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  fs::path file;
  fs::path other;
};

TEST_P(PreviewerProjectGoesTest, ThePreviewerLetsGoOfTheOldSlidesAndShowsTheNewOnes) {
  const auto& [c, mode] = GetParam();
  ShowSlide(mode);
  if (HasFatalFailure()) return;
  const TVLNodeData* shown = Viewer().Previewer()->Node;
  Replace(c.Way);
  if (HasFatalFailure()) return;

  // Nothing of the old project stays in the previewer: not its slide, not the strip it stepped through.
  EXPECT_FALSE(Viewer().HasView() && Viewer().Previewer()->Node == shown);
  EXPECT_FALSE(Viewer().ViewNextNodeAction->isEnabled());
  EXPECT_FALSE(Viewer().ViewPrevNodeAction->isEnabled());
  if (c.Way == TWay::Exit) {
    EXPECT_FALSE(Form().isVisible());
    return;
  }
  ASSERT_EQ(Form().ProjectView() != nullptr, c.ProjectAfter);
  if (!c.ProjectAfter) return;
  if (Strip().Count() == 0) return;  // a new project has no slides to show
  // The project that came shows its slides in the previewer, which steps through them.
  ShowSlide(mode);
}

INSTANTIATE_TEST_SUITE_P(Ways, PreviewerProjectGoesTest,
                         testing::Combine(testing::ValuesIn(kWays),
                                          testing::Values(PreviewMode::Docked, PreviewMode::Floating,
                                                          PreviewMode::FullScreen)),
                         [](const testing::TestParamInfo<std::tuple<WayCase, PreviewMode>>& info) {
                           return std::string(std::get<0>(info.param).Name) +
                                  ModeName(std::get<1>(info.param));
                         });

}  // namespace

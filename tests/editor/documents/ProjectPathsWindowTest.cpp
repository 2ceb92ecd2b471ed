// The main window with a project whose name leads through a linked folder or is relative to the working
// folder: saved, saved elsewhere or copied, its slides keep their own pictures; run or published, it
// finds its pictures and proposes a destination in full.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "LinkedFolderShow.h"
#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/app/MainDM_VL.h"
#include "editor/app/StartUp_VL.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/Preferences_VL.h"
#include "editor/main/ProjectDocuments_VL.h"
#include "editor/project/ProjectDocument_VL.h"
#include "editor/viewers/OutputF_VL.h"
#include "model/MediaPaths.h"

namespace fs = std::filesystem;
using vl::test::LinkedFolderShow;

namespace {

std::unique_ptr<TEditorSession> Start() {
  vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
  return StartEditor();
}

QAction* Act(TMainForm& form, TCommandId id) {
  return form.Actions->Action(id);
}

// The colour in the middle of each slide's thumbnail in the strip, once every thumbnail is made.
std::vector<unsigned> ShownColors(TPrjView& view) {
  EXPECT_TRUE(vl::test::ServeUntil([&] { return !view.IdleWorkActive() && view.ThumbnailsLeft() == 0; }));
  std::vector<unsigned> colors;
  for (int i = 0; i < view.Count(); ++i) {
    const QImage thumbnail = view.View(i).Thumbnail().convertToFormat(QImage::Format_RGB32);
    colors.push_back(
        thumbnail.isNull() ? 0u : thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2) & 0xFFFFFFu);
  }
  return colors;
}

// The media paths a project file stores for its slides and their pictures, as written (read as text:
// loading it would ask the user to find what is missing).
std::vector<std::string> MediaNamedIn(const fs::path& project) {
  std::vector<std::string> named;
  std::istringstream lines(vl::test::ReadFileBytes(project));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (const std::string key : {"FilePath=\"", "NormPictPathName=\""})
      if (line.rfind(key, 0) == 0 && line.size() > key.size())
        named.push_back(line.substr(key.size(), line.size() - key.size() - 1));
  }
  return named;
}

// Runs in another working folder and comes back.
struct WorkingFolder {
  explicit WorkingFolder(const fs::path& folder) : old(fs::current_path()) { fs::current_path(folder); }
  ~WorkingFolder() { fs::current_path(old); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  fs::path old;
};

enum class Step { Save, SaveAs, CopyAndPaste };

// Opened through the link, the slides show the picture the system finds for "../pics/x.bmp"; after
// Save with no change, Save As into another folder, or a copy of the slides pasted and saved, the
// project opened again still shows that picture on every slide, never the one beside the link.
TEST(ProjectPathsWindow, AProjectOpenedThroughALinkedFolderKeepsItsPicturesWhenSavedOrCopied) {
  const struct {
    const char* what;
    Step step;
  } cases[] = {{"Save", Step::Save}, {"Save As", Step::SaveAs}, {"Copy and Paste", Step::CopyAndPaste}};
  const unsigned shown = LinkedFolderShow::kShownColor;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LinkedFolderShow show = vl::test::MakeLinkedFolderShow(vl::test::MakeTempDir("linked"));
    vl::test::ScopedScriptedDialogs dialogs;
    std::unique_ptr<TEditorSession> session = Start();
    TMainForm& form = session->MainForm();
    TProjectDocuments& documents = session->MainDM().Documents();
    ASSERT_TRUE(documents.OpenFile(show.Project().string()));
    ASSERT_EQ(ShownColors(*form.ProjectView()), std::vector<unsigned>(2, shown));

    fs::path saved = show.Project();
    if (c.step == Step::SaveAs) {
      saved = show.Root / "out" / "Show.VLP";
      fs::create_directories(saved.parent_path());
      dialogs->AnswerFile({true, {saved.string()}, 1});
      Act(form, TCommandId::PrjSaveAs)->trigger();
    } else if (c.step == Step::CopyAndPaste) {
      TPrjView& view = *form.ProjectView();
      form.activateWindow();
      view.List().setFocus();
      view.List().SelectItem(0, true, Qt::NoModifier, false);
      view.List().SelectItem(1, false, Qt::NoModifier, false);
      ASSERT_TRUE(vl::test::ServeUntil([&] { return form.IsProjectActive(); }));
      form.RefreshUI();
      Act(form, TCommandId::Copy)->trigger();
      Act(form, TCommandId::Paste)->trigger();
      ASSERT_EQ(view.Count(), 4);
      EXPECT_EQ(ShownColors(view), std::vector<unsigned>(4, shown)) << "as pasted";
      Act(form, TCommandId::PrjSave)->trigger();
    } else {
      Act(form, TCommandId::PrjSave)->trigger();
    }
    ASSERT_TRUE(fs::is_regular_file(saved));
    const int count = form.ProjectView()->Count();
    documents.Handler().DoClose();

    ASSERT_TRUE(documents.OpenFile(saved.string()));
    ASSERT_EQ(form.ProjectView()->Count(), count);
    EXPECT_EQ(ShownColors(*form.ProjectView()), std::vector<unsigned>(count, shown)) << "opened again";
    EXPECT_EQ(dialogs->MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(dialogs->PendingAnswers(), 0u);
  }
}

// The last project, named relative to the working folder as a hand-written preference may name it, is
// held in full once opened: the run publishes a show that finds every picture and sound, and the
// output wizard proposes a destination in full and publishes there.
TEST(ProjectPathsWindow, ALastProjectNamedRelativeToTheWorkingFolderRunsAndPublishes) {
  vl::test::PublishShow show;
  show.Picture("Photo.JPG", 64, 48, 0x336699u, "JPG");
  show.AddImage("Photo.JPG");
  show.Sound("Tune.wav");
  show.AddAudio("Tune.wav");
  show.Save();
  const fs::path project = show.dir / "My show.VLP";
  const WorkingFolder working(show.dir.parent_path());
  const std::string relative = (show.dir.filename() / project.filename()).string();
  {
    vl::test::ScopedScriptedDialogs dialogs;
    std::unique_ptr<TEditorSession> session = Start();
    session->MainDM().Prefs().SetLastProject(relative);
    session->MainDM().Prefs().Save();
  }
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  TMainForm& form = session->MainForm();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return form.ProjectView() != nullptr; }));
  EXPECT_EQ(form.ProjectView()->Document().FileName, project.string());

  // Ctrl+R: the published show names files that are there.
  std::vector<std::string> started;
  form.PreviewRunner = [&](const std::string&, const std::vector<std::string>& arguments) {
    started = arguments;
    return true;
  };
  form.RefreshUI();
  dialogs->AnswerMessage(vl::ModalResult::OK);  // the hint about previewing a range of slides
  Act(form, TCommandId::RunProject)->trigger();
  ASSERT_FALSE(started.empty()) << ::testing::PrintToString(dialogs->MessageTexts());
  const std::vector<std::string> named = MediaNamedIn(started[0]);
  EXPECT_EQ(named.size(), 2u);
  for (const std::string& stored : named) {
    const std::string file = vl::ResolveMediaPath(stored, started[0]);
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  }
  // Nothing was missing: the hint was all there was to say.
  EXPECT_EQ(dialogs->MessageTexts().size(), 1u) << ::testing::PrintToString(dialogs->MessageTexts());

  // Ctrl+O: the wizard proposes the project's folder in full and publishes there when told to go.
  std::optional<std::string> proposed;
  bool went = false;
  QTimer::singleShot(0, [&] {
    auto* wizard = dynamic_cast<TOutputForm*>(QApplication::activeModalWidget());
    if (wizard == nullptr) return;
    proposed = wizard->DestPathEdit->text().toStdString();
    dialogs->AnswerMessage(vl::ModalResult::Yes);  // create the folder
    dialogs->AnswerMessage(vl::ModalResult::OK);   // the notice about the processed pictures
    went = wizard->GoButtonClick();
    wizard->close();
  });
  Act(form, TCommandId::OutputPrj)->trigger();
  ASSERT_TRUE(proposed.has_value()) << "no wizard";
  EXPECT_EQ(*proposed, (show.dir / "My show").string());
  EXPECT_TRUE(went) << ::testing::PrintToString(dialogs->MessageTexts());
  EXPECT_TRUE(fs::is_directory(show.dir / "My show"));
}

}  // namespace

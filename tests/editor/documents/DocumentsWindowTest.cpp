// The main window with projects: the strip panel, the File and Edit commands, the last project
// opened at the next start (and nothing when its file is gone), and closing with unsaved changes.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <filesystem>

#include "DamagedProjects.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/app/MainDM_VL.h"
#include "editor/app/StartUp_VL.h"
#include "editor/base/EditorApplication.h"
#include "editor/base/JobLog_Prj.h"
#include "editor/base/StatusBar_Prj.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/browsers/Repository_VL.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/OptionsF_VL.h"
#include "editor/main/Preferences_VL.h"
#include "editor/main/ProjectDocuments_VL.h"
#include "editor/project/ProjectDocument_VL.h"
#include "editor/project/ProjectRecovery_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/gfx/Utils_VL.h"

namespace fs = std::filesystem;

namespace {

// Overwrites Config.dat in the application folder with a [Div] section that sets ShowSplash to 0,
// before the session starts. Each test therefore begins from the same configuration file, whatever
// an earlier test or session left there.
std::unique_ptr<TEditorSession> Start() {
  vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
  return StartEditor();
}

// Serves the event loop until everything posted so far has been handled: a marker posted now
// arrives after it.
void ServePosted() {
  // Posted events of equal priority are delivered in the order they were posted. Once the marker's
  // own event has been seen, every event posted before this call has been handled too.
  struct Marker : QObject {
    bool seen = false;
    // Any event sent to the marker, whatever its type, sets the flag. The assignment's value,
    // true, reports the event as handled.
    bool event(QEvent*) override { return seen = true; }
  } marker;
  // The event is created with new because QCoreApplication::postEvent takes ownership of it and
  // deletes it once it has been delivered.
  QCoreApplication::postEvent(&marker, new QEvent(QEvent::User));
  // A fatal gtest assertion in a void helper returns only from the helper. The calling test goes
  // on unless it checks for fatal failures itself.
  ASSERT_TRUE(vl::test::ServeUntil([&] { return marker.seen; }));
}

// Looks up the QAction bound to a command through the form's action list. Tests trigger it as a
// menu item or shortcut would, and read its enabled state, visibility and caption.
QAction* Act(TMainForm& form, TCommandId id) {
  return form.Actions->Action(id);
}

// With no project open, the slide-show panel is hidden and Save and the project-window toggle are
// disabled. New opens a view whose list sits inside the panel, ViewProjectWindow toggles the
// panel, and Close removes the view and disables Close again.
TEST(DocumentsWindow, NewShowsTheStripAndCloseHidesIt) {
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  TMainForm& form = session->MainForm();
  EXPECT_FALSE(form.SlideShowPanel->isVisible());
  EXPECT_FALSE(Act(form, TCommandId::PrjSave)->isEnabled());
  EXPECT_FALSE(Act(form, TCommandId::ViewProjectWindow)->isEnabled());

  Act(form, TCommandId::PrjNew)->trigger();
  ASSERT_NE(form.ProjectView(), nullptr);
  EXPECT_TRUE(form.SlideShowPanel->isVisible());
  // The strip's list must be parented somewhere under the panel, not only exist, for the panel's
  // visibility to govern it.
  EXPECT_TRUE(form.SlideShowPanel->isAncestorOf(&form.ProjectView()->List()));
  EXPECT_EQ(form.windowTitle(), "Vellumark - (unnamed project)");
  // The command's name is streamed into the failure message, so a failure says which of the four
  // commands stayed disabled.
  for (TCommandId id :
       {TCommandId::PrjSave, TCommandId::PrjSaveAs, TCommandId::PrjClose, TCommandId::ViewProjectWindow})
    EXPECT_TRUE(Act(form, id)->isEnabled()) << Command(id).Name;

  Act(form, TCommandId::ViewProjectWindow)->trigger();
  EXPECT_FALSE(form.SlideShowPanel->isVisible());
  Act(form, TCommandId::ViewProjectWindow)->trigger();
  EXPECT_TRUE(form.SlideShowPanel->isVisible());

  Act(form, TCommandId::PrjClose)->trigger();
  EXPECT_EQ(form.ProjectView(), nullptr);
  EXPECT_FALSE(form.SlideShowPanel->isVisible());
  EXPECT_EQ(form.windowTitle(), "Vellumark");
  EXPECT_FALSE(Act(form, TCommandId::PrjClose)->isEnabled());
  // ScopedScriptedDialogs records every dialog shown. Zero here means neither New nor Close asked
  // anything of the user.
  EXPECT_EQ(dialogs->Recorded().size(), 0u);
}

TEST(DocumentsWindow, UndoIsCaptionedWithTheStepAndPutsTheProjectBack) {
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  TMainForm& form = session->MainForm();
  // The sample project is copied into a fresh temporary folder, so the test may change it.
  // OpenFile reports success with true.
  ASSERT_TRUE(session->MainDM().Documents().OpenFile(
      vl::test::CopySampleProject(vl::test::MakeTempDir("undo")).string()));
  // Action states and captions are read only after RefreshUI, which the test calls itself after a
  // change made outside a command.
  form.RefreshUI();
  TPrjView& view = *form.ProjectView();
  EXPECT_FALSE(Act(form, TCommandId::Undo)->isEnabled());
  // The slide count is kept so that after Undo the project can be compared with its state before
  // the move.
  const int count = view.Count();
  {
    // The block bounds the TProjectEdit's life. The move made while it lives becomes the undo step
    // with this caption, as the Undo text checked below shows.
    const TProjectEdit edit = view.Document().Edit("Drag-move within project");
    view.MoveItem(0, 2);
  }
  form.RefreshUI();
  EXPECT_TRUE(Act(form, TCommandId::Undo)->isEnabled());
  // The caption puts the step's name in single quotes after "&Undo". The ampersand marks the menu
  // mnemonic, as usual in Qt.
  EXPECT_EQ(Act(form, TCommandId::Undo)->text(), "&Undo 'Drag-move within project'");

  Act(form, TCommandId::Undo)->trigger();
  ASSERT_EQ(form.ProjectView()->Count(), count);
  // The first slide of the sample is a menu. The move had carried it to index 2, so finding it
  // back at 0 shows the whole move was undone.
  EXPECT_EQ(form.ProjectView()->Project().GetItem(0)->GetKind(), TVLNodeData::KindMenu);
  // Only one step was recorded, so once it is undone nothing remains to undo.
  EXPECT_FALSE(Act(form, TCommandId::Undo)->isEnabled());
}

TEST(DocumentsWindow, SelectedFilesBecomeSlidesWithOneUndoStep) {
  const fs::path demo = vl::test::AppDir() / "Demos" / "About Vellumark";
  const fs::path sample = vl::test::CopySampleProject(demo);
  // The copy brings the demo's pictures along with the project file. Removing the project file
  // leaves the three pictures that the Files tab is expected to list.
  fs::remove(sample);  // the three pictures only
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  TMainForm& form = session->MainForm();
  TFilesView& files = *form.FilesView;
  // Both the listing and the thumbnail making must be finished before the selection can be turned
  // into slides.
  ASSERT_TRUE(vl::test::ServeUntil([&] { return files.Count() == 3 && files.FinderHandler().FilesReady(); }));
  Act(form, TCommandId::PrjNew)->trigger();
  // Activating the window and focusing the Files view make it the active browser. Its selection is
  // what AddThumbnails adds.
  form.activateWindow();
  files.setFocus();
  files.SelectItem(0, true, Qt::NoModifier, false);
  // Ctrl held on the second pick adds item 2 to the selection rather than replacing item 0.
  files.SelectItem(2, false, Qt::ControlModifier, false);
  ASSERT_TRUE(vl::test::ServeUntil([&] { return form.IsBrowserActive(); }));
  form.RefreshUI();
  // DelSlide works on the strip. It is hidden while a browser, not the project, is active.
  EXPECT_FALSE(Act(form, TCommandId::DelSlide)->isVisible());
  ASSERT_TRUE(Act(form, TCommandId::AddThumbnails)->isEnabled());
  Act(form, TCommandId::AddThumbnails)->trigger();
  TPrjView& view = *form.ProjectView();
  // Two selected files give exactly two slides in the new, empty project.
  ASSERT_EQ(view.Count(), 2);
  // Both slides were added under one caption, and a single Undo empties the project again, so the
  // two additions form one step.
  EXPECT_EQ(Act(form, TCommandId::Undo)->text(), "&Undo 'Project -> Add Selected Thumbnails'");
  Act(form, TCommandId::Undo)->trigger();
  EXPECT_EQ(form.ProjectView()->Count(), 0);
  EXPECT_EQ(dialogs->Recorded().size(), 0u);
}

TEST(DocumentsWindow, ASlideGoesToTheRepositoryAndComesBackFromIt) {
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  TMainForm& form = session->MainForm();
  // Adding from a browser waits while the Files tab makes its thumbnails.
  ASSERT_TRUE(vl::test::ServeUntil(
      [&] { return !form.FilesView->Folder().empty() && form.FilesView->FinderHandler().FilesReady(); }));
  ASSERT_TRUE(session->MainDM().Documents().OpenFile(
      vl::test::CopySampleProject(vl::test::MakeTempDir("repo")).string()));
  TPrjView& view = *form.ProjectView();
  form.activateWindow();
  view.List().setFocus();
  // Slide 1 of the strip is selected; the command then sends this selection to the repository.
  view.List().SelectItem(1, true, Qt::NoModifier, false);
  ASSERT_TRUE(vl::test::ServeUntil([&] { return form.IsProjectActive(); }));
  form.RefreshUI();
  ASSERT_TRUE(Act(form, TCommandId::AddToRepository)->isEnabled());
  Act(form, TCommandId::AddToRepository)->trigger();
  // Slide 1 went in as the only entry of the repository.
  ASSERT_EQ(form.Repository->Count(), 1);

  // Switching the browser tab to the repository makes its selection, not the Files tab's, feed
  // AddThumbnails.
  form.BrowsersPageControl->setCurrentWidget(form.RepositoryTabSheet);
  form.Repository->setFocus();
  form.Repository->SelectItem(0, true, Qt::NoModifier, false);
  ASSERT_TRUE(vl::test::ServeUntil([&] { return form.IsBrowserActive(); }));
  form.RefreshUI();
  ASSERT_TRUE(Act(form, TCommandId::AddThumbnails)->isEnabled());
  Act(form, TCommandId::AddThumbnails)->trigger();
  // The sample has five slides. The one from the repository is appended at index 5 and carries the
  // signature of slide 1, which the copy test below shows is "Sunrise".
  ASSERT_EQ(view.Count(), 6);
  EXPECT_EQ(view.Project().GetItem(5)->GetSignature(), "Sunrise");
  EXPECT_EQ(dialogs->Recorded().size(), 0u);
}

TEST(DocumentsWindow, CopyPasteAndCutInTheStrip) {
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  TMainForm& form = session->MainForm();
  ASSERT_TRUE(session->MainDM().Documents().OpenFile(
      vl::test::CopySampleProject(vl::test::MakeTempDir("clip")).string()));
  TPrjView& view = *form.ProjectView();
  form.activateWindow();
  view.List().setFocus();
  view.List().SelectItem(1, true, Qt::NoModifier, false);
  ASSERT_TRUE(vl::test::ServeUntil([&] { return form.IsProjectActive(); }));
  form.RefreshUI();
  ASSERT_TRUE(Act(form, TCommandId::Copy)->isEnabled());
  Act(form, TCommandId::Copy)->trigger();
  ASSERT_TRUE(Act(form, TCommandId::Paste)->isEnabled());
  // Paste inserts after the selected slide: the copy of slide 1 lands at index 2 and becomes the
  // only selection.
  Act(form, TCommandId::Paste)->trigger();
  ASSERT_EQ(view.Count(), 6);
  EXPECT_EQ(view.Project().GetItem(2)->GetSignature(), "Sunrise");
  EXPECT_EQ(view.SelectedIndexes(), std::vector<int>{2});
  EXPECT_EQ(Act(form, TCommandId::Undo)->text(), "&Undo 'Project -> Paste'");

  // Cut removes the selected, just pasted slide: 6 becomes 5. Its undo caption names the thumbnail
  // rather than the project.
  Act(form, TCommandId::Cut)->trigger();
  ASSERT_EQ(view.Count(), 5);
  EXPECT_EQ(Act(form, TCommandId::Undo)->text(), "&Undo 'Thumbnail -> Cut'");
  // Undoing the cut brings the count back to 6.
  Act(form, TCommandId::Undo)->trigger();
  EXPECT_EQ(form.ProjectView()->Count(), 6);
  EXPECT_EQ(dialogs->Recorded().size(), 0u);
}

// A slide pasted onto a row below the one in view is scrolled to, as well as selected.
TEST(DocumentsWindow, APastedSlideOutOfViewIsScrolledTo) {
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  TMainForm& form = session->MainForm();
  ASSERT_TRUE(session->MainDM().Documents().OpenFile(
      vl::test::CopySampleProject(vl::test::MakeTempDir("clip")).string()));
  TPrjView& view = *form.ProjectView();
  // With one slide per row, each slide takes its own row and the strip shows only one row at a
  // time. Slide 2 therefore starts out of view.
  view.SetSlidesPerRow(1);  // a row each: the strip shows one of them
  form.activateWindow();
  view.List().setFocus();
  view.List().SelectItem(1, true, Qt::NoModifier, true);
  ASSERT_TRUE(vl::test::ServeUntil([&] { return form.IsProjectActive(); }));
  form.RefreshUI();
  // Maps the item's top-left corner into viewport coordinates. Counts the slide as in view only
  // when its whole rectangle lies inside the viewport; a partly shown slide counts as out of view.
  const auto inView = [&](int index) {
    const QWidget& item = *view.List().Items(index);
    const QRect shown(item.mapTo(view.List().viewport(), QPoint(0, 0)), item.size());
    return view.List().viewport()->rect().contains(shown);
  };
  // These preconditions make the later check meaningful: slide 2 is hidden before the paste, so
  // being in view afterwards means the strip scrolled.
  ASSERT_TRUE(inView(1));
  ASSERT_FALSE(inView(2));
  Act(form, TCommandId::Copy)->trigger();
  Act(form, TCommandId::Paste)->trigger();
  ASSERT_EQ(view.Count(), 6);
  EXPECT_EQ(view.SelectedIndexes(), std::vector<int>{2});
  EXPECT_TRUE(inView(2));
  EXPECT_EQ(dialogs->Recorded().size(), 0u);
}

TEST(DocumentsWindow, CopyingSlidesLeavesTheProjectUnmodified) {
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  TMainForm& form = session->MainForm();
  // Every kind of slide of the sample: index, picture and complex slides, with text and pictures.
  ASSERT_TRUE(session->MainDM().Documents().OpenFile(
      vl::test::CopySampleProject(vl::test::MakeTempDir("copy")).string()));
  TPrjView& view = *form.ProjectView();
  form.activateWindow();
  view.List().setFocus();
  // Every slide is added to the selection, so the copy covers each kind of slide in the sample.
  for (int i = 0; i < view.Count(); ++i) view.List().SelectItem(i, false, Qt::NoModifier, false);
  ASSERT_TRUE(vl::test::ServeUntil([&] { return form.IsProjectActive(); }));
  // Served before reading the status bar, so that any update of it already posted has landed.
  ServePosted();
  ASSERT_FALSE(view.Document().GetModified());
  // An empty modified panel is what the status bar shows for an unmodified project.
  ASSERT_EQ(form.StatusBar->ModifiedPanel->text(), "");
  form.RefreshUI();

  Act(form, TCommandId::Copy)->trigger();
  // Served again after Copy, so a modified flag raised through a posted event would already show.
  ServePosted();
  EXPECT_FALSE(view.Document().GetModified()) << "a copy changes nothing in the project";
  EXPECT_EQ(form.StatusBar->ModifiedPanel->text(), "");
  // The handler's dirty flag is checked apart from the document's own modified flag. Neither may
  // be raised by a copy.
  EXPECT_FALSE(session->MainDM().Documents().Handler().IsDirty());
  EXPECT_EQ(dialogs->Recorded().size(), 0u);
}

TEST(DocumentsWindow, AProjectWithAnIllegalNodeCountIsNotOpenedAndTheEditorSaysSo) {
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  TMainForm& form = session->MainForm();
  // The damaged file is copied into a fresh folder, so the path in the message is one the test
  // knows.
  const fs::path file = vl::test::MakeTempDir("count") / "Huge.VLP";
  fs::copy_file(vl::test::DataDir() / "project" / "HugeCount.VLP", file);
  // The job log is pointed at a known file in the application folder, so the test can read what
  // was logged.
  PrjJobLog().FileName = (vl::test::AppDir() / "JobLog.txt").string();
  std::string message;
  try {
    // OpenFile is expected to throw. Reaching the next line means the project was opened.
    session->MainDM().Documents().OpenFile(file.string());
    ADD_FAILURE() << "the project opened";
  } catch (const std::exception& e) {
    message = e.what();
    // As the event loop reports it: said to the user, and logged as the file's fault.
    dialogs->AnswerMessage(vl::ModalResult::OK);
    // The caught exception is handed to the same reporting that the event loop uses. The log and
    // dialog checks below rest on that path.
    ReportLoopException(std::current_exception());
  }
  const std::string log = vl::test::ReadFileBytes(vl::test::AppDir() / "JobLog.txt");
  // The log must classify the refusal as the file's fault, and must not contain the generic line
  // for an unhandled exception.
  EXPECT_NE(log.find("Action: File refused: The project"), std::string::npos) << log;
  EXPECT_EQ(log.find("Unhandled exception"), std::string::npos) << log;
  EXPECT_TRUE(message.starts_with("The project \"" + file.string() +
                                  "\" was not opened, and no project is open now."))
      << message;
  // The message quotes the count read from the file, so the user sees what is wrong with it.
  EXPECT_NE(message.find("Illegal node count 2000000000"), std::string::npos) << message;
  EXPECT_EQ(message.find("Terminating program"), std::string::npos) << message;
  ServePosted();
  EXPECT_EQ(form.ProjectView(), nullptr);
  EXPECT_EQ(form.StatusBar->ModifiedPanel->text(), "") << "nothing is open, so nothing is modified";
  // Exactly one message, of the Error kind, was shown for the refused file.
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_EQ(dialogs->Recorded()[0].message.kind, vl::MsgKind::Error);
}

// A damaged project is the file's fault: the editor says which file, what is wrong with it and that
// it was not opened, never that the program failed, and the project that was open stays as it was.
TEST(DocumentsWindow, ADamagedProjectIsNotOpenedAndTheOpenProjectStays) {
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  TMainForm& form = session->MainForm();
  const std::string open = vl::test::CopySampleProject(vl::test::MakeTempDir("open")).string();
  ASSERT_TRUE(session->MainDM().Documents().OpenFile(open));
  TPrjView* view = form.ProjectView();
  ASSERT_NE(view, nullptr);
  const int slides = view->Count();
  {
    const TProjectEdit edit = view->Document().Edit("Drag-move within project");
    view->MoveItem(0, 1);
  }
  // The window title is captured before the attempts, to check that no failed open changes it.
  const std::string title = form.windowTitle().toStdString();
  // Each case gives a damaged file's name and the problem text that the message must quote for it.
  for (const vl::test::DamagedProject& c : vl::test::DamagedProjects()) {
    SCOPED_TRACE(c.file);
    const std::string file = vl::test::DamagedProjectFile(c.file).string();
    // Before each attempt, the prompt to save the modified project is answered No. That is the
    // only dialog each case may show.
    dialogs->AnswerMessage(vl::ModalResult::No);  // Save changes? No: the open may drop them
    std::string message;
    try {
      session->MainDM().Documents().OpenFile(file);
      ADD_FAILURE() << "the project opened";
    } catch (const std::exception& e) {
      message = e.what();
    }
    // The message has two parts, split by a blank line: first that nothing changed, then which
    // file is damaged and how.
    EXPECT_EQ(message, "The project \"" + file +
                           "\" was not opened; the project that was open stays open.\r\n\r\n" +
                           "The project file \"" + file + "\" is damaged: " + c.problem + ".");
    EXPECT_FALSE(vl::test::SaysProgramError(message)) << message;
    ServePosted();
    // The same view pointer means the open project was neither replaced nor rebuilt by the failed
    // open.
    ASSERT_EQ(form.ProjectView(), view);
    EXPECT_EQ(view->Document().FileName, open);
    EXPECT_EQ(view->Count(), slides);
    EXPECT_TRUE(view->Document().GetModified()) << "the unsaved edit is kept";
    EXPECT_EQ(form.windowTitle().toStdString(), title);
  }
  // Nothing was asked but whether to save the changes.
  EXPECT_EQ(dialogs->Recorded().size(), vl::test::DamagedProjects().size());
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

TEST(DocumentsWindow, ANewThumbnailSizeRebuildsTheStripFromTheNodesInMemory) {
  // Runs once with the modified flag cleared and once with it set, each in a fresh session.
  for (const bool modified : {false, true}) {
    vl::test::ScopedScriptedDialogs dialogs;
    std::unique_ptr<TEditorSession> session = Start();
    TMainForm& form = session->MainForm();
    ASSERT_TRUE(session->MainDM().Documents().OpenFile(
        vl::test::CopySampleProject(vl::test::MakeTempDir("size")).string()));
    TPrjView& view = *form.ProjectView();
    // A change that lives only in memory must survive the rebuild.
    view.MoveItem(0, 2);
    // The flag is set after the move. In the false case, the in-memory change carries no flag, so
    // only a rebuild from the nodes in memory keeps it.
    view.Document().SetModified(modified);
    const int count = view.Count();
    // The thumbnail size goes to 320 by 240, and the form is told the look changed, which rebuilds
    // the strip.
    session->MainDM().Prefs().SetThumbnailSize({320, 240});
    form.ThumbnailLookChanged();
    ASSERT_EQ(view.Count(), count);
    EXPECT_EQ(view.Project().GetItem(2)->GetKind(), TVLNodeData::KindMenu);
    // Every thumbnail widget is at least as wide as the new size, so each one was rebuilt.
    for (int i = 0; i < count; ++i) EXPECT_GE(view.View(i).width(), 320) << i;
    // The rebuild leaves the modified flag exactly as it found it.
    EXPECT_EQ(view.Document().GetModified(), modified);
    EXPECT_EQ(dialogs->Recorded().size(), 0u);
  }
}

TEST(DocumentsWindow, TheLastProjectOpensAtTheNextStart) {
  const fs::path file = vl::test::CopySampleProject(vl::test::MakeTempDir("last"));
  {
    vl::test::ScopedScriptedDialogs dialogs;
    std::unique_ptr<TEditorSession> session = Start();
    ASSERT_TRUE(session->MainDM().Documents().OpenFile(file.string()));
    session->MainForm().close();
  }
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  // Served before checking, so that work queued during start-up has run.
  ServePosted();
  TPrjView* view = session->MainForm().ProjectView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Document().FileName, file.string());
  // The title names only the file's last path element, in quotes.
  EXPECT_EQ(session->MainForm().windowTitle(), "Vellumark - \"Sample.VLP\"");
  EXPECT_EQ(session->MainDM().Documents().Recent().Items().front(), file.string());
  EXPECT_EQ(dialogs->Recorded().size(), 0u);
}

TEST(DocumentsWindow, AMissingLastProjectOpensNeitherItNorANewOne) {
  const fs::path file = vl::test::CopySampleProject(vl::test::MakeTempDir("gone"));
  {
    vl::test::ScopedScriptedDialogs dialogs;
    std::unique_ptr<TEditorSession> session = Start();
    // The option to create an empty project at start is turned on, so the second start proves that
    // a missing last project yields nothing, even with that option set.
    session->MainDM().Prefs().Form().AutoCreateEmptyPrjAtStartupCheckBox->setChecked(true);
    ASSERT_TRUE(session->MainDM().Documents().OpenFile(file.string()));
    session->MainForm().close();
  }
  // The project file is removed between the two sessions, so the second start finds its last
  // project gone.
  fs::remove(file);
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  ServePosted();
  EXPECT_EQ(session->MainForm().ProjectView(), nullptr);
  EXPECT_EQ(dialogs->Recorded().size(), 0u);
}

TEST(DocumentsWindow, ANewProjectAtStartWhenAskedFor) {
  {
    vl::test::ScopedScriptedDialogs dialogs;
    std::unique_ptr<TEditorSession> session = Start();
    // The option set and the window closed in the first session must carry over to the second
    // start.
    session->MainDM().Prefs().Form().AutoCreateEmptyPrjAtStartupCheckBox->setChecked(true);
    session->MainForm().close();
  }
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  ServePosted();
  ASSERT_NE(session->MainForm().ProjectView(), nullptr);
  // An empty file name marks a new, unnamed project rather than a reopened one.
  EXPECT_TRUE(session->MainForm().ProjectView()->Document().FileName.empty());
}

TEST(DocumentsWindow, ClosingTheWindowOffersToSaveAndCancelKeepsItOpen) {
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  TMainForm& form = session->MainForm();
  ASSERT_TRUE(session->MainDM().Documents().OpenFile(
      vl::test::CopySampleProject(vl::test::MakeTempDir("closing")).string()));
  // The modified flag makes closing the window ask whether to save.
  form.ProjectView()->Document().SetModified(true);
  // Cancel on the save prompt makes close return false. The window stays visible and the project
  // stays open.
  dialogs->AnswerMessage(vl::ModalResult::Cancel);
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  ASSERT_NE(form.ProjectView(), nullptr);

  // No discards the changes. The close succeeds and the project view is gone.
  dialogs->AnswerMessage(vl::ModalResult::No);
  EXPECT_TRUE(form.close());
  EXPECT_EQ(form.ProjectView(), nullptr);
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

// A recovery copy that the next start opens: the title says it is recovered, Save asks where
// (proposing the project it came from), the last project stays the original one, and the copy goes
// once it has been saved elsewhere or declined.
TEST(DocumentsWindow, ARecoveredProjectSaysSoAsksWhereToSaveAndItsCopyGoesOnceDecided) {
  const struct {
    const char* name;
    bool save;  // else declined when the window closes
  } cases[] = {{"saved over the original", true}, {"declined when the window closes", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = vl::test::CopySampleProject(vl::test::MakeTempDir("recovered"));
    const std::string original = vl::test::ReadFileBytes(file);
    // Loads the sample and sets FileName to it, so the recovery copy records where it came from.
    // The move makes the copy differ from the file.
    TPrjDataSaved project;
    project.LoadFromIniFile(file.string(), true);
    project.FileName = file.string();
    project.MoveItem(0, 2);
    const int movedKind = project.GetItem(2)->GetKind();
    const TRecoveryCopy copy = WriteRecoveryCopy(project);

    vl::test::ScopedScriptedDialogs dialogs;
    // Queued before Start, because the start-up offer to open the recovery copy is asked while the
    // session starts. Yes accepts that offer.
    dialogs->AnswerMessage(vl::ModalResult::Yes);
    std::unique_ptr<TEditorSession> session = Start();
    ServePosted();
    TMainForm& form = session->MainForm();
    ASSERT_NE(form.ProjectView(), nullptr);
    EXPECT_EQ(form.windowTitle(), "Vellumark - \"Sample.VLP\" (recovered)");
    EXPECT_TRUE(form.ProjectView()->Document().GetModified());
    // The recovery copy's own path must never appear among the recent projects.
    for (const std::string& recent : session->MainDM().Documents().Recent().Items())
      EXPECT_NE(recent, copy.File);

    if (c.save) {
      // The save dialog is answered with the original file's path, and the following OK confirms
      // replacing it.
      dialogs->AnswerFile({true, {file.string()}, 1});
      dialogs->AnswerMessage(vl::ModalResult::OK);  // replace the original
      Act(form, TCommandId::PrjSave)->trigger();
      const std::vector<vl::test::RecordedDialog> shown = dialogs->Recorded();
      // Three dialogs in all: the start-up offer, the save dialog and the confirmation to replace
      // the file.
      ASSERT_EQ(shown.size(), 3u);
      EXPECT_EQ(shown[1].what, "save");
      // The save dialog proposes the original file's name and opens in that file's folder.
      EXPECT_EQ(shown[1].file.fileName, file.string());
      EXPECT_EQ(shown[1].file.initialDir, file.parent_path().string());
      EXPECT_EQ(form.windowTitle(), "Vellumark - \"Sample.VLP\"");
      EXPECT_FALSE(form.ProjectView()->Document().GetModified());
      TPrjDataSaved saved;
      saved.LoadFromIniFile(file.string(), true);
      // The moved slide is found at index 2 of the saved file, so the recovered edit was written.
      EXPECT_EQ(saved.GetItem(2)->GetKind(), movedKind);
      // Once the copy has been saved over the original, its folder is removed.
      EXPECT_FALSE(fs::exists(fs::path(copy.File).parent_path()));
      // The project is at home now: Save writes it without a question, and closing asks nothing.
      Act(form, TCommandId::PrjSave)->trigger();
      // The second Save writes without a question, so the number of recorded dialogs stays at
      // three.
      EXPECT_EQ(dialogs->Recorded().size(), 3u);
    } else {
      // In the declined case, the save prompt on closing is answered No, so the original file is
      // left alone.
      dialogs->AnswerMessage(vl::ModalResult::No);  // save changes?
    }
    EXPECT_TRUE(form.close());
    // The last project remembered is the original file, never the recovery copy.
    EXPECT_EQ(session->MainDM().Prefs().LastProject(), file.string());
    if (!c.save) {
      EXPECT_EQ(vl::test::ReadFileBytes(file), original);
    }
    EXPECT_FALSE(fs::exists(fs::path(copy.File).parent_path()));
    // No recovery copy is left for the next start to offer.
    EXPECT_TRUE(PendingRecoveryCopies().empty());
    EXPECT_EQ(dialogs->PendingAnswers(), 0u);
  }
}

TEST(DocumentsWindow, TheReopenMenuListsRecentProjects) {
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  TMainForm& form = session->MainForm();
  const fs::path file = vl::test::CopySampleProject(vl::test::MakeTempDir("reopen"));
  // The copied project becomes the one entry of the recent list before the menu is filled.
  session->MainDM().Documents().Recent().Add(file.string());
  form.FillReopenMenu();
  const QList<QAction*> items = form.ReopenMenu->actions();
  // The one recent entry comes first, followed by the two list commands.
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[1]->text(), "&Clear List");
  EXPECT_EQ(items[2]->text(), "&Remove Obsolete");
  // Triggering the recent entry opens that project.
  items[0]->trigger();
  ASSERT_NE(form.ProjectView(), nullptr);
  EXPECT_EQ(form.ProjectView()->Document().FileName, file.string());
}

// Every file dialog opens beside the work: in the Files tab's folder while the project was never saved
// (not in the folder the program was started from), in the project's folder once it has one.
TEST(DocumentsWindow, FileDialogsStartInTheFilesTabsFolderThenInTheProjectsFolder) {
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  TMainForm& form = session->MainForm();
  const fs::path camera = vl::test::MakeTempDir("camera"), shows = vl::test::MakeTempDir("shows");
  // The Files tab is moved to the camera folder; dialogs for a project that was never saved are
  // expected to start there.
  ASSERT_TRUE(form.GoToFolder(camera.string()));
  Act(form, TCommandId::PrjNew)->trigger();
  ASSERT_NE(form.ProjectView(), nullptr);

  // Each empty answer cancels its dialog. Only the folder where the dialog started is recorded.
  dialogs->AnswerFile({});
  Act(form, TCommandId::PrjSaveAs)->trigger();
  dialogs->AnswerFile({});
  std::string chosen;
  // ChooseFile with empty arguments records an "open" dialog, which follows the same
  // starting-folder rule.
  TVLUtils::ChooseFile("", "", chosen);  // a Browse button of a field that is still empty
  // This Save As is accepted, so from here on the project has a folder: shows.
  dialogs->AnswerFile({true, {(shows / "Holiday.VLP").string()}, 1});
  Act(form, TCommandId::PrjSaveAs)->trigger();
  ASSERT_EQ(form.ProjectView()->Document().FileName, (shows / "Holiday.VLP").string());
  dialogs->AnswerFile({});
  Act(form, TCommandId::PrjSaveAs)->trigger();
  dialogs->AnswerFile({});
  TVLUtils::ChooseFile("", "", chosen);
  dialogs->AnswerFile({});
  Act(form, TCommandId::PrjOpen)->trigger();

  // Collects each open and save dialog, in order, as its kind followed by its starting folder.
  std::vector<std::string> starts;
  for (const vl::test::RecordedDialog& dialog : dialogs->Recorded())
    if (dialog.what == "open" || dialog.what == "save")
      starts.push_back(dialog.what + " " + dialog.file.initialDir);
  // The first three dialogs come before the project has a folder and start in camera. The last
  // three start in shows, where it was saved.
  const std::vector<std::string> expected{"save " + camera.string(), "open " + camera.string(),
                                          "save " + camera.string(), "save " + shows.string(),
                                          "open " + shows.string(),  "open " + shows.string()};
  EXPECT_EQ(starts, expected);
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

// Save As after a fault opens where the project belongs, not in the Files tab's folder: after a save
// into a folder that has gone, in the nearest folder of its path that is still there; for a recovered
// project that was never saved, in the Files tab's folder rather than the hidden recovery folder.
TEST(DocumentsWindow, SaveAsAfterAFaultStartsBesideTheProject) {
  const fs::path camera = vl::test::MakeTempDir("camera"), shows = vl::test::MakeTempDir("shows");
  const struct {
    const char* what;
    bool recovered;  // else saved into a folder that went
    fs::path expected;
  } cases[] = {{"a save into a folder that has gone", false, shows},
               {"a recovered project never saved", true, camera}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vl::test::ScopedScriptedDialogs dialogs;
    if (c.recovered) {
      // The unsaved project is written as a recovery copy with no original file, so the next start
      // offers it.
      TPrjDataSaved unsaved;  // a new project, never saved, with its changes kept when the editor stopped
      unsaved.SetModified(true);
      WriteRecoveryCopy(unsaved);
      dialogs->AnswerMessage(vl::ModalResult::Yes);  // open the recovered copy
    }
    std::unique_ptr<TEditorSession> session = Start();
    ServePosted();
    TMainForm& form = session->MainForm();
    // The Files tab is set to camera. This is the folder expected for the recovered project, which
    // has no folder of its own.
    ASSERT_TRUE(form.GoToFolder(camera.string()));
    if (!c.recovered) {
      // The project sits two levels down. Removing shows/Trip takes both levels, so shows is the
      // nearest folder of its path that is still there.
      const fs::path trip = shows / "Trip" / "Day 1";
      fs::create_directories(trip);
      const fs::path file = vl::test::CopySampleProject(trip);
      ASSERT_TRUE(session->MainDM().Documents().OpenFile(file.string()));
      form.ProjectView()->Document().SetModified(true);
      fs::remove_all(shows / "Trip");
      dialogs->AnswerMessage(vl::ModalResult::Yes);  // the save failed: save elsewhere?
    }
    ASSERT_NE(form.ProjectView(), nullptr);
    dialogs->AnswerFile({});  // the user looks, and cancels
    // In the failed-folder case, Save fails and the Yes queued above leads to Save As. For the
    // recovered project, Save asks where straight away.
    Act(form, TCommandId::PrjSave)->trigger();
    std::vector<std::string> starts;
    for (const vl::test::RecordedDialog& dialog : dialogs->Recorded())
      if (dialog.what == "save") starts.push_back(dialog.file.initialDir);
    // Exactly one save dialog was shown, and it started in the folder the case expects.
    EXPECT_EQ(starts, std::vector<std::string>{c.expected.string()});
    EXPECT_EQ(dialogs->PendingAnswers(), 0u);
    // The flag is cleared so that closing asks nothing. Leftover recovery copies are discarded, so
    // later cases and tests start without any.
    form.ProjectView()->Document().SetModified(false);
    session->MainDM().Documents().Handler().DoClose();
    for (const TRecoveryCopy& left : PendingRecoveryCopies()) DiscardRecoveryCopy(left);
  }
}

}  // namespace

// After a save into a folder that has gone, Save As proposes the project's name in the nearest folder
// of its path that is still there, where the dialog opens; accepting that proposal saves the project.
TEST(DocumentsWindow, SaveAsAfterASaveIntoAFolderThatHasGoneProposesTheNameWhereItOpens) {
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  ServePosted();
  TMainForm& form = session->MainForm();
  const fs::path shows = vl::test::MakeTempDir("shows");
  const fs::path trip = shows / "Trip" / "Day 1";
  fs::create_directories(trip);
  const fs::path file = vl::test::CopySampleProject(trip);
  ASSERT_TRUE(session->MainDM().Documents().OpenFile(file.string()));
  form.ProjectView()->Document().SetModified(true);
  fs::remove_all(shows / "Trip");

  // The proposal is the project's own file name placed in shows, the nearest surviving folder.
  const fs::path proposed = shows / file.filename();
  dialogs->AnswerMessage(vl::ModalResult::Yes);         // the save failed: save elsewhere?
  dialogs->AnswerFile({true, {proposed.string()}, 1});  // the user accepts what is proposed
  Act(form, TCommandId::PrjSave)->trigger();

  std::vector<vl::FileDialogRequest> saves;
  for (const vl::test::RecordedDialog& dialog : dialogs->Recorded())
    if (dialog.what == "save") saves.push_back(dialog.file);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].initialDir, shows.string());
  EXPECT_EQ(saves[0].fileName, proposed.string());
  // Saved there at once: no second failure to report.
  EXPECT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
  // The file now exists at the proposed path, and the document took that name and is unmodified.
  EXPECT_TRUE(fs::is_regular_file(proposed));
  EXPECT_EQ(form.ProjectView()->Document().FileName, proposed.string());
  EXPECT_FALSE(form.ProjectView()->Document().GetModified());
}

// The main window's dialog commands on an open project: inserting a complex slide opens its editor,
// Edit Contents keeps its undo step only when the editor changed the slide, Settings... follows the
// current slide, and the output wizard is made once and kept.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <functional>

#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/app/MainDM_VL.h"
#include "editor/app/StartUp_VL.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/DialogCommands_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/ProjectDocuments_VL.h"
#include "editor/project/ProjectDocument_VL.h"
#include "editor/viewers/OutputF_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/PropValue.h"

namespace fs = std::filesystem;

namespace {

// Answers every output wizard as soon as it shows, counting them: by default it is rejected.
class AnswerOutputWizard : public QObject {
 public:
  // The default answer rejects the wizard, which is what a cancel does.
  explicit AnswerOutputWizard(std::function<void(TOutputForm&)> answer =
                                  [](TOutputForm& wizard) { wizard.reject(); })
      : answer_(std::move(answer)) {
    // An application-wide filter sees the Show event of every widget, so any wizard the window
    // creates is caught no matter who owns it.
    qApp->installEventFilter(this);
  }
  ~AnswerOutputWizard() override { qApp->removeEventFilter(this); }
  // The answer is queued, not called here, so it runs from the event loop after the Show has been
  // handled. Returning false lets the Show go on to the wizard.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* wizard = dynamic_cast<TOutputForm*>(watched)) {
        ++shown;
        QMetaObject::invokeMethod(
            wizard, [this, wizard] { answer_(*wizard); }, Qt::QueuedConnection);
      }
    return false;
  }
  // The number of wizard Show events seen, which the tests compare against the number of OutputPrj
  // triggers.
  int shown = 0;

 private:
  std::function<void(TOutputForm&)> answer_;
};

// Starts an editor with a new empty project and replaces the frame editor dialog with a stub that
// records each node it is given.
class DialogCommandsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written before StartEditor so that the start-up reads a configuration with the splash screen
    // turned off.
    vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
    session_ = StartEditor();
    // The start-up's posted step (opening the last project another test left behind) runs first, so
    // that it never meets this test's changed project.
    struct Marker : QObject {
      bool seen = false;
      bool event(QEvent*) override { return seen = true; }
    } marker;
    // Posted after StartEditor, this event is queued behind the start-up's own posted step. Its
    // event() sets seen, so waiting for it means that step has run.
    QCoreApplication::postEvent(&marker, new QEvent(QEvent::User));
    ASSERT_TRUE(vl::test::ServeUntil([&] { return marker.seen; }));
    // A new project gives the window a project view, which every test relies on.
    Act(TCommandId::PrjNew)->trigger();
    ASSERT_NE(Form().ProjectView(), nullptr);
    // The stub returns editorChanges_ as "changed". On the first call with changes it writes
    // TimeOutSecs as 1 + 10 = 11, on the third 13, so each changing edit stores a value the slide
    // did not hold before.
    Form().Dialogs().FrameEditor = [this](TVLNodeData& node, QWidget*) {
      edited_.push_back(&node);
      // An editor that says it changed the slide did change it.
      if (editorChanges_)
        node.Props->ValueByName("TimeOutSecs")->SetInt(static_cast<int>(edited_.size()) + 10);
      return editorChanges_;
    };
  }

  TMainForm& Form() { return session_->MainForm(); }
  QAction* Act(TCommandId id) { return Form().Actions->Action(id); }
  // Gives the strip the focus with the slide current, as a click would.
  void FocusSlide(int index) {
    TPrjView& view = *Form().ProjectView();
    Form().activateWindow();
    view.List().setFocus();
    view.List().SelectItem(index, true, Qt::NoModifier, false);
    // Activation and focus arrive through events, so the loop is served until the project counts
    // as active. RefreshUI then recomputes which actions are enabled.
    ASSERT_TRUE(vl::test::ServeUntil([&] { return Form().IsProjectActive(); }));
    Form().RefreshUI();
  }

  // Declared before session_, so the scripted dialogs are constructed before the editor and
  // destroyed after it.
  vl::test::ScopedScriptedDialogs dialogs_;
  std::unique_ptr<TEditorSession> session_;
  TProjectDocument& Document() { return Form().ProjectView()->Document(); }
  // Every node handed to the stub, in call order, whether or not it reported a change.
  std::vector<TVLNodeData*> edited_;
  bool editorChanges_ = true;
};

TEST_F(DialogCommandsWindow, InsertComplexSlideOpensTheFrameEditorOnTheNewSlide) {
  Form().RefreshUI();
  ASSERT_TRUE(Act(TCommandId::InsertComplex)->isEnabled());
  // With a project open, InsertTemplate is expected to stay hidden while InsertComplex is enabled.
  EXPECT_FALSE(Act(TCommandId::InsertTemplate)->isVisible());
  Act(TCommandId::InsertComplex)->trigger();

  TPrjDataSaved& project = Form().ProjectView()->Project();
  ASSERT_EQ(project.GetCount(), 1);
  EXPECT_EQ(project.GetItem(0)->GetKind(), TVLNodeData::KindFrame);
  ASSERT_EQ(edited_.size(), 1u);
  EXPECT_EQ(edited_[0], project.GetItem(0));
  // The insert and its editor session make a single undo step, named after the insert.
  EXPECT_EQ(Document().UndoDescription(), "'Project -> Insert Complex Slide'");
}

TEST_F(DialogCommandsWindow, EditContentsKeepsItsUndoStepOnlyWhenTheSlideChanged) {
  Act(TCommandId::InsertComplex)->trigger();
  FocusSlide(0);
  ASSERT_TRUE(Act(TCommandId::EditContents)->isEnabled());

  // The stub now reports no change, yet it is still called, so edited_ grows to 2.
  editorChanges_ = false;
  Act(TCommandId::EditContents)->trigger();
  EXPECT_EQ(edited_.size(), 2u);
  EXPECT_EQ(Document().UndoDescription(), "'Project -> Insert Complex Slide'")
      << "an edit that changed nothing leaves the step before it on top";

  editorChanges_ = true;
  Act(TCommandId::EditContents)->trigger();
  EXPECT_EQ(edited_.size(), 3u);
  EXPECT_EQ(Document().UndoDescription(), "'Thumbnail -> Edit Contents'");
}

TEST_F(DialogCommandsWindow, SettingsFollowTheCurrentSlideAndTheProjectCommandsNeedAProject) {
  Act(TCommandId::InsertMenu)->trigger();
  FocusSlide(0);
  EXPECT_TRUE(Act(TCommandId::EditThumbnailSettings)->isEnabled()) << "an index slide has its page";
  EXPECT_FALSE(Act(TCommandId::EditContents)->isEnabled()) << "an index slide has no contents editor";
  for (TCommandId id : {TCommandId::OutputPrj, TCommandId::EditPrjSettings, TCommandId::InsertComplex})
    EXPECT_TRUE(Act(id)->isEnabled()) << Command(id).Name;

  Form().ProjectView()->Project().SetModified(false);
  Act(TCommandId::PrjClose)->trigger();
  ASSERT_EQ(Form().ProjectView(), nullptr);
  Form().RefreshUI();
  for (TCommandId id : {TCommandId::OutputPrj, TCommandId::EditPrjSettings, TCommandId::InsertComplex,
                        TCommandId::EditThumbnailSettings})
    EXPECT_FALSE(Act(id)->isEnabled()) << Command(id).Name;
  // These two commands must stay enabled with no project open.
  EXPECT_TRUE(Act(TCommandId::EditGlobalDefaults)->isEnabled());
  EXPECT_TRUE(Act(TCommandId::TransitionSelect)->isEnabled());
}

TEST_F(DialogCommandsWindow, TheOutputWizardIsMadeOnceAndKept) {
  AnswerOutputWizard reject;
  Form().RefreshUI();
  Act(TCommandId::OutputPrj)->trigger();
  TOutputForm* first = Form().Dialogs().OutputForm();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->windowTitle(), "Output");
  Act(TCommandId::OutputPrj)->trigger();
  // The second trigger must show the same wizard object, not a new one.
  EXPECT_EQ(Form().Dialogs().OutputForm(), first);
  EXPECT_EQ(reject.shown, 2);
  EXPECT_FALSE(Form().ProjectView()->Project().IsModified()) << "a cancelled wizard changes nothing";
}

// A project opened after another was published gets the wizard as for its first publish: no "Test
// Result" that would play the other project's show, the first page, "Single-file" off.
TEST_F(DialogCommandsWindow, EachOpenedProjectGetsAFreshOutputWizard) {
  vl::test::PublishShow elements;  // the program folder's replayer and its libraries
  // VL_EXTRACTOR_STUB is placed as the extractor inside the Elements folder that PublishShow set
  // up.
  fs::copy_file(VL_EXTRACTOR_STUB, vl::test::AppDir() / "Elements" / "Extractor.exe");
  const fs::path published = vl::test::MakeTempDir("published") / "A";
  ASSERT_TRUE(session_->MainDM().Documents().OpenFile(
      vl::test::CopySampleProject(vl::test::MakeTempDir("A")).string()));
  bool went = false, testable = false;
  {
    AnswerOutputWizard publish([&](TOutputForm& wizard) {
      wizard.NextButton->click();  // to the Replayer page
      wizard.SingleFileCheckBox->click();
      wizard.DestPathEdit->setText(QString::fromStdString(published.string()));
      // Both message answers are queued before GoButtonClick, in the order the publish is expected
      // to ask for them.
      dialogs_->AnswerMessage(vl::ModalResult::Yes);  // create the destination
      dialogs_->AnswerMessage(vl::ModalResult::OK);   // pictures are fitted to the frame
      went = wizard.GoButtonClick();
      // Read before Cancel closes the wizard: a successful publish offers the test-run button.
      testable = wizard.RunOutputtedPrjButton->isVisible();
      wizard.CancelButton->click();
    });
    Form().RefreshUI();
    Act(TCommandId::OutputPrj)->trigger();
    ASSERT_EQ(publish.shown, 1);
  }
  ASSERT_TRUE(went);
  ASSERT_TRUE(testable);
  // Publishing is expected to leave the document unmodified.
  ASSERT_FALSE(Form().ProjectView()->Document().GetModified());

  ASSERT_TRUE(session_->MainDM().Documents().OpenFile(
      vl::test::CopySampleProject(vl::test::MakeTempDir("B")).string()));
  // Each starts opposite to the value the test expects, so a wizard that never set them fails the
  // checks below.
  bool offered = true, singleFile = true;
  int page = -1;
  AnswerOutputWizard look([&](TOutputForm& wizard) {
    offered = wizard.RunOutputtedPrjButton->isVisible();
    singleFile = wizard.SingleFileCheckBox->isChecked();
    page = wizard.PageControl->currentIndex();
    wizard.reject();
  });
  Form().RefreshUI();
  Act(TCommandId::OutputPrj)->trigger();
  ASSERT_EQ(look.shown, 1);
  EXPECT_FALSE(offered) << "Test Result would play the other project's show";
  EXPECT_FALSE(singleFile);
  EXPECT_EQ(page, 0);
  // Every scripted answer queued for the publish was used.
  EXPECT_EQ(dialogs_->PendingAnswers(), 0u);
}

TEST_F(DialogCommandsWindow, OutputClosedWithAChangeIsItsOwnUndoStepAndWithoutNone) {
  Act(TCommandId::InsertMenu)->trigger();
  TPrjDataSaved& project = Form().ProjectView()->Project();
  ASSERT_EQ(project.GetCount(), 1);
  const bool centered = project.GetCenterSlides();
  {
    AnswerOutputWizard toggle([](TOutputForm& wizard) {
      wizard.CenterSlidesCheckBox->toggle();
      wizard.CloseButton->click();
    });
    Form().RefreshUI();
    Act(TCommandId::OutputPrj)->trigger();
    ASSERT_EQ(toggle.shown, 1);
  }
  ASSERT_EQ(Form().ProjectView()->Project().GetCenterSlides(), !centered);
  EXPECT_EQ(Document().UndoDescription(), "'Project -> Output'");
  {
    AnswerOutputWizard close([](TOutputForm& wizard) { wizard.CloseButton->click(); });
    // No RefreshUI is needed here, since OutputPrj was already enabled for the first trigger.
    Act(TCommandId::OutputPrj)->trigger();
    ASSERT_EQ(close.shown, 1);
  }
  // The top step is unchanged. Because the single Undo below restores centered, this Close without
  // a change added no step of its own.
  EXPECT_EQ(Document().UndoDescription(), "'Project -> Output'") << "a Close without a change";

  Form().RefreshUI();
  ASSERT_TRUE(Act(TCommandId::Undo)->isEnabled());
  Act(TCommandId::Undo)->trigger();
  const TPrjDataSaved& undone = Form().ProjectView()->Project();
  EXPECT_EQ(undone.GetCenterSlides(), centered) << "Undo takes back the wizard's change";
  EXPECT_EQ(undone.GetCount(), 1) << "and only that: the index slide stays";
}

// Every window command that writes the project, each from the same project: one step that Undo
// takes back to exactly the project it started from.
TEST_F(DialogCommandsWindow, UndoPutsBackExactlyWhatEachCommandChanged) {
  // The index slide is at 0 and the complex slide at 1. The cases below focus these positions, and
  // Edit Contents needs the complex slide at 1.
  Act(TCommandId::InsertMenu)->trigger();
  Act(TCommandId::InsertComplex)->trigger();
  ASSERT_EQ(Form().ProjectView()->Count(), 2);
  // With the undo stack empty, a false CanUndo after one Undo proves the command made exactly one
  // step.
  Document().ClearUndo();
  // RefreshUI runs first because it is what updates the enabled flag that the assertion checks.
  const auto run = [this](TCommandId id) {
    Form().RefreshUI();
    ASSERT_TRUE(Act(id)->isEnabled()) << Command(id).Name;
    Act(id)->trigger();
  };
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"insert index slide", [&] { run(TCommandId::InsertMenu); }},
      {"insert complex slide", [&] { run(TCommandId::InsertComplex); }},
      {"delete slide",
       [&] {
         FocusSlide(0);
         run(TCommandId::DelSlide);
       }},
      {"cut",
       [&] {
         FocusSlide(1);
         run(TCommandId::Cut);
       }},
      {"paste",
       [&] {
         // Copy does not write the project, so Copy followed by Paste is still expected to leave a
         // single undo step.
         FocusSlide(0);
         run(TCommandId::Copy);
         run(TCommandId::Paste);
       }},
      {"edit contents",
       [&] {
         FocusSlide(1);
         run(TCommandId::EditContents);
       }},
      {"transform to complex slide",
       [&] {
         FocusSlide(0);
         run(TCommandId::TransformToComplex);
       }},
      {"output",
       [&] {
         // Toggling Center Slides and pressing Close gives the wizard a real change to record.
         AnswerOutputWizard toggle([](TOutputForm& wizard) {
           wizard.CenterSlidesCheckBox->toggle();
           wizard.CloseButton->click();
         });
         run(TCommandId::OutputPrj);
       }},
  };
  // Each case starts from the same two-slide project, because the Undo at the end of the previous
  // case must restore it exactly.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The project is compared through its text form, so any written field that Undo fails to
    // restore shows as a difference.
    const std::string before = ProjectText(Form().ProjectView()->Project());
    c.change();
    // This guard keeps the Undo checks meaningful: a command that changed nothing would pass them
    // trivially.
    ASSERT_NE(ProjectText(Form().ProjectView()->Project()), before) << "the command changed nothing";
    ASSERT_TRUE(Document().CanUndo());
    run(TCommandId::Undo);
    EXPECT_EQ(ProjectText(Form().ProjectView()->Project()), before);
    EXPECT_FALSE(Document().CanUndo());
  }
}

}  // namespace

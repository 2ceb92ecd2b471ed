/*
 * Checks how a project document records undo steps and tells its listeners about them. Each
 * editing command is run on a FakeEditStrip filled by FillStrip and must leave one undo step with
 * the expected description. A single Undo must bring back exactly the project text from before.
 * Edits are scoped TProjectEdit objects taken from Edit: an edit that changed nothing keeps no
 * step, an edit left by an exception keeps none, and an edit opened inside another joins the outer
 * step. Listeners added with Listen get Edited, Releasing, Replaced and Closing notices for as
 * long as their subscription lives, even past the document itself.
 */
#include "editor/project/ProjectDocument_VL.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeEditStrip.h"
#include "ScriptedDialogService.h"
#include "editor/project/ClipboardCommands_VL.h"
#include "editor/project/NodeClipboard_VL.h"
#include "editor/project/SlideCommands_VL.h"
#include "model/PropValue.h"

namespace {

// Three picture slides, the second current and selected, one with its own transition and time-out,
// then an index slide and a complex slide as they are made new (values they inherit or leave unset).
void FillStrip(FakeEditStrip& strip) {
  // Three picture slides, A, B and C, with paths under /pictures.
  for (const char* name : {"A", "B", "C"}) strip.AddSlide(name, std::string("/pictures/") + name + ".jpg");
  TPrjDataSaved& project = strip.Project();
  // The index slide and the complex slide are made straight from CreateOfKind with the project's
  // settings. They are added with no values of their own.
  for (const int kind : {TVLNodeData::KindMenu, TVLNodeData::KindFrame})
    project.AddNode(TVLNodeData::CreateOfKind(kind, project.Settings.get(), nullptr));
  // b is slide index 1. It gets its own transition and time-out so that the clearing commands have
  // something to change.
  TVLNodeData& b = *strip.Project().GetItem(1);
  b.Props->ValueByName("WipeIdx")->SetInt(3);
  b.Props->ValueByName("TimeOutSecs")->SetInt(7);
  strip.SelectCurrent(1);
  // ClearUndo runs last, so filling the strip leaves no step. The command test relies on this when
  // it expects CanUndo to be false after one Undo.
  strip.Document().ClearUndo();
}

// The whole project rendered as text. Comparing it shows whether a command changed the project,
// and whether Undo restored it exactly.
std::string Text(TProjectDocument& document) {
  return ProjectText(document.Project());
}

// Every editing command over the strip: what it does is one step, and Undo puts back exactly the
// project it started from.
struct CommandCase {
  const char* name;
  std::function<void(FakeEditStrip&)> run;
  const char* description;
};

TEST(ProjectDocumentTest, EveryCommandIsOneStepThatUndoPutsBackExactly) {
  const std::vector<CommandCase> cases = {
      {"delete", [](FakeEditStrip& s) { DeleteSelectedSlides(s); }, "'Thumbnail -> Delete Slide'"},
      {"cut", [](FakeEditStrip& s) { CopySelectedSlides(s, true); }, "'Thumbnail -> Cut'"},
      {"paste slides",
       [](FakeEditStrip& s) {
         // Slides 0 and 2 are turned into clipboard text, and that text is pasted back.
         PasteNodesText(s, NodesToClipboardText(s.Project(), {0, 2}));
       },
       "'Project -> Paste'"},
      {"paste picture",
       [](FakeEditStrip& s) {
         QImage image(8, 6, QImage::Format_ARGB32);
         image.fill(Qt::red);
         PastePicture(s, image);
       },
       "'Project -> Paste'"},
      {"insert index slide", [](FakeEditStrip& s) { InsertIndexSlide(s); },
       "'Project -> Insert Index Slide'"},
      {"add all", [](FakeEditStrip& s) { AddAllThumbnails(s, {"/pictures/x.jpg"}); },
       "'Project -> Add All Thumbnails'"},
      {"clear transitions", [](FakeEditStrip& s) { ClearTransitionSettings(s); },
       "'Thumbnail -> Clear Transition Settings for all image slides'"},
      {"clear auto advance", [](FakeEditStrip& s) { ClearAutoAdvanceSettings(s); },
       "'Thumbnail -> Clear Auto Advance settings for all slides'"},
      {"transform", [](FakeEditStrip& s) { TransformToComplexSlides(s); },
       "'Thumbnail -> Transform to Complex Slide'"},
  };
  for (const CommandCase& c : cases) {
    vl::test::ScopedScriptedDialogs dialogs;
    // One OK is queued for every case. Only the clearing commands show a "Done!" message.
    dialogs->AnswerMessage(vl::ModalResult::OK);  // "Done!" of the clearing commands
    FakeEditStrip strip;
    FillStrip(strip);
    const std::string before = Text(strip.Document());
    c.run(strip);
    // This ASSERT runs first, because undoing a command that changed nothing would pass the
    // restore check trivially.
    ASSERT_NE(Text(strip.Document()), before) << c.name << ": the command changed nothing";
    EXPECT_EQ(strip.Document().UndoDescription(), c.description) << c.name;
    strip.Document().Undo();
    EXPECT_EQ(Text(strip.Document()), before) << c.name;
    // CanUndo being false after one Undo shows the command made exactly one step.
    EXPECT_FALSE(strip.Document().CanUndo()) << c.name;
  }
}

TEST(ProjectDocumentTest, AnEditKeepsItsStepOnlyWhenTheProjectChanged) {
  FakeEditStrip strip;
  FillStrip(strip);
  TProjectDocument& document = strip.Document();
  { const TProjectEdit edit = document.Edit(ProjectCaption("Paste")); }
  EXPECT_FALSE(document.CanUndo());
  {
    const TProjectEdit edit = document.Edit(ThumbnailCaption("&Settings..."));
    strip.Project().GetItem(0)->Props->ValueByName("TimeOutSecs")->SetInt(12);
  }
  // The caption "&Settings..." appears as 'Thumbnail -> Settings', with the ampersand and dots
  // dropped, and UndoActionCaption puts "&Undo " in front.
  EXPECT_EQ(document.UndoActionCaption(), "&Undo 'Thumbnail -> Settings'");
  // A later edit that changes nothing leaves the earlier step as it was.
  { const TProjectEdit edit = document.Edit(ProjectCaption("Paste")); }
  EXPECT_EQ(document.UndoDescription(), "'Thumbnail -> Settings'");
}

TEST(ProjectDocumentTest, AnEditEndedByAnExceptionLeavesNoStep) {
  FakeEditStrip strip;
  FillStrip(strip);
  TProjectDocument& document = strip.Document();
  {
    const TProjectEdit edit = document.Edit(ProjectCaption("Insert Index Slide"));
    InsertIndexSlide(strip);
  }
  ASSERT_EQ(document.UndoDescription(), "'Project -> Insert Index Slide'");
  // AddSlide changes the project, then the throw destroys the edit while the stack unwinds. The
  // earlier Insert Index Slide step must still be the last one.
  EXPECT_THROW(
      {
        const TProjectEdit edit = document.Edit(ProjectCaption("Paste"));
        strip.AddSlide("D");
        throw std::runtime_error("the paste failed half way");
      },
      std::runtime_error);
  EXPECT_EQ(document.UndoDescription(), "'Project -> Insert Index Slide'");
}

TEST(ProjectDocumentTest, AnEditInsideAnotherIsPartOfItsStep) {
  FakeEditStrip strip;
  FillStrip(strip);
  const std::string before = Text(strip.Document());
  {
    // Both commands run inside this edit. The outer caption names the single step, and one Undo
    // reverts both commands.
    const TProjectEdit edit = strip.Document().Edit(ProjectCaption("Drag-add to project"));
    InsertIndexSlide(strip);
    AddAllThumbnails(strip, {"/pictures/x.jpg"});
  }
  EXPECT_EQ(strip.Document().UndoDescription(), "'Project -> Drag-add to project'");
  strip.Document().Undo();
  EXPECT_EQ(Text(strip.Document()), before);
}

TEST(ProjectDocumentTest, UndoTellsEveryListenerWhichSlideToSelect) {
  FakeEditStrip strip;
  FillStrip(strip);
  std::vector<std::string> first;
  std::vector<std::string> second;
  // record returns a callback that writes into the given vector by reference. The vector must
  // outlive the subscription.
  const auto record = [](std::vector<std::string>& into) {
    return [&into](const TProjectNotice& notice) {
      switch (notice.Kind) {
        case TProjectNotice::TKind::Edited:
          into.push_back("edited");
          break;
        case TProjectNotice::TKind::Releasing:
          into.push_back("releasing");
          break;
        case TProjectNotice::TKind::Replaced:
          into.push_back("replaced " + std::to_string(notice.CurrentIndex));
          break;
        case TProjectNotice::TKind::Closing:
          into.push_back("closing");
          break;
      }
    };
  };
  const TProjectDocument::TSubscription a = strip.Document().Listen(record(first));
  {
    // Subscription b ends at the closing brace, after the delete. second therefore sees only the
    // delete's Edited notice. first also sees the Undo: Releasing, then Replaced with current
    // index 1, the slide B that was selected before the delete.
    const TProjectDocument::TSubscription b = strip.Document().Listen(record(second));
    DeleteSelectedSlides(strip);
  }
  strip.Document().Undo();
  EXPECT_EQ(first, (std::vector<std::string>{"edited", "releasing", "replaced 1"}));
  EXPECT_EQ(second, (std::vector<std::string>{"edited"})) << "a listener that stopped is told nothing";
}

TEST(ProjectDocumentTest, AListenerMayOutliveTheDocument) {
  std::vector<bool> closing;
  // The subscription is declared before the document, so it lives on after the document is
  // destroyed at the closing brace. The listener gets one notice that is not Closing, then
  // Closing.
  TProjectDocument::TSubscription subscription;
  {
    TProjectDocument document;
    subscription = document.Listen([&closing](const TProjectNotice& notice) {
      closing.push_back(notice.Kind == TProjectNotice::TKind::Closing);
    });
  }
  EXPECT_EQ(closing, (std::vector<bool>{false, true}));
}

TEST(ProjectDocumentTest, AnEditWhoseDocumentWentEndsWithoutIt) {
  // A project closed while a form of an edit was open: the edit must not reach the freed document.
  auto document = std::make_unique<TProjectDocument>();
  std::vector<TProjectNotice::TKind> notices;
  const TProjectDocument::TSubscription listening =
      document->Listen([&notices](const TProjectNotice& notice) { notices.push_back(notice.Kind); });
  {
    const TProjectEdit edit = document->Edit(ProjectCaption("Output"));
    document->Project().SetTimeOutSecs(3);
    // The document is reset while the edit is still open. The listener hears Releasing and
    // Closing, and when the edit ends afterwards it adds no Edited notice.
    document.reset();
  }
  EXPECT_EQ(notices, (std::vector<TProjectNotice::TKind>{TProjectNotice::TKind::Releasing,
                                                         TProjectNotice::TKind::Closing}));
}

}  // namespace

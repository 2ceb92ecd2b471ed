/*
 * Tests the commands that open a settings page, either for the strip's selection or for a single
 * repository node. They check when the command is enabled, that OK writes and records an undo
 * step, and that Cancel records none. They also cover refusals for mixed kinds or several index
 * slides, audio insertion, writing back to a node file and renaming frame slides' captions. Pages
 * come from pagestest::Scripted, so a script stands in for the user and its return value acts as
 * OK or Cancel.
 */
#include "editor/project/NodeSettingsCommand_VL.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "PagesTestSupport.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/project/ProjectDocument_VL.h"
#include "model/GlobalDefaults_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"

namespace fs = std::filesystem;

namespace {

using pagestest::Scripted;
using pagestest::TimeOut;
using pagestest::UserSets;

// Image and audio nodes are enabled only as shortcuts; the frame, menu and slide kinds are enabled
// without one.
TEST(NodeSettingsCommandTest, EnablingFollowsTheCurrentNodesKind) {
  struct Case {
    int kind;
    bool shortCut;
    bool enabled;
  };
  const std::vector<Case> cases = {
      {TVLNodeData::KindImage, true, true},  {TVLNodeData::KindImage, false, false},
      {TVLNodeData::KindFrame, false, true}, {TVLNodeData::KindMenu, false, true},
      {TVLNodeData::KindAudio, true, true},  {TVLNodeData::KindAudio, false, false},
      {TVLNodeData::KindSlide, false, true},
  };
  // A missing current node disables the command.
  EXPECT_FALSE(NodeSettingsEnabling(nullptr).Enabled);
  TPrjDataSaved project;
  for (const Case& c : cases) {
    std::unique_ptr<TVLNodeData> node = TVLNodeData::CreateOfKind(c.kind, project.Settings.get(), nullptr);
    node->SetShortCut(c.shortCut);
    const TNodeSettingsEnabling rule = NodeSettingsEnabling(node.get());
    EXPECT_EQ(rule.Enabled, c.enabled) << c.kind << " " << c.shortCut;
  }
}

// Slides 0 to 2 of four are selected, so only they take the 6 while slide 3 keeps 8. The refresh
// callback gets the selected indexes and the page factory is asked once.
TEST(NodeSettingsCommandTest, OKWritesEverySelectedSlideAndKeepsTheUndoStep) {
  FakeEditStrip strip;
  pagestest::AddTimedSlides(strip, {5, 5, 7, 8});
  strip.selected = {0, 1, 2};
  vl::test::ScopedScriptedDialogs dialogs;
  // Editing several slides asks for one confirmation, answered OK here.
  dialogs->AnswerMessage(vl::ModalResult::OK);  // several slides are edited
  strip.Document().ClearUndo();
  // Snapshot of the whole project text, compared after Undo to show it restores exactly this
  // state.
  const std::string before = ProjectText(strip.Project());
  std::vector<int> refreshed;
  std::vector<TNodeSettingsRequest> requests;
  EXPECT_TRUE(EditSelectedSlideSettings(strip,
                                        Scripted(
                                            [](TThumbnailPage& page) {
                                              UserSets(page, "TimeOutSecs", 6);
                                              return true;
                                            },
                                            &requests),
                                        [&](const std::vector<int>& indexes) { refreshed = indexes; }));
  EXPECT_EQ(TimeOut(strip, 0), 6);
  EXPECT_EQ(TimeOut(strip, 1), 6);
  EXPECT_EQ(TimeOut(strip, 2), 6);
  EXPECT_EQ(TimeOut(strip, 3), 8);
  EXPECT_EQ(refreshed, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].KindCaption, "Image Slide");
  EXPECT_TRUE(requests[0].MultiSelection);
  EXPECT_EQ(strip.Document().UndoDescription(), "'Thumbnail -> Settings'");
  strip.Document().Undo();
  EXPECT_EQ(ProjectText(strip.Project()), before) << "Undo puts back exactly what the page changed";
}

// A cancelled page returns false and leaves the 5 and no undo step, even though the script changed
// the table.
TEST(NodeSettingsCommandTest, CancelLeavesNoUndoStepAndKeepsTheOneBefore) {
  FakeEditStrip strip;
  pagestest::AddTimedSlides(strip, {5});
  strip.Document().ClearUndo();
  EXPECT_FALSE(EditSelectedSlideSettings(strip, Scripted([](TThumbnailPage& page) {
                                           UserSets(page, "TimeOutSecs", 6);
                                           return false;
                                         })));
  EXPECT_FALSE(strip.Document().CanUndo());
  EXPECT_EQ(TimeOut(strip, 0), 5);

  {
    // The edit step spans this block, so the slide added inside it is recorded under "'Project ->
    // Paste'".
    const TProjectEdit earlier = strip.Document().Edit(ProjectCaption("Paste"));
    pagestest::AddTimedSlides(strip, {9});
  }
  // A later cancel neither adds a step nor drops that earlier one.
  EditSelectedSlideSettings(strip, Scripted([](TThumbnailPage&) { return false; }));
  EXPECT_EQ(strip.Document().UndoDescription(), "'Project -> Paste'");
}

// Audio added on a page that is then cancelled inserts no slide and leaves the current slide at 0.
TEST(NodeSettingsCommandTest, AudioChosenAndThenCancelledAddsNothing) {
  const fs::path file = vl::test::MakeTempDir("audio") / "a.wav";
  vl::test::WriteFileBytes(file, "RIFF");
  FakeEditStrip strip;
  pagestest::AddTimedSlides(strip, {5});
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);  // the files come on OK
  EXPECT_FALSE(EditSelectedSlideSettings(strip, Scripted([&](TThumbnailPage& page) {
                                           page.AddAudioFiles({file.string()});
                                           return false;
                                         })));
  EXPECT_EQ(strip.Signatures(), "Slide1");
  EXPECT_EQ(strip.current, 0);
}

// Mixed kinds, or two index slides, show one message and stop before the page factory is called,
// leaving no undo step.
TEST(NodeSettingsCommandTest, MixedKindsOrSeveralIndexSlidesAreRefusedWithoutAPage) {
  struct Case {
    std::vector<int> kinds;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{TVLNodeData::KindImage, TVLNodeData::KindFrame}, "All selected slides must be of the same type"},
      {{TVLNodeData::KindMenu, TVLNodeData::KindMenu}, "You have selected multiple index slides."},
  };
  for (const Case& c : cases) {
    FakeEditStrip strip;
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      strip.Project().AddNode(TVLNodeData::CreateOfKind(c.kinds[i], strip.Project().Settings.get(), nullptr));
      strip.selected.insert(static_cast<int>(i));
    }
    strip.current = 0;
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);
    strip.Document().ClearUndo();
    int pages = 0;
    EXPECT_FALSE(EditSelectedSlideSettings(strip, [&](const TNodeSettingsRequest&) {
      ++pages;
      return nullptr;
    }));
    EXPECT_EQ(pages, 0);
    ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
    // rfind from position 0 only matches at the start, so this checks that the message begins with
    // the expected text.
    EXPECT_EQ(dialogs->MessageTexts()[0].rfind(c.message, 0), 0u) << dialogs->MessageTexts()[0];
    EXPECT_FALSE(strip.Document().CanUndo());
  }
}

// Files b, a and c go in before slide 1, the first selected, in that order rather than sorted.
// Each becomes a shortcut; the current slide moves from 1 to 1 + 3 = 4 and is then the only one
// selected.
TEST(NodeSettingsCommandTest, AddedAudioGoesBeforeTheFirstSelectedSlideInTheDialogsOrder) {
  const fs::path folder = vl::test::MakeTempDir("audio");
  std::vector<std::string> files;
  for (const char* name : {"b.wav", "a.wav", "c.wav"}) {
    vl::test::WriteFileBytes(folder / name, "RIFF");
    files.push_back((folder / name).string());
  }
  FakeEditStrip strip;
  pagestest::AddTimedSlides(strip, {5, 5, 5});
  strip.selected = {1, 2};
  strip.current = 1;
  vl::test::ScopedScriptedDialogs dialogs;
  // Two confirmations are queued: one for editing several slides and one for the files added on
  // OK.
  for (int i = 0; i < 2; ++i) dialogs->AnswerMessage(vl::ModalResult::OK);
  strip.Document().ClearUndo();
  EXPECT_TRUE(EditSelectedSlideSettings(strip, Scripted([&](TThumbnailPage& page) {
                                          page.AddAudioFiles(files);
                                          return true;
                                        })));
  ASSERT_EQ(strip.Project().GetCount(), 6);
  EXPECT_EQ(strip.Signatures(), "Slide1 b a c Slide2 Slide3");
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(strip.Project().GetItem(i)->GetShortCut()) << i;
  EXPECT_EQ(strip.current, 4);
  EXPECT_EQ(strip.SelectedIndexes(), (std::vector<int>{4}));
}

// A node loaded from its own file is edited alone: the request has one target and is outside the
// project, the strip and its undo history are unchanged, and the new name is saved to that file.
TEST(NodeSettingsCommandTest, ARepositoryNodeIsEditedAloneAndWrittenBackToItsFile) {
  FakeEditStrip strip;
  pagestest::AddTimedSlides(strip, {5, 5});
  const fs::path file = vl::test::MakeTempDir("Repository") / "1.vln";
  {
    std::unique_ptr<TVLNodeData> stored =
        TVLNodeData::CreateOfKind(TVLNodeData::KindImage, TDefaultPrjProperties::GetInstance(), nullptr);
    stored->SetSignature("Kept");
    stored->SaveToNodeFile(file.string());
  }
  std::unique_ptr<TVLNodeData> node =
      TVLNodeData::CreateOfKind(TVLNodeData::KindImage, TDefaultPrjProperties::GetInstance(), nullptr, true);
  node->LoadFromNodeFile(file.string());
  strip.Document().ClearUndo();
  std::vector<TNodeSettingsRequest> requests;
  EXPECT_TRUE(
      EditBrowserNodeSettings(*node, Scripted(
                                         [](TThumbnailPage& page) {
                                           page.Table().FieldByName("Signature").SetAsString("Renamed");
                                           return true;
                                         },
                                         &requests)));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Targets.size(), 1u);
  EXPECT_FALSE(requests[0].InProject);
  EXPECT_EQ(strip.Signatures(), "Slide1 Slide2");
  EXPECT_FALSE(strip.Document().CanUndo());

  // A fresh node read from the same file shows that the rename reached the disk.
  std::unique_ptr<TVLNodeData> reread =
      TVLNodeData::CreateOfKind(TVLNodeData::KindImage, TDefaultPrjProperties::GetInstance(), nullptr, true);
  reread->LoadFromNodeFile(file.string());
  EXPECT_EQ(reread->GetSignature(), "Renamed");
}

// On both the strip path and the browser path, renaming frame slides rewrites their caption
// objects so the name and caption agree; the browser path touches only the frame it was given.
TEST(NodeSettingsCommandTest, ARenamedComplexSlidesCaptionTakesTheNewNameSoTheFrameEditorKeepsIt) {
  for (const bool fromStrip : {true, false}) {
    SCOPED_TRACE(fromStrip ? "strip" : "browser");
    FakeEditStrip strip;
    // Text is shown in image slides before the frames are made; the assertion after the loop needs
    // the first frame to have a caption object.
    strip.Project().SetShowTextInImageSlides(true);
    for (const char* name : {"Beach", "Hills"}) {
      strip.AddSlide(name);
      const int at = strip.Project().GetCount() - 1;
      auto* image = dynamic_cast<TImageNodeData*>(strip.Project().GetItem(at));
      ASSERT_NE(image, nullptr);
      // Each image slide is swapped in place for a frame built from it, keeping its index and
      // joining the selection.
      strip.Project().ReplaceItem(
          at, TFrameNodeData::CreateFromImageNode(*image, strip.Project().Settings.get(), &strip.Project()));
      strip.selected.insert(at);
    }
    strip.current = 0;
    const auto frame = [&](int index) {
      return dynamic_cast<TFrameNodeData*>(strip.Project().GetItem(index));
    };
    ASSERT_NE(frame(0)->FindCaptionObject(), nullptr);
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);  // several slides are edited
    const auto rename = Scripted([](TThumbnailPage& page) {
      page.Table().FieldByName("Signature").SetAsString("Coast");
      return true;
    });
    if (fromStrip)
      EXPECT_TRUE(EditSelectedSlideSettings(strip, rename));
    else
      EXPECT_TRUE(EditBrowserNodeSettings(*frame(0), rename));

    EXPECT_EQ(frame(0)->FindCaptionObject()->GetText(), "Coast");
    // From the strip both selected frames take the name; from the browser only frame 0 does, so
    // frame 1 keeps "Hills".
    EXPECT_EQ(frame(1)->FindCaptionObject()->GetText(), fromStrip ? "Coast" : "Hills");
    // Closing the frame editor reads the caption back as the name.
    EXPECT_EQ(frame(0)->GetSignatureFromCaption(), "Coast");
  }
}

}  // namespace

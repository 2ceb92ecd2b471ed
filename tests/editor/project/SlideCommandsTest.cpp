/*
 * Tests for the slide commands, run against a FakeEditStrip with scripted dialogs. Each test
 * queues the answers in the order the command asks for them, then runs the command. It then checks
 * the remaining slide signatures, the selection and current slide, the files on disk and the undo
 * step the command left. The last three tests cover choosing a save name and format for a picture,
 * and writing the converted picture.
 */
#include "editor/project/SlideCommands_VL.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FakeEditStrip.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/project/ImageSaveCommands_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/PropValue.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "pool/Trash.h"

namespace fs = std::filesystem;

namespace {

// Only the file's existence matters to these tests, so a few placeholder bytes are enough.
fs::path MakeFile(const fs::path& folder, const std::string& name) {
  const fs::path path = folder / name;
  vl::test::WriteFileBytes(path, "picture");
  return path;
}

TEST(SlideCommandsTest, DeleteFileKeepsAFileOtherSlidesStillShowAndNamesThem) {
  const fs::path folder = vl::test::MakeTempDir("pictures");
  const fs::path shared = MakeFile(folder, "shared.jpg");
  const fs::path own = MakeFile(folder, "own.jpg");
  FakeEditStrip strip;
  strip.AddSlide("A", shared.string());
  strip.AddSlide("B", own.string());
  strip.AddSlide("C", shared.string());
  strip.AddSlide("D", shared.string());
  // Slide A's file is shared with C and D, while B has a file of its own, so only own.jpg may be
  // removed.
  strip.selected = {0, 1};

  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::Yes);  // the warning
  dialogs->AnswerMessage(vl::ModalResult::OK);   // the file still in use
  // Clearing first means the CanUndo check at the end shows that the command itself recorded no
  // step.
  strip.Document().ClearUndo();
  DeleteSelectedSlidesAndFiles(strip);

  EXPECT_EQ(strip.Signatures(), "C D");
  EXPECT_TRUE(fs::exists(shared));
  EXPECT_FALSE(fs::exists(own));
  // The removed file is moved into the home trash under its own name rather than erased.
  EXPECT_TRUE(fs::exists(vl::HomeTrashDir() / "files" / "own.jpg"));
  const std::vector<std::string> texts = dialogs->MessageTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[1].find("shared.jpg"), std::string::npos) << texts[1];
  // The numbers are C's and D's one-based positions once A and B are gone.
  EXPECT_NE(texts[1].find("slides 1 and 2 still use it"), std::string::npos) << texts[1];
  EXPECT_FALSE(strip.Document().CanUndo());
}

TEST(SlideCommandsTest, DeleteFileLeavesNoEarlierStepToUndo) {
  const fs::path file = MakeFile(vl::test::MakeTempDir("pictures"), "a.jpg");
  FakeEditStrip strip;
  strip.AddSlide("A", file.string());
  strip.AddSlide("B", "");
  strip.selected = {0};
  {
    // The braces end this edit before the delete runs, so there is a finished earlier step that
    // the delete must also discard.
    const TProjectEdit earlier = strip.Document().Edit(ThumbnailCaption("Settings"));
    strip.Project().GetItem(1)->SetShortCut(false);
  }
  ASSERT_TRUE(strip.Document().CanUndo());
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::Yes);
  DeleteSelectedSlidesAndFiles(strip);
  EXPECT_EQ(strip.Signatures(), "B");
  EXPECT_FALSE(strip.Document().CanUndo()) << "an Undo would bring slide A back without its file";
}

// Answering No to the warning must leave both the slide and its file untouched.
TEST(SlideCommandsTest, DeleteFileAnsweredNoChangesNothing) {
  const fs::path file = MakeFile(vl::test::MakeTempDir("pictures"), "a.jpg");
  FakeEditStrip strip;
  strip.AddSlide("A", file.string());
  strip.selected = {0};
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::No);
  DeleteSelectedSlidesAndFiles(strip);
  EXPECT_EQ(strip.Signatures(), "A");
  EXPECT_TRUE(fs::exists(file));
}

// Five nodes of different kinds are added, but only the first four get transition and auto-advance
// values. Each of the first four must be a TImageNodeData, because the cast result is used without
// a check.
TEST(SlideCommandsTest, ClearingTransitionsReachesEveryKindOfImageSlide) {
  FakeEditStrip strip;
  TPrjDataSaved& project = strip.Project();
  for (const int kind : {6, 10, 4, 5, 13})
    project.AddNode(TVLNodeData::CreateOfKind(kind, project.Settings.get(), nullptr));
  for (int i = 0; i < 4; ++i) {
    auto* image = dynamic_cast<TImageNodeData*>(project.GetItem(i));
    image->SetWipeIdx(7);
    image->SetWipeGroupIdx(2);
    image->SetUseTimeOut(true);
  }
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);  // "Done!"
  ClearTransitionSettings(strip);
  for (int i = 0; i < 4; ++i) {
    const TVLNodeData& node = *project.GetItem(i);
    // Clearing transitions resets the two wipe values to inherited but keeps the node's own
    // UseTimeOut, which only ClearAutoAdvanceSettings resets.
    EXPECT_TRUE(node.Props->ValueByName("WipeIdx")->IsInherited()) << "kind " << node.GetKind();
    EXPECT_TRUE(node.Props->ValueByName("WipeGroupIdx")->IsInherited()) << "kind " << node.GetKind();
    EXPECT_FALSE(node.Props->ValueByName("UseTimeOut")->IsInherited()) << "kind " << node.GetKind();
  }
  EXPECT_EQ(strip.Document().UndoDescription(),
            "'Thumbnail -> Clear Transition Settings for all image slides'");

  // Each clearing command ends with its own confirmation, so a second OK must be queued.
  dialogs->AnswerMessage(vl::ModalResult::OK);
  ClearAutoAdvanceSettings(strip);
  EXPECT_TRUE(project.GetItem(0)->Props->ValueByName("UseTimeOut")->IsInherited());
}

// C is current and B and C are selected. Only the selected slides change kind, each keeps its
// picture path, and the selection then shrinks to the slide that was current.
TEST(SlideCommandsTest, TransformKeepsThePositionAndSelectsTheSlideThatWasCurrent) {
  FakeEditStrip strip;
  strip.AddSlide("A", "/pictures/a.jpg");
  strip.AddSlide("B", "/pictures/b.jpg");
  strip.AddSlide("C", "/pictures/c.jpg");
  strip.SelectCurrent(2);
  strip.selected = {1, 2};
  ASSERT_TRUE(CanTransformToComplex(strip));
  TransformToComplexSlides(strip);
  EXPECT_EQ(strip.Project().GetItem(0)->GetKind(), 6);
  EXPECT_EQ(strip.Project().GetItem(1)->GetKind(), 10);
  EXPECT_EQ(strip.Project().GetItem(2)->GetKind(), 10);
  EXPECT_EQ(strip.Project().GetItem(1)->GetMediaFilePath(), "/pictures/b.jpg");
  EXPECT_EQ(strip.SelectedIndexes(), (std::vector<int>{2}));
  EXPECT_EQ(strip.CurrentIndex(), 2);
  EXPECT_EQ(strip.Document().UndoDescription(), "'Thumbnail -> Transform to Complex Slide'");
}

// The new slides take their signatures from the file names without the extension. They are
// appended after A, are both selected, and are marked as shortcuts.
TEST(SlideCommandsTest, AddAllAppendsEveryFileSelectedAsProjectSlides) {
  FakeEditStrip strip;
  strip.AddSlide("A");
  strip.SelectCurrent(0);
  EXPECT_EQ(AddAllThumbnails(strip, {"/pictures/x.jpg", "/pictures/y.png"}), 1);
  EXPECT_EQ(strip.Signatures(), "A x y");
  EXPECT_EQ(strip.SelectedIndexes(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(strip.Project().GetItem(2)->GetShortCut());
  EXPECT_EQ(strip.Document().UndoActionCaption(), "&Undo 'Project -> Add All Thumbnails'");
}

// Formats that can be read but not written (gif, pcd) must not appear in the save filter.
TEST(ImageSaveTest, TheSaveFilterListsOnlyFormatsThatCanBeWritten) {
  const std::string filter = WritableImageFilter();
  for (const char* mask : {"*.bmp", "*.jpg", "*.png", "*.tif"})
    EXPECT_NE(filter.find(mask), std::string::npos) << mask << " in " << filter;
  for (const char* mask : {"*.gif", "*.pcd"}) EXPECT_EQ(filter.find(mask), std::string::npos) << mask;

  struct Case {
    const char* name;
    bool writable;
  };
  // The extension check ignores case, and a name without an extension is refused.
  const Case cases[] = {{"a.bmp", true},  {"a.JPG", true},  {"a.png", true}, {"a.gif", false},
                        {"a.GIF", false}, {"a.pcd", false}, {"a", false}};
  for (const Case& c : cases) EXPECT_EQ(TGfxMachine::CanSaveFormat(c.name), c.writable) << c.name;
}

// The first answer names a gif, which is refused with one message; the dialog then opens again.
// The second answer has no extension, and the expected result shows that filter entry 1 supplies
// .bmp.
TEST(ImageSaveTest, AGifNameIsRefusedVisiblyAndTheDialogComesBack) {
  const fs::path folder = vl::test::MakeTempDir("out");
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerFile({true, {(folder / "slide.gif").string()}, 1});
  dialogs->AnswerMessage(vl::ModalResult::OK);
  dialogs->AnswerFile({true, {(folder / "slide").string()}, 1});  // no extension: the entry's
  const std::string chosen = ChooseImageSaveFile("Unnamed", folder.string());
  EXPECT_EQ(chosen, (folder / "slide.bmp").string());
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("slide.gif"), std::string::npos);
}

// A 5 by 4 blue BMP is written first and the node points at it. Saving as .png must then produce a
// picture with the same size and colour.
TEST(ImageSaveTest, SaveAsConvertedWritesThePictureInTheChosenFormat) {
  const fs::path folder = vl::test::MakeTempDir("out");
  QImage picture(5, 4, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(QString::fromStdString((folder / "blue.bmp").string())));
  TImageNodeData node(nullptr, true);
  node.SetMediaFilePath((folder / "blue.bmp").string());

  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerFile({true, {(folder / "blue.png").string()}, 1});
  ASSERT_TRUE(SavePictureAsConverted(node, folder.string()));
  const QImage written(QString::fromStdString((folder / "blue.png").string()));
  EXPECT_EQ(written.size(), QSize(5, 4));
  EXPECT_EQ(written.pixelColor(2, 2), QColor(Qt::blue));
}

}  // namespace

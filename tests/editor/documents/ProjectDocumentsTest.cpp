// The project documents: title, what start-up opens, saving (the model writer's bytes, a failing
// writer, another folder) and the document handler's commands around a failed save.
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>
#include <filesystem>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/main/ProjectDocuments_VL.h"
#include "editor/project/ProjectDocument_VL.h"
#include "model/FrameObjectOwner.h"
#include "model/MediaPaths.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/VLObjectList_Prj.h"
#include "model/VLObject_VL.h"

namespace fs = std::filesystem;

namespace {

class Documents : public ::testing::Test {
 protected:
  Documents() {
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    documents.StripParent = &panel;
  }
  TPrjView& View() {
    TPrjView* view = documents.View();
    if (view == nullptr) throw std::runtime_error("no project is open");
    return *view;
  }

  vl::test::ScopedScriptedDialogs dialogs;
  QWidget panel;
  TProjectDocuments documents;
};

TEST(ProjectTitle, Table) {
  const struct {
    bool project;
    const char* file;
    const char* title;
  } cases[] = {
      {false, "", "Vellumark"},
      {false, "/p/Show.VLP", "Vellumark"},
      {true, "", "Vellumark - (unnamed project)"},
      {true, "/home/u/shows/Show.VLP", "Vellumark - \"Show.VLP\""},
      {true, "Bare.VLP", "Vellumark - \"Bare.VLP\""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProjectTitle("Vellumark", c.project, c.file), c.title) << c.file;
}

TEST(StartupProject, Table) {
  using S = TStartupProject;
  const struct {
    bool loadLast;
    const char* last;
    bool exists;
    bool createNew;
    S expected;
  } cases[] = {
      {true, "/p/a.VLP", true, false, S::OpenLast},
      {true, "/p/a.VLP", true, true, S::OpenLast},
      {true, "/p/gone.VLP", false, true, S::Nothing},  // missing file: neither
      {true, "/p/gone.VLP", false, false, S::Nothing},
      {true, "", false, true, S::CreateNew},
      {false, "/p/a.VLP", true, true, S::CreateNew},
      {false, "/p/a.VLP", true, false, S::Nothing},
      {true, "", false, false, S::Nothing},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StartupProjectStep(c.loadLast, c.last, c.exists, c.createNew), c.expected)
        << c.loadLast << " " << c.last << " " << c.exists << " " << c.createNew;
}

TEST_F(Documents, TheTitleFollowsTheDocument) {
  EXPECT_EQ(documents.Title("Vellumark"), "Vellumark");
  ASSERT_TRUE(documents.Handler().New());
  EXPECT_EQ(documents.Title("Vellumark"), "Vellumark - (unnamed project)");
  EXPECT_TRUE(panel.isAncestorOf(&View().List()));
  ASSERT_TRUE(documents.Handler().Close());
  EXPECT_EQ(documents.View(), nullptr);
}

TEST_F(Documents, SavingWritesTheModelWritersBytes) {
  const fs::path dir = vl::test::MakeTempDir("save");
  const fs::path file = vl::test::CopySampleProject(dir);
  fs::copy_file(file, dir / "Original.VLP");
  ASSERT_TRUE(documents.OpenFile(file.string()));
  View().Document().SetModified(true);
  ASSERT_TRUE(documents.Handler().Save());
  EXPECT_FALSE(View().Document().GetModified());
  EXPECT_EQ(documents.Recent().Items().front(), file.string());

  TPrjDataSaved model;
  model.LoadFromIniFile((dir / "Original.VLP").string(), false);
  model.SaveToIniFile((dir / "Expected.VLP").string());
  EXPECT_EQ(vl::test::ReadFileBytes(file), vl::test::ReadFileBytes(dir / "Expected.VLP"));
  EXPECT_EQ(dialogs->Recorded().size(), 0u);
}

TEST_F(Documents, AFailedSaveKeepsTheOldFileAndModifiedAndStopsCloseNewAndOpen) {
  const fs::path dir = vl::test::MakeTempDir("failing");
  const fs::path file = vl::test::CopySampleProject(dir / "card");
  const std::string before = vl::test::ReadFileBytes(file);
  ASSERT_TRUE(documents.OpenFile(file.string()));
  View().Document().SetModified(true);
  // The project's folder goes away (a card pulled out) and a plain file takes its name: no writer can
  // put anything there, root or not. The old file lives on elsewhere, untouched.
  fs::rename(dir / "card", dir / "pulled");
  vl::test::WriteFileBytes(dir / "card", "not a folder");

  const std::string problem =
      "There was a problem while trying to save the slide show project. (System message: ";
  // Asked to save it elsewhere, the user says No.
  dialogs->AnswerMessage(vl::ModalResult::No);
  EXPECT_FALSE(documents.Handler().Save());
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_EQ(dialogs->MessageTexts()[0].rfind(problem, 0), 0u) << dialogs->MessageTexts()[0];
  EXPECT_TRUE(View().Document().GetModified());
  EXPECT_EQ(View().Document().FileName, file.string());
  EXPECT_EQ(View().Project().FileName, file.string());
  EXPECT_EQ(vl::test::ReadFileBytes(dir / "pulled" / "Sample.VLP"), before);

  // Close, New and Open each offer to save; the save fails again and the project stays open.
  for (int i = 0; i < 3; ++i) {
    dialogs->AnswerMessage(vl::ModalResult::Yes);
    dialogs->AnswerMessage(vl::ModalResult::No);
  }
  EXPECT_FALSE(documents.Handler().Close());
  EXPECT_FALSE(documents.Handler().New());
  EXPECT_FALSE(documents.Handler().Open());
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
  for (const vl::test::RecordedDialog& shown : dialogs->Recorded()) EXPECT_EQ(shown.what, "message");
  ASSERT_NE(documents.View(), nullptr);
  EXPECT_TRUE(View().Document().GetModified());
  EXPECT_EQ(View().Document().FileName, file.string());
}

// The project's folder went away while it was open: Save says why and offers to save elsewhere, where
// the edits are saved; the project goes on under its new name.
TEST_F(Documents, AFailedSaveSaysWhyAndOffersSaveAsWhichKeepsTheEdits) {
  const fs::path dir = vl::test::MakeTempDir("failing");
  const fs::path file = vl::test::CopySampleProject(dir / "card");
  ASSERT_TRUE(documents.OpenFile(file.string()));
  {
    const TProjectEdit edit = View().Document().Edit("Drag-move within project");
    View().MoveItem(0, 2);
  }
  const int movedKind = View().Project().GetItem(2)->GetKind();
  fs::remove_all(dir / "card");
  const fs::path elsewhere = vl::test::MakeTempDir("elsewhere") / "Kept.VLP";

  dialogs->AnswerMessage(vl::ModalResult::Yes);
  dialogs->AnswerFile({true, {elsewhere.string()}, 1});
  EXPECT_TRUE(documents.Handler().Save());

  ASSERT_EQ(dialogs->Recorded().size(), 2u);
  const vl::MessageRequest& said = dialogs->Recorded()[0].message;
  EXPECT_EQ(said.kind, vl::MsgKind::Error);
  EXPECT_EQ(said.text.rfind(SaveFailedText("").substr(0, 60), 0), 0u) << said.text;
  EXPECT_NE(said.text.find("No such file or directory"), std::string::npos) << said.text;
  EXPECT_TRUE(said.text.ends_with(SaveFailedText("").substr(SaveFailedText("").find(")")))) << said.text;
  EXPECT_EQ(said.buttons, vl::mbYes | vl::mbNo);
  EXPECT_EQ(dialogs->Recorded()[1].what, "save");
  EXPECT_EQ(dialogs->Recorded()[1].file.fileName, file.string());
  EXPECT_EQ(View().Document().FileName, elsewhere.string());
  EXPECT_FALSE(View().Document().GetModified());
  EXPECT_EQ(documents.Title("Vellumark"), "Vellumark - \"Kept.VLP\"");
  TPrjDataSaved reread;
  reread.LoadFromIniFile(elsewhere.string(), true);
  EXPECT_EQ(reread.GetItem(2)->GetKind(), movedKind);
  EXPECT_NE(reread.GetItem(0)->GetKind(), movedKind);
}

TEST_F(Documents, AFailedSaveAsKeepsTheOldName) {
  const fs::path dir = vl::test::MakeTempDir("saveas-fails");
  const fs::path file = vl::test::CopySampleProject(dir / "show");
  vl::test::WriteFileBytes(dir / "blocker", "a plain file");
  ASSERT_TRUE(documents.OpenFile(file.string()));
  View().Document().SetModified(true);
  dialogs->AnswerFile({true, {(dir / "blocker" / "New.VLP").string()}, 1});
  dialogs->AnswerMessage(vl::ModalResult::No);
  EXPECT_FALSE(documents.Handler().SaveAs());
  EXPECT_EQ(View().Document().FileName, file.string());
  EXPECT_EQ(View().Project().FileName, file.string());
  EXPECT_TRUE(View().Document().GetModified());
  EXPECT_EQ(documents.Title("Vellumark"), "Vellumark - \"Sample.VLP\"");
}

TEST_F(Documents, AProjectThatDoesNotLoadIsNotLeftOpenUnderItsName) {
  const fs::path file = vl::test::MakeTempDir("broken") / "Broken.VLP";
  const std::string bytes = "[Nodes]\r\nCount=1\r\n";  // one node, and no kind for it
  vl::test::WriteFileBytes(file, bytes);
  EXPECT_ANY_THROW(documents.OpenFile(file.string()));
  // Nothing open that a Save could write over the file with.
  EXPECT_EQ(documents.View(), nullptr);
  EXPECT_EQ(documents.Title("Vellumark"), "Vellumark");
  EXPECT_TRUE(documents.Recent().Items().empty());
  EXPECT_EQ(vl::test::ReadFileBytes(file), bytes);
}

TEST_F(Documents, SaveAsIntoAnotherFolderStillFindsEveryPicture) {
  const fs::path dir = vl::test::MakeTempDir("moving");
  const fs::path file = vl::test::CopySampleProject(dir / "from");
  fs::create_directories(dir / "to");
  const fs::path target = dir / "to" / "Moved.VLP";
  ASSERT_TRUE(documents.OpenFile(file.string()));
  dialogs->AnswerFile({true, {target.string()}, 1});
  ASSERT_TRUE(documents.Handler().SaveAs());
  EXPECT_EQ(View().Document().FileName, target.string());
  EXPECT_EQ(documents.Title("Vellumark"), "Vellumark - \"Moved.VLP\"");

  TPrjDataSaved reread;
  reread.LoadFromIniFile(target.string(), false);
  int pictures = 0;
  for (int i = 0; i < reread.GetCount(); ++i) {
    TVLNodeData* node = reread.GetItem(i);
    if (node->GetKind() == TVLNodeData::KindImage) {
      EXPECT_TRUE(fs::is_regular_file(vl::ResolveMediaPath(node->GetMediaFilePath(), target.string())))
          << node->GetMediaFilePath();
      ++pictures;
    }
    auto* frame = dynamic_cast<vl::FrameObjectOwner*>(node);
    if (frame == nullptr) continue;
    TVLObjectList& objects = frame->Objects();
    for (int j = 0; j < objects.Count(); ++j) {
      TPropValue* picture = objects.Get(j)->Props.ValueByName("NormPict_FileName", true);
      if (picture == nullptr || !picture->HasValue || picture->StrValue.empty()) continue;
      EXPECT_TRUE(fs::is_regular_file(vl::ResolveMediaPath(picture->StrValue, target.string())))
          << picture->StrValue;
      ++pictures;
    }
  }
  EXPECT_EQ(pictures, 4);
}

}  // namespace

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
#include "editor/project/ProjectRecovery_VL.h"
#include "model/FrameObjectOwner.h"
#include "model/MediaPaths.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/VLObjectList_Prj.h"
#include "model/VLObject_VL.h"

namespace fs = std::filesystem;

namespace {

// A panel with a margin-free vertical layout receives each project strip. Members are built in
// declaration order and destroyed in reverse, so the scripted dialogs exist before the documents
// and outlive them, and the documents go before their panel.
class Documents : public ::testing::Test {
 protected:
  Documents() {
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    documents.StripParent = &panel;
  }
  // Throws instead of returning null, so a test that needs an open project fails with a message
  // rather than dereferencing null.
  TPrjView& View() {
    TPrjView* view = documents.View();
    if (view == nullptr) throw std::runtime_error("no project is open");
    return *view;
  }

  vl::test::ScopedScriptedDialogs dialogs;
  QWidget panel;
  TProjectDocuments documents;
};

// Without a project, the bare application name is the title whatever the file. With one, the title
// is "(unnamed project)" for an empty name, or else the file's last path element in quotes.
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

// Traced rows: with loading on and an existing last file, the result is OpenLast whatever
// createNew says. A named but missing file gives Nothing even with createNew. No name with
// createNew gives CreateNew. With loading off, createNew alone decides.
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
  // New parents the project's list under the fixture's panel, through StripParent.
  EXPECT_TRUE(panel.isAncestorOf(&View().List()));
  ASSERT_TRUE(documents.Handler().Close());
  EXPECT_EQ(documents.View(), nullptr);
}

TEST_F(Documents, SavingWritesTheModelWritersBytes) {
  const fs::path dir = vl::test::MakeTempDir("save");
  const fs::path file = vl::test::CopySampleProject(dir);
  // The untouched file is copied before opening, so the expected bytes come from the file as it
  // was read.
  fs::copy_file(file, dir / "Original.VLP");
  ASSERT_TRUE(documents.OpenFile(file.string()));
  View().Document().SetModified(true);
  // A successful save clears the modified flag and puts the file at the front of the recent list.
  ASSERT_TRUE(documents.Handler().Save());
  EXPECT_FALSE(View().Document().GetModified());
  EXPECT_EQ(documents.Recent().Items().front(), file.string());

  TPrjDataSaved model;
  // Loading the untouched copy through the model and saving it gives the expected bytes. The
  // document's save must write exactly what the model writer writes.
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
  // A plain file takes the folder's name, so the path to the project now passes through a file.
  vl::test::WriteFileBytes(dir / "card", "not a folder");

  const std::string problem =
      "There was a problem while trying to save the slide show project. (System message: ";
  // Asked to save it elsewhere, the user says No.
  dialogs->AnswerMessage(vl::ModalResult::No);
  EXPECT_FALSE(documents.Handler().Save());
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  // Only the message's fixed prefix is compared, since the system message after it varies. rfind
  // with position 0 returning 0 means the text starts with the prefix.
  EXPECT_EQ(dialogs->MessageTexts()[0].rfind(problem, 0), 0u) << dialogs->MessageTexts()[0];
  EXPECT_TRUE(View().Document().GetModified());
  EXPECT_EQ(View().Document().FileName, file.string());
  EXPECT_EQ(View().Project().FileName, file.string());
  // The old file, in its renamed folder, still holds the bytes it had before the save.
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
  // Only message boxes were shown. Open never reached its file dialog, because the failed save
  // stopped it.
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
  // Removing the folder makes the save fail with a "No such file or directory" system message.
  fs::remove_all(dir / "card");
  const fs::path elsewhere = vl::test::MakeTempDir("elsewhere") / "Kept.VLP";

  // Yes accepts the offer to save elsewhere; the file dialog is answered with a path in another
  // folder.
  dialogs->AnswerMessage(vl::ModalResult::Yes);
  dialogs->AnswerFile({true, {elsewhere.string()}, 1});
  EXPECT_TRUE(documents.Handler().Save());

  ASSERT_EQ(dialogs->Recorded().size(), 2u);
  const vl::MessageRequest& said = dialogs->Recorded()[0].message;
  EXPECT_EQ(said.kind, vl::MsgKind::Error);
  // SaveFailedText("") yields the template with an empty system message. The text must start with
  // its first 60 characters and end with everything from its first ")" on.
  EXPECT_EQ(said.text.rfind(SaveFailedText("").substr(0, 60), 0), 0u) << said.text;
  EXPECT_NE(said.text.find("No such file or directory"), std::string::npos) << said.text;
  EXPECT_TRUE(said.text.ends_with(SaveFailedText("").substr(SaveFailedText("").find(")")))) << said.text;
  // The failure message offers only Yes and No.
  EXPECT_EQ(said.buttons, vl::mbYes | vl::mbNo);
  EXPECT_EQ(dialogs->Recorded()[1].what, "save");
  // The file's folder is gone: its name is proposed in the nearest folder that is still there.
  EXPECT_EQ(dialogs->Recorded()[1].file.fileName, (dir / file.filename()).string());
  EXPECT_EQ(View().Document().FileName, elsewhere.string());
  EXPECT_FALSE(View().Document().GetModified());
  EXPECT_EQ(documents.Title("Vellumark"), "Vellumark - \"Kept.VLP\"");
  TPrjDataSaved reread;
  reread.LoadFromIniFile(elsewhere.string(), true);
  EXPECT_EQ(reread.GetItem(2)->GetKind(), movedKind);
  // Slide 0 of the saved file differs from the moved one, so the new order was saved, not the old
  // one.
  EXPECT_NE(reread.GetItem(0)->GetKind(), movedKind);
}

// Lists each slide's kind, in order, so two projects' orders can be compared as vectors.
std::vector<int> Kinds(const TPrjDataSaved& project) {
  std::vector<int> kinds;
  for (int i = 0; i < project.GetCount(); ++i) kinds.push_back(project.GetItem(i)->GetKind());
  return kinds;
}

// Wraps the move in its own edit, so each call is one undo step and raises the modified flag.
void MoveSlide(TPrjView& view, int from, int to) {
  const TProjectEdit edit = view.Document().Edit("Drag-move within project");
  view.MoveItem(from, to);
}

// Two editors have the same project open and both change it. The other one saves first; Save here then
// asks before replacing the other's work, and each answer does what it says. A file that nobody else
// changed is saved without a question.
TEST_F(Documents, SaveAsksBeforeReplacingAFileChangedOnDiskAndOffersToReload) {
  const struct {
    const char* name;
    bool changed;
    vl::ModalResult answer;
    bool saved;
    bool reloaded;
  } cases[] = {
      {"unchanged: no question", false, vl::ModalResult::None, true, false},
      {"Yes replaces the other's work", true, vl::ModalResult::Yes, true, false},
      {"No reloads the file", true, vl::ModalResult::No, false, true},
      {"Cancel saves nothing", true, vl::ModalResult::Cancel, false, false},
  };
  // The fixture's documents are reused across cases. DoClose at the end of each case lets the next
  // OpenFile start with nothing open.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = vl::test::CopySampleProject(vl::test::MakeTempDir("shared"));
    ASSERT_TRUE(documents.OpenFile(file.string()));
    MoveSlide(View(), 0, 2);
    const std::vector<int> ours = Kinds(View().Project());
    std::vector<int> theirs = ours;
    if (c.changed) {
      // A second documents object, with its own panel, opens the same file, moves slide 3 to the
      // front and saves. This changes the file on disk after this editor read it.
      QWidget otherPanel;
      new QVBoxLayout(&otherPanel);
      TProjectDocuments other;
      other.StripParent = &otherPanel;
      ASSERT_TRUE(other.OpenFile(file.string()));
      MoveSlide(*other.View(), 3, 0);
      theirs = Kinds(other.View()->Project());
      ASSERT_TRUE(other.Handler().Save());
    }
    const std::string onDisk = vl::test::ReadFileBytes(file);
    // The message count is taken before Save, so only Save's question is counted below.
    const size_t asked = dialogs->MessageTexts().size();
    if (c.changed) dialogs->AnswerMessage(c.answer);

    EXPECT_EQ(documents.Handler().Save(), c.saved);

    const std::vector<std::string> texts = dialogs->MessageTexts();
    ASSERT_EQ(texts.size(), asked + (c.changed ? 1 : 0));
    if (c.changed) {
      EXPECT_EQ(texts.back(), ChangedOnDiskText(file.string()));
    }
    TPrjDataSaved disk;
    disk.LoadFromIniFile(file.string(), true);
    // The file holds this editor's order if Save went through; otherwise it holds the other
    // editor's order.
    EXPECT_EQ(Kinds(disk), c.saved ? ours : theirs);
    if (!c.saved) {
      // When nothing was saved, the file keeps the bytes the other editor wrote.
      EXPECT_EQ(vl::test::ReadFileBytes(file), onDisk);
    }
    // Answering No reloads the other editor's order into this one; every other answer keeps this
    // editor's order.
    EXPECT_EQ(Kinds(View().Project()), c.reloaded ? theirs : ours);
    // Only Cancel, which neither saves nor reloads, leaves the project modified.
    EXPECT_EQ(View().Document().GetModified(), !c.saved && !c.reloaded);
    EXPECT_EQ(View().Document().FileName, file.string());
    // Saved or reloaded, the file is as this editor knows it: the next save asks nothing.
    if (c.saved || c.reloaded) {
      // After a save or a reload, another edit is saved without any new message.
      MoveSlide(View(), 1, 0);
      EXPECT_TRUE(documents.Handler().Save());
      EXPECT_EQ(dialogs->MessageTexts().size(), texts.size());
    }
    documents.Handler().DoClose();
  }
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

// A recovered project that the system stops again: its changes go to a new copy for the same original
// project, which replaces the copy it was opened from.
TEST_F(Documents, ARecoveredProjectStoppedAgainGoesToANewCopyForTheSameProject) {
  const fs::path file = vl::test::CopySampleProject(vl::test::MakeTempDir("shows"));
  TPrjDataSaved project;
  project.LoadFromIniFile(file.string(), true);
  project.FileName = file.string();
  project.MoveItem(0, 2);
  // The first copy records the sample file as its origin, through the FileName set above.
  const TRecoveryCopy first = WriteRecoveryCopy(project);
  ASSERT_TRUE(documents.OpenRecoveryCopy(first));
  MoveSlide(View(), 1, 0);
  const std::vector<int> edited = Kinds(View().Project());

  // KeepForRecovery writes the current, edited state as a new copy and returns it. The document is
  // closed only afterwards.
  const std::optional<TRecoveryCopy> second = documents.KeepForRecovery();
  documents.Handler().DoClose();

  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->Origin, file.string());
  // The folder of the copy the project was opened from is gone once the new copy exists.
  EXPECT_FALSE(fs::exists(fs::path(first.File).parent_path()));
  const std::vector<TRecoveryCopy> pending = PendingRecoveryCopies();
  // Exactly one copy is pending, and it is the new one.
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].File, second->File);
  TPrjDataSaved kept;
  kept.LoadFromIniFile(second->File, true);
  EXPECT_EQ(Kinds(kept), edited);
  EXPECT_EQ(dialogs->Recorded().size(), 0u);
}

TEST_F(Documents, AFailedSaveAsKeepsTheOldName) {
  const fs::path dir = vl::test::MakeTempDir("saveas-fails");
  const fs::path file = vl::test::CopySampleProject(dir / "show");
  // A plain file named "blocker" makes any path below it impossible to create.
  vl::test::WriteFileBytes(dir / "blocker", "a plain file");
  ASSERT_TRUE(documents.OpenFile(file.string()));
  View().Document().SetModified(true);
  dialogs->AnswerFile({true, {(dir / "blocker" / "New.VLP").string()}, 1});
  // No declines saving elsewhere after the failed Save As.
  dialogs->AnswerMessage(vl::ModalResult::No);
  EXPECT_FALSE(documents.Handler().SaveAs());
  EXPECT_EQ(View().Document().FileName, file.string());
  EXPECT_EQ(View().Project().FileName, file.string());
  EXPECT_TRUE(View().Document().GetModified());
  // The title, both file names and the modified flag all stay as they were before the failed Save
  // As.
  EXPECT_EQ(documents.Title("Vellumark"), "Vellumark - \"Sample.VLP\"");
}

TEST_F(Documents, AProjectThatDoesNotLoadIsNotLeftOpenUnderItsName) {
  const fs::path file = vl::test::MakeTempDir("broken") / "Broken.VLP";
  const std::string bytes = "[Nodes]\r\nCount=1\r\n";  // one node, and no kind for it
  vl::test::WriteFileBytes(file, bytes);
  // The single node has no kind, so loading the file must throw.
  EXPECT_ANY_THROW(documents.OpenFile(file.string()));
  // Nothing open that a Save could write over the file with.
  EXPECT_EQ(documents.View(), nullptr);
  EXPECT_EQ(documents.Title("Vellumark"), "Vellumark");
  // The recent list gains nothing from a project that did not load.
  EXPECT_TRUE(documents.Recent().Items().empty());
  // The file keeps its bytes; the failed open wrote nothing to it.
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
    // Each picture slide's media path must resolve against the new project file to a file that
    // exists.
    if (node->GetKind() == TVLNodeData::KindImage) {
      EXPECT_TRUE(fs::is_regular_file(vl::ResolveMediaPath(node->GetMediaFilePath(), target.string())))
          << node->GetMediaFilePath();
      ++pictures;
    }
    // Nodes that own frame objects may hold pictures as well. An object counts when its
    // NormPict_FileName property has a non-empty value.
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
  // The sample holds four pictures in all, counting picture slides and picture objects together,
  // so none was skipped.
  EXPECT_EQ(pictures, 4);
}

}  // namespace

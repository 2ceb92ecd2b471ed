// Recovery copies: written beside nothing of the project's own (in the temporary folder when the
// recovery folder cannot be written), found again with every picture, offered at the next start until
// the user decides.
#include "editor/project/ProjectRecovery_VL.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "model/FrameObjectOwner.h"
#include "model/MediaPaths.h"
#include "model/NodeData_Prj.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/PropValue.h"
#include "model/VLObjectList_Prj.h"
#include "model/VLObject_VL.h"
#include "pool/Exceptions.h"

namespace fs = std::filesystem;

namespace {

// Sets FileName and clears the modified flag, so the project looks as if it had just been opened
// from file. Pictures later resolves stored paths against that FileName.
void Load(TPrjDataSaved& project, const fs::path& file) {
  project.LoadFromIniFile(file.string(), true);
  project.FileName = file.string();
  project.SetModified(false);
}

// The copies the start-up offer opens from folder, with the answers the test's dialogs give.
std::vector<std::string> OpenedOnOffer(const fs::path& folder) {
  std::vector<std::string> opened;
  // The callback records each offered copy and returns true for all of them.
  OfferRecoveryCopies(
      [&](const TRecoveryCopy& copy) {
        opened.push_back(copy.File);
        return true;
      },
      folder.string());
  return opened;
}

// Every picture path the project stores (nodes and frame objects), as stored or resolved from its file.
std::vector<std::string> Pictures(const TPrjDataSaved& project, bool resolved) {
  std::vector<std::string> found;
  // Empty paths are skipped. In resolved mode each path goes through ResolveMediaPath against the
  // project's file name, so two projects stored in different places can be compared by the files
  // they actually reach.
  const auto add = [&](const std::string& stored) {
    if (!stored.empty()) found.push_back(resolved ? vl::ResolveMediaPath(stored, project.FileName) : stored);
  };
  for (int i = 0; i < project.GetCount(); ++i) {
    const TVLNodeData* node = project.GetItem(i);
    add(node->GetMediaFilePath());
    // Only nodes that own frame objects have object pictures, and Objects() needs a non-const
    // owner, hence the const_cast below.
    auto* frame = dynamic_cast<const vl::FrameObjectOwner*>(node);
    if (!frame) continue;
    TVLObjectList& objects = const_cast<vl::FrameObjectOwner*>(frame)->Objects();
    for (int j = 0; j < objects.Count(); ++j)
      if (TPropValue* value = objects.Get(j)->Props.ValueByName("NormPict_FileName", true);
          value && value->HasValue)
        add(value->StrValue);
  }
  return found;
}

TEST(ProjectRecovery, TheCopyKeepsTheChangesAndFindsEveryPictureWhileTheProjectStaysAsItWas) {
  const fs::path file = vl::test::CopySampleProject(vl::test::MakeTempDir("shows") / "Sample");
  const std::string saved = vl::test::ReadFileBytes(file);
  TPrjDataSaved project;
  Load(project, file);
  // The first node's kind is noted, then the node is moved to index 2. The move leaves the project
  // modified, and the kind later shows the move survived in the copy.
  const int menuKind = project.GetItem(0)->GetKind();
  project.MoveItem(0, 2);
  // Both the stored and the resolved picture paths are taken before the copy is written, so the
  // test can show the first stays the same in the project and the second matches in the copy.
  const std::vector<std::string> stored = Pictures(project, false);
  const std::vector<std::string> pictures = Pictures(project, true);
  // At least three pictures are required, so the picture comparisons are not trivially empty.
  ASSERT_GE(pictures.size(), 3u);
  const fs::path folder = vl::test::MakeTempDir("data") / "Recovery";

  const TRecoveryCopy copy = WriteRecoveryCopy(project, folder.string());

  // The project is untouched: its file, its name, its modified state, its stored paths.
  EXPECT_EQ(vl::test::ReadFileBytes(file), saved);
  EXPECT_EQ(project.FileName, file.string());
  EXPECT_TRUE(project.IsModified());
  EXPECT_EQ(Pictures(project, false), stored);
  // The copy has a folder of its own, named after the project, in the recovery folder.
  EXPECT_EQ(copy.Origin, file.string());
  EXPECT_EQ(fs::path(copy.File).filename(), "Sample.VLP");
  EXPECT_EQ(fs::path(copy.File).parent_path().parent_path(), folder);
  // The copy's own folder name starts with "Sample " and sits directly in the recovery folder.
  EXPECT_EQ(fs::path(copy.File).parent_path().filename().string().rfind("Sample ", 0), 0u);

  TPrjDataSaved recovered;
  Load(recovered, copy.File);
  ASSERT_EQ(recovered.GetCount(), project.GetCount());
  EXPECT_EQ(recovered.GetItem(2)->GetKind(), menuKind);
  // Each picture is found where the project found it, though the copy lies elsewhere.
  EXPECT_EQ(Pictures(recovered, true), pictures);
  for (const std::string& picture : pictures) EXPECT_TRUE(fs::is_regular_file(picture)) << picture;

  const std::vector<TRecoveryCopy> pending = PendingRecoveryCopies(folder.string());
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].File, copy.File);
  EXPECT_EQ(pending[0].Origin, copy.Origin);
  // Once marked as offered the copy is no longer pending, but its file stays on disk.
  MarkRecoveryOffered(pending[0]);
  EXPECT_TRUE(PendingRecoveryCopies(folder.string()).empty());
  EXPECT_TRUE(fs::is_regular_file(copy.File));
}

TEST(ProjectRecovery, CopiesNeverShareAFolderAndANeverSavedProjectIsUntitled) {
  const fs::path folder = vl::test::MakeTempDir("data") / "Recovery";
  const fs::path file = vl::test::CopySampleProject(vl::test::MakeTempDir("shows"));
  TPrjDataSaved project;
  Load(project, file);
  // Moving a node gives the project a change to keep.
  project.MoveItem(0, 1);
  TPrjDataSaved unnamed;
  // This project is never given a FileName, so it has never been saved.
  unnamed.AddNode(TVLNodeData::CreateOfKind(6, unnamed.Settings.get(), nullptr));

  const TRecoveryCopy first = WriteRecoveryCopy(project, folder.string());
  const TRecoveryCopy second = WriteRecoveryCopy(project, folder.string());
  const TRecoveryCopy untitled = WriteRecoveryCopy(unnamed, folder.string());

  // Writing the same project twice gives two separate folders.
  EXPECT_NE(fs::path(first.File).parent_path(), fs::path(second.File).parent_path());
  EXPECT_EQ(fs::path(untitled.File).filename(), "Untitled.VLP");
  EXPECT_EQ(untitled.Origin, "");
  EXPECT_TRUE(unnamed.FileName.empty());
  // Three writes leave three pending copies.
  EXPECT_EQ(PendingRecoveryCopies(folder.string()).size(), 3u);
  // The question names an unsaved copy as "an unnamed project" and a saved one by its quoted path.
  EXPECT_NE(RecoveryQuestion(untitled).find("an unnamed project"), std::string::npos);
  EXPECT_NE(RecoveryQuestion(first).find("\"" + file.string() + "\""), std::string::npos);
}

// The recovery folder cannot be written: the copy goes to a private folder in the temporary folder,
// and the next start offers it there, naming where it lies.
TEST(ProjectRecovery, ARecoveryFolderThatCannotBeWrittenSendsTheCopyToTheTemporaryFolder) {
  const struct {
    const char* name;
    bool readOnly;  // else a file has the folder's place
  } cases[] = {{"a file in its place", false}, {"read-only", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Root ignores permission bits, so a read-only folder would not block it. The case is skipped
    // rather than failed.
    if (c.readOnly && ::geteuid() == 0) {
      std::printf("read-only case skipped: root writes into read-only folders\n");
      continue;
    }
    const fs::path blocked = vl::test::MakeTempDir("data") / "Recovery";
    if (c.readOnly) {
      fs::create_directories(blocked);
      // Owner read and execute only: the folder can be listed and entered, but nothing can be
      // created in it.
      fs::permissions(blocked, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    } else {
      // A plain file takes the folder's path, so the folder cannot be created at all.
      vl::test::WriteFileBytes(blocked, "a file where the folder should be");
    }
    TPrjDataSaved project;
    project.AddNode(TVLNodeData::CreateOfKind(6, project.Settings.get(), nullptr));
    project.FileName = "/shows/Holiday.VLP";

    const TRecoveryCopy copy = WriteRecoveryCopy(project, blocked.string());

    ASSERT_TRUE(fs::is_regular_file(copy.File));
    EXPECT_EQ(copy.Origin, "/shows/Holiday.VLP");
    EXPECT_EQ(fs::path(copy.File).filename(), "Holiday.VLP");
    const fs::path copies = fs::path(copy.File).parent_path().parent_path();
    EXPECT_EQ(copies.parent_path(), vl::test::SandboxDir() / "tmp");
    // The fallback folder's name starts with the user id. For uid 1000 that is
    // "vellumark-1000-recovery-".
    EXPECT_EQ(copies.filename().string().rfind("vellumark-" + std::to_string(::getuid()) + "-recovery-", 0),
              0u)
        << copies;
    // The fallback folder is created with owner read, write and execute only, and nothing for
    // group or others.
    EXPECT_EQ(fs::status(copies).permissions() & fs::perms::all, fs::perms::owner_all);

    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::Yes);
    // Offering from the blocked path still finds the copy in the fallback folder. The question
    // quotes the copy's full path.
    EXPECT_EQ(OpenedOnOffer(blocked), std::vector<std::string>{copy.File});
    EXPECT_NE(dialogs->MessageTexts().at(0).find("\"" + copy.File + "\""), std::string::npos);
    DiscardRecoveryCopy(copy);
    // Discarding the copy removes the whole fallback folder.
    EXPECT_FALSE(fs::exists(copies));
    // Write permission is restored, so the temporary folder can be removed afterwards.
    if (c.readOnly) fs::permissions(blocked, fs::perms::owner_all, fs::perm_options::replace);
  }
}

// Nowhere to write a copy: it raises, nothing is left pending, and the next start says plainly, once,
// that the changes could not be kept.
TEST(ProjectRecovery, ChangesThatCouldNotBeKeptAreNamedAtTheNextStart) {
  const fs::path blocked = vl::test::MakeTempDir("data") / "Recovery";
  // Both the recovery folder and TMPDIR are replaced by files, so no folder for a copy can be made
  // anywhere.
  vl::test::WriteFileBytes(blocked, "a file where the folder should be");
  const fs::path tmp = vl::test::MakeTempDir("no-tmp") / "tmp";
  vl::test::WriteFileBytes(tmp, "a file where the temporary folder should be");
  TPrjDataSaved project;
  project.AddNode(TVLNodeData::CreateOfKind(6, project.Settings.get(), nullptr));
  project.FileName = "/shows/Holiday.VLP";
  {
    // ScopedEnv points TMPDIR at the file, and restores TMPDIR when this block ends.
    vl::test::ScopedEnv noTemp("TMPDIR", tmp.string());
    EXPECT_THROW(WriteRecoveryCopy(project, blocked.string()), Exception);
    EXPECT_TRUE(PendingRecoveryCopies(blocked.string()).empty());
  }

  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  // Nothing is opened. The single message names the project, says its changes could not be kept,
  // and gives the recovery folder.
  EXPECT_TRUE(OpenedOnOffer(blocked).empty());
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  const std::string said = dialogs->MessageTexts()[0];
  EXPECT_NE(said.find("\"/shows/Holiday.VLP\""), std::string::npos) << said;
  EXPECT_NE(said.find("could not be kept"), std::string::npos) << said;
  EXPECT_NE(said.find(blocked.string()), std::string::npos) << said;
  // Said once.
  EXPECT_TRUE(OpenedOnOffer(blocked).empty());
  EXPECT_EQ(dialogs->MessageTexts().size(), 1u);
}

TEST(ProjectRecovery, EachAnswerAtStartUp) {
  struct Case {
    const char* name;
    vl::ModalResult answer;
    bool opened;
    bool stillPending;  // until it is saved elsewhere or declined, for an opened copy
    bool kept;
    size_t messages;  // the question, and the note on where the copy stays after Cancel
  };
  // Yes opens the copy and leaves it pending and on disk. No deletes it. Cancel keeps it and adds
  // a second note that needs an OK. With no answer the copy is kept and offered again.
  const Case cases[] = {
      {"Yes opens it", vl::ModalResult::Yes, true, true, true, 1},
      {"No deletes it", vl::ModalResult::No, false, false, false, 1},
      {"Cancel keeps it, says where and asks again next time", vl::ModalResult::Cancel, false, true, true, 2},
      {"no answer asks again next time", vl::ModalResult::None, false, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = vl::test::MakeTempDir("data") / "Recovery";
    TPrjDataSaved project;
    project.AddNode(TVLNodeData::CreateOfKind(6, project.Settings.get(), nullptr));
    const TRecoveryCopy copy = WriteRecoveryCopy(project, folder.string());
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(c.answer);
    // The OK is queued for the note that follows Cancel.
    if (c.messages > 1) dialogs->AnswerMessage(vl::ModalResult::OK);
    const std::vector<std::string> opened = OpenedOnOffer(folder);
    EXPECT_EQ(opened, c.opened ? std::vector<std::string>{copy.File} : std::vector<std::string>{});
    EXPECT_EQ(PendingRecoveryCopies(folder.string()).size(), c.stillPending ? 1u : 0u);
    const std::vector<std::string> texts = dialogs->MessageTexts();
    ASSERT_EQ(texts.size(), c.messages);
    EXPECT_EQ(texts[0], RecoveryQuestion(copy));
    if (c.messages > 1) {
      EXPECT_EQ(texts[1], RecoveryKeptText(copy));
    }
    // In every case the last message names the copy's file.
    EXPECT_NE(texts.back().find(copy.File), std::string::npos);
    EXPECT_EQ(fs::is_regular_file(copy.File), c.kept);
    // Keeping or deleting applies to the copy's folder as well as to its file.
    EXPECT_EQ(fs::exists(fs::path(copy.File).parent_path()), c.kept);
  }
}

// Saved elsewhere, the copy goes; a picture saved with the copy (pasted into the project) stays while the
// saved project names it.
TEST(ProjectRecovery, ACopySavedElsewhereGoesButKeepsThePicturesTheSavedProjectNames) {
  const fs::path folder = vl::test::MakeTempDir("data") / "Recovery";
  TPrjDataSaved project;
  project.AddNode(TVLNodeData::CreateOfKind(6, project.Settings.get(), nullptr));
  const TRecoveryCopy copy = WriteRecoveryCopy(project, folder.string());
  const fs::path copyFolder = fs::path(copy.File).parent_path();
  // Picture11 shares the prefix Picture1, so only an exact match against the named path keeps
  // Picture1 and drops Picture11.
  vl::test::WriteFileBytes(copyFolder / "Picture1.bmp", "BM named");
  vl::test::WriteFileBytes(copyFolder / "Picture11.bmp", "BM not named");
  const fs::path saved = vl::test::MakeTempDir("shows") / "Kept.VLP";
  // A minimal saved project: one node whose FilePath names Picture1.bmp, written with CRLF line
  // ends.
  vl::test::WriteFileBytes(saved,
                           "[Nodes0]\r\nFilePath=\"" + (copyFolder / "Picture1.bmp").string() + "\"\r\n");

  DropSavedRecoveryCopy(copy, saved.string());

  EXPECT_FALSE(fs::exists(copy.File));
  EXPECT_FALSE(fs::exists(copyFolder / "Picture11.bmp"));
  EXPECT_EQ(vl::test::ReadFileBytes(copyFolder / "Picture1.bmp"), "BM named");
  EXPECT_TRUE(PendingRecoveryCopies(folder.string()).empty());
}

// A name of n copies of one CJK character (three bytes each) ending in `last`.
std::string CjkName(int n, const std::string& last) {
  std::string name;
  // The loop adds n - 1 characters and last adds one more. For n = 80 with a three-byte last
  // character, that is 240 bytes.
  for (int i = 1; i < n; ++i) name += "\xE6\xBC\xA2";  // U+6F22
  return name + last;
}

TEST(ProjectRecovery, AProjectWhoseNameIsTooLongForAFolderNameGetsItsCopyAndItIsOffered) {
  const fs::path folder = vl::test::MakeTempDir("data") / "Recovery";
  const fs::path shows = vl::test::MakeTempDir("shows");
  // Two names of 80 characters (240 bytes) that differ in their last character only.
  const std::string names[] = {CjkName(80, "\xE5\xAD\x97"), CjkName(80, "\xE6\x96\x87")};
  std::vector<TRecoveryCopy> copies;
  for (const std::string& name : names) {
    TPrjDataSaved project;
    project.AddNode(TVLNodeData::CreateOfKind(6, project.Settings.get(), nullptr));
    project.FileName = (shows / (name + ".VLP")).string();
    copies.push_back(WriteRecoveryCopy(project, folder.string()));
  }

  for (const TRecoveryCopy& copy : copies) {
    EXPECT_TRUE(fs::is_regular_file(copy.File)) << copy.File;
    const fs::path file(copy.File);
    for (const fs::path& part : {file.filename(), file.parent_path().filename()})
      EXPECT_LE(part.string().size(), 255u) << part;
    // The names start with the project's name cut between whole characters.
    const std::string stem = file.stem().string();
    // Everything before the last '~' is the project's name as cut down.
    const std::string kept = stem.substr(0, stem.rfind('~'));
    EXPECT_GT(kept.size(), 150u);
    // A length over 150 that divides by 3 shows the name was cut between whole three-byte
    // characters.
    EXPECT_EQ(kept.size() % 3, 0u);
    EXPECT_EQ(names[0].rfind(kept, 0), 0u) << stem;
    // The folder's name starts with the same cut name followed by '~'.
    EXPECT_EQ(file.parent_path().filename().string().rfind(kept + "~", 0), 0u);
  }
  // The cut names can be the same, so what follows the '~' keeps the two file names apart.
  EXPECT_NE(fs::path(copies[0].File).filename(), fs::path(copies[1].File).filename());

  const std::vector<TRecoveryCopy> pending = PendingRecoveryCopies(folder.string());
  ASSERT_EQ(pending.size(), 2u);
  vl::test::ScopedScriptedDialogs dialogs;
  // Only one Yes is queued and exactly one copy is opened. Which of the two opens is not fixed, so
  // either is accepted.
  dialogs->AnswerMessage(vl::ModalResult::Yes);
  const std::vector<std::string> opened = OpenedOnOffer(folder);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0] == copies[0].File || opened[0] == copies[1].File) << opened[0];
  TPrjDataSaved recovered;
  Load(recovered, opened[0]);
  EXPECT_EQ(recovered.GetCount(), 1);
  // The first question gives the first project's whole path, not the cut name.
  EXPECT_NE(dialogs->MessageTexts().at(0).find((shows / names[0]).string()), std::string::npos);
}

TEST(ProjectRecovery, ARecoveryFolderThatIsALinkIsNotFollowedAndTheCopyIsStillKeptAndOffered) {
  const fs::path data = vl::test::MakeTempDir("data");
  const fs::path elsewhere = vl::test::MakeTempDir("elsewhere");
  const fs::path link = data / "Recovery";
  // The recovery path is a symbolic link to another temporary folder.
  fs::create_directory_symlink(elsewhere, link);
  TPrjDataSaved project;
  project.AddNode(TVLNodeData::CreateOfKind(6, project.Settings.get(), nullptr));

  const TRecoveryCopy copy = WriteRecoveryCopy(project, link.string());

  // The link is left in place, and nothing is written in the folder it points to.
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing is written where the link points";
  EXPECT_TRUE(fs::is_symlink(link));
  ASSERT_TRUE(fs::is_regular_file(copy.File));
  const fs::path copies = fs::path(copy.File).parent_path().parent_path();
  EXPECT_EQ(copies.parent_path(), data);
  EXPECT_FALSE(fs::is_symlink(copies));
  // Instead, copies go to a real folder beside the link in data, whose name starts with
  // "Recovery-".
  EXPECT_EQ(copies.filename().string().rfind("Recovery-", 0), 0u) << copies;

  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::Yes);
  // Offering from the link's path still finds the copy in that sibling folder and names it in the
  // question.
  const std::vector<std::string> opened = OpenedOnOffer(link);
  EXPECT_EQ(opened, std::vector<std::string>{copy.File});
  EXPECT_NE(dialogs->MessageTexts().at(0).find(copy.File), std::string::npos);
}

}  // namespace

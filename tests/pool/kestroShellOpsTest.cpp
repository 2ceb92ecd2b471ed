/*
 * Exercises the shell-style file helpers: size lookup, copying with and without confirmation,
 * deleting outright or to the trash, and starting programs, documents and web addresses. Dialogs
 * go through ScopedScriptedDialogs, whose answers are queued before the call that shows a box and
 * whose recorded texts are compared word for word. Program starts go through a RecordingLauncher
 * installed with vl::InstallLauncher and removed in TearDown, so nothing is really launched.
 */
#include "pool/kestroShellOps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "ForeignLinks.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "pool/Exceptions.h"
#include "pool/ShellLauncher.h"
#include "pool/Trash.h"

namespace fs = std::filesystem;
using vl::ModalResult;
using vl::test::MakeTempDir;
using vl::test::ReadFileBytes;
using vl::test::ScopedScriptedDialogs;
using vl::test::WriteFileBytes;

namespace {

// ---- sizes and roots ----

TEST(FileSizeOfTest, SizesOfFilesFoldersAndPatterns) {
  const fs::path dir = MakeTempDir();
  WriteFileBytes(dir / "empty.txt", "");
  WriteFileBytes(dir / "five.bin", "12345");
  WriteFileBytes(dir / "b.jpg", "bb");
  WriteFileBytes(dir / "a.jpg", "a");
  fs::create_directory(dir / "sub");
  // A folder counts as 0 and a pattern with no match as -1, like a missing file; *.jpg is expected
  // to give a.jpg's 1 byte rather than b.jpg's 2.
  const struct {
    std::string name;
    std::int64_t size;
  } cases[] = {
      {"missing.txt", -1}, {"empty.txt", 0}, {"five.bin", 5}, {"sub", 0}, {"*.jpg", 1}, {"*.png", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(FileSizeOf((dir / c.name).string()), c.size) << c.name;
  // An empty name gives -1.
  EXPECT_EQ(FileSizeOf(""), -1);
}

TEST(IsDriveRootTest, OnlyTheRootFolder) {
  // Only the parent folder matters: a name directly in / is at the root, a relative name is not.
  EXPECT_TRUE(IsDriveRoot("/autorun.inf"));
  EXPECT_TRUE(IsDriveRoot("/"));
  EXPECT_FALSE(IsDriveRoot("/shows/autorun.inf"));
  EXPECT_FALSE(IsDriveRoot("autorun.inf"));
}

// ---- copying ----

TEST(ShellCopyTest, ReplacesAnExistingFileWithoutAskingAndKeepsPermissions) {
  ScopedScriptedDialogs dialogs;  // any box would fail the test
  const fs::path dir = MakeTempDir();
  WriteFileBytes(dir / "Start", "new program");
  // The source is set to 0700 so the check below shows its mode carried over to the replaced file.
  fs::permissions(dir / "Start", fs::perms::owner_all, fs::perm_options::replace);
  WriteFileBytes(dir / "out" / "Start", "old program");

  ShellCopy((dir / "Start").string(), (dir / "out" / "Start").string());

  EXPECT_EQ(ReadFileBytes(dir / "out" / "Start"), "new program");
  EXPECT_EQ(fs::status(dir / "out" / "Start").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 1)
      << "no temporary file left behind";
}

TEST(ShellCopyTest, CopiesIntoFoldersAndMakesMissingOnes) {
  const fs::path dir = MakeTempDir();
  WriteFileBytes(dir / "a.jpg", "A");
  WriteFileBytes(dir / "tree" / "x" / "y.txt", "Y");
  fs::create_directory(dir / "existing");

  // An existing folder as target receives the file under its own name, a missing path becomes the
  // new file's name with its parents made, and a folder source is copied with its whole tree.
  ShellCopy((dir / "a.jpg").string(), (dir / "existing").string());
  ShellCopy((dir / "a.jpg").string(), (dir / "new" / "deeper" / "b.jpg").string());
  ShellCopy((dir / "tree").string(), (dir / "copy").string());

  EXPECT_EQ(ReadFileBytes(dir / "existing" / "a.jpg"), "A");
  EXPECT_EQ(ReadFileBytes(dir / "new" / "deeper" / "b.jpg"), "A");
  EXPECT_EQ(ReadFileBytes(dir / "copy" / "x" / "y.txt"), "Y");
}

TEST(ShellCopyTest, CopyOntoItselfLeavesTheFileIntact) {
  const fs::path dir = MakeTempDir();
  WriteFileBytes(dir / "pic.bmp", "BMdata");
  ShellCopy((dir / "pic.bmp").string(), (dir / "pic.bmp").string());
  // The second call names the same file through ".", so the check cannot rest on comparing the two
  // strings.
  ShellCopy((dir / "pic.bmp").string(), (dir / "." / "pic.bmp").string());
  EXPECT_EQ(ReadFileBytes(dir / "pic.bmp"), "BMdata");
}

TEST(ShellCopyTest, FailuresRaiseNamingBothFilesAndTheReason) {
  const fs::path dir = MakeTempDir();
  WriteFileBytes(dir / "blocker", "a file where a folder should be");
  WriteFileBytes(dir / "src.txt", "S");
  WriteFileBytes(dir / "target.txt", "keep me");
  // The FIFO serves first as a source that is not a regular file and later as a target name that
  // holds one.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);

  try {
    ShellCopy((dir / "nothing.txt").string(), (dir / "to.txt").string());
    FAIL() << "missing source copied";
  } catch (const EFOpenError& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("nothing.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("to.txt"), std::string::npos) << text;
    // The message names both files and adds the system's reason in a "(System message: " part.
    EXPECT_NE(text.find("(System message: "), std::string::npos) << text;
  }
  // A file where a parent folder should be stops the copy with EFCreateError.
  EXPECT_THROW(ShellCopy((dir / "src.txt").string(), (dir / "blocker" / "x.txt").string()), EFCreateError);
  EXPECT_THROW(ShellCopy((dir / "pipe").string(), (dir / "target.txt").string()), EFOpenError);
  // The failed copy from the pipe leaves the existing target untouched.
  EXPECT_EQ(ReadFileBytes(dir / "target.txt"), "keep me");
  // Copying a folder into a folder inside itself is refused with EFCreateError.
  EXPECT_THROW(ShellCopy(dir.string(), (dir / "inside").string()), EFCreateError);
  // A FIFO under the target's name stays one: whatever reads it would get nothing more.
  try {
    ShellCopy((dir / "src.txt").string(), (dir / "pipe").string());
    FAIL() << "copied over a FIFO";
  } catch (const EFCreateError& e) {
    EXPECT_NE(std::string(e.what()).find("is not a regular file"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
}

// A link another user planted under the target's name in a shared folder (sticky, everyone may write)
// would have the copy land in a folder that user chose, or replace their file; the copy is refused
// naming the link. The user's own link there is the user's choice and is followed.
TEST(ShellCopyTest, AnotherUsersLinkInASharedFolderIsRefusedAndTheUsersOwnFollowed) {
  const std::string skip = vl::test::ForeignLinksSkipReason();
  // A non-empty reason means another user's link cannot be set up here, so the test is skipped
  // rather than failed.
  if (!skip.empty()) GTEST_SKIP() << skip;
  const fs::path dir = MakeTempDir();
  WriteFileBytes(dir / "Slide001.JPG", "picture");
  const fs::path victim = dir / "victim";
  fs::create_directory(victim);
  const fs::path shared = dir / "shared";
  vl::test::MakeSharedFolder(shared);
  // The planted link under the target's name points at victim, so a copy that followed it would
  // land there.
  vl::test::PlantForeignLink(victim, shared / "Slide001.JPG");

  try {
    ShellCopy((dir / "Slide001.JPG").string(), (shared / "Slide001.JPG").string());
    ADD_FAILURE() << "the copy went through the link";
  } catch (const EFCreateError& e) {
    EXPECT_NE(std::string(e.what()).find("\"" + (shared / "Slide001.JPG").string() + "\" is a symbolic link"),
              std::string::npos)
        << e.what();
  }
  // victim still empty shows nothing went through the link before the refusal.
  EXPECT_TRUE(fs::is_empty(victim));

  // A link the user made in the same shared folder is followed, and the copy lands in victim under
  // the source name.
  fs::create_symlink(victim, shared / "mine");
  ShellCopy((dir / "Slide001.JPG").string(), (shared / "mine").string());
  EXPECT_EQ(ReadFileBytes(victim / "Slide001.JPG"), "picture");
}

TEST(CopyFileToFolderTest, CopiesUnderTheSourceNameOrShowsAnErrorAndRaises) {
  ScopedScriptedDialogs dialogs;
  const fs::path dir = MakeTempDir();
  WriteFileBytes(dir / "song.mp3", "ID3");
  fs::create_directory(dir / "show");

  CopyFileToFolder((dir / "song.mp3").string(), (dir / "show").string() + "/");
  EXPECT_EQ(ReadFileBytes(dir / "show" / "song.mp3"), "ID3");

  // The failing call shows an error box, answered OK here, and also throws.
  dialogs->AnswerMessage(ModalResult::OK);
  const std::string missing = (dir / "lost.mp3").string();
  const std::string folder = (dir / "show").string() + "/";
  EXPECT_THROW(CopyFileToFolder(missing, folder), EFOpenError);
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_EQ(dialogs->MessageTexts()[0], "Unable to copy file: " + missing + " to: " + folder + ".");
  EXPECT_EQ(dialogs->Recorded()[0].message.kind, vl::MsgKind::Error);
}

TEST(CopyFileConfirmTest, AsksOnlyAboutAnExistingDestination) {
  ScopedScriptedDialogs dialogs;
  const fs::path dir = MakeTempDir();
  const std::string src = (dir / "new.jpg").string(), dst = (dir / "old.jpg").string();
  WriteFileBytes(src, "new");

  CopyFileConfirm(src, dst, true);  // no destination yet: no question
  EXPECT_EQ(ReadFileBytes(dst), "new");

  WriteFileBytes(dst, "old");
  // No keeps the old content in place.
  dialogs->AnswerMessage(ModalResult::No);
  CopyFileConfirm(src, dst, true);
  EXPECT_EQ(ReadFileBytes(dst), "old");
  EXPECT_EQ(dialogs->MessageTexts().back(), "The file " + dst + " exist. Overwrite it?");

  dialogs->AnswerMessage(ModalResult::Yes);
  CopyFileConfirm(src, dst, true);
  EXPECT_EQ(ReadFileBytes(dst), "new");

  WriteFileBytes(dst, "old");
  // With confirmation off the file is overwritten without a box; no answer is left queued, so none
  // was asked.
  CopyFileConfirm(src, dst, false);
  EXPECT_EQ(ReadFileBytes(dst), "new");
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

TEST(CopyRelativeFileTest, RelativeFoldersLieInTheProgramFolder) {
  WriteFileBytes(vl::test::AppDir() / "Elements" / "Start", "player");
  const fs::path out = MakeTempDir("show");

  // The source is looked up in Elements under the program folder; the doubled trailing slash of
  // the target is accepted.
  CopyRelativeFile("Start", out.string() + "//", "Elements", false);
  EXPECT_EQ(ReadFileBytes(out / "Start"), "player");

  // A relative target written with backslashes lands under the program folder, with missing
  // folders made.
  CopyRelativeFile("Start", "Copies\\Player", "Elements", false);
  EXPECT_EQ(ReadFileBytes(vl::test::AppDir() / "Copies" / "Player" / "Start"), "player");
}

// ---- deleting ----

std::string Names(std::initializer_list<fs::path> paths) {
  std::string list;
  for (const auto& p : paths) list += p.string() + '\0';
  return list;
}

TEST(ShellDeleteFilesTest, DeletesListsAndWildcardsButNotTheFolderItself) {
  const fs::path dir = MakeTempDir();
  WriteFileBytes(dir / "a.txt", "a");
  WriteFileBytes(dir / "b.txt", "b");
  EXPECT_TRUE(ShellDeleteFiles(Names({dir / "a.txt", dir / "b.txt"}), false, false, false));
  EXPECT_FALSE(fs::exists(dir / "a.txt"));
  EXPECT_FALSE(fs::exists(dir / "b.txt"));

  const fs::path work = MakeTempDir("work");
  WriteFileBytes(work / "x.jpg", "x");
  WriteFileBytes(work / "noext", "n");
  WriteFileBytes(work / "sub" / "deep.bmp", "d");
  // *.* removes everything in work, including a name without a dot and the subfolder with its
  // content, while work itself stays.
  EXPECT_TRUE(ShellDeleteFiles((work / "*.*").string(), false, false, false));
  EXPECT_TRUE(fs::is_directory(work));
  EXPECT_TRUE(fs::is_empty(work));

  EXPECT_TRUE(ShellDeleteFiles((work / "*.*").string(), false, false, false)) << "nothing left is no failure";
}

TEST(ShellDeleteFilesTest, WildcardsNeverWidenBeyondANamedFolder) {
  ScopedScriptedDialogs dialogs;
  // A pattern that widened would remove precious.txt from the HOME folder, which the last check
  // guards.
  const fs::path home = std::getenv("HOME");
  WriteFileBytes(home / "precious.txt", "p");
  // Refused are bare wildcards, wildcards at the root (also written //), and wildcards directly in
  // the home folder however it is spelled, with "." or with a ".." that leads back to it.
  const std::string refused[] = {"*.*",
                                 "*",
                                 "/*.*",
                                 (home / "*.*").string(),
                                 home.string() + "/./*",
                                 (home / ".." / home.filename() / "*.txt").string(),
                                 "//*"};
  for (const auto& pattern : refused) {
    // Confirmation is on, yet no answer is queued, so each refusal must come before any box is
    // shown.
    EXPECT_FALSE(ShellDeleteFiles(pattern, false, true, false)) << pattern;
    EXPECT_FALSE(MoveToRecycleBin(pattern, false)) << pattern;
  }
  EXPECT_TRUE(fs::exists(home / "precious.txt"));
}

TEST(ShellDeleteFilesTest, AMissingNameFailsBeforeAnythingIsDeleted) {
  const fs::path dir = MakeTempDir();
  WriteFileBytes(dir / "keep.txt", "k");
  // The whole list is checked first, so keep.txt survives although it comes before the missing
  // name.
  EXPECT_FALSE(ShellDeleteFiles(Names({dir / "keep.txt", dir / "missing.txt"}), false, false, false));
  EXPECT_TRUE(fs::exists(dir / "keep.txt"));
}

TEST(ShellDeleteFilesTest, ConfirmationAnsweredNoDeletesNothing) {
  ScopedScriptedDialogs dialogs;
  const fs::path dir = MakeTempDir();
  WriteFileBytes(dir / "keep.txt", "k");
  dialogs->AnswerMessage(ModalResult::No);
  EXPECT_FALSE(ShellDeleteFiles((dir / "keep.txt").string(), false, true, false));
  EXPECT_TRUE(fs::exists(dir / "keep.txt"));
  // The question names the file alone, in quotes, without its folder.
  EXPECT_EQ(dialogs->MessageTexts()[0], "Are you sure you want to permanently delete \"keep.txt\"?");

  dialogs->AnswerMessage(ModalResult::Yes);
  // MoveToRecycleBin's second argument asks the same kind of question before moving.
  EXPECT_TRUE(MoveToRecycleBin((dir / "keep.txt").string(), true));
  EXPECT_FALSE(fs::exists(dir / "keep.txt"));
  EXPECT_EQ(dialogs->MessageTexts()[1], "Are you sure you want to move \"keep.txt\" to the trash?");
}

TEST(ShellDeleteFilesTest, UndoableDeletesGoToTheTrash) {
  const fs::path dir = MakeTempDir();
  WriteFileBytes(dir / "photo.jpg", "jpg");
  WriteFileBytes(dir / "album" / "1.jpg", "one");
  // With the second argument true, a file and a folder with its content both move into the home
  // trash's files folder.
  EXPECT_TRUE(ShellDeleteFiles(Names({dir / "photo.jpg", dir / "album"}), true, false, false));
  EXPECT_EQ(ReadFileBytes(vl::HomeTrashDir() / "files" / "photo.jpg"), "jpg");
  EXPECT_EQ(ReadFileBytes(vl::HomeTrashDir() / "files" / "album" / "1.jpg"), "one");
  // A name already moved away counts as a failure.
  EXPECT_FALSE(MoveToRecycleBin((dir / "photo.jpg").string(), false)) << "already gone";
}

// ---- starting programs and documents ----

class RecordingLauncher : public vl::ShellLauncher {
 public:
  // Each call is kept with its kind, target, working folder and split arguments for the test to
  // read.
  struct Call {
    std::string what, target, folder;
    std::vector<std::string> args;
  };
  // Points into the fixture's vector; TearDown uninstalls the launcher before the fixture goes
  // away.
  std::vector<Call>* calls;
  bool succeed = true;
  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& folder) override {
    calls->push_back({"start", program, folder, arguments});
    return succeed;
  }
  bool OpenDocument(const std::string& target) override {
    calls->push_back({"open", target, "", {}});
    return succeed;
  }
};

class ShellRunTest : public ::testing::Test {
 protected:
  void Install(bool succeed) {
    auto launcher = std::make_unique<RecordingLauncher>();
    launcher->calls = &calls;
    launcher->succeed = succeed;
    vl::InstallLauncher(std::move(launcher));
  }
  void TearDown() override { vl::InstallLauncher(nullptr); }
  std::vector<RecordingLauncher::Call> calls;
};

TEST_F(ShellRunTest, ProgramsStartWithArgumentsDocumentsOpen) {
  Install(true);
  const fs::path dir = MakeTempDir();
  WriteFileBytes(dir / "Start", "#!/bin/sh\n");
  fs::permissions(dir / "Start", fs::perms::owner_all);
  WriteFileBytes(dir / "Help.html", "<html>");

  // ShellRun reports success as a value above 32; the argument string is split on spaces, with
  // double quotes keeping "/a b/AUTOSHOW.VLP" in one piece.
  EXPECT_GT(ShellRun((dir / "Start").string(), "\"/a b/AUTOSHOW.VLP\" 38406NoSplash", dir.string(), 1), 32);
  EXPECT_TRUE(ShellOpenDocument((dir / "Help.html").string()));
  // A missing document fails without reaching the launcher, as the count of two calls shows.
  EXPECT_FALSE(ShellOpenDocument((dir / "missing.html").string()));

  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].what, "start");
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"/a b/AUTOSHOW.VLP", "38406NoSplash"}));
  EXPECT_EQ(calls[0].folder, dir.string());
  EXPECT_EQ(calls[1].what, "open");
  EXPECT_EQ(calls[1].target, (dir / "Help.html").string());
}

TEST_F(ShellRunTest, WebAddressOpensOrTellsWhereTheInformationIs) {
  ScopedScriptedDialogs dialogs;
  Install(true);
  OpenWebAddress("www.example.org/help");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].target, "http://www.example.org/help");

  // With a failing launcher a box names the address as given, without the added scheme.
  Install(false);
  dialogs->AnswerMessage(ModalResult::OK);
  OpenWebAddress("www.example.org/help");
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_EQ(dialogs->MessageTexts()[0],
            "Unable to start your internet browser. \nThe address containing the information is "
            "\"www.example.org/help\".\r\n");
}

}  // namespace

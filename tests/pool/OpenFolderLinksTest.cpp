// A link planted under the name a save writes, in folders of every kind: the save goes through it
// only where nobody but the folder's owner could have put it there, or where it is the user's own
// link. Anywhere else (a folder its group or everyone may write, sticky or not) another user's link is
// refused and named, and the file it points at stays as it was: the folder owner's too, who opened the
// folder to everyone and is just another user to those who write into it.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "ForeignLinks.h"
#include "TestEnvironment.h"
#include "pool/AtomicFile.h"
#include "pool/Exceptions.h"

namespace fs = std::filesystem;

namespace {

// A third user, neither this process nor the link's owner kOtherUser.
constexpr uid_t kFolderOwner = 4242;

enum class Owner { Me, Other, FolderOwner };

struct FolderKind {
  const char* name;
  mode_t mode;
  bool folderOfAnotherUser;
  Owner link;
  bool followed;
};

void PrintTo(const FolderKind& c, std::ostream* out) {
  *out << c.name;
}

class OpenFolderLinksTest : public ::testing::TestWithParam<FolderKind> {};

TEST_P(OpenFolderLinksTest, AnotherUsersLinkIsFollowedOnlyWhereNobodyElseCouldHavePlantedIt) {
  const FolderKind& c = GetParam();
  if (c.link != Owner::Me || c.folderOfAnotherUser) {
    const std::string skip = vl::test::ForeignLinksSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
  }
  const fs::path root = vl::test::MakeTempDir("openfolders");
  const fs::path victim = root / "victim" / "notes.txt";
  vl::test::WriteFileBytes(victim, "the victim's notes");
  const fs::path folder = root / "output";
  fs::create_directory(folder);
  if (c.folderOfAnotherUser) vl::test::GiveTo(folder, kFolderOwner);
  ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
  const fs::path link = folder / "AUTOSHOW.VLP";
  fs::create_symlink(victim, link);
  if (c.link == Owner::Other) vl::test::GiveTo(link, vl::test::kOtherUser);
  if (c.link == Owner::FolderOwner) vl::test::GiveTo(link, kFolderOwner);

  if (c.followed) {
    vl::ReplaceFileAtomically(link.string(), "new bytes");
    EXPECT_EQ(vl::test::ReadFileBytes(victim), "new bytes");
  } else {
    try {
      vl::ReplaceFileAtomically(link.string(), "new bytes");
      ADD_FAILURE() << "the save went through the link";
    } catch (const EFCreateError& e) {
      EXPECT_NE(
          std::string(e.what()).find("\"" + link.string() + "\" is a symbolic link owned by another user"),
          std::string::npos)
          << e.what();
    }
    EXPECT_EQ(vl::test::ReadFileBytes(victim), "the victim's notes");
  }
  EXPECT_TRUE(fs::is_symlink(link));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, OpenFolderLinksTest,
    ::testing::Values(FolderKind{"OwnPrivateFolder", 0755, false, Owner::Other, true},
                      FolderKind{"AnotherUsersPrivateFolder", 0755, true, Owner::Other, true},
                      FolderKind{"OwnFolderOpenToEveryone", 0777, false, Owner::Other, false},
                      FolderKind{"AnotherUsersFolderOpenToEveryone", 0777, true, Owner::Other, false},
                      FolderKind{"AnotherUsersFolderOpenToItsGroup", 0775, true, Owner::Other, false},
                      FolderKind{"AnotherUsersFolderOpenToOthersOnly", 0757, true, Owner::Other, false},
                      FolderKind{"AnotherUsersSharedGroupFolder", 02775, true, Owner::Other, false},
                      FolderKind{"StickyFolderOpenToEveryone", 01777, true, Owner::Other, false},
                      FolderKind{"OwnLinkInAnotherUsersOpenFolder", 0777, true, Owner::Me, true},
                      FolderKind{"FolderOwnersLinkInItsOpenFolder", 0777, true, Owner::FolderOwner, false},
                      FolderKind{"FolderOwnersLinkInItsStickyFolder", 01777, true, Owner::FolderOwner,
                                 false}),
    [](const ::testing::TestParamInfo<FolderKind>& info) { return std::string(info.param.name); });

}  // namespace

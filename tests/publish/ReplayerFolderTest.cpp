// The replayer runs whatever its folder holds, as whoever starts the show. The publishing tool writes
// it only into a folder that nobody else may rearrange: one where another user could rename what it
// holds (a folder others may write without the sticky bit, or another user's folder, there or anywhere
// above it, or another user's link on the way) could get their own libraries in the place of the
// show's after a clean publish. Such a publish is refused before anything is written, naming the
// folder and why; a folder below a sticky one like /tmp, or open only to the user's own group, is fine.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "ForeignLinks.h"
#include "PublishShow.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;
using vl::test::kOtherUser;

namespace {

// A group with a member other than this user: the group of "nobody".
constexpr gid_t kOthersGroup = 65534;

struct Place {
  // Where the show goes, the folder (or link) a refusal names, and where the files would have landed.
  fs::path Dest, Named, Landing;
};

struct FolderCase {
  const char* name;
  // Makes the destination below `root`, a folder of the user's own that nobody else may write.
  Place (*make)(const fs::path& root);
  // Other users' files, or the group of root, need the suite to run as root.
  bool needsRoot;
  // "" when the publish goes through; otherwise a part of the reason given.
  const char* refusal;
};

void PrintTo(const FolderCase& c, std::ostream* out) {
  *out << c.name;
}

fs::path Folder(const fs::path& path, mode_t mode) {
  fs::create_directories(path);
  EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
  return path;
}

class ReplayerFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ReplayerFolderTest, TheReplayerGoesOnlyWhereNobodyElseCanRearrangeTheFolders) {
  const FolderCase& c = GetParam();
  if (c.needsRoot) {
    const std::string skip = vl::test::ForeignLinksSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
  }
  vl::test::PublishShow show;
  show.Picture("beach.bmp", 40, 30, 0x3366CC, "BMP");
  show.AddImage("beach.bmp");
  show.Save();
  const Place place = c.make(vl::test::MakeTempDir("place"));

  const vl::test::ToolRun run =
      vl::test::RunTool(VL_PUBLISH_PROGRAM,
                        {(show.dir / "My show.VLP").string(), "--purpose", "0", "--to", place.Dest.string()});

  if (std::string(c.refusal).empty()) {
    EXPECT_EQ(run.ExitCode, 0) << run.Said;
    EXPECT_TRUE(fs::is_regular_file(place.Landing / "Start.exe")) << run.Said;
    EXPECT_TRUE(fs::is_regular_file(place.Landing / "AUTOSHOW.VLP")) << run.Said;
    return;
  }
  EXPECT_EQ(run.ExitCode, 1) << run.Said;
  EXPECT_NE(run.Said.find("The replayer is not written into \"" + place.Dest.string() + "\""),
            std::string::npos)
      << run.Said;
  EXPECT_NE(run.Said.find("\"" + place.Named.string() + "\""), std::string::npos) << run.Said;
  EXPECT_NE(run.Said.find(c.refusal), std::string::npos) << run.Said;
  // Nothing of the show was written.
  EXPECT_TRUE(fs::is_empty(place.Landing)) << run.Said;
}

// Inside a user namespace (a sandbox) that maps the user alone, another user's folders show the overflow
// id, as root's would: whose they are cannot be told, and such a folder above the destination is
// refused as another user's.
TEST(ReplayerFolderInASandbox, AnotherUsersStickyFolderAboveIsRefused) {
  const std::string skip = vl::test::ForeignLinksSkipReason();
  if (!skip.empty()) GTEST_SKIP() << skip;
  if (std::string(VL_BWRAP).empty()) GTEST_SKIP() << "bubblewrap (bwrap) is needed";
  vl::test::PublishShow show;
  show.Picture("beach.bmp", 40, 30, 0x3366CC, "BMP");
  show.AddImage("beach.bmp");
  show.Save();
  const fs::path drop = Folder(vl::test::MakeTempDir("place") / "drop", 01777);
  vl::test::GiveTo(drop, kOtherUser);
  const fs::path dest = Folder(drop / "show", 0755);

  // The sandbox's user is this one, under another id; nobody else is mapped.
  const vl::test::ToolRun run =
      vl::test::RunTool(VL_BWRAP, {"--unshare-user", "--uid", "1234", "--gid", "1234", "--dev-bind", "/", "/",
                                   VL_PUBLISH_PROGRAM, (show.dir / "My show.VLP").string(), "--purpose", "0",
                                   "--to", dest.string()});

  if (run.Said.find("bwrap:") != std::string::npos) GTEST_SKIP() << "no sandbox here: " << run.Said;
  EXPECT_EQ(run.ExitCode, 1) << run.Said;
  EXPECT_NE(run.Said.find("\"" + drop.string() + "\" belongs to another user"), std::string::npos)
      << run.Said;
  EXPECT_TRUE(fs::is_empty(dest)) << run.Said;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ReplayerFolderTest,
    ::testing::Values(FolderCase{"AFolderEveryoneMayWrite",
                                 [](const fs::path& root) {
                                   const fs::path dest = Folder(root / "show", 0777);
                                   return Place{dest, dest, dest};
                                 },
                                 false, "is not sticky"},
                      FolderCase{"AFolderAboveEveryoneMayWrite",
                                 [](const fs::path& root) {
                                   const fs::path open = Folder(root / "open", 0777);
                                   const fs::path dest = Folder(open / "show", 0755);
                                   return Place{dest, open, dest};
                                 },
                                 false, "is not sticky"},
                      FolderCase{"AFolderAboveAGroupOfOthersMayWrite",
                                 [](const fs::path& root) {
                                   const fs::path team = Folder(root / "team", 0775);
                                   EXPECT_EQ(::chown(team.c_str(), static_cast<uid_t>(-1), kOthersGroup), 0);
                                   const fs::path dest = Folder(team / "show", 0755);
                                   return Place{dest, team, dest};
                                 },
                                 true, "is not sticky"},
                      FolderCase{"AnotherUsersStickyFolderAbove",
                                 [](const fs::path& root) {
                                   const fs::path drop = Folder(root / "drop", 01777);
                                   vl::test::GiveTo(drop, kOtherUser);
                                   const fs::path dest = Folder(drop / "show", 0755);
                                   return Place{dest, drop, dest};
                                 },
                                 true, "belongs to another user"},
                      FolderCase{"AnotherUsersLinkOnTheWay",
                                 [](const fs::path& root) {
                                   const fs::path landing = Folder(root / "private" / "show", 0755);
                                   const fs::path link = Folder(root / "mine", 0755) / "show";
                                   vl::test::PlantForeignLink(landing, link);
                                   return Place{link, link, landing};
                                 },
                                 true, "belongs to another user"},
                      FolderCase{"TheUsersOwnLinkIntoAFolderEveryoneMayWrite",
                                 [](const fs::path& root) {
                                   const fs::path open = Folder(root / "open", 0777);
                                   const fs::path landing = Folder(open / "show", 0755);
                                   const fs::path link = Folder(root / "mine", 0755) / "show";
                                   fs::create_directory_symlink(landing, link);
                                   return Place{link, open, landing};
                                 },
                                 false, "is not sticky"},
                      FolderCase{"TheUsersFolderBelowAStickyOneLikeTmp",
                                 [](const fs::path& root) {
                                   const fs::path dest = Folder(Folder(root / "tmp", 01777) / "show", 0755);
                                   return Place{dest, {}, dest};
                                 },
                                 false, ""},
                      FolderCase{"AFolderAboveOnlyTheUsersOwnGroupMayWrite",
                                 [](const fs::path& root) {
                                   const fs::path own = Folder(root / "own", 0775);
                                   EXPECT_EQ(::chown(own.c_str(), static_cast<uid_t>(-1), 0),
                                             0);  // root's group: root alone
                                   const fs::path dest = Folder(own / "show", 0755);
                                   return Place{dest, {}, dest};
                                 },
                                 true, ""}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

}  // namespace

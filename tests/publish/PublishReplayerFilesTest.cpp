// A show published into a folder that other users may write (sticky, like /tmp): whatever someone
// else left under the replayer's names ("Start.exe", "qt.conf", "StartLibs/") would run as the user
// who starts the show. The run never keeps, writes into or writes through any of it: it writes the
// replayer's files fresh, or refuses, naming the entry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "ForeignLinks.h"
#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "pool/Exceptions.h"
#include "publish/PrjVisitorOutput_Prj.h"

namespace fs = std::filesystem;
using vl::test::GiveTo;
using vl::test::kOtherUser;
using vl::test::MakeTempDir;
using vl::test::ReadFileBytes;
using vl::test::WriteFileBytes;

namespace {

constexpr const char* kPlanted = "another user's code";

// Gives `path` and everything below it to the other user.
void GiveTreeTo(const fs::path& path, uid_t owner) {
  GiveTo(path, owner);
  if (fs::is_directory(fs::symlink_status(path)))
    for (const auto& entry : fs::recursive_directory_iterator(path)) GiveTo(entry.path(), owner);
}

// Every entry below `folder`, relative to it.
std::set<std::string> Tree(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.insert(fs::relative(entry.path(), folder).string());
  return names;
}

struct Planted {
  const char* name;
  // Plants into the show folder; returns the entry the run must name ("" when it replaces).
  std::function<std::string(const fs::path& dest, const fs::path& elsewhere)> plant;
};

void PrintTo(const Planted& c, std::ostream* out) {
  *out << c.name;
}

class PublishReplayerFilesTest : public ::testing::TestWithParam<Planted> {};

TEST_P(PublishReplayerFilesTest, ReplayerFilesAreWrittenFreshOrTheRunIsRefusedNamingTheEntry) {
  const std::string skip = vl::test::ForeignLinksSkipReason();
  if (!skip.empty()) GTEST_SKIP() << skip;
  const Planted& c = GetParam();
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  vl::test::PublishShow show;
  show.Picture("beach.bmp", 80, 60, 0x3366CC, "BMP");
  show.AddImage("beach.bmp");
  show.Save();
  const fs::path shared = MakeTempDir("shared");
  vl::test::MakeSharedFolder(shared);
  const fs::path elsewhere = MakeTempDir("elsewhere");
  WriteFileBytes(elsewhere / "victim.txt", "the victim's own file");
  const std::string refused = c.plant(shared, elsewhere);
  const std::set<std::string> plantedTree = Tree(shared);
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, shared);

  if (!refused.empty()) {
    EXPECT_THROW(visitor->Run(false), EAbort);
    EXPECT_NE(visitor->FailureMessage.find("\"" + (shared / refused).string() + "\""), std::string::npos)
        << visitor->FailureMessage;
    EXPECT_NE(visitor->FailureMessage.find("another user"), std::string::npos) << visitor->FailureMessage;
    // Nothing was written beside or into what was planted.
    EXPECT_EQ(Tree(shared), plantedTree);
  } else {
    ASSERT_TRUE(visitor->Run(false)) << visitor->FailureMessage;
    // What the show holds of the replayer is exactly the program folder's, all of it the user's own.
    const fs::path elements = vl::test::AppDir() / "Elements";
    EXPECT_EQ(Tree(shared / "StartLibs"), Tree(elements / "StartLibs"));
    for (const std::string& name : vl::test::PublishShow::StandInLibraries())
      EXPECT_EQ(ReadFileBytes(shared / name), ReadFileBytes(elements / name)) << name;
    for (const char* name : {"Start.exe", "qt.conf", "StartLibs"}) {
      struct stat info {};
      ASSERT_EQ(::lstat((shared / name).c_str(), &info), 0) << name;
      EXPECT_FALSE(S_ISLNK(info.st_mode)) << name;
      EXPECT_EQ(info.st_uid, ::geteuid()) << name;
    }
    EXPECT_EQ(ReadFileBytes(shared / "Start.exe"), ReadFileBytes(elements / "Start.exe"));
    EXPECT_EQ(fs::status(shared / "StartLibs").permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                  fs::perms::others_exec);
  }
  EXPECT_EQ(ReadFileBytes(elsewhere / "victim.txt"), "the victim's own file");
  // No temporary name of the run is left.
  for (const auto& entry : fs::directory_iterator(shared))
    EXPECT_NE(entry.path().filename().string().rfind(".~", 0), 0u) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Planted, PublishReplayerFilesTest,
    ::testing::Values(
        Planted{"AnotherUsersLibraryFolder",
                [](const fs::path& dest, const fs::path&) {
                  WriteFileBytes(dest / "StartLibs" / "libXau.so.6", kPlanted);
                  GiveTreeTo(dest / "StartLibs", kOtherUser);
                  return std::string("StartLibs");
                }},
        Planted{"AnotherUsersPluginInTheUsersOwnLibraryFolder",
                [](const fs::path& dest, const fs::path&) {
                  WriteFileBytes(dest / "StartLibs" / "libStandIn.so.1", "an older copy");
                  fs::create_directories(dest / "StartLibs" / "plugins" / "platformthemes");
                  WriteFileBytes(dest / "StartLibs" / "plugins" / "platformthemes" / "libqgtk3.so", kPlanted);
                  GiveTo(dest / "StartLibs" / "plugins" / "platformthemes" / "libqgtk3.so", kOtherUser);
                  return std::string("StartLibs/plugins/platformthemes/libqgtk3.so");
                }},
        Planted{"AnotherUsersLinkForTheLibraryFolder",
                [](const fs::path& dest, const fs::path& elsewhere) {
                  vl::test::PlantForeignLink(elsewhere, dest / "StartLibs");
                  return std::string("StartLibs");
                }},
        Planted{"AnotherUsersQtSettings",
                [](const fs::path& dest, const fs::path&) {
                  WriteFileBytes(dest / "qt.conf", "[Paths]\nPrefix = /home/other\n");
                  GiveTo(dest / "qt.conf", kOtherUser);
                  return std::string("qt.conf");
                }},
        Planted{"AnotherUsersReplayer",
                [](const fs::path& dest, const fs::path&) {
                  WriteFileBytes(dest / "Start.exe", kPlanted);
                  GiveTo(dest / "Start.exe", kOtherUser);
                  return std::string("Start.exe");
                }},
        Planted{"TheUsersOwnEarlierShowWithAStaleLibrary",
                [](const fs::path& dest, const fs::path&) {
                  WriteFileBytes(dest / "StartLibs" / "libXau.so.6", "left from an earlier show");
                  WriteFileBytes(dest / "StartLibs" / "libStandIn.so.1", "an older copy");
                  WriteFileBytes(dest / "qt.conf", "an older qt.conf");
                  WriteFileBytes(dest / "Start.exe", "an older replayer");
                  return std::string();
                }},
        Planted{"TheUsersOwnLinksAreReplacedNotFollowed",
                [](const fs::path& dest, const fs::path& elsewhere) {
                  fs::create_symlink(elsewhere / "victim.txt", dest / "Start.exe");
                  fs::create_symlink(elsewhere / "victim.txt", dest / "qt.conf");
                  return std::string();
                }}),
    [](const ::testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

}  // namespace

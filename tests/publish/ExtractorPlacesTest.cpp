// Where the single file unpacks its show: never where another user could swap the folder the
// replayer starts from, never where programs cannot run, and then in the user's own places.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ExtractorRuns.h"
#include "ForeignLinks.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;
using namespace vl::test::extractor;
using vl::test::MakeTempDir;
using vl::test::ReadFileBytes;

namespace {

// The folder the stand-in replayer was started in, from its record.
std::string StartedIn(const fs::path& record) {
  if (!fs::exists(record)) return "";
  const std::vector<std::string> lines = Lines(ReadFileBytes(record));
  return lines.size() > 2 ? lines[2] : "";
}

std::string PackedStandIn() {
  const fs::path exe = MakeTempDir("show") / "Show.exe";
  MakeExecutable(exe, StubWith({{"Start.exe", kStandInReplayer}, {"AUTOSHOW.VLP", "[Settings]\r\n"}}));
  return exe.string();
}

// In the show's process: a file system of its own at `folder` on which programs cannot run, seen
// by this process alone. Exit code 99 when the system does not allow it.
int MountNoExecAt(const char* folder) {
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", folder, "tmpfs", MS_NOEXEC | MS_NOSUID | MS_NODEV, "mode=1777") != 0)
    return 99;
  return 0;
}

TEST(ExtractorPlaces, ATemporaryFolderWhereProgramsCannotRunIsPassedOver) {
  struct Case {
    const char* What;
    bool RuntimeFolder;
  };
  const Case cases[] = {{"to the runtime folder", true}, {"to the cache folder", false}};
  for (const Case& c : cases) {
    const fs::path tmp = MakeTempDir("noexec-tmp");
    const fs::path runtime = MakeTempDir("runtime");
    ::chmod(runtime.c_str(), 0700);
    const fs::path home = MakeTempDir("home");
    const fs::path record = MakeTempDir("record") / "args.txt";
    EnvChanges env = {{"HOME", home.string()}, {"XDG_CACHE_HOME", std::nullopt}};
    env.emplace_back("XDG_RUNTIME_DIR", c.RuntimeFolder ? std::optional(runtime.string()) : std::nullopt);
    const std::string tmpPath = tmp.string();

    const RunResult result = RunShow(PackedStandIn(), tmp, record, env, MountNoExecAt, tmpPath.c_str());

    if (result.ExitCode == 99) GTEST_SKIP() << "mounting a file system needs root";
    EXPECT_EQ(result.ExitCode, 7) << c.What << ": " << result.Stderr;
    const fs::path expected = c.RuntimeFolder ? runtime : home / ".cache";
    EXPECT_EQ(fs::path(StartedIn(record)).parent_path(), expected) << c.What << ": " << result.Stderr;
    EXPECT_NE(result.Stderr.find("noexec"), std::string::npos) << c.What << ": " << result.Stderr;
    EXPECT_TRUE(fs::is_empty(expected)) << c.What << ": the private folder is removed";
    if (!c.RuntimeFolder) {
      EXPECT_EQ(fs::status(expected).permissions() & fs::perms::all, fs::perms::owner_all);
    }
  }
}

// In the show's process: a file system of 64 KiB of its own at `folder`, seen by this process alone.
// Exit code 99 when the system does not allow it.
int MountTinyAt(const char* folder) {
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", folder, "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777,size=64k") != 0)
    return 99;
  return 0;
}

TEST(ExtractorPlaces, ATemporaryFolderTooSmallForTheShowIsPassedOverBeforeAnythingIsWritten) {
  const fs::path tmp = MakeTempDir("tiny-tmp");
  const fs::path runtime = MakeTempDir("runtime");
  ASSERT_EQ(::chmod(runtime.c_str(), 0700), 0);
  const fs::path record = MakeTempDir("record") / "args.txt";
  const fs::path exe = MakeTempDir("show") / "Show.exe";
  MakeExecutable(exe, StubWith({{"Start.exe", kStandInReplayer},
                                {"AUTOSHOW.VLP", "[Settings]\r\n"},
                                {"Slide001.JPG", std::string(200000, '\xFF')}}));
  const std::string tmpPath = tmp.string();

  const RunResult result = RunShow(exe.string(), tmp, record, {{"XDG_RUNTIME_DIR", runtime.string()}},
                                   MountTinyAt, tmpPath.c_str());

  if (result.ExitCode == 99) GTEST_SKIP() << "mounting a file system needs root";
  EXPECT_EQ(result.ExitCode, 7) << result.Stderr;
  EXPECT_EQ(fs::path(StartedIn(record)).parent_path(), runtime) << result.Stderr;
  EXPECT_NE(result.Stderr.find("the show needs 1 MB"), std::string::npos) << result.Stderr;
  EXPECT_TRUE(fs::is_empty(runtime)) << "the private folder is removed";
}

TEST(ExtractorPlaces, ATemporaryFolderAnotherUserCanRenameInIsPassedOver) {
  if (const std::string why = vl::test::ForeignLinksSkipReason(); !why.empty()) GTEST_SKIP() << why;
  struct Case {
    const char* What;
    // Makes the temporary folder below `root`; returns what TMPDIR names.
    fs::path (*Make)(const fs::path& root);
    const char* Said;
  };
  const Case cases[] = {
      {"others may write, no sticky bit",
       [](const fs::path& root) {
         ::chmod(root.c_str(), 0777);
         return root;
       },
       "sticky"},
      {"the group may write, no sticky bit",
       [](const fs::path& root) {
         ::chmod(root.c_str(), 0770);
         return root;
       },
       "sticky"},
      {"another user's folder",
       [](const fs::path& root) {
         EXPECT_EQ(::chown(root.c_str(), vl::test::kOtherUser, static_cast<gid_t>(-1)), 0);
         return root;
       },
       "another user"},
      {"another user's sticky shared folder",
       [](const fs::path& root) {
         ::chmod(root.c_str(), 01777);
         EXPECT_EQ(::chown(root.c_str(), vl::test::kOtherUser, static_cast<gid_t>(-1)), 0);
         return root;
       },
       "another user"},
      {"a folder on the way others may write",
       [](const fs::path& root) {
         ::chmod(root.c_str(), 0777);
         fs::create_directory(root / "tmp");
         return root / "tmp";
       },
       "sticky"},
      {"a link into a folder others may write",
       [](const fs::path& root) {
         fs::create_directory(root / "open");
         ::chmod((root / "open").c_str(), 0777);
         fs::create_directory(root / "mine");
         fs::create_directory_symlink(root / "open", root / "mine" / "tmp");
         return root / "mine" / "tmp";
       },
       "sticky"},
  };
  for (const Case& c : cases) {
    const fs::path root = MakeTempDir("shared");
    const fs::path tmp = c.Make(root);
    const fs::path runtime = MakeTempDir("runtime");
    ::chmod(runtime.c_str(), 0700);
    const fs::path record = MakeTempDir("record") / "args.txt";

    const RunResult result =
        RunShow(PackedStandIn(), tmp, record,
                {{"XDG_RUNTIME_DIR", runtime.string()}, {"HOME", MakeTempDir("home").string()}});

    EXPECT_EQ(result.ExitCode, 7) << c.What << ": " << result.Stderr;
    EXPECT_EQ(fs::path(StartedIn(record)).parent_path(), runtime) << c.What << ": " << result.Stderr;
    EXPECT_NE(result.Stderr.find(c.Said), std::string::npos) << c.What << ": " << result.Stderr;
    EXPECT_TRUE(fs::is_empty(fs::canonical(tmp))) << c.What << ": nothing was unpacked in it";
    EXPECT_TRUE(fs::is_empty(runtime)) << c.What << ": the private folder is removed";
  }
}

TEST(ExtractorPlaces, ASharedFolderWithTheStickyBitIsUsed) {
  const fs::path tmp = MakeTempDir("shared");
  ASSERT_EQ(::chmod(tmp.c_str(), 01777), 0);
  const fs::path record = MakeTempDir("record") / "args.txt";

  const RunResult result = RunShow(PackedStandIn(), tmp, record, {{"XDG_RUNTIME_DIR", std::nullopt}});

  EXPECT_EQ(result.ExitCode, 7) << result.Stderr;
  EXPECT_EQ(fs::path(StartedIn(record)).parent_path(), tmp) << result.Stderr;
  EXPECT_EQ(result.Stderr, "");
}

TEST(ExtractorPlaces, WithNoPlaceToUnpackInTheShowSaysWhereItLooked) {
  if (const std::string why = vl::test::ForeignLinksSkipReason(); !why.empty()) GTEST_SKIP() << why;
  const fs::path tmp = MakeTempDir("open");
  ASSERT_EQ(::chmod(tmp.c_str(), 0777), 0);
  const fs::path record = MakeTempDir("record") / "args.txt";

  const RunResult result = RunShow(PackedStandIn(), tmp, record,
                                   {{"XDG_RUNTIME_DIR", std::nullopt},
                                    {"XDG_CACHE_HOME", std::nullopt},
                                    {"HOME", (MakeTempDir("gone") / "missing").string()}});

  EXPECT_EQ(result.ExitCode, 2) << result.Stderr;
  EXPECT_FALSE(fs::exists(record)) << "the replayer must not run";
  EXPECT_NE(result.Stderr.find("Extractor: found no place to unpack the show in"), std::string::npos)
      << result.Stderr;
  EXPECT_NE(result.Stderr.find(tmp.string() + " (TMPDIR)"), std::string::npos) << result.Stderr;
  EXPECT_NE(result.Stderr.find("missing/.cache"), std::string::npos) << result.Stderr;
  EXPECT_TRUE(fs::is_empty(tmp));
}

}  // namespace

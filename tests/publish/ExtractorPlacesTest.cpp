// Where the single file unpacks its show: never where another user could swap the folder the
// replayer starts from, never where programs cannot run, and then in the user's own places.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ExtractorRuns.h"
#include "ForeignLinks.h"
#include "TestEnvironment.h"

extern char** environ;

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

// A folder below /tmp that every user may enter, removed with everything in it: the tests' own
// folders are closed to the users these tests run shows as.
class OpenFolder {
 public:
  OpenFolder() {
    std::string name = "/tmp/vl-open-XXXXXX";
    if (::mkdtemp(name.data()) != nullptr && ::chmod(name.c_str(), 0755) == 0) path_ = name;
  }
  ~OpenFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The user the show is played by: neither root nor the other user, and unmapped in nobody's sandbox.
constexpr uid_t kPlayingUser = 4321;

// The scene of a show played by a user in a sandbox: the open folder it is given in, a folder where the
// stand-in replayers record what ran, the other user's sticky temporary folder, and the playing user's
// own home folder.
struct SwapScene {
  SwapScene() {
    if (open.Path().empty()) return;
    const fs::path folder = open.Path();
    fs::create_directory(folder / "record");
    vl::test::MakeSharedFolder(folder / "attack");
    vl::test::GiveTo(folder / "attack", vl::test::kOtherUser);
    fs::create_directory(folder / "home");
    vl::test::GiveTo(folder / "home", kPlayingUser);
    if (::chmod((folder / "record").c_str(), 0777) != 0 || ::chmod((folder / "home").c_str(), 0700) != 0)
      return;
    given = folder;
    record = folder / "record";
    attack = folder / "attack";
    home = folder / "home";
  }
  OpenFolder open;
  fs::path given, record, attack, home;  // empty when the scene could not be made
};

// The other user's move: runs act, once, on the show's private folder in temporaryFolder the moment its
// replayer is unpacked there, on a thread of its own.
class UnpackWatcher {
 public:
  UnpackWatcher(fs::path temporaryFolder, std::function<void(const fs::path&)> act)
      : thread_([this, temporaryFolder = std::move(temporaryFolder), act = std::move(act)] {
          while (!ended_ && !acted_) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(temporaryFolder, error)) {
              const fs::path folder = entry.path();
              if (folder.filename().string().rfind("vellumark-show-", 0) != 0 ||
                  !fs::exists(folder / "Start.exe"))
                continue;
              act(folder);
              acted_ = true;
              break;
            }
            std::this_thread::yield();
          }
        }) {}
  ~UnpackWatcher() { Stop(); }
  // Ends the watch; whether it acted.
  bool Stop() {
    ended_ = true;
    if (thread_.joinable()) thread_.join();
    return acted_;
  }

 private:
  std::atomic<bool> ended_{false}, acted_{false};
  std::thread thread_;
};

// Runs `argv` with its error output into `errFile`; its exit code, or -1.
int RunAndWait(const std::vector<std::string>& argv, const fs::path& errFile) {
  posix_spawn_file_actions_t files;
  ::posix_spawn_file_actions_init(&files);
  ::posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, args[0], &files, nullptr, args.data(), environ);
  ::posix_spawn_file_actions_destroy(&files);
  int status = 0;
  if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Where the playing user's home folder lies in the sandbox, as a home folder lies on a desktop.
const fs::path kSandboxHome = "/home/player";

// Plays the single file `show` as kPlayingUser in a sandbox of its own user namespace (where another
// user's folders show the overflow id, as root's do), with `temporary` as TMPDIR and `home` as HOME
// at kSandboxHome; its error output goes to `errFile`. Its exit code, or -1.
int PlayInSandbox(const fs::path& show, const fs::path& writable, const fs::path& temporary,
                  const fs::path& home, const fs::path& errFile) {
  const std::string uid = std::to_string(kPlayingUser);
  return RunAndWait({VL_SETPRIV,
                     "--reuid=" + uid,
                     "--regid=" + uid,
                     "--clear-groups",
                     VL_BWRAP,
                     "--unshare-user",
                     "--ro-bind",
                     "/",
                     "/",
                     "--bind",
                     writable.string(),
                     writable.string(),
                     "--proc",
                     "/proc",
                     "--dev",
                     "/dev",
                     "--tmpfs",
                     "/home",
                     "--bind",
                     home.string(),
                     kSandboxHome.string(),
                     "--die-with-parent",
                     "--clearenv",
                     "--setenv",
                     "PATH",
                     "/usr/bin:/bin",
                     "--setenv",
                     "TMPDIR",
                     temporary.string(),
                     "--setenv",
                     "HOME",
                     kSandboxHome.string(),
                     show.string()},
                    errFile);
}

// Inside a user namespace (a sandbox) another user's sticky temporary folder shows the overflow id, as
// root's folders do there. It is passed over as another user's: the show is unpacked in the playing
// user's own cache folder and plays from there, and nothing of it comes into the other user's folder,
// where they could move it aside and leave the emptied folder behind.
TEST(ExtractorPlaces, InASandboxAnotherUsersTemporaryFolderIsPassedOverForTheUsersOwnCacheFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "playing a show as another user needs root";
  if (std::string(VL_BWRAP).empty() || std::string(VL_SETPRIV).empty())
    GTEST_SKIP() << "bubblewrap (bwrap) and setpriv are needed";
  const SwapScene scene;
  ASSERT_FALSE(scene.given.empty());
  const fs::path& given = scene.given;
  const fs::path& record = scene.record;
  const fs::path& attack = scene.attack;
  // The show's replayer says what it read and where it ran; what follows it takes a while to unpack.
  const std::string show = "[Settings]\r\nthe show's own\r\n";
  MakeExecutable(given / "Show.exe",
                 StubWith({{"Start.exe", "#!/bin/sh\ncat \"$1\" > " + (record / "genuine").string() +
                                             "\npwd > " + (record / "where").string() + "\nexit 7\n"},
                           {"AUTOSHOW.VLP", show},
                           {"Slide001.JPG", std::string(48 << 20, '\xFF')}}));
  ASSERT_EQ(::chmod((given / "Show.exe").c_str(), 0755), 0);

  UnpackWatcher watcher(attack, [](const fs::path&) {});
  const fs::path errFile = MakeTempDir("stderr") / "err.txt";
  const int code = PlayInSandbox(given / "Show.exe", given, attack, scene.home, errFile);
  const bool unpackedThere = watcher.Stop();
  const std::string said = fs::exists(errFile) ? ReadFileBytes(errFile) : "";
  if (said.find("bwrap:") != std::string::npos) GTEST_SKIP() << "no sandbox here: " << said;

  EXPECT_FALSE(unpackedThere) << said;
  EXPECT_EQ(code, 7) << said;
  ASSERT_TRUE(fs::exists(record / "genuine")) << said;
  EXPECT_EQ(ReadFileBytes(record / "genuine"), show);
  EXPECT_EQ(fs::path(ReadFileBytes(record / "where")).parent_path(), kSandboxHome / ".cache") << said;
  EXPECT_NE(said.find("another user"), std::string::npos) << said;
  EXPECT_TRUE(fs::is_empty(attack)) << said;
  EXPECT_TRUE(fs::exists(scene.home / ".cache") && fs::is_empty(scene.home / ".cache"))
      << "the private folder is removed";
}

// The private folder is moved, the moment the replayer is unpacked, into a folder that the user playing
// the show cannot enter (the same as swapping what stands there just when the replayer looks for its
// libraries, but certain). Still the replayer starts with the libraries it carries in StartLibs and
// plays the show's own project: it reaches them through the folder it was started from, not through
// whatever name the folder has now.
TEST(ExtractorPlaces, InASandboxAFolderMovedOutOfReachStillLoadsTheLibrariesBesideTheReplayer) {
  if (::geteuid() != 0) GTEST_SKIP() << "playing a show as another user needs root";
  if (std::string(VL_BWRAP).empty() || std::string(VL_SETPRIV).empty())
    GTEST_SKIP() << "bubblewrap (bwrap) and setpriv are needed";
  const SwapScene scene;
  ASSERT_FALSE(scene.given.empty());
  const fs::path& given = scene.given;
  // The user's own temporary folder in their home folder, and a folder closed to them beside it.
  const fs::path temporary = scene.home / "tmp";
  fs::create_directory(temporary);
  vl::test::GiveTo(temporary, kPlayingUser);
  ASSERT_EQ(::chmod(temporary.c_str(), 0700), 0);
  const fs::path closed = given / "closed";
  fs::create_directory(closed);
  ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
  vl::test::GiveTo(closed, vl::test::kOtherUser);
  const std::string show = "[Settings]\r\nthe show's own\r\n";
  const std::string library = fs::path(VL_LIBRARY_BESIDE_IT).filename().string();
  MakeExecutable(given / "Show.exe", StubWith({{"Start.exe", ReadFileBytes(VL_NEEDS_LIBRARY_BESIDE_IT)},
                                               {"StartLibs/" + library, ReadFileBytes(VL_LIBRARY_BESIDE_IT)},
                                               {"AUTOSHOW.VLP", show},
                                               {"Slide001.JPG", std::string(48 << 20, '\xFF')}}));
  ASSERT_EQ(::chmod((given / "Show.exe").c_str(), 0755), 0);

  UnpackWatcher mover(temporary, [&](const fs::path& folder) { fs::rename(folder, closed / "moved"); });
  const fs::path errFile = MakeTempDir("stderr") / "err.txt";
  const int code = PlayInSandbox(given / "Show.exe", given, kSandboxHome / "tmp", scene.home, errFile);
  const bool moved = mover.Stop();
  const std::string said = fs::exists(errFile) ? ReadFileBytes(errFile) : "";
  if (said.find("bwrap:") != std::string::npos) GTEST_SKIP() << "no sandbox here: " << said;

  ASSERT_TRUE(moved) << "the private folder was never unpacked in the temporary folder: " << said;
  EXPECT_EQ(code, 7) << said;
  // The replayer stand-in copies its project into the home folder.
  ASSERT_TRUE(fs::exists(scene.home / "genuine")) << said;
  EXPECT_EQ(ReadFileBytes(scene.home / "genuine"), show);
  EXPECT_TRUE(fs::is_empty(closed / "moved")) << said;
}

}  // namespace

/*
 * Checks the program-folder, temporary-folder and path helpers reached through ksEssentials(),
 * mostly by setting environment variables with ScopedEnv and comparing the results. The
 * program-folder tests expect VELLUMARK_APPDIR to win over the executable's own folder, and
 * GetAppDir(n) to climb n levels from it. The temporary-folder tests arrange XDG_RUNTIME_DIR and
 * TMPDIR in fresh test folders and expect a 0700 folder owned by the caller, the same one on a
 * repeated call. One test forks so that a folder TempDir made for itself can be checked as gone
 * once that process has ended.
 */
#include "pool/kestroEssentials.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "TestEnvironment.h"
#include "pool/Exceptions.h"

namespace fs = std::filesystem;

namespace {

using vl::test::ScopedEnv;

// These checks run before the override is set, so they see the test environment's program folder;
// AppPath is AppDir with one trailing slash.
TEST(kestroEssentials, ProgramFolderFollowsTheOverride) {
  const std::string app = vl::test::AppDir().string();
  EXPECT_EQ(ksEssentials().AppDir(), app);
  EXPECT_EQ(ksEssentials().AppPath(), app + "/");

  // The override carries a trailing slash, yet level 0 is expected without it, so the value is
  // normalized before levels are counted.
  ScopedEnv env("VELLUMARK_APPDIR", "/opt/Prog/Editor/");
  struct Case {
    int levels;
    std::string dir;
  };
  // Levels past the root (3 and 99) give an empty folder and a negative level acts like 0;
  // GetAppPath still appends a slash, so the empty folder becomes "/".
  const Case cases[] = {{0, "/opt/Prog/Editor"}, {1, "/opt/Prog"}, {2, "/opt"}, {3, ""}, {99, ""},
                        {-1, "/opt/Prog/Editor"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ksEssentials().GetAppDir(c.levels), c.dir) << c.levels;
    EXPECT_EQ(ksEssentials().GetAppPath(c.levels), c.dir + "/") << c.levels;
  }
}

TEST(kestroEssentials, ProgramFolderIsTheExecutablesFolderWithoutOverride) {
  // An empty override must count as unset, leaving the folder of the running executable, which
  // Linux exposes through /proc/self/exe.
  ScopedEnv env("VELLUMARK_APPDIR", "");
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(ksEssentials().AppDir(), exe.parent_path().string());
}

TEST(kestroEssentials, TempDirIsPrivateAndCreated) {
  const fs::path tmp = vl::test::MakeTempDir("tmp");
  // Clearing XDG_RUNTIME_DIR makes TMPDIR the base; its trailing slash must not be doubled in the
  // result.
  ScopedEnv runtime("XDG_RUNTIME_DIR", "");
  ScopedEnv env("TMPDIR", tmp.string() + "/");
  // The fixed name is vellumark- followed by the numeric user id, e.g. vellumark-1000 for uid
  // 1000.
  const std::string expected = tmp.string() + "/vellumark-" + std::to_string(getuid()) + "/";
  EXPECT_EQ(ksEssentials().TempDir(), expected);
  struct stat info {};
  ASSERT_EQ(stat(expected.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // Only the permission bits are compared; the mask drops the file-type bits of st_mode.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // A folder of ours that was opened up is closed again; a second call finds the same folder.
  chmod(expected.c_str(), 0755);
  EXPECT_EQ(ksEssentials().TempDir(), expected);
  ASSERT_EQ(stat(expected.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Where the temporary folder goes for each state of the runtime folder and of the fixed name.
// "Someone else's" is simulated with what a test can make: a symbolic link, a file, and (only when
// the tests run as root) folders handed to another user id with chown.
TEST(kestroEssentials, TempDirTable) {
  // Runtime is the state given to XDG_RUNTIME_DIR: unset, a private folder, a folder open to all,
  // a symbolic link to the private folder, a relative name, or a folder handed to another user.
  enum class Runtime { Unset, Private, Open, Link, Relative, Foreign };
  // Fixed is the state of TMPDIR/vellumark-<uid> before the call; ForeignOpen is the foreign
  // folder with mode 0777 instead of 0700.
  enum class Fixed { Free, Link, File, Foreign, ForeignOpen };
  // Expect names which folder must come back: runtime/vellumark/, the fixed name itself, or a new
  // folder in TMPDIR whose name starts with vellumark-<uid>-.
  enum class Expect { Runtime, Fixed, Own };
  struct Case {
    Runtime runtime;
    Fixed fixed;
    Expect expect;
    bool needsRoot;
  };
  // Read by rows: a private runtime folder wins even when the fixed name is taken; any unusable
  // runtime value falls back to the fixed name while it is free; a taken fixed name leads to a
  // folder of its own.
  const Case cases[] = {
      {Runtime::Private, Fixed::Free, Expect::Runtime, false},
      {Runtime::Private, Fixed::Link, Expect::Runtime, false},
      {Runtime::Unset, Fixed::Free, Expect::Fixed, false},
      {Runtime::Open, Fixed::Free, Expect::Fixed, false},
      {Runtime::Link, Fixed::Free, Expect::Fixed, false},
      {Runtime::Relative, Fixed::Free, Expect::Fixed, false},
      {Runtime::Foreign, Fixed::Free, Expect::Fixed, true},
      {Runtime::Unset, Fixed::Link, Expect::Own, false},
      {Runtime::Unset, Fixed::File, Expect::Own, false},
      {Runtime::Open, Fixed::Link, Expect::Own, false},
      {Runtime::Unset, Fixed::Foreign, Expect::Own, true},
      {Runtime::Unset, Fixed::ForeignOpen, Expect::Own, true},
  };
  const std::string uid = std::to_string(getuid());
  int index = 0;
  for (const Case& c : cases) {
    // The row index labels failures because the rows have no names; it advances before the root
    // check, so labels keep matching table positions when rows are skipped.
    SCOPED_TRACE(index++);
    // chown to another id only works as root, so those rows are left out for other users.
    if (c.needsRoot && getuid() != 0) continue;
    const fs::path tmp = vl::test::MakeTempDir("tmp");
    const fs::path runtime = vl::test::MakeTempDir("runtime");
    const fs::path elsewhere = vl::test::MakeTempDir("elsewhere");
    // The runtime folder starts at 0700, so Private needs no change and Open widens it to 0777.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    std::string runtimeValue = runtime.string();
    switch (c.runtime) {
      case Runtime::Unset:
        runtimeValue.clear();
        break;
      case Runtime::Private:
        break;
      case Runtime::Open:
        fs::permissions(runtime, fs::perms::all, fs::perm_options::replace);
        break;
      case Runtime::Link:
        runtimeValue = (tmp / "runtime-link").string();
        fs::create_directory_symlink(runtime, runtimeValue);
        break;
      case Runtime::Relative:
        runtimeValue = "runtime";
        break;
      case Runtime::Foreign:
        // Hands the folder to an id other than the caller's, which makes it foreign.
        ASSERT_EQ(chown(runtime.c_str(), 12345, 12345), 0);
        break;
    }
    // This is the name TempDir is expected to use under TMPDIR when the runtime folder is not
    // usable.
    const fs::path fixed = tmp / ("vellumark-" + uid);
    switch (c.fixed) {
      case Fixed::Free:
        break;
      case Fixed::Link:
        // The link points into elsewhere, which is checked to stay empty at the end, showing
        // nothing was created through the link.
        fs::create_directory_symlink(elsewhere, fixed);
        break;
      case Fixed::File:
        vl::test::WriteFileBytes(fixed, "x");
        break;
      case Fixed::Foreign:
      case Fixed::ForeignOpen:
        fs::create_directory(fixed);
        ASSERT_EQ(chown(fixed.c_str(), 12345, 12345), 0);
        ASSERT_EQ(chmod(fixed.c_str(), c.fixed == Fixed::ForeignOpen ? 0777 : 0700), 0);
        break;
    }
    // The environment is set only after the files are arranged, and both ScopedEnvs restore it at
    // the end of each row.
    ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtimeValue);
    ScopedEnv tmpEnv("TMPDIR", tmp.string());

    const std::string folder = ksEssentials().TempDir();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    switch (c.expect) {
      case Expect::Runtime:
        EXPECT_EQ(folder, runtime.string() + "/vellumark/");
        break;
      case Expect::Fixed:
        EXPECT_EQ(folder, fixed.string() + "/");
        break;
      case Expect::Own:
        // With the trailing slash, the first parent_path only drops the empty last part, so the
        // second one reaches TMPDIR: the own folder lies directly in tmp.
        EXPECT_EQ(fs::path(folder).parent_path().parent_path(), tmp);
        // rfind from position 0 is a prefix test: the folder's name must start with
        // vellumark-<uid>-.
        EXPECT_EQ(fs::path(folder).parent_path().filename().string().rfind("vellumark-" + uid + "-", 0), 0u)
            << folder;
        break;
    }
    struct stat info {};
    // lstat rather than stat, so a returned path that is itself a symbolic link would fail the
    // directory check.
    ASSERT_EQ(lstat(folder.c_str(), &info), 0) << folder;
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, getuid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The same folder serves the whole run; nothing was put where the taken name points.
    EXPECT_EQ(ksEssentials().TempDir(), folder);
    EXPECT_TRUE(fs::is_empty(elsewhere));
  }
}

// With no runtime folder and TMPDIR naming a folder that does not exist, no candidate can be made,
// so TempDir must throw EFCreateError naming that folder.
TEST(kestroEssentials, TempDirRefusesOnlyWhenNoFolderCanBeMade) {
  const fs::path tmp = vl::test::MakeTempDir("tmp");
  ScopedEnv runtime("XDG_RUNTIME_DIR", "");
  ScopedEnv env("TMPDIR", (tmp / "missing").string());
  try {
    ksEssentials().TempDir();
    ADD_FAILURE() << "a folder in a missing folder was accepted";
  } catch (const EFCreateError& e) {
    EXPECT_NE(e.Message().find((tmp / "missing").string()), std::string::npos) << e.Message();
  }
}

// The folder made in place of a taken name goes away when the program ends.
TEST(kestroEssentials, TempDirsOwnFolderIsRemovedAtTheEnd) {
  const fs::path tmp = vl::test::MakeTempDir("tmp");
  fs::create_directory_symlink(vl::test::MakeTempDir("elsewhere"),
                               tmp / ("vellumark-" + std::to_string(getuid())));
  const fs::path report = tmp / "report";
  // The work runs in a child process so that its program end really happens; the parent then
  // checks from outside that the folder is gone.
  const pid_t child = fork();
  if (child == 0) {
    setenv("VL_KEEP_SANDBOX", "1", 1);  // the parent's sandbox stays for the parent
    setenv("XDG_RUNTIME_DIR", "", 1);
    setenv("TMPDIR", tmp.c_str(), 1);
    const std::string folder = ksEssentials().TempDir();
    // A file inside means the folder must be removed together with its content, not only when
    // empty.
    vl::test::WriteFileBytes(folder + "content", "x");
    // The folder's path is passed back to the parent through a file.
    vl::test::WriteFileBytes(report, folder);
    // std::exit runs static destructors and atexit handlers, where end-of-program cleanup takes
    // place, and stops the child from running on through the rest of the test program.
    std::exit(0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // An abnormal or non-zero exit means the report may never have been written.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string folder = vl::test::ReadFileBytes(report);
  EXPECT_EQ(fs::path(folder).parent_path().parent_path(), tmp);
  EXPECT_FALSE(fs::exists(folder));
}

// With both variables empty the base is /tmp, the real shared temporary folder rather than a test
// folder.
TEST(kestroEssentials, TempDirDefaultsToTmp) {
  ScopedEnv runtime("XDG_RUNTIME_DIR", "");
  ScopedEnv env("TMPDIR", "");
  EXPECT_EQ(ksEssentials().TempDir(), "/tmp/vellumark-" + std::to_string(getuid()) + "/");
  // The real temporary folder is shared with the user's own runs: only an empty folder goes.
  ksEssentials().RemoveEmptyTempDirs();
}

// Backslashes count as separators, each leading .. climbs one level and stops at the root, a ..
// after a name is kept as written, and absolute, drive-letter and double-backslash paths come back
// unchanged.
TEST(kestroEssentials, ResolveRelativePath) {
  struct Case {
    std::string base, rel, result;
  };
  // An empty relative part gives the base with a trailing slash, and a base already ending in a
  // slash is not doubled.
  const Case cases[] = {
      {"/prog/editor", "../Docs", "/prog/Docs"},
      {"/prog/editor", "..\\Docs", "/prog/Docs"},
      {"/prog/editor", "Doc", "/prog/editor/Doc"},
      {"/prog/editor", "Runtime\\Thumbs", "/prog/editor/Runtime/Thumbs"},
      {"/prog/editor", "..\\..\\x", "/x"},
      {"/prog/editor", "../../../x", "/x"},
      {"/prog/editor", "a/../b", "/prog/editor/a/../b"},
      {"/prog/editor", "", "/prog/editor/"},
      {"/prog/editor/", "Doc", "/prog/editor/Doc"},
      {"/", "Doc", "/Doc"},
      {"/prog/editor", "/abs/x", "/abs/x"},
      {"/prog/editor", "C:\\Shows", "C:\\Shows"},
      {"/prog/editor", "\\\\server\\share", "\\\\server\\share"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ksEssentials().ResolveRelativePath(c.base, c.rel), c.result) << c.base << " + " << c.rel;
}

TEST(kestroEssentials, SmallHelpers) {
  // SystemDir is the fixed /usr/lib/; the IfThen helpers return the second argument when the
  // condition holds and the third otherwise.
  EXPECT_EQ(ksEssentials().SystemDir(), "/usr/lib/");
  EXPECT_EQ(ksEssentials().IfThenStr(true, "a", "b"), "a");
  EXPECT_EQ(ksEssentials().IfThenStr(false, "a", "b"), "b");
  EXPECT_EQ(ksEssentials().IfThenInt(true, 1, 2), 1);
  EXPECT_EQ(ksEssentials().IfThenInt(false, 1, 2), 2);
}

}  // namespace

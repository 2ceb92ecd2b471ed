#include "pool/kestroEssentials.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "TestEnvironment.h"
#include "pool/Exceptions.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(kestroEssentials, ProgramFolderFollowsTheOverride) {
  const std::string app = vl::test::AppDir().string();
  EXPECT_EQ(ksEssentials().AppDir(), app);
  EXPECT_EQ(ksEssentials().AppPath(), app + "/");

  ScopedEnv env("VELLUMARK_APPDIR", "/opt/Prog/Editor/");
  struct Case {
    int levels;
    std::string dir;
  };
  const Case cases[] = {{0, "/opt/Prog/Editor"}, {1, "/opt/Prog"}, {2, "/opt"}, {3, ""}, {99, ""},
                        {-1, "/opt/Prog/Editor"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ksEssentials().GetAppDir(c.levels), c.dir) << c.levels;
    EXPECT_EQ(ksEssentials().GetAppPath(c.levels), c.dir + "/") << c.levels;
  }
}

TEST(kestroEssentials, ProgramFolderIsTheExecutablesFolderWithoutOverride) {
  ScopedEnv env("VELLUMARK_APPDIR", "");
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(ksEssentials().AppDir(), exe.parent_path().string());
}

TEST(kestroEssentials, TempDirIsPrivateAndCreated) {
  const fs::path tmp = vl::test::MakeTempDir("tmp");
  ScopedEnv env("TMPDIR", tmp.string() + "/");
  const std::string expected = tmp.string() + "/vellumark-" + std::to_string(getuid()) + "/";
  EXPECT_EQ(ksEssentials().TempDir(), expected);
  struct stat info {};
  ASSERT_EQ(stat(expected.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // A folder of ours that was opened up is closed again; a second call finds the same folder.
  chmod(expected.c_str(), 0755);
  EXPECT_EQ(ksEssentials().TempDir(), expected);
  ASSERT_EQ(stat(expected.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(kestroEssentials, TempDirRefusesWhatIsNotOurFolder) {
  const fs::path tmp = vl::test::MakeTempDir("tmp");
  ScopedEnv env("TMPDIR", tmp.string());
  const fs::path ours = tmp / ("vellumark-" + std::to_string(getuid()));
  const fs::path elsewhere = vl::test::MakeTempDir("elsewhere");

  fs::create_directory_symlink(elsewhere, ours);
  try {
    ksEssentials().TempDir();
    ADD_FAILURE() << "a symlink was accepted";
  } catch (const EFCreateError& e) {
    EXPECT_NE(e.Message().find(ours.string()), std::string::npos) << e.Message();
  }
  fs::remove(ours);

  vl::test::WriteFileBytes(ours, "x");
  EXPECT_THROW(ksEssentials().TempDir(), EFCreateError);
  fs::remove(ours);

  if (getuid() == 0) {
    fs::create_directory(ours);
    ASSERT_EQ(chown(ours.c_str(), 12345, 12345), 0);
    EXPECT_THROW(ksEssentials().TempDir(), EFCreateError);
  }
}

TEST(kestroEssentials, TempDirDefaultsToTmp) {
  ScopedEnv env("TMPDIR", "");
  EXPECT_EQ(ksEssentials().TempDir(), "/tmp/vellumark-" + std::to_string(getuid()) + "/");
}

TEST(kestroEssentials, ResolveRelativePath) {
  struct Case {
    std::string base, rel, result;
  };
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
  EXPECT_EQ(ksEssentials().SystemDir(), "/usr/lib/");
  EXPECT_EQ(ksEssentials().IfThenStr(true, "a", "b"), "a");
  EXPECT_EQ(ksEssentials().IfThenStr(false, "a", "b"), "b");
  EXPECT_EQ(ksEssentials().IfThenInt(true, 1, 2), 1);
  EXPECT_EQ(ksEssentials().IfThenInt(false, 1, 2), 2);
}

}  // namespace

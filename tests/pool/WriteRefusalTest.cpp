// What a save that the system refused says: the file, and what about it was not allowed, besides the
// system's bare text. The system refuses these only to ordinary users, so each case runs in a child
// process that has become another user ("nobody"); the suite runs as root.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ForeignLinks.h"
#include "TestEnvironment.h"
#include "pool/AtomicFile.h"
#include "pool/Exceptions.h"

namespace fs = std::filesystem;

namespace {

// The message of a save of `target` by the other user, "" when it went through.
std::string SaveAsTheOtherUser(const fs::path& target) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string said;
    if (::setgid(vl::test::kOtherUser) != 0 || ::setuid(vl::test::kOtherUser) != 0) {
      said = "could not become the other user";
    } else {
      try {
        vl::ReplaceFileAtomically(target.string(), "the other user's bytes");
      } catch (const EFCreateError& e) {
        said = e.what();
      }
    }
    const ssize_t ignored = ::write(pipeFds[1], said.data(), said.size());
    static_cast<void>(ignored);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string said;
  char buffer[512];
  for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, got);
  ::close(pipeFds[0]);
  ::waitpid(child, nullptr, 0);
  return said;
}

TEST(WriteRefusalTest, ARefusedSaveNamesTheFileAndWhatWasRefused) {
  const std::string skip = vl::test::ForeignLinksSkipReason();
  if (!skip.empty()) GTEST_SKIP() << "becoming another user needs root";
  const fs::path root = vl::test::MakeTempDir("refusals");
  ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
  // The other user passes through the test's private folders to reach it.
  for (fs::path folder = root.parent_path();
       folder != folder.root_path() && folder != fs::temp_directory_path(); folder = folder.parent_path()) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    ASSERT_EQ(::chmod(folder.c_str(), (info.st_mode & 07777) | S_IXOTH), 0);
  }
  const fs::path sticky = root / "shared";
  vl::test::MakeSharedFolder(sticky);
  vl::test::WriteFileBytes(sticky / "AUTOSHOW.VLP", "the owner's show");
  const fs::path closed = root / "closed";
  fs::create_directory(closed);
  ASSERT_EQ(::chmod(closed.c_str(), 0755), 0);

  struct Case {
    const char* what;
    fs::path target;
    std::string said;  // "" when the save goes through
  };
  const Case cases[] = {
      {"another user's file in a sticky folder", sticky / "AUTOSHOW.VLP",
       "Cannot create file \"" + (sticky / "AUTOSHOW.VLP").string() + "\". \"" +
           (sticky / "AUTOSHOW.VLP").string() + "\" belongs to another user, and in its folder \"" +
           sticky.string() +
           "\" (sticky, like /tmp) only a file's owner may replace it. (Operation not permitted)"},
      {"a folder the user may not write", closed / "Show.VLP",
       "Cannot create file \"" + (closed / "Show.VLP").string() + "\". The folder \"" + closed.string() +
           "\" may not be written by this user. (Permission denied)"},
      {"a new file in a sticky folder", sticky / "Mine.VLP", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SaveAsTheOtherUser(c.target), c.said);
  }
  EXPECT_EQ(vl::test::ReadFileBytes(sticky / "AUTOSHOW.VLP"), "the owner's show");
}

}  // namespace

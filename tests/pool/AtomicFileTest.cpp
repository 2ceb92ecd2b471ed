#include "pool/AtomicFile.h"

#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "ForeignLinks.h"
#include "TestEnvironment.h"
#include "pool/Exceptions.h"

namespace fs = std::filesystem;

namespace {

// The names in the folder besides the target's: what a failed or finished write left behind.
int OtherEntries(const fs::path& dir) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename() != "out.bin") ++count;
  return count;
}

// Bytes made in pieces of every size the writer handles: tiny ones it gathers, and pieces larger
// than its gathering buffer that go through as they are.
std::string Piece(int i) {
  return std::string(static_cast<std::size_t>(i % 3 == 0 ? 100'000 : 7 + i), static_cast<char>('a' + i));
}

TEST(AtomicFileStreamTest, StreamedPiecesReplaceTheFileAndKeepItsMode) {
  const fs::path dir = vl::test::MakeTempDir("atomic");
  const fs::path file = dir / "out.bin";
  vl::test::WriteFileBytes(file, "old");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += Piece(i);

  vl::ReplaceFileAtomically(file.string(), [](const vl::ByteSink& sink) {
    for (int i = 0; i < 10; ++i) sink(Piece(i));
  });

  EXPECT_EQ(vl::test::ReadFileBytes(file), expected);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(OtherEntries(dir), 0);
}

// Whatever stops a streamed write midway, the old file stays whole and no temporary file is left.
TEST(AtomicFileStreamTest, AFailureMidwayLeavesTheOldFileAndNoTemporary) {
  const fs::path dir = vl::test::MakeTempDir("atomic");
  const fs::path file = dir / "out.bin";

  // A write the system refuses after some bytes went through: a file size limit stands for a full disk.
  vl::test::WriteFileBytes(file, "old");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 150'000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THROW(vl::ReplaceFileAtomically(file.string(),
                                         [](const vl::ByteSink& sink) {
                                           for (int i = 0; i < 10; ++i) sink(Piece(i));
                                         }),
               EFCreateError);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(vl::test::ReadFileBytes(file), "old");
  EXPECT_EQ(OtherEntries(dir), 0);

  // The producer gives up after handing over some bytes: its own exception comes through unchanged.
  EXPECT_THROW(vl::ReplaceFileAtomically(file.string(),
                                         [](const vl::ByteSink& sink) {
                                           sink(Piece(0));
                                           throw std::runtime_error("encoder failed");
                                         }),
               std::runtime_error);
  EXPECT_EQ(vl::test::ReadFileBytes(file), "old");
  EXPECT_EQ(OtherEntries(dir), 0);

  // A sink that is called from deep inside the producer throws through it the same way.
  EXPECT_THROW(vl::ReplaceFileAtomically(file.string(),
                                         [](const vl::ByteSink& sink) {
                                           const vl::ByteSink failing = [&sink](std::string_view bytes) {
                                             sink(bytes);
                                             throw EAbort();
                                           };
                                           failing("abc");
                                         }),
               EAbort);
  EXPECT_EQ(vl::test::ReadFileBytes(file), "old");
  EXPECT_EQ(OtherEntries(dir), 0);
}

TEST(AtomicFileStreamTest, AWriterNeverCommittedLeavesNoTrace) {
  const fs::path dir = vl::test::MakeTempDir("atomic");
  const fs::path file = dir / "out.bin";
  {
    vl::AtomicFileWriter writer(file.string());
    writer.Write(Piece(0));
    EXPECT_EQ(OtherEntries(dir), 1);  // the temporary file
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(OtherEntries(dir), 0);
  EXPECT_THROW(vl::AtomicFileWriter((dir / "missing" / "out.bin").string()), EFCreateError);
}

// Any name the folder takes can be written and written again, however little room it leaves for the
// temporary name beside it: a project named in 80 CJK characters is 244 bytes with its extension.
class AtomicFileNameLengthTest : public ::testing::TestWithParam<std::string> {};

TEST_P(AtomicFileNameLengthTest, IsWrittenAndReplacedLeavingNothingElse) {
  const fs::path dir = vl::test::MakeTempDir("atomic");
  const fs::path file = dir / GetParam();
  vl::ReplaceFileAtomically(file.string(), "old bytes");
  vl::ReplaceFileAtomically(file.string(), "bytes");
  EXPECT_EQ(vl::test::ReadFileBytes(file), "bytes");
  EXPECT_EQ(OtherEntries(dir), 1);  // the file itself
}

std::string CjkProjectName() {
  std::string name;
  for (int i = 0; i < 80; ++i) name += "\xE5\xB1\xB1";  // U+5C71, three bytes each
  return name + ".VLP";
}

INSTANTIATE_TEST_SUITE_P(Names, AtomicFileNameLengthTest,
                         ::testing::Values(std::string(NAME_MAX - vl::kAtomicTempNameExtra, 'n'),
                                           std::string(NAME_MAX - vl::kAtomicTempNameExtra + 1, 'n'),
                                           std::string(NAME_MAX, 'n'), CjkProjectName()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return "Bytes" + std::to_string(info.param.size());
                         });

// ------------------------------------------------------------------- links in shared folders

// A link under the name being written, in a folder like /tmp (sticky, everyone may write) or an
// ordinary one, pointing at a victim's file elsewhere. The writer follows it only where the system
// would: another user's link in a shared folder would have us replace that user's victim file.
struct LinkCase {
  const char* name;
  bool sharedFolder;
  bool linkOfOtherUser;
  bool folderOfOtherUser;
  // The name written is the user's own link in an ordinary folder that leads to the case's link.
  bool reachedThroughOwnLink;
  bool followed;
};

void PrintTo(const LinkCase& c, std::ostream* out) {
  *out << c.name;
}

class AtomicFileLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(AtomicFileLinkTest, ALinkIsFollowedOnlyWhereTheSystemWouldFollowIt) {
  const LinkCase& c = GetParam();
  if (c.linkOfOtherUser || c.folderOfOtherUser) {
    const std::string skip = vl::test::ForeignLinksSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
  }
  const fs::path root = vl::test::MakeTempDir("links");
  const fs::path victim = root / "victim" / "notes.txt";
  vl::test::WriteFileBytes(victim, "the victim's notes");
  const fs::path folder = root / "output";
  fs::create_directory(folder);
  if (c.folderOfOtherUser) vl::test::GiveTo(folder, vl::test::kOtherUser);
  if (c.sharedFolder) vl::test::MakeSharedFolder(folder);
  const fs::path link = folder / "AUTOSHOW.VLP";
  fs::create_symlink(victim, link);
  if (c.linkOfOtherUser) vl::test::GiveTo(link, vl::test::kOtherUser);
  fs::path written = link;
  if (c.reachedThroughOwnLink) {
    written = root / "mine" / "show.VLP";
    fs::create_directory(written.parent_path());
    fs::create_symlink(link, written);
  }

  if (c.followed) {
    vl::ReplaceFileAtomically(written.string(), "new bytes");
    EXPECT_EQ(vl::test::ReadFileBytes(victim), "new bytes");
  } else {
    try {
      vl::ReplaceFileAtomically(written.string(), "new bytes");
      ADD_FAILURE() << "the write went through";
    } catch (const EFCreateError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("\"" + written.string() + "\""), std::string::npos) << message;
      EXPECT_NE(message.find("\"" + link.string() + "\" is a symbolic link owned by another user"),
                std::string::npos)
          << message;
    }
    EXPECT_EQ(vl::test::ReadFileBytes(victim), "the victim's notes");
  }
  EXPECT_TRUE(fs::is_symlink(link));
  // Nothing else appeared beside the victim's file or the link (no temporary left).
  EXPECT_EQ(std::distance(fs::directory_iterator(victim.parent_path()), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Links, AtomicFileLinkTest,
    ::testing::Values(LinkCase{"OtherUsersLinkInASharedFolderIsRefused", true, true, false, false, false},
                      LinkCase{"OtherUsersLinkReachedThroughOwnLinkIsRefused", true, true, false, true,
                               false},
                      LinkCase{"OtherUsersLinkInAnOrdinaryFolderIsFollowed", false, true, false, false, true},
                      LinkCase{"OwnLinkInASharedFolderIsFollowed", true, false, false, false, true},
                      LinkCase{"FolderOwnersLinkInASharedFolderIsRefused", true, true, true, false, false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

}  // namespace

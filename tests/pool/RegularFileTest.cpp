#include "pool/RegularFile.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

using Problem = vl::RegularFile::Problem;

TEST(RegularFileTest, OpensOnlyRegularFilesAndNeverWaitsOnAFifo) {
  const fs::path dir = vl::test::MakeTempDir("regular");
  vl::test::WriteFileBytes(dir / "song.wav", "RIFF....");
  fs::create_symlink(dir / "song.wav", dir / "link.wav");
  ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
  fs::create_directory(dir / "folder.wav");
  fs::create_symlink(dir / "pipe.wav", dir / "pipelink.wav");
  const struct {
    std::string path;
    Problem problem;
  } cases[] = {
      {(dir / "song.wav").string(), Problem::None},
      {(dir / "link.wav").string(), Problem::None},
      {(dir / "missing.wav").string(), Problem::Missing},
      {(dir / "song.wav" / "below").string(), Problem::Missing},
      // Opening any of these for reading would wait for a writer or a device, or read nothing.
      {(dir / "pipe.wav").string(), Problem::NotRegular},
      {(dir / "pipelink.wav").string(), Problem::NotRegular},
      {(dir / "folder.wav").string(), Problem::NotRegular},
      {"/dev/null", Problem::NotRegular},
      {"/dev/zero", Problem::NotRegular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const vl::RegularFile file = vl::RegularFile::Open(c.path);
    EXPECT_EQ(file.Fault(), c.problem);
    EXPECT_EQ(file.IsOpen(), c.problem == Problem::None);
  }
}

TEST(RegularFileTest, ReadsTheWholeFileWithinTheLimit) {
  const fs::path dir = vl::test::MakeTempDir("regular");
  const std::string content("bytes\0with a zero", 17);
  vl::test::WriteFileBytes(dir / "a.bin", content);
  vl::RegularFile file = vl::RegularFile::Open((dir / "a.bin").string());
  ASSERT_TRUE(file.IsOpen());
  std::string bytes;
  EXPECT_EQ(file.ReadAll(bytes, 16), vl::RegularFile::ReadResult::TooLarge);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(file.ReadAll(bytes, 17), vl::RegularFile::ReadResult::Ok);
  EXPECT_EQ(bytes, content);
  // Reading again starts from the start.
  EXPECT_EQ(file.ReadAll(bytes, 17), vl::RegularFile::ReadResult::Ok);
  EXPECT_EQ(bytes, content);
  vl::RegularFile moved = std::move(file);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(moved.ReadAll(bytes, 100), vl::RegularFile::ReadResult::Ok);
}

}  // namespace

/*
 * Checks that RegularFile::Open accepts only what resolves to a regular file, following symlinks,
 * and otherwise reports a Problem without blocking on a FIFO or device. It also checks that each
 * reader (ReadAll, ReadHead, OpenStream, InputBuffer and ReadWhole) reads from the start of the
 * file within a byte limit. Refusal and ReadWhole turn a failed open into a message naming the
 * file. The last test swaps a symlink between a file and a FIFO while opening it, to show the type
 * is judged on the opened descriptor.
 */
#include "pool/RegularFile.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <iterator>
#include <stop_token>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "FifoTraps.h"
#include "TestEnvironment.h"
#include "pool/Exceptions.h"

namespace fs = std::filesystem;

namespace {

using Problem = vl::RegularFile::Problem;

TEST(RegularFileTest, OpensOnlyRegularFilesAndNeverWaitsOnAFifo) {
  const fs::path dir = vl::test::MakeTempDir("regular");
  vl::test::WriteFileBytes(dir / "song.wav", "RIFF....");
  // link.wav resolves to a regular file and must open, while pipelink.wav, made below, resolves to
  // a FIFO and must be refused.
  fs::create_symlink(dir / "song.wav", dir / "link.wav");
  ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
  fs::create_directory(dir / "folder.wav");
  fs::create_symlink(dir / "pipe.wav", dir / "pipelink.wav");
  // Each case pairs a path with the Problem Open should report. A path that continues below a
  // regular file, like "song.wav/below", counts as Missing.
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
    // IsOpen holds exactly when no Problem is reported.
    EXPECT_EQ(file.IsOpen(), c.problem == Problem::None);
  }
}

TEST(RegularFileTest, ReadsTheWholeFileWithinTheLimit) {
  const fs::path dir = vl::test::MakeTempDir("regular");
  // The length 17 is given so the embedded zero byte is kept; building from the bare literal would
  // stop at that byte.
  const std::string content("bytes\0with a zero", 17);
  vl::test::WriteFileBytes(dir / "a.bin", content);
  vl::RegularFile file = vl::RegularFile::Open((dir / "a.bin").string());
  ASSERT_TRUE(file.IsOpen());
  std::string bytes;
  // A limit of 16, one below the 17-byte size, gives TooLarge and leaves the output empty. A limit
  // equal to the size reads everything.
  EXPECT_EQ(file.ReadAll(bytes, 16), vl::RegularFile::ReadResult::TooLarge);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(file.ReadAll(bytes, 17), vl::RegularFile::ReadResult::Ok);
  EXPECT_EQ(bytes, content);
  // Reading again starts from the start.
  EXPECT_EQ(file.ReadAll(bytes, 17), vl::RegularFile::ReadResult::Ok);
  EXPECT_EQ(bytes, content);
  // The moved-from object is left closed, and the moved-to one keeps the open file and can still
  // read it.
  vl::RegularFile moved = std::move(file);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(moved.ReadAll(bytes, 100), vl::RegularFile::ReadResult::Ok);
}

// What a reader shows the person: the name of the file and why it was not read.
TEST(RegularFileTest, ARefusalNamesTheFileAndSaysWhy) {
  const fs::path dir = vl::test::MakeTempDir("regular");
  fs::create_symlink("/dev/zero", dir / "zero.jpg");
  fs::create_symlink(dir / "gone.jpg", dir / "dangling.jpg");
  vl::test::MakeFifo(dir / "pipe.png");
  const struct {
    std::string name;
    std::string refusal;
  } cases[] = {
      {"missing.jpg", "File \"missing.jpg\" does not exist"},
      {"dangling.jpg", "File \"dangling.jpg\" does not exist"},
      // These exist: they are no files to read.
      {"zero.jpg", "The file \"zero.jpg\" is not a regular file"},
      {"pipe.png", "The file \"pipe.png\" is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A missing name and a dangling link both say "does not exist". Links to a device or a FIFO
    // exist but are "not a regular file". ReadWhole throws EFOpenError carrying the same text.
    EXPECT_EQ(vl::RegularFile::Open((dir / c.name).string()).Refusal(c.name), c.refusal);
    try {
      vl::RegularFile::ReadWhole((dir / c.name).string(), 1 << 20, c.name);
      ADD_FAILURE() << "read";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), c.refusal);
    }
  }
}

TEST(RegularFileTest, ReadersOfHeadsStreamsAndWholeFilesAllReadFromTheStart) {
  const fs::path dir = vl::test::MakeTempDir("regular");
  std::string content(10000, '\0');
  // The letters a to z repeat, so offsets differ in content and a read that began mid-file would
  // not compare equal.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
  vl::test::WriteFileBytes(dir / "a.bin", content);
  const vl::RegularFile file = vl::RegularFile::Open((dir / "a.bin").string());
  ASSERT_TRUE(file.IsOpen());
  vl::RegularFile copy = vl::RegularFile::Open((dir / "a.bin").string());
  std::string head;
  EXPECT_EQ(copy.ReadHead(head, 32), vl::RegularFile::ReadResult::Ok);
  EXPECT_EQ(head, content.substr(0, 32));
  // A limit above the 10000-byte size returns the whole file. This second ReadHead still starts at
  // offset 0 after the first one read 32 bytes.
  EXPECT_EQ(copy.ReadHead(head, 20000), vl::RegularFile::ReadResult::Ok);
  EXPECT_EQ(head, content);
  // Two streams opened one after the other from the same const file each start at the first byte.
  for (int twice = 0; twice < 2; ++twice) {
    const vl::RegularFile::Stream stream = file.OpenStream();
    ASSERT_NE(stream, nullptr);
    // The buffer is one byte larger than the content, so a read returning extra bytes would show
    // in the comparison.
    std::string read(content.size() + 1, '\0');
    read.resize(std::fread(read.data(), 1, read.size(), stream.get()));
    EXPECT_EQ(read, content);
  }
  vl::RegularFile::InputBuffer buffer(file);
  std::istream in(&buffer);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
  // ReadWhole's limit is inclusive: exactly 10000 bytes pass a limit of 10000 and throw at 9999.
  EXPECT_EQ(copy.ReadWhole((dir / "a.bin").string(), 10000, "a.bin"), content);
  EXPECT_THROW(copy.ReadWhole((dir / "a.bin").string(), 9999, "a.bin"), EFOpenError);
}

// A link checked while it names a picture may name a FIFO by the time it is opened: what is opened is
// judged on its descriptor, so the open never waits and a FIFO is never read.
TEST(RegularFileTest, ALinkThatFlipsToAFifoIsRefusedOnTheDescriptorWithoutBlocking) {
  const fs::path dir = vl::test::MakeTempDir("regular");
  vl::test::WriteFileBytes(dir / "photo.jpg", "JPEG bytes");
  vl::test::MakeFifo(dir / "pipe.jpg");
  fs::create_symlink("photo.jpg", dir / "to-photo");
  fs::create_symlink("pipe.jpg", dir / "to-pipe");
  // copy_symlink copies the link itself, so link.jpg starts as a relative link to photo.jpg.
  fs::copy_symlink(dir / "to-photo", dir / "link.jpg");
  const std::string link = (dir / "link.jpg").string();
  int opened = 0, refused = 0;
  // ReturnsPromptly runs the loop and reports whether it returned promptly; the FIFO's path is
  // passed to it alongside.
  const bool prompt = vl::test::ReturnsPromptly(
      [&] {
        // The link is swapped back and forth (by rename, so it always exists) while it is opened.
        std::jthread flipper([&](std::stop_token stop) {
          for (bool toPipe = true; !stop.stop_requested(); toPipe = !toPipe) {
            fs::copy_symlink(dir / (toPipe ? "to-pipe" : "to-photo"), dir / "next");
            // rename replaces the link in one step, so the name always exists while Open looks at
            // it.
            fs::rename(dir / "next", link);
          }
        });
        // At least 2000 opens are made, continuing up to 200000 until both a successful open and a
        // refusal have been seen, so both branches are exercised.
        for (int i = 0; i < 2000 || ((opened == 0 || refused == 0) && i < 200000); ++i) {
          vl::RegularFile file = vl::RegularFile::Open(link);
          std::string bytes;
          if (file.IsOpen()) {
            ++opened;
            ASSERT_EQ(file.ReadAll(bytes, 100), vl::RegularFile::ReadResult::Ok);
            // Every open that succeeds yields the photo's bytes, so no FIFO was ever read.
            ASSERT_EQ(bytes, "JPEG bytes");
          } else {
            ++refused;
            // A refusal is always NotRegular, never Missing, since the link is only ever swapped
            // by rename.
            ASSERT_EQ(file.Fault(), Problem::NotRegular);
          }
        }
      },
      {dir / "pipe.jpg"});
  EXPECT_TRUE(prompt);
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace

/*
 * Tests MoveToTrash against the home trash directory. A move places the item under files/ and
 * writes a three-line .trashinfo under info/; a second item of the same name gets its own place.
 * Moving a missing item fails with a message naming it. InfoLines reads an item's info file and
 * splits it into lines. The first test expects the trash directory not to exist beforehand.
 */
#include "pool/Trash.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TestEnvironment.h"

namespace fs = std::filesystem;
using vl::test::MakeTempDir;
using vl::test::ReadFileBytes;
using vl::test::WriteFileBytes;

namespace {

// The "[Trash Info]" file of a trashed item, split into its lines.
std::vector<std::string> InfoLines(const std::string& trashedName) {
  const std::string text = ReadFileBytes(vl::HomeTrashDir() / "info" / (trashedName + ".trashinfo"));
  std::vector<std::string> lines;
  size_t start = 0;
  // Only lines ended by '\n' are collected, so text after the last newline is dropped.
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

TEST(TrashTest, MovesAFileIntoNewlyCreatedTrashWithItsInfo) {
  ASSERT_FALSE(fs::exists(vl::HomeTrashDir()));
  const fs::path dir = MakeTempDir("holiday pics");
  const fs::path file = dir / "Beach 1%.jpg";
  WriteFileBytes(file, "jpeg bytes");

  std::string error;
  ASSERT_TRUE(vl::MoveToTrash(file, &error)) << error;

  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadFileBytes(vl::HomeTrashDir() / "files" / "Beach 1%.jpg"), "jpeg bytes");
  struct stat st {};
  ASSERT_EQ(::stat(vl::HomeTrashDir().c_str(), &st), 0);
  // The trash directory created by the move must be private to its owner, mode 0700.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const auto lines = InfoLines("Beach 1%.jpg");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "[Trash Info]");
  std::string encodedDir;
  // Spaces in the folder are encoded as %20. In the file name, '%' also becomes %25, so "Beach
  // 1%.jpg" appears as "Beach%201%25.jpg".
  for (char c : dir.string()) encodedDir += c == ' ' ? std::string("%20") : std::string(1, c);
  EXPECT_EQ(lines[1], "Path=" + encodedDir + "/Beach%201%25.jpg");
  ASSERT_EQ(lines[2].rfind("DeletionDate=", 0), 0u);
  // The deletion time varies, so only its prefix and length are checked, against the fixed-width
  // pattern year-month-day, 'T', hour:minute:second.
  EXPECT_EQ(lines[2].size(), std::string("DeletionDate=2024-01-31T12:00:00").size());
}

TEST(TrashTest, EqualNamesGetDistinctPlacesAndFoldersMoveWhole) {
  const fs::path a = MakeTempDir("a") / "Show";
  const fs::path b = MakeTempDir("b") / "Show";
  WriteFileBytes(a / "slide.vln", "first");
  WriteFileBytes(b / "nested" / "slide.vln", "second");

  ASSERT_TRUE(vl::MoveToTrash(a));
  ASSERT_TRUE(vl::MoveToTrash(b));

  EXPECT_EQ(ReadFileBytes(vl::HomeTrashDir() / "files" / "Show" / "slide.vln"), "first");
  // The second "Show" goes to "Show.2" with its nested folder intact. Its info file is named after
  // that new name, while Path still gives b's original location.
  EXPECT_EQ(ReadFileBytes(vl::HomeTrashDir() / "files" / "Show.2" / "nested" / "slide.vln"), "second");
  EXPECT_EQ(InfoLines("Show.2")[1], "Path=" + b.string());
}

TEST(TrashTest, MissingItemFailsAndLeavesNoInfoBehind) {
  std::string error;
  EXPECT_FALSE(vl::MoveToTrash(MakeTempDir() / "gone.txt", &error));
  EXPECT_NE(error.find("gone.txt"), std::string::npos);
  // A failed move leaves no .trashinfo behind for the item.
  EXPECT_FALSE(fs::exists(vl::HomeTrashDir() / "info" / "gone.txt.trashinfo"));
}

}  // namespace

/*
 * Tests TWallpaperHistory against real temporary folders. Each test writes files, builds a history
 * on a folder path and calls Refresh, which also creates the folder when it is missing. It then
 * checks Names, NextFile, FileAt, Count and Commit against what lies on disk. Positions run from
 * -1 for a new picture, through 0 for the current wallpaper, to n steps back in history. Commit
 * either copies an outside picture to the next number or moves a history picture to it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "editor/tools/WallPaperHistory_VL.h"

namespace fs = std::filesystem;
using vl::test::ReadFileBytes;
using vl::test::WriteFileBytes;

namespace {

// Collects every entry, directories included, by bare file name and sorts the list, because
// directory_iterator gives no fixed order and the expected vectors are sorted.
std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Only exactly seven digits followed by a lowercase .bmp count. Six or eight digits, an uppercase
// extension, a letter among the digits, an extra extension and another extension are all skipped.
// NextFile is one past the highest number found (3 gives 0000004), not the gap at 0000001.
TEST(WallpaperHistory, OnlySevenDigitBmpNamesBelongToTheHistory) {
  const fs::path folder = vl::test::MakeTempDir("Windows Wallpapers");
  for (const char* name : {"0000000.bmp", "0000003.bmp", "foo.bmp", "000001.bmp", "00000001.bmp",
                           "0000002.BMP", "00000x1.bmp", "0000004.bmp.txt", "0000005.jpg"})
    WriteFileBytes(folder / name, name);
  // A directory with a well-formed name is still left out of Names.
  fs::create_directory(folder / "0000009.bmp");

  TWallpaperHistory history(folder.string());
  history.Refresh();
  EXPECT_EQ(history.Names(), (std::vector<std::string>{"0000000.bmp", "0000003.bmp"}));
  EXPECT_EQ(history.NextFile(), (folder / "0000004.bmp").string());
  // Position k maps to Names()[Count-1-k]. With two pictures, position 1 gives index 0
  // (0000000.bmp) and position 2 gives index -1, so the result is empty.
  EXPECT_EQ(history.FileAt(1), (folder / "0000000.bmp").string());
  EXPECT_EQ(history.FileAt(0), "") << "position 0 is the current wallpaper, not a history picture";
  EXPECT_EQ(history.FileAt(2), "");
}

// Captions cover a new picture, the current one, and steps back, with the singular "step" only for
// 1.
TEST(WallpaperHistory, PositionCaptions) {
  const std::pair<int, const char*> cases[] = {
      {-1, "New"}, {0, "Current"}, {1, "1 step back in history"}, {2, "2 steps back in history"}};
  for (const auto& [position, caption] : cases)
    EXPECT_EQ(TWallpaperHistory::PositionCaption(position), caption);
}

// The parent folder exists but the history folder does not, so Refresh has to create it. Numbering
// in an empty folder starts at 0000000.
TEST(WallpaperHistory, NewPicturesAreNumberedFromZero) {
  const fs::path folder = vl::test::MakeTempDir("fresh") / "Windows Wallpapers";
  const fs::path source = vl::test::MakeTempDir("pictures") / "sunset.png";
  WriteFileBytes(source, "picture bytes");
  TWallpaperHistory history(folder.string());
  history.Refresh();
  EXPECT_TRUE(fs::is_directory(folder)) << "the folder is made when missing";

  // Each commit of an outside file copies it to the next number, so the same source committed
  // twice yields two files.
  EXPECT_EQ(history.Commit(source.string(), -1), (folder / "0000000.bmp").string());
  EXPECT_EQ(history.Commit(source.string(), -1), (folder / "0000001.bmp").string());
  EXPECT_EQ(ReadFileBytes(folder / "0000001.bmp"), "picture bytes");
  EXPECT_TRUE(fs::exists(source)) << "the user's file stays";
}

TEST(WallpaperHistory, AHistoryPictureMovesToTheNewestNumber) {
  const fs::path folder = vl::test::MakeTempDir("Windows Wallpapers");
  for (int i = 0; i < 4; ++i)
    WriteFileBytes(folder / ("000000" + std::to_string(i) + ".bmp"), "picture " + std::to_string(i));
  TWallpaperHistory history(folder.string());
  history.Refresh();

  // Two steps back from the current (newest) wallpaper is the second oldest picture.
  const std::string shown = history.FileAt(2);
  ASSERT_EQ(shown, (folder / "0000001.bmp").string());
  // The picture is moved, not copied: 0000001.bmp disappears, the gap it leaves is not closed up,
  // and its bytes travel to 0000004.bmp.
  EXPECT_EQ(history.Commit(shown, 2), (folder / "0000004.bmp").string());
  EXPECT_EQ(FolderNames(folder),
            (std::vector<std::string>{"0000000.bmp", "0000002.bmp", "0000003.bmp", "0000004.bmp"}));
  EXPECT_EQ(ReadFileBytes(folder / "0000004.bmp"), "picture 1");
  EXPECT_EQ(history.Count(), 4);
}

// Committing the current wallpaper returns its own path and leaves the folder as it was.
TEST(WallpaperHistory, TheCurrentWallpaperIsNothingNew) {
  const fs::path folder = vl::test::MakeTempDir("Windows Wallpapers");
  WriteFileBytes(folder / "0000000.bmp", "current");
  TWallpaperHistory history(folder.string());
  history.Refresh();
  EXPECT_EQ(history.Commit((folder / "0000000.bmp").string(), 0), (folder / "0000000.bmp").string());
  // An empty source path gives an empty result and adds no file.
  EXPECT_EQ(history.Commit("", 0), "");
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"0000000.bmp"}));
}

}  // namespace

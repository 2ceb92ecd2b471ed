// The explorer folder beside the tree: how showing it moves the panel edge, and new folders.
#include "editor/browsers/ExplorerFolder_VL.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

TEST(ExplorerFolder, ShowingGrowsTheTreePanelByTheListAndHidingGivesItBack) {
  struct Case {
    const char* What;
    bool Shown;
    int Stored, List, Splitter, Panel;
    TExplorerToggle Expected;
  } cases[] = {
      {"first show measures the list", false, 0, 200, 3, 250, {true, 203, 453}},
      {"a show measures again", false, 150, 180, 3, 250, {true, 183, 433}},
      {"hide gives back what the show took", true, 203, 260, 3, 453, {false, 203, 250}},
      {"hide never measured", true, 0, 200, 3, 453, {false, 203, 250}},
  };
  for (const Case& c : cases) {
    // Showing measures the list plus the splitter (200 + 3 = 203), stores it and adds it to the
    // panel (250 + 203 = 453). Hiding takes the stored width back off (453 - 203 = 250), or the
    // list plus the splitter when nothing was stored.
    const TExplorerToggle t = ToggleExplorerFolder(c.Shown, c.Stored, c.List, c.Splitter, c.Panel);
    EXPECT_EQ(t.Shown, c.Expected.Shown) << c.What;
    EXPECT_EQ(t.StoredWidth, c.Expected.StoredWidth) << c.What;
    EXPECT_EQ(t.TreePanelWidth, c.Expected.TreePanelWidth) << c.What;
  }
}

TEST(ExplorerFolder, NewFoldersTakeTheFirstFreeName) {
  const fs::path dir = vl::test::MakeTempDir("explorer");
  TExplorerFolder list;
  EXPECT_EQ(list.NewFolder(), "");  // no folder shown yet
  list.SetFolder(dir.string());
  EXPECT_EQ(list.NewFolder(), (dir / "New Folder").string());
  // A file named New Folder (2) blocks that name just as a folder would, so the next new folder is
  // numbered 3. Numbering starts at (2) after the bare name.
  vl::test::WriteFileBytes(dir / "New Folder (2)", "a file takes the name too");
  EXPECT_EQ(list.NewFolder(), (dir / "New Folder (3)").string());
  EXPECT_TRUE(fs::is_directory(dir / "New Folder"));
  EXPECT_TRUE(fs::is_directory(dir / "New Folder (3)"));
  EXPECT_FALSE(fs::is_directory(dir / "New Folder (2)"));
}

}  // namespace

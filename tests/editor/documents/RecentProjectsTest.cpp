// The recent-projects list: order, limit, persistence in the per-user store, damaged stored lists.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestEnvironment.h"
#include "editor/main/RecentProjects_VL.h"
#include "pool/UserStore.h"

namespace fs = std::filesystem;

namespace {

TEST(RecentProjects, NewestFirstEachOnceAndKeptAcrossRuns) {
  {
    TRecentProjects recent;
    EXPECT_TRUE(recent.Items().empty());
    recent.Add("/p/a.VLP");
    recent.Add("/p/b.VLP");
    recent.Add("/p/a.VLP");
  }
  TRecentProjects again;
  EXPECT_EQ(again.Items(), (std::vector<std::string>{"/p/a.VLP", "/p/b.VLP"}));
  vl::UserStore store("Software\\Vellumark");
  EXPECT_EQ(store.ReadString("MRU Items", "1", ""), "/p/a.VLP");
}

TEST(RecentProjects, TheOldestFallsOffAtTheLimit) {
  TRecentProjects recent;
  for (int i = 0; i <= TRecentProjects::kMaxItems; ++i) recent.Add("/p/" + std::to_string(i) + ".VLP");
  ASSERT_EQ(recent.Items().size(), static_cast<size_t>(TRecentProjects::kMaxItems));
  EXPECT_EQ(recent.Items().front(), "/p/9.VLP");
  EXPECT_EQ(recent.Items().back(), "/p/1.VLP");
  EXPECT_EQ(TRecentProjects().Items(), recent.Items());
}

TEST(RecentProjects, RemoveObsoleteAndClear) {
  const fs::path dir = vl::test::MakeTempDir("recent");
  vl::test::WriteFileBytes(dir / "kept.VLP", "[Nodes]\r\nCount=0\r\n");
  TRecentProjects recent;
  recent.Add((dir / "gone.VLP").string());
  recent.Add((dir / "kept.VLP").string());
  recent.Add(dir.string());  // a folder is no project file
  recent.RemoveObsolete();
  EXPECT_EQ(recent.Items(), (std::vector<std::string>{(dir / "kept.VLP").string()}));
  EXPECT_EQ(TRecentProjects().Items(), recent.Items());
  recent.Clear();
  EXPECT_TRUE(TRecentProjects().Items().empty());
}

TEST(RecentProjects, ADamagedStoredListIsReadSafely) {
  vl::UserStore store("Software\\Vellumark");
  store.WriteString("MRU Items", "1", "/p/a.VLP");
  store.WriteString("MRU Items", "2", "");
  store.WriteString("MRU Items", "3", "/p/a.VLP");
  store.WriteString("MRU Items", "4", "/p/b.VLP");
  store.WriteString("MRU Items", "99", "/p/far.VLP");
  EXPECT_EQ(TRecentProjects().Items(), (std::vector<std::string>{"/p/a.VLP", "/p/b.VLP"}));
}

TEST(RecentProjects, MenuCaptions) {
  EXPECT_EQ(RecentMenuCaption(0, "/p/a.VLP"), "&1 /p/a.VLP");
  EXPECT_EQ(RecentMenuCaption(8, "/p/Salt & Pepper.VLP"), "&9 /p/Salt && Pepper.VLP");
}

}  // namespace

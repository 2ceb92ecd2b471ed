// The repository's numbering: Counter.dat's Count, and numbers whose node file exists are skipped.
#include "editor/browsers/RepositoryCounter_VL.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "TestEnvironment.h"
#include "pool/FastIniFile.h"

namespace {

namespace fs = std::filesystem;

struct CounterCase {
  const char* name;
  std::optional<std::string> counter;  // Counter.dat's bytes; none: no file
  std::vector<int> existing;           // node files already in the folder
  int expectedNumber;
};

void PrintTo(const CounterCase& c, std::ostream* out) {
  *out << c.name;
}

class NextNumberTable : public testing::TestWithParam<CounterCase> {};

TEST_P(NextNumberTable, HandsOutTheFirstFreeNumberAndCountsOn) {
  const CounterCase& c = GetParam();
  const fs::path dir = vl::test::MakeTempDir(c.name);
  if (c.counter) vl::test::WriteFileBytes(dir / "Counter.dat", *c.counter);
  for (int n : c.existing) vl::test::WriteFileBytes(RepositoryNodeFileName(dir.string(), n), "kept");

  EXPECT_EQ(NextRepositoryNumber(dir.string()), c.expectedNumber);
  EXPECT_EQ(TFastMemIniFile((dir / "Counter.dat").string()).ReadInteger("", "Count", -1),
            c.expectedNumber + 1);
  for (int n : c.existing)
    EXPECT_EQ(vl::test::ReadFileBytes(RepositoryNodeFileName(dir.string(), n)), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextNumberTable,
    testing::Values(CounterCase{"new", std::nullopt, {}, 0},
                    CounterCase{"counted", std::string("[]\nCount=7\n"), {}, 7},
                    // Counter.dat lost: the stored nodes 0, 1 and 3 stay, 2 is free.
                    CounterCase{"lost", std::nullopt, {0, 1, 3}, 2},
                    // Counter.dat behind the files (restored from a backup): skip past them.
                    CounterCase{"behind", std::string("[]\nCount=4\n"), {4, 5, 6}, 7},
                    CounterCase{"negative", std::string("[]\nCount=-5\n"), {}, 0},
                    CounterCase{"garbage", std::string("[]\nCount=lots\n"), {0}, 1}),
    [](const testing::TestParamInfo<CounterCase>& info) { return std::string(info.param.name); });

TEST(RepositoryCounter, ANewRepositoryCountsFromZeroAndWritesTheCounterFile) {
  const fs::path dir = vl::test::MakeTempDir("fresh");
  EXPECT_EQ(NextRepositoryNumber(dir.string()), 0);
  EXPECT_EQ(NextRepositoryNumber(dir.string()), 1);
  EXPECT_EQ(vl::test::ReadFileBytes(dir / "Counter.dat"), "[]\r\nCount=2\r\n\r\n");
}

}  // namespace

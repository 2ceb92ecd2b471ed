/*
 * Exercises TksFileFinder over small trees made in fresh temporary folders: masks, recursion,
 * hidden entries, file details, sort keys, the found-file handler and the message pump it calls
 * during a search. A search is set up through the Path, Mask and Recurse fields, run with
 * search(sortKey) and read back through FoundCount, FoundPath and Found. Several tests reach back
 * into the finder from its own callbacks to check stopping, refusal of a nested search and
 * destruction in the middle of a search.
 */
#include "pool/kestroFileFinder.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "TestEnvironment.h"
#include "pool/Exceptions.h"

namespace fs = std::filesystem;

namespace {

// Creates any missing parent folders first, so a nested test file takes one call.
void Touch(const fs::path& p, const std::string& bytes = "x") {
  fs::create_directories(p.parent_path());
  vl::test::WriteFileBytes(p, bytes);
}

// Strips the root prefix so expected lists can use relative names; every found path is taken to
// start with root.
std::vector<std::string> Results(const TksFileFinder& finder, const std::string& root) {
  std::vector<std::string> out;
  for (int i = 0; i < finder.FoundCount(); ++i) out.push_back(finder.FoundPath(i).substr(root.size()));
  return out;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

class FileFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root ends in a slash, which Results relies on when it cuts the root off found paths.
    root_ = vl::test::MakeTempDir("tree").string() + "/";
    Touch(root_ + "a.jpg");
    Touch(root_ + "b.JPEG");
    Touch(root_ + "c.png");
    // Hidden files and anything in the hidden folder .secret must never be found, even when their
    // names match.
    Touch(root_ + ".hidden.jpg");
    Touch(root_ + "sub/d.jpg");
    Touch(root_ + "sub/deeper/e.jpg");
    Touch(root_ + ".secret/f.jpg");
    // A link back to the root inside sub would make recursion endless if followed; the expected
    // lists show it is not descended.
    fs::create_directory_symlink(root_, root_ + "sub/loop");
    finder_.Path = root_;
  }
  std::string root_;
  TksFileFinder finder_;
};

TEST_F(FileFinderTest, MasksRecursionAndHiddenEntries) {
  struct Case {
    const char* mask;
    bool recurse;
    std::vector<std::string> expected;
  };
  // Matching ignores case (b.JPEG matches *.jpeg), ? stands for one character, and an empty mask
  // finds nothing.
  const Case cases[] = {
      {"*.jpg;*.jpeg", true, {"a.jpg", "b.JPEG", "sub/d.jpg", "sub/deeper/e.jpg"}},
      {"*.jpg;*.jpeg", false, {"a.jpg", "b.JPEG"}},
      {"*.*", false, {"a.jpg", "b.JPEG", "c.png"}},
      {"*.jpg;*.j*", false, {"a.jpg", "b.JPEG"}},  // a file matched twice is listed once
      {"*.png;;*.jpg", false, {"c.png"}},          // an empty token ends the list
      {"?.png", false, {"c.png"}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    finder_.Mask = c.mask;
    finder_.Recurse = c.recurse;
    // skNone keeps discovery order, which is why both lists are sorted before comparing.
    finder_.search(TksFileFinder::skNone);
    EXPECT_EQ(Sorted(Results(finder_, root_)), Sorted(c.expected)) << c.mask;
  }
}

TEST_F(FileFinderTest, PathWithoutFinalSlashStillJoinsNames) {
  // Without the final slash the found path must still join root and name with exactly one
  // separator.
  finder_.Path = root_.substr(0, root_.size() - 1);
  finder_.Mask = "a.jpg";
  finder_.Recurse = false;
  finder_.search(TksFileFinder::skNone);
  ASSERT_EQ(finder_.FoundCount(), 1);
  EXPECT_EQ(finder_.FoundPath(0), root_ + "a.jpg");
}

TEST_F(FileFinderTest, InfoOfAFileDatedNineteenSeventy) {
  Touch(root_ + "old.dat", "12345");
  // Sets access and modification times to 0, the Unix epoch.
  struct utimbuf times {
    0, 0
  };
  ASSERT_EQ(::utime((root_ + "old.dat").c_str(), &times), 0);
  finder_.Mask = "old.dat";
  finder_.search(TksFileFinder::skNone);
  ASSERT_EQ(finder_.FoundCount(), 1);
  // Ext keeps its leading dot and Size counts bytes, 5 for "12345".
  const TFoundInfo& info = finder_.Found(0);
  EXPECT_EQ(info.FullPath, root_ + "old.dat");
  EXPECT_EQ(info.Ext, ".dat");
  EXPECT_EQ(info.Size, 5);
  // 1970-01-01 is day 25569 after 1899-12-30; local time may shift it by up to a day.
  EXPECT_NEAR(info.Modified, 25569.0, 1.0);
}

TEST_F(FileFinderTest, SortKeys) {
  const std::string dir = vl::test::MakeTempDir("sort").string() + "/";
  Touch(dir + "Slide10.jpg", "1");
  Touch(dir + "Slide2.jpeg", "333");
  Touch(dir + "v12.3.gif", "22");
  Touch(dir + "cover.bmp", "4444");
  finder_.Path = dir;
  finder_.Recurse = false;
  struct Case {
    std::uint8_t key;
    std::vector<std::string> expected;
  };
  // skFullPath is byte order, so upper-case Slide names come before cover and Slide10 before
  // Slide2; skExt goes .bmp, .gif, .jpeg, .jpg; skSize by 1, 2, 3, 4 bytes; skNumber by
  // NameNumber, with digitless cover (-1) first, then 2000, 10000, 12003.
  const Case cases[] = {
      {TksFileFinder::skFullPath, {"Slide10.jpg", "Slide2.jpeg", "cover.bmp", "v12.3.gif"}},
      {TksFileFinder::skExt, {"cover.bmp", "v12.3.gif", "Slide2.jpeg", "Slide10.jpg"}},
      {TksFileFinder::skSize, {"Slide10.jpg", "v12.3.gif", "Slide2.jpeg", "cover.bmp"}},
      {TksFileFinder::skNumber, {"cover.bmp", "Slide2.jpeg", "Slide10.jpg", "v12.3.gif"}},
  };
  for (const Case& c : cases) {
    finder_.search(c.key);
    EXPECT_EQ(Results(finder_, dir), c.expected) << int(c.key);
  }
  // A key outside the known values is an assertion failure, not a silent fallback.
  EXPECT_THROW(finder_.search(7), EAssertionFailed);
}

TEST(FileFinderNumbers, NameNumberTable) {
  struct Case {
    const char* path;
    long long number;
  };
  // Each digit group is scaled by 1000 and the next group added: Slide2 gives 2000, v12.3 gives
  // 12*1000+3. Only the file name counts, so the 7 in /7/ is ignored and a name without digits
  // gives -1.
  const Case cases[] = {
      {"/x/Slide2.jpg", 2000},
      {"/x/Slide10.jpg", 10000},
      {"/x/v12.3.jpg", 12003},
      {"/7/noDigits.jpg", -1},
      {"/x/IMG_20230101_123456.jpg", 20230101LL * 1000 + 123456},
  };
  for (const Case& c : cases) EXPECT_EQ(TksFileFinder::NameNumber(c.path), c.number) << c.path;
  // Thirty nines exceed the range of long long, which raises EConvertError.
  EXPECT_THROW(TksFileFinder::NameNumber("/x/" + std::string(30, '9') + ".jpg"), EConvertError);
}

TEST_F(FileFinderTest, HandlerFiresDuringSearchOrAfterSorting) {
  finder_.Mask = "*.jpg";
  std::vector<int> countsSeen;
  finder_.OnFileFound = [&](TksFileFinder& sender, const std::string& path, const TFoundInfo& info) {
    EXPECT_EQ(path, info.FullPath);
    countsSeen.push_back(sender.FoundCount());
  };
  finder_.search(TksFileFinder::skNone);
  // Without a sort key the handler fires as each file is added, seeing counts 1, 2, 3; with one it
  // fires after the list is complete and sorted, so every call sees 3.
  EXPECT_EQ(countsSeen, (std::vector<int>{1, 2, 3}));
  countsSeen.clear();
  finder_.search(TksFileFinder::skFullPath);
  EXPECT_EQ(countsSeen, (std::vector<int>{3, 3, 3}));
}

TEST_F(FileFinderTest, StopFromTheHandlerKeepsWhatWasFound) {
  finder_.Mask = "*.jpg;*.jpeg;*.png";
  // Stop on the first file leaves that file alone in the list and the finder no longer running.
  finder_.OnFileFound = [](TksFileFinder& sender, const std::string&, const TFoundInfo&) { sender.Stop(); };
  finder_.search(TksFileFinder::skNone);
  EXPECT_EQ(finder_.FoundCount(), 1);
  EXPECT_FALSE(finder_.Running());
}

TEST_F(FileFinderTest, CannotRestartFromItsOwnPump) {
  bool asserted = false;
  // With PumpInterval 0 the pump is expected to be called during even this small search.
  finder_.PumpInterval = 0;
  finder_.ProcessMessages = [&] {
    // Only the first pump tries a nested search; later ones return so the outer search can finish.
    if (asserted) return;
    try {
      finder_.search(TksFileFinder::skNone);
    } catch (const EAssertionFailed&) {
      asserted = true;
    }
  };
  finder_.search(TksFileFinder::skNone);
  EXPECT_TRUE(asserted);
  EXPECT_EQ(finder_.FoundCount(), 5);  // the outer search ran to its end
}

TEST(FileFinderLifetime, DestroyedFromItsOwnPumpEndsQuietly) {
  const std::string dir = vl::test::MakeTempDir("gone").string() + "/";
  for (int i = 0; i < 5; ++i) Touch(dir + "f" + std::to_string(i) + ".jpg");
  auto finder = std::make_unique<TksFileFinder>();
  finder->Path = dir;
  finder->PumpInterval = 0;
  int pumps = 0;
  finder->ProcessMessages = [&] {
    // Resetting the unique_ptr destroys the finder while its search is still on the stack; the
    // search must then return without pumping again.
    if (++pumps == 2) finder.reset();
  };
  // The call goes through a raw pointer because finder itself is null by the time search returns.
  TksFileFinder* raw = finder.get();
  raw->search(TksFileFinder::skNone);
  EXPECT_EQ(finder, nullptr);
  EXPECT_EQ(pumps, 2);
}

// Its speed is measured by bench/FileFinderBench.cpp beside a plain directory listing and sort.
TEST(FileFinderScale, TenThousandFilesSortedByNumber) {
  const std::string dir = vl::test::MakeTempDir("many").string() + "/";
  // Files are made in descending order so discovery order is unlikely to match the result, and
  // IMG_10 must follow IMG_9, which text order would not give.
  for (int i = 9999; i >= 0; --i) {
    std::FILE* f = std::fopen((dir + "IMG_" + std::to_string(i) + ".jpg").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  TksFileFinder finder;
  finder.Path = dir;
  finder.Mask = "*.jpg";
  finder.search(TksFileFinder::skNumber);
  ASSERT_EQ(finder.FoundCount(), 10000);
  // Every 997th index samples positions across the whole list.
  for (int i = 0; i < 10000; i += 997)
    EXPECT_EQ(finder.FoundPath(i), dir + "IMG_" + std::to_string(i) + ".jpg");
}

}  // namespace

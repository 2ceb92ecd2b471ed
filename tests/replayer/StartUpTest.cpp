/*
 * Checks how vl::ChooseReplayerStart picks the project file, whether to show the splash and its
 * error text, and which display depths vl::DisplayIsUsable accepts. In the lookup cases the
 * project is looked for as the given parameter, then in ReplayerTestData beside the program
 * folder, then in the program folder. A relative parameter is resolved against the current folder,
 * with links followed before its "..".
 */
#include "replayer/StartUp_VLV.h"

#include <gtest/gtest.h>

#include "TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

// Compared whole against Error when no parameter is given and neither AUTOSHOW.VLP exists.
const char* const kNoFileMessage =
    "A Vellumark project file must be specified as parameter for the Vellumark Replayer program (Start.exe) "
    "or "
    "alternatively the program must be able to find a \"AUTOSHOW.VLP\" file in it's location.";

TEST(StartUpTest, TheProjectFileIsLookedForInOrder) {
  // root/program is the program folder; root/ReplayerTestData lies beside it.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool testDataFile;
    bool programFile;
    const char* expected;  // relative to root; empty: none found
    const char* error;
  };
  const Case cases[] = {
      {"test data first", {}, true, true, "ReplayerTestData/AUTOSHOW.VLP", ""},
      {"then the program folder", {}, false, true, "program/AUTOSHOW.VLP", ""},
      {"nothing found", {}, false, false, "", kNoFileMessage},
      {"parameter wins", {"shows/My Show.vlp"}, true, true, "shows/My Show.vlp", ""},
      {"parameter taken as given", {"shows/../shows/My Show.vlp"}, false, false, "shows/My Show.vlp", ""},
      // "linked" leads to a/b: its ".." is a, as the system reads it, not the root.
      {"a link followed before its \"..\"", {"linked/../shows/Far.vlp"}, false, false, "a/shows/Far.vlp", ""},
      {"missing parameter file", {"shows/none.vlp"}, true, true, "", "The project file does not exist."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new temporary root for each case, so files written for one case never steer the next.
    const fs::path root = vl::test::MakeTempDir("start");
    fs::create_directories(root / "program");
    vl::test::WriteFileBytes(root / "shows" / "My Show.vlp", "[Project]\n");
    vl::test::WriteFileBytes(root / "a" / "shows" / "Far.vlp", "[Project]\n");
    fs::create_directories(root / "a" / "b");
    // root/linked points at root/a/b, so following the link before ".." lands in root/a, where
    // Far.vlp was written.
    fs::create_directory_symlink(root / "a" / "b", root / "linked");
    if (c.testDataFile) vl::test::WriteFileBytes(root / "ReplayerTestData" / "AUTOSHOW.VLP", "");
    if (c.programFile) vl::test::WriteFileBytes(root / "program" / "AUTOSHOW.VLP", "");
    // Relative parameters are taken against the current folder, here the root.
    const auto start = vl::ChooseReplayerStart(c.args, (root / "program").string(), root.string());
    // An empty expected path stands for an empty ProjectFile, not for the root itself.
    EXPECT_EQ(start.ProjectFile, *c.expected ? (root / c.expected).string() : std::string());
    EXPECT_EQ(start.Error, c.error);
  }
}

TEST(StartUpTest, OnlyTheExactSecondParameterSuppressesTheSplash) {
  struct Case {
    std::vector<std::string> args;
    bool splash;
  };
  // The second argument must match byte for byte: a different letter case, a trailing space or a
  // third position keeps the splash.
  const Case cases[] = {
      {{}, true},
      {{"a.vlp"}, true},
      {{"a.vlp", "38406NoSplash"}, false},
      {{"a.vlp", "38406nosplash"}, true},
      {{"a.vlp", "38406NoSplash "}, true},
      {{"a.vlp", "x", "38406NoSplash"}, true},
  };
  for (const auto& c : cases) {
    // Only ShowSplash is checked, so whatever the lookup finds under these paths does not matter.
    const auto start = vl::ChooseReplayerStart(c.args, "/nowhere/program", "/nowhere");
    EXPECT_EQ(start.ShowSplash, c.splash) << testing::PrintToString(c.args);
  }
}

// Qt paints nothing on a palette display; displays of 16 bits and more show the show.
TEST(StartUpTest, TheReplayerUsesDisplaysOfSixteenBitsAndMore) {
  const struct {
    int bitsPerPixel;
    bool usable;
  } cases[] = {{1, false}, {4, false}, {8, false}, {15, false}, {16, true}, {24, true}, {32, true}};
  // 15 bits is the last depth refused and 16 the first accepted.
  for (const auto& c : cases) EXPECT_EQ(vl::DisplayIsUsable(c.bitsPerPixel), c.usable) << c.bitsPerPixel;
  EXPECT_NE(vl::TooFewColorsMessage().find("minimum of 65536 colors (16 bits per pixel)"), std::string::npos)
      << vl::TooFewColorsMessage();
}

}  // namespace
